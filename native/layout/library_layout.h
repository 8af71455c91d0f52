// Layout of the library objects whose common operations compiled code runs in place of the
// call (java.lang.StringBuffer, java.util.Vector). The image builder checks that the linked
// classes put their fields here.
#pragma once

#include <cstddef>
#include <cstdint>

#include "layout/object_layout.h"

namespace brevanic::kernel {

struct StringBufferObject {
  ObjectHeader header;
  std::uint32_t value;  // char[]: its length is the capacity
  std::int32_t count;   // characters in use
  std::int32_t shared;  // leading characters that strings made by toString share
};
static_assert(offsetof(StringBufferObject, value) == 12 && offsetof(StringBufferObject, count) == 16);
static_assert(offsetof(StringBufferObject, shared) == 20);

struct VectorObject {
  ObjectHeader header;
  std::uint32_t elementData;      // Object[]: never null, never shorter than elementCount
  std::int32_t elementCount;
  std::int32_t capacityIncrement;
};
static_assert(offsetof(VectorObject, elementData) == 12 && offsetof(VectorObject, elementCount) == 16);
static_assert(offsetof(VectorObject, capacityIncrement) == 20);

}  // namespace brevanic::kernel
