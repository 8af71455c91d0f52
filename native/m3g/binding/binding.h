// What the natives of javax.microedition.m3g share: reading arguments, finding the engine
// object of an API object, copying arrays in and out, and turning an engine failure into
// the exception of its error index.
//
// Every native is an extern "C" function `NATIVE(Class_method)` preceded by a line
// `// @native javax.microedition.m3g.Class.method (descriptor)`, from which its entry stub
// is generated (cmake/natives.cmake).
#pragma once

#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <vector>

#include "kernel/calls/exception_support.h"
#include "kernel/calls/native_frame.h"
#include "kernel/threads/execution_context.h"
#include "layout/object_layout.h"
#include "m3g/errors.h"
#include "m3g/object3d.h"

namespace brevanic::m3g::binding {

using Word = std::uint32_t;
using kernel::Address;

#define NATIVE(name) extern "C" brevanic::m3g::binding::Word name( \
    brevanic::m3g::binding::Word r0, brevanic::m3g::binding::Word r1,    \
    brevanic::m3g::binding::Word r2, brevanic::m3g::binding::Word r3)
#define ARGS r0, r1, r2, r3

// Throws the Java exception of an engine error index (none for 0).
[[noreturn]] void throwEngineError(ErrorIndex index);
[[noreturn]] void throwNullPointer();

// The engine handle an API object holds (0 for null).
std::uint32_t handleOf(Address object);

inline float toFloat(Word w) {
  float f;
  std::memcpy(&f, &w, 4);
  return f;
}
inline Word fromFloat(float f) {
  Word w;
  std::memcpy(&w, &f, 4);
  return w;
}

template <unsigned N>
struct Args {
  const kernel::NativeFrame<N>& frame;
  std::int32_t i(unsigned n) const { return frame.intAt(n); }
  float f(unsigned n) const { return toFloat(frame.word(n)); }
  bool b(unsigned n) const { return (frame.word(n) & 0xFF) != 0; }
  Address ref(unsigned n) const { return frame.referenceAt(n); }
  std::uint32_t handle(unsigned n) const { return handleOf(frame.referenceAt(n)); }
  // The engine object of argument n (null for a null argument).
  template <class T>
  T* object(unsigned n) const { return objectOf<T>(handleOf(frame.referenceAt(n))); }
  // The engine object of argument n, which must not be null.
  template <class T>
  T& self(unsigned n = 0) const {
    T* t = object<T>(n);
    if (t == nullptr) throwNullPointer();
    return *t;
  }
};

template <class R>
Word toWord(R r) {
  if constexpr (std::is_same_v<R, float>) return fromFloat(r);
  else if constexpr (std::is_same_v<R, bool>) return r ? 1 : 0;
  else return static_cast<Word>(r);
}

// Runs a native body with its N argument words; an engine failure becomes its exception.
template <unsigned N, class Body>
Word call(Word r0, Word r1, Word r2, Word r3, Body body) {
  kernel::ExecutionContext& context = kernel::currentContext();
  const kernel::NativeFrame<N> frame(context, r0, r1, r2, r3);
  const Args<N> args{frame};
  return kernel::guardedEntry(context, [&]() -> Word {
    try {
      if constexpr (std::is_void_v<decltype(body(args))>) {
        body(args);
        return 0;
      } else {
        return toWord(body(args));
      }
    } catch (const Failure& f) {
      throwEngineError(f.index);
    } catch (const std::bad_alloc&) {
      throwEngineError(ErrorIndex::kOutOfMemory);
    }
  });
}

// Arrays: copied in before the engine runs and out after it, so the engine never sees the
// Java heap.
inline std::int32_t arrayLength(Address array) { return kernel::at<kernel::ArrayHeader>(array)->length; }
template <class E>
E* arrayData(Address array) {
  return kernel::at<E>(array + kernel::kArrayElementsOffset);
}
// A copy of an array's first min(length, max) elements (max -1: all); empty for null.
template <class E>
std::vector<E> copyArray(Address array, int max = -1) {
  if (array == 0) return {};
  std::int32_t n = arrayLength(array);
  if (max >= 0 && n > max) n = max;
  const E* data = arrayData<E>(array);
  return std::vector<E>(data, data + n);
}
template <class E>
void putArray(Address array, const E* values, std::size_t count) {
  if (array != 0) std::memcpy(arrayData<E>(array), values, count * sizeof(E));
}

}  // namespace brevanic::m3g::binding
