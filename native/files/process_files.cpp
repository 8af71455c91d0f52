/*
 * Creates, hands out and drops the one FileLayer of the process, whose owning pointer is empty
 * before OPL_file_init and after OPL_file_finalize, so references from processFileLayer must not
 * outlive the latter.
 */
#include "files/process_files.h"

#include <charconv>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string_view>

#include "platform/instance_directory.h"
#include "platform/path_text.h"

namespace brevanic::files {
namespace {

std::unique_ptr<FileLayer> processLayer;

std::optional<int64_t> freeSpaceFromEnvironment() {
  const char* value = std::getenv("BREVANIC_FREE_BYTES");
  if (value == nullptr || *value == '\0') return std::nullopt;
  const std::string_view text(value);
  int64_t bytes = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), bytes);
  // The whole text must be a number: "12k", "-1" or a value too large for 64 bits is ignored, and
  // the real free space is used.
  if (error != std::errc() || end != text.data() + text.size() || bytes < 0) return std::nullopt;
  return bytes;
}

}  // namespace

int OPL_file_init() {
  const std::string root = platform::join_path(platform::instance_directory(), platform::kDeviceRootFolder);
  if (platform::create_directory_tree(root)) return kFailure;
  try {
    processLayer = std::make_unique<FileLayer>(root);
  } catch (const std::exception&) {
    return kFailure;
  }
  processLayer->overrideFreeSpace(freeSpaceFromEnvironment());
  return kSuccess;
}

void OPL_file_finalize() { processLayer.reset(); }

FileLayer& processFileLayer() { return *processLayer; }

}  // namespace brevanic::files
