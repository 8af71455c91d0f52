#pragma once
// The step after linking: the build identifier, a hash of the linked executable's loadable
// segments (their addresses and contents, with the identifier's own word counted as 0), is
// written into word 15 of the image header; and the builder's listing of method ranges gets
// the addresses the linker gave them. Identical builds give identical identifiers.
#include <cstdint>
#include <string>

namespace brevanic::tools::image {

struct LinkedImage {
  std::uint32_t buildId = 0;
  std::string listing;  // "start end symbol javaName" per method, absolute addresses
};

// Patches the executable at elfPath in place; false with a message in error.
bool finishLinkedImage(const std::string& elfPath, const std::string& listing, LinkedImage& result,
                       std::string& error);

}  // namespace brevanic::tools::image
