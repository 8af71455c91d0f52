/*
 * Loads a routine's recorded operands and results from a file of 24-byte records, each three
 * little-endian 64-bit words.
 */
#include "vectors.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace brevanic::arith::test {

namespace {

uint64_t littleEndian(const unsigned char* p) {
  uint64_t v = 0;
  // Goes from the highest byte down, so p[0] ends lowest: 01 02 and six zeros give 0x0201.
  for (int i = 7; i >= 0; --i) {
    v = (v << 8) | p[i];
  }
  return v;
}

}  // namespace

std::vector<Vector> readVectors(const std::string& routine) {
  // BREVANIC_ARITH_VECTORS names another folder, e.g. a much larger set made by hand.
  const char* dir = std::getenv("BREVANIC_ARITH_VECTORS");
  const std::string path = std::string(dir != nullptr ? dir : ARITH_VECTOR_DIR) + "/" + routine + ".vec";
  std::vector<Vector> vectors;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  EXPECT_NE(file, nullptr) << "cannot open " << path;
  if (file == nullptr) {
    return vectors;
  }
  unsigned char record[24];
  // A shorter last piece is dropped: 50 bytes give two vectors.
  while (std::fread(record, sizeof record, 1, file) == 1) {
    vectors.push_back({littleEndian(record), littleEndian(record + 8), littleEndian(record + 16)});
  }
  std::fclose(file);
  EXPECT_FALSE(vectors.empty()) << path << " holds no vectors";
  return vectors;
}

}  // namespace brevanic::arith::test
