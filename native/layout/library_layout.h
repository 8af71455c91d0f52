// Layout of the library objects whose common operations compiled code runs in place of the
// call (java.lang.StringBuffer, java.util.Vector). The image builder checks that the linked
// classes put their fields here.
#pragma once

#define BREVANIC_BUFFER_VALUE_OFFSET 12
#define BREVANIC_BUFFER_COUNT_OFFSET 16
#define BREVANIC_BUFFER_REUSED_OFFSET 24
// The longest contents a reused buffer's toString copies rather than shares (StringBuffer's
// COPIED_LENGTH; the image builder checks the two agree).
#define BREVANIC_BUFFER_COPIED_LENGTH 256

#ifndef __ASSEMBLER__
#include <cstddef>
#include <cstdint>

#include "layout/object_layout.h"

namespace brevanic::kernel {

struct StringBufferObject {
  ObjectHeader header;
  std::uint32_t value;  // char[]: its length is the capacity
  std::int32_t count;   // characters in use
  std::int32_t shared;  // leading characters that strings made by toString share
  std::uint8_t reused;  // 1 once it moved off an array its strings shared
};
static_assert(offsetof(StringBufferObject, value) == BREVANIC_BUFFER_VALUE_OFFSET &&
              offsetof(StringBufferObject, count) == BREVANIC_BUFFER_COUNT_OFFSET);
static_assert(offsetof(StringBufferObject, shared) == 20 &&
              offsetof(StringBufferObject, reused) == BREVANIC_BUFFER_REUSED_OFFSET);

struct VectorObject {
  ObjectHeader header;
  std::uint32_t elementData;      // Object[]: never null, never shorter than elementCount
  std::int32_t elementCount;
  std::int32_t capacityIncrement;
};
static_assert(offsetof(VectorObject, elementData) == 12 && offsetof(VectorObject, elementCount) == 16);
static_assert(offsetof(VectorObject, capacityIncrement) == 20);

}  // namespace brevanic::kernel
#endif
