// Layout of java.lang.String as the kernel reads it.
#pragma once

// The words the character search (arm/strings.S) reads; the structure below is checked
// against them.
#define BREVANIC_STRING_VALUE_OFFSET 12
#define BREVANIC_STRING_OFFSET_OFFSET 16
#define BREVANIC_STRING_COUNT_OFFSET 20

#ifndef __ASSEMBLER__
#include <cstddef>
#include <cstdint>

#include "layout/object_layout.h"

namespace brevanic::kernel {

struct StringObject {
  ObjectHeader header;
  std::uint32_t value;      // char[], or 0 when the characters lie outside the heap
  std::int32_t offset;      // from value to the first character; an address when value is 0
  std::int32_t count;       // UTF-16 characters
  std::uint32_t internNext; // next string of the intern bucket
  std::uint8_t interned;    // 1 once in an intern table
  std::uint8_t imageFlag;   // 1 in strings of the class image
};
static_assert(offsetof(StringObject, value) == BREVANIC_STRING_VALUE_OFFSET &&
              offsetof(StringObject, offset) == BREVANIC_STRING_OFFSET_OFFSET);
static_assert(offsetof(StringObject, count) == BREVANIC_STRING_COUNT_OFFSET &&
              offsetof(StringObject, internNext) == 24);
static_assert(offsetof(StringObject, interned) == 28 && offsetof(StringObject, imageFlag) == 29);

// Strings laid out outside the heap (the image's, a suite's) take this many bytes, their
// characters elsewhere.
inline constexpr std::uint32_t kStringObjectBytes = 32;
static_assert(sizeof(StringObject) <= kStringObjectBytes);

// Address of the first character (value may be 0: then offset is the address).
inline std::uint32_t firstCharacter(const StringObject& s) {
  return s.value + static_cast<std::uint32_t>(s.offset);
}

}  // namespace brevanic::kernel
#endif
