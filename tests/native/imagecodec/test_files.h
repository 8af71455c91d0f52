// Test material on disk: outside material under BREVANIC_TEST_DATA, files made by the build.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brevanic::imagecodec::testing {

std::vector<uint8_t> readFile(const std::string& path);
// The files of a folder whose names end with suffix, sorted.
std::vector<std::string> filesIn(const std::string& folder, const std::string& suffix);
// The folder of outside test material (tests/data of the repository).
std::string testData();

}  // namespace brevanic::imagecodec::testing

namespace brevanic::imagecodec::testing {

// A netpbm picture (P4 bitmap, P5 gray, P6 colour) as 0xRRGGBB words; P4's 1 is black.
struct Netpbm {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;
};
Netpbm readNetpbm(const std::string& path);

// The folder the build filled with files made by outside tools (make_fixtures.sh).
std::string madeFiles();

}  // namespace brevanic::imagecodec::testing
