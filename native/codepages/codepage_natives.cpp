// The natives of com.vorx.io.NativeCharConv: the class side's ranges are checked against the
// arrays' own lengths, so a wrong offset or count can never reach memory outside them.
#include <cstdint>

#include "codepages/code_pages.h"
#include "kernel/calls/exception_support.h"
#include "kernel/calls/native_checks.h"
#include "kernel/calls/native_frame.h"
#include "kernel/calls/native_throw.h"
#include "layout/object_layout.h"

namespace k = brevanic::kernel;
namespace cp = brevanic::codepages;

namespace {

// Elements [offset, offset + count) of a primitive array, after the null and range checks.
template <typename Element>
Element* range(k::Address array, std::int32_t offset, std::int32_t count) {
  if (array == 0) k::throwByCode(k::kErrorNullPointer);
  std::int32_t length = k::at<k::ArrayHeader>(array)->length;
  if (!k::rangeWithin(offset, count, length)) k::throwByCode(k::kErrorArrayIndexOutOfBounds);
  return k::at<Element>(array + k::kArrayElementsOffset) + offset;
}

}  // namespace

extern "C" {

// int toUnicode(int codePage, byte[] bytes, int offset, int count, char[] chars,
//               int charOffset, int room, int[] consumed)
// @native com.vorx.io.NativeCharConv.toUnicode (I[BII[CII[I)I
std::int32_t brevanic_codepages_toUnicode(std::uint32_t r0, std::uint32_t r1, std::uint32_t r2,
                                          std::uint32_t r3) {
  k::ExecutionContext& context = k::currentContext();
  const k::NativeFrame<8> frame(context, r0, r1, r2, r3);
  return k::guardedEntry(context, [&] {
    const std::uint8_t* bytes =
        range<std::uint8_t>(frame.referenceAt(1), frame.intAt(2), frame.intAt(3));
    char16_t* chars = range<char16_t>(frame.referenceAt(4), frame.intAt(5), frame.intAt(6));
    std::int32_t* consumed = range<std::int32_t>(frame.referenceAt(7), 0, 1);
    return cp::toUnicode(frame.intAt(0), bytes, frame.intAt(3), chars, frame.intAt(6),
                         *consumed);
  });
}

// int fromUnicode(int codePage, char[] chars, int offset, int count, byte[] bytes,
//                 int byteOffset, int room); bytes null: the bytes needed
// @native com.vorx.io.NativeCharConv.fromUnicode (I[CII[BII)I
std::int32_t brevanic_codepages_fromUnicode(std::uint32_t r0, std::uint32_t r1,
                                            std::uint32_t r2, std::uint32_t r3) {
  k::ExecutionContext& context = k::currentContext();
  const k::NativeFrame<7> frame(context, r0, r1, r2, r3);
  return k::guardedEntry(context, [&] {
    const char16_t* chars =
        range<char16_t>(frame.referenceAt(1), frame.intAt(2), frame.intAt(3));
    std::uint8_t* bytes = frame.referenceAt(4) == 0
        ? nullptr
        : range<std::uint8_t>(frame.referenceAt(4), frame.intAt(5), frame.intAt(6));
    return cp::fromUnicode(frame.intAt(0), chars, frame.intAt(3), bytes, frame.intAt(6));
  });
}

}  // extern "C"
