// Which method of the class image holds a code address, and the names of image members:
// read straight from the image, allocating nothing, so that a crash report can use them.
#pragma once

#include <cstdint>
#include <span>

#include "layout/class_layout.h"
#include "layout/image_header.h"
#include "layout/memory_words.h"

namespace brevanic::kernel {

struct CodeOwner {
  Address classRecord = 0;      // 0 when no image method holds the address
  std::uint16_t methodName = 0;  // the method's name value in the method-name table
};

// The image method whose code [code, code + size) holds `address`: by its member record, or
// by the code-name table for methods without one.
CodeOwner codeOwner(const ImageHeader& image, Address address);

// The bytes of name `value` in an image name table (an int[] of the shift and the bucket
// byte strings); empty for 0, a run-time or inline value, or a value the table lacks.
std::span<const std::uint8_t> imageName(Address nameTable, std::uint32_t value);

// The value of a name in an image name table (the inverse of imageName): bucket
// (h = 31 * h + byte over the name's bytes, masked by the bucket count) shifted by the
// table's shift, or'ed with the 1-based position in the bucket; 0 when the table lacks it.
std::uint16_t imageNameValue(Address nameTable, std::span<const std::uint8_t> name);

}  // namespace brevanic::kernel
