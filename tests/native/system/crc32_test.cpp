/*
 * Checks the CRC-32 function against known values, whole and in pieces, where each call continues
 * from the value the one before it returned and the first starts from 0.
 */
#include "system/crc32.h"

#include <gtest/gtest.h>

#include <string_view>

namespace brevanic::system {
namespace {

uint32_t crcOf(std::string_view text, uint32_t start = 0) {
  return OPL_os_crc32(start, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

TEST(Crc32, KnownAnswers) {
  EXPECT_EQ(crcOf(""), 0u);
  EXPECT_EQ(crcOf("abc"), 0x352441C2u);
  EXPECT_EQ(crcOf("123456789"), 0xCBF43926u);
  EXPECT_EQ(crcOf("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
}

TEST(Crc32, RunningValueContinuesAcrossPieces) {
  EXPECT_EQ(crcOf("456789", crcOf("123")), 0xCBF43926u);
  // Without any bytes the running value comes back unchanged.
  EXPECT_EQ(crcOf("", 0x12345678u), 0x12345678u);
}

}  // namespace
}  // namespace brevanic::system
