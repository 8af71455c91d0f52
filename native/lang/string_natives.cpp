// The kernel services of String and StringBuffer: characters of image strings, heap facts
// and in-place array shortening. The Java side has checked every argument.
#include <cstdint>

#include "kernel/calls/exception_support.h"
#include "kernel/classes/kernel_classes.h"
#include "kernel/heap/heap.h"
#include "kernel/heap/memory_copy.h"
#include "layout/image_header.h"
#include "layout/object_layout.h"

namespace k = brevanic::kernel;

// @native java.lang.String.imageChar (I)C
extern "C" std::uint32_t brevanic_lang_imageChar(k::Address address) {
  return *k::at<std::uint16_t>(address);
}

// @native java.lang.String.copyImageChars (I[CII)V
extern "C" void brevanic_lang_copyImageChars(k::Address address, k::Address destination,
                                             std::int32_t begin, std::int32_t count) {
  k::copyForward(k::at<std::uint8_t>(address),
                 k::at<std::uint8_t>(destination + k::kArrayElementsOffset +
                                     2 * static_cast<std::uint32_t>(begin)),
                 2 * static_cast<std::uint32_t>(count));
}

// @native java.lang.String.isMovable (Ljava/lang/Object;)Z
extern "C" std::uint32_t brevanic_lang_isMovable(k::Address object) {
  return object != 0 && !k::Heap::isPinned(object) ? 1 : 0;
}

// @native java.lang.String.pinNextAllocation ()V
extern "C" void brevanic_lang_pinNextAllocation() { k::kernel().heap->pinNextAllocation(); }

// @native java.lang.String.terminateInSlack ([B)V
extern "C" void brevanic_lang_terminateInSlack(k::Address bytes) {
  const auto length = static_cast<std::int32_t>(k::at<k::ArrayHeader>(bytes)->length);
  const std::uint32_t end = k::arrayBytes(length, 0);
  // A granule-filling array has no slack: the byte past it belongs to the next object.
  if (end < k::roundToGranule(end)) *k::at<std::uint8_t>(bytes + end) = 0;
}

// @native java.lang.StringBuffer.shrinkArray ([CI)V
extern "C" void brevanic_lang_shrinkArray(k::Address array, std::int32_t length) {
  k::guardedEntry(k::currentContext(), [&] { k::kernel().heap->shrinkArray(array, length); });
}

// @native java.lang.String.imageInternTable ()[Ljava/lang/String;
extern "C" k::Address brevanic_lang_imageInternTable() {
  return k::at<k::ImageHeader>(k::kernel().imageHeader)->internTable;
}
