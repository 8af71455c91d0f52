// Reference vectors written at build time by VectorGenerator.java (host OpenJDK 17).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brevanic::arith::test {

struct Vector {
  uint64_t a;
  uint64_t b;
  uint64_t result;
};

// The vectors of one routine, from the build tree's folder or the one the environment
// variable BREVANIC_ARITH_VECTORS names; fails the calling test when the file is missing or
// empty.
std::vector<Vector> readVectors(const std::string& routine);

}  // namespace brevanic::arith::test
