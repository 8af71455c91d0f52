// The kernel services of String and StringBuffer: characters of image strings, heap facts
// and in-place array shortening. The Java side has checked every argument.
#include <cstdint>

#include "kernel/calls/native_call.h"
#include "kernel/classes/kernel_classes.h"
#include "kernel/heap/heap.h"
#include "kernel/heap/memory_copy.h"
#include "layout/image_header.h"

namespace k = brevanic::kernel;

// @native java.lang.String.imageChar (I)C
extern "C" k::NativeResult brevanic_lang_imageChar(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> std::uint32_t {
    const k::Address address = args.referenceAt(0);
    return *k::at<std::uint16_t>(address);
  });
}

// @native java.lang.String.copyImageChars (I[CII)V
extern "C" k::NativeResult brevanic_lang_copyImageChars(k::NativeWords words) {
  return k::nativeCall<4>(words, [](const auto& args) {
    const k::Address address = args.referenceAt(0);
    const k::Address destination = args.referenceAt(1);
    const std::int32_t begin = args.intAt(2);
    const std::int32_t count = args.intAt(3);
    k::copyForward(k::at<std::uint8_t>(address),
                   k::at<std::uint8_t>(destination + k::kArrayElementsOffset +
                                       2 * static_cast<std::uint32_t>(begin)),
                   2 * static_cast<std::uint32_t>(count));
  });
}

// @native java.lang.String.isMovable (Ljava/lang/Object;)Z
extern "C" k::NativeResult brevanic_lang_isMovable(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> std::uint32_t {
    const k::Address object = args.referenceAt(0);
    return object != 0 && !k::Heap::isPinned(object) ? 1 : 0;
  });
}

// @native java.lang.String.pinNextAllocation ()V
extern "C" k::NativeResult brevanic_lang_pinNextAllocation(k::NativeWords words) {
  return k::nativeCall<0>(words, [](const auto&) {
    k::kernel().heap->pinNextAllocation();
  });
}

// @native java.lang.String.terminateInSlack ([B)V
extern "C" k::NativeResult brevanic_lang_terminateInSlack(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) {
    const k::Address bytes = args.referenceAt(0);
    const auto length = static_cast<std::int32_t>(k::at<k::ArrayHeader>(bytes)->length);
    const std::uint32_t end = k::arrayBytes(length, 0);
    // A granule-filling array has no slack: the byte past it belongs to the next object.
    if (end < k::roundToGranule(end)) *k::at<std::uint8_t>(bytes + end) = 0;
  });
}

// @native java.lang.StringBuffer.shrinkArray ([CI)V
extern "C" k::NativeResult brevanic_lang_shrinkArray(k::NativeWords words) {
  return k::nativeCall<2>(words, [](const auto& args) {
    const k::Address array = args.referenceAt(0);
    const std::int32_t length = args.intAt(1);
    k::kernel().heap->shrinkArray(array, length);
  });
}

// @native java.lang.String.imageInternTable ()[Ljava/lang/String;
extern "C" k::NativeResult brevanic_lang_imageInternTable(k::NativeWords words) {
  return k::nativeCall<0>(words, [](const auto&) -> k::Address {
    return k::at<k::ImageHeader>(k::kernel().imageHeader)->internTable;
  });
}
