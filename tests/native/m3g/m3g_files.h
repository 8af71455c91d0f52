// Test helpers: the sample files of the outside test data (tests/data/m3g) and loading them
// through the engine's loader in blocks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "m3g/loader.h"

namespace m3gtest {

std::string samplePath(const std::string& name);
std::vector<std::uint8_t> readFile(const std::string& path);

struct LoadResult {
  std::int32_t status;
  std::vector<brevanic::m3g::Ref<brevanic::m3g::Object3D>> roots;
};

// Feeds `bytes` in blocks of `block` bytes (the identifier alone first, as the binding
// does) and ends the load.
LoadResult load(const std::vector<std::uint8_t>& bytes, std::size_t block = 4096);

}  // namespace m3gtest
