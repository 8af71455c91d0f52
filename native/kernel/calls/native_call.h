// How a native is written: its entry, its arguments, its answer and the array ranges it
// touches.
//
//   // @native com.vorx.io.JarFile.crc32 ([BII)I
//   extern "C" k::NativeResult brevanic_jar_crc32(k::NativeWords words) {
//     return k::nativeCall<3>(words, [](const k::NativeArguments<3>& args) {
//       const auto bytes = k::checkedArrayRange<const std::uint8_t>(
//           args.referenceAt(0), args.intAt(1), args.intAt(2), k::kErrorIndexOutOfBounds);
//       return crc32(bytes);
//     });
//   }
//
// The marker line names the method (docs/abi.md, "Adding a native"); the generated entry
// enters the function through the trampoline with the first four argument words in r0-r3,
// which is where AAPCS passes the one NativeWords argument. nativeCall copies all N words
// (the rest from the Java stack) before the body runs, runs the body inside the kernel's
// guarded entry (a Java exception it throws becomes pending) and hands its answer back as
// the r0 (r0:r1) words compiled code reads.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <type_traits>

#include "kernel/calls/exception_support.h"
#include "kernel/calls/native_checks.h"
#include "kernel/calls/native_frame.h"
#include "kernel/calls/native_throw.h"
#include "layout/object_layout.h"

namespace brevanic::kernel {

// The argument registers r0-r3: a composite of four words travels in them under AAPCS.
struct NativeWords {
  std::uint32_t r[4];
};
static_assert(std::is_trivially_copyable_v<NativeWords> && sizeof(NativeWords) == 16);

// r0, and r1 for a long or double (the low word in r0).
using NativeResult = std::uint64_t;

// The argument words of a native: ints, references, longs and doubles (two words, low
// first), floats and booleans.
template <unsigned N>
class NativeArguments : public NativeFrame<N> {
 public:
  NativeArguments(const ExecutionContext& context, NativeWords words)
      : NativeFrame<N>(context, words.r[0], words.r[1], words.r[2], words.r[3]) {}

  bool booleanAt(unsigned n) const { return (this->word(n) & 0xFF) != 0; }
  float floatAt(unsigned n) const {
    const std::uint32_t w = this->word(n);
    float f;
    std::memcpy(&f, &w, sizeof f);
    return f;
  }
  double doubleAt(unsigned n) const {
    const std::int64_t bits = this->longAt(n);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
  }
};

// A native's answer as its result words: booleans 0/1, floats and doubles as their bits,
// ints sign-extended into r1 (ignored there), references as their address.
template <class R>
NativeResult nativeResult(R r) {
  if constexpr (std::is_same_v<R, bool>) {
    return r ? 1 : 0;
  } else if constexpr (std::is_same_v<R, float>) {
    std::uint32_t w;
    std::memcpy(&w, &r, sizeof w);
    return w;
  } else if constexpr (std::is_same_v<R, double>) {
    std::uint64_t w;
    std::memcpy(&w, &r, sizeof w);
    return w;
  } else {
    static_assert(std::is_integral_v<R> && sizeof(R) <= 8);
    return static_cast<NativeResult>(static_cast<std::int64_t>(r));
  }
}

// Runs `body(args)` with the native's N argument words inside the guarded entry; answers
// its result words (0 for a void body, and when the body throws).
template <unsigned N, class Body>
NativeResult nativeCall(NativeWords words, Body body) {
  ExecutionContext& context = currentContext();
  const NativeArguments<N> args(context, words);
  return guardedEntry(context, [&]() -> NativeResult {
    if constexpr (std::is_void_v<decltype(body(args))>) {
      body(args);
      return 0;
    } else {
      return nativeResult(body(args));
    }
  });
}

// Array elements. A primitive array's elements follow its header; its length is never
// negative.
inline std::int32_t arrayLength(Address array) { return at<ArrayHeader>(array)->length; }

template <class E>
std::span<E> arrayElements(Address array) {
  return {at<E>(array + kArrayElementsOffset), static_cast<std::size_t>(arrayLength(array))};
}

// Elements [offset, offset + count) of a primitive array, or none when the array is null
// or the range does not lie within it (checked without overflow).
template <class E>
std::optional<std::span<E>> arrayRange(Address array, std::int32_t offset, std::int32_t count) {
  if (array == 0 || !rangeWithin(offset, count, arrayLength(array))) return std::nullopt;
  return std::span<E>(at<E>(array + kArrayElementsOffset) + offset,
                      static_cast<std::size_t>(count));
}

// The same range, or an exception: NullPointerException for a null array, the exception of
// error code `outsideCode` (throwByCode) for a range outside it.
template <class E>
std::span<E> checkedArrayRange(Address array, std::int32_t offset, std::int32_t count,
                               std::int32_t outsideCode = kErrorArrayIndexOutOfBounds) {
  if (array == 0) throwByCode(kErrorNullPointer);
  const std::optional<std::span<E>> range = arrayRange<E>(array, offset, count);
  if (!range) throwByCode(outsideCode);
  return *range;
}

}  // namespace brevanic::kernel
