// What the natives of javax.microedition.m3g share: finding the engine object of an API
// object, copying arrays in and out, and turning an engine failure into the exception of its
// error index.
//
// Every native is written as the kernel's natives are (kernel/calls/native_call.h), its body
// run by call<N>, which adds the engine's failures to nativeCall:
//
//   // @native javax.microedition.m3g.VertexArray.getVertexCount ()I
//   extern "C" NativeResult VertexArray_getVertexCount(NativeWords words) {
//     return call<1>(words, [](const auto& a) { return self<VertexArray>(a).vertexCount(); });
//   }
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "kernel/calls/native_call.h"
#include "m3g/errors.h"
#include "m3g/object3d.h"

namespace brevanic::m3g::binding {

using kernel::Address;
using kernel::NativeResult;
using kernel::NativeWords;

// Throws the Java exception of an engine error index (none for 0).
[[noreturn]] void throwEngineError(ErrorIndex index);
[[noreturn]] void throwNullPointer();

// The engine handle an API object holds (0 for null).
std::uint32_t handleOf(Address object);

// The engine object of argument n (null for a null argument).
template <class T, class Args>
T* object(const Args& args, unsigned n) {
  return objectOf<T>(handleOf(args.referenceAt(n)));
}
// The engine object of argument 0, the receiver, which must not be null.
template <class T, class Args>
T& self(const Args& args) {
  T* t = object<T>(args, 0);
  if (t == nullptr) throwNullPointer();
  return *t;
}

// Runs a native body with its N argument words (kernel::nativeCall); an engine failure
// becomes the exception of its error index.
template <unsigned N, class Body>
NativeResult call(NativeWords words, Body body) {
  return kernel::nativeCall<N>(words, [&](const kernel::NativeArguments<N>& args) {
    try {
      return body(args);
    } catch (const Failure& f) {
      throwEngineError(f.index);
    } catch (const std::bad_alloc&) {
      throwEngineError(ErrorIndex::kOutOfMemory);
    }
  });
}

// Arrays: copied in before the engine runs and out after it, so the engine never sees the
// Java heap.
using kernel::arrayLength;
// A copy of an array's first min(length, max) elements (max -1: all); empty for null.
template <class E>
std::vector<E> copyArray(Address array, int max = -1) {
  if (array == 0) return {};
  const auto elements = kernel::arrayElements<const E>(array);
  const std::size_t n = max >= 0 ? std::min<std::size_t>(elements.size(), max) : elements.size();
  return std::vector<E>(elements.begin(), elements.begin() + n);
}
template <class E>
void putArray(Address array, const E* values, std::size_t count) {
  if (array != 0) std::memcpy(kernel::arrayElements<E>(array).data(), values, count * sizeof(E));
}

}  // namespace brevanic::m3g::binding
