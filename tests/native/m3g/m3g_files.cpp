/*
 * Locates and reads sample files, and runs bytes through a loader to a final status, with the root
 * objects added only on success.
 */
#include "m3g_files.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace m3gtest {

std::string samplePath(const std::string& name) {
  const char* data = std::getenv("BREVANIC_TEST_DATA");
  return std::string(data != nullptr ? data : "tests/data") + "/m3g/" + name;
}

std::vector<std::uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

LoadResult load(const std::vector<std::uint8_t>& bytes, std::size_t block) {
  using namespace brevanic::m3g;
  Ref<Loader> loader(new Loader);
  LoadResult result{loader->start(true), {}};
  std::size_t at = 0;
  // Input of 12 bytes or fewer goes straight to the loop below.
  if (result.status == kLoadOk && bytes.size() > 12) {
    result.status = loader->feed(bytes.data(), 12);
    at = 12;
  }
  while (result.status == kLoadOk && at < bytes.size()) {
    const std::size_t n = std::min(block, bytes.size() - at);
    result.status = loader->feed(bytes.data() + at, n);
    at += n;
  }
  // Extra data after the file's end doesn't decide the outcome; end() does. Other errors are
  // returned unchanged.
  if (result.status == kLoadOk || result.status == kLoadDataPastEnd) result.status = loader->end();
  // The references in the result keep the roots alive after the loader is gone.
  if (result.status == kLoadOk)
    for (int i = 0; i < loader->rootCount(); ++i) result.roots.emplace_back(loader->root(i));
  return result;
}

}  // namespace m3gtest
