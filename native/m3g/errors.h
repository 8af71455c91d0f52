// The engine's failures: every refused operation throws Failure with the error index the
// binding turns into an exception (0 none, 2 out of memory, 3 arithmetic, 8 index out of
// range, 9-13 input or output, 14 illegal state, 15 illegal argument, 16 null reference).
#pragma once

#include <cstdint>

namespace brevanic::m3g {

enum class ErrorIndex : std::int32_t {
  kNone = 0,
  kGeneral = 1,
  kOutOfMemory = 2,
  kArithmetic = 3,
  kIndexOutOfBounds = 8,
  kIo = 12,
  kIllegalState = 14,
  kIllegalArgument = 15,
  kNullPointer = 16,
};

struct Failure {
  ErrorIndex index;
};

[[noreturn]] inline void fail(ErrorIndex index) { throw Failure{index}; }
inline void require(bool condition, ErrorIndex index = ErrorIndex::kIllegalArgument) {
  if (!condition) fail(index);
}
template <class T>
T* requireObject(T* object) {
  if (object == nullptr) fail(ErrorIndex::kNullPointer);
  return object;
}

}  // namespace brevanic::m3g
