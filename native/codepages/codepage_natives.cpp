// The natives of com.vorx.io.NativeCharConv: the class side's ranges are checked against the
// arrays' own lengths, so a wrong offset or count can never reach memory outside them.
#include <cstdint>

#include "codepages/code_pages.h"
#include "kernel/calls/native_call.h"

namespace k = brevanic::kernel;
namespace cp = brevanic::codepages;

extern "C" {

// int toUnicode(int codePage, byte[] bytes, int offset, int count, char[] chars,
//               int charOffset, int room, int[] consumed)
// @native com.vorx.io.NativeCharConv.toUnicode (I[BII[CII[I)I
k::NativeResult brevanic_codepages_toUnicode(k::NativeWords words) {
  return k::nativeCall<8>(words, [](const auto& args) {
    const auto bytes =
        k::checkedArrayRange<const std::uint8_t>(args.referenceAt(1), args.intAt(2), args.intAt(3));
    const auto chars =
        k::checkedArrayRange<char16_t>(args.referenceAt(4), args.intAt(5), args.intAt(6));
    const auto consumed = k::checkedArrayRange<std::int32_t>(args.referenceAt(7), 0, 1);
    return cp::toUnicode(args.intAt(0), bytes.data(), args.intAt(3), chars.data(), args.intAt(6),
                         consumed[0]);
  });
}

// int fromUnicode(int codePage, char[] chars, int offset, int count, byte[] bytes,
//                 int byteOffset, int room); bytes null: the bytes needed
// @native com.vorx.io.NativeCharConv.fromUnicode (I[CII[BII)I
k::NativeResult brevanic_codepages_fromUnicode(k::NativeWords words) {
  return k::nativeCall<7>(words, [](const auto& args) {
    const auto chars =
        k::checkedArrayRange<const char16_t>(args.referenceAt(1), args.intAt(2), args.intAt(3));
    std::uint8_t* bytes = args.referenceAt(4) == 0
        ? nullptr
        : k::checkedArrayRange<std::uint8_t>(args.referenceAt(4), args.intAt(5), args.intAt(6))
              .data();
    return cp::fromUnicode(args.intAt(0), chars.data(), args.intAt(3), bytes, args.intAt(6));
  });
}

}  // extern "C"
