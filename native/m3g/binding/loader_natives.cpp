// The natives of Loader: the engine's loader fed in blocks, and PNG decoding.
#include "m3g/binding/binding.h"
#include "m3g/loader.h"
#include "m3g/png_image.h"

using namespace brevanic::m3g;
using namespace brevanic::m3g::binding;

namespace {

// The bytes [offset, offset + length) of a byte array, checked against its length.
std::vector<std::uint8_t> byteRange(Address array, std::int32_t offset, std::int32_t length) {
  // The null test comes first because the range check below needs a real array whose length it can
  // read.
  if (array == 0) throwNullPointer();
  // The result holds no value when the range does not fit. With a 10-byte array, offset 8 and
  // length 4 would end at 12, so the next line raises the index error.
  const auto range = brevanic::kernel::arrayRange<const std::uint8_t>(array, offset, length);
  require(range.has_value(), ErrorIndex::kIndexOutOfBounds);
  // The bytes are copied out, so callers work on a buffer of their own that lives as long as the
  // returned vector.
  return std::vector<std::uint8_t>(range->begin(), range->end());
}

}  // namespace

// @native javax.microedition.m3g.Loader.create ()I
extern "C" NativeResult Loader_create(NativeWords words) { return call<0>(words, [](const auto&) { return shareHandle(new Loader); }); }

// @native javax.microedition.m3g.Loader.onDataStart (Z)I
extern "C" NativeResult Loader_onDataStart(NativeWords words) { return call<2>(words, [](const auto& a) { return self<Loader>(a).start(a.booleanAt(1)); }); }

// @native javax.microedition.m3g.Loader.onData ([BII)I
extern "C" NativeResult Loader_onData(NativeWords words) {
  return call<4>(words, [](const auto& a) {
    // The range is checked before the loader is touched, so a null array or bad offset leaves the
    // load in progress as it was.
    const auto bytes = byteRange(a.referenceAt(1), a.intAt(2), a.intAt(3));
    // The buffer is destroyed when this lambda returns, so the pointer is good only during the
    // feed call.
    return self<Loader>(a).feed(bytes.data(), bytes.size());
  });
}

// @native javax.microedition.m3g.Loader.onDataEnd ()I
extern "C" NativeResult Loader_onDataEnd(NativeWords words) { return call<1>(words, [](const auto& a) { return self<Loader>(a).end(); }); }

// @native javax.microedition.m3g.Loader.onError (I)V
extern "C" NativeResult Loader_onError(NativeWords words) { return call<2>(words, [](const auto& a) { self<Loader>(a).abort(a.intAt(1)); }); }

// @native javax.microedition.m3g.Loader.getRootCount ()I
extern "C" NativeResult Loader_getRootCount(NativeWords words) { return call<1>(words, [](const auto& a) { return self<Loader>(a).rootCount(); }); }

// @native javax.microedition.m3g.Loader.getObject (I)I
extern "C" NativeResult Loader_getObject(NativeWords words) { return call<2>(words, [](const auto& a) { return shareHandle(self<Loader>(a).root(a.intAt(1))); }); }

// @native javax.microedition.m3g.Loader.getXREFName ([B)I
extern "C" NativeResult Loader_getXREFName(NativeWords words) {
  return call<2>(words, [](const auto& a) {
    // A null name means no reference is waiting to be resolved. It is reported as -1, which no
    // real length can equal.
    const std::string* name = self<Loader>(a).pendingReference();
    if (name == nullptr) return -1;
    // A null array makes this a pure length query, so a caller can ask for the size, allocate, and
    // call again.
    if (a.referenceAt(1) != 0)
      putArray(a.referenceAt(1), reinterpret_cast<const std::uint8_t*>(name->data()),
               std::min<std::size_t>(name->size(), arrayLength(a.referenceAt(1))));
    // The full length is returned even when the copy was cut short: a 12-byte name and an 8-byte
    // array copy 8 bytes and return 12. No terminator is written.
    return static_cast<int>(name->size());
  });
}

// @native javax.microedition.m3g.Loader.resolveXREF (Ljavax/microedition/m3g/Object3D;)V
extern "C" NativeResult Loader_resolveXREF(NativeWords words) {
  return call<2>(words, [](const auto& a) { self<Loader>(a).resolveReference(object<Object3D>(a, 1)); });
}

// @native javax.microedition.m3g.Loader.getbContainsExtensions ()Z
extern "C" NativeResult Loader_getbContainsExtensions(NativeWords words) {
  return call<1>(words, [](const auto& a) { return self<Loader>(a).containsExtensions(); });
}

// @native javax.microedition.m3g.Loader.decodePNG ([BII)I
extern "C" NativeResult Loader_decodePNG(NativeWords words) {
  // There is no receiver here, so the arguments start at word 0 and three words are enough.
  return call<3>(words, [](const auto& a) {
    const auto bytes = byteRange(a.referenceAt(0), a.intAt(1), a.intAt(2));
    return shareHandle(decodePng(bytes.data(), bytes.size()));
  });
}
