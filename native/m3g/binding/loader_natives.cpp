// The natives of Loader: the engine's loader fed in blocks, and PNG decoding.
#include "m3g/binding/binding.h"
#include "m3g/loader.h"
#include "m3g/png_image.h"

using namespace brevanic::m3g;
using namespace brevanic::m3g::binding;

namespace {

// The bytes [offset, offset + length) of a byte array, checked against its length.
std::vector<std::uint8_t> byteRange(Address array, std::int32_t offset, std::int32_t length) {
  if (array == 0) throwNullPointer();
  const std::int32_t size = arrayLength(array);
  require(offset >= 0 && length >= 0 && length <= size - offset, ErrorIndex::kIndexOutOfBounds);
  const std::uint8_t* data = arrayData<std::uint8_t>(array) + offset;
  return std::vector<std::uint8_t>(data, data + length);
}

}  // namespace

// @native javax.microedition.m3g.Loader.create ()I
NATIVE(Loader_create) { return call<0>(ARGS, [](const auto&) { return shareHandle(new Loader); }); }

// @native javax.microedition.m3g.Loader.onDataStart (Z)I
NATIVE(Loader_onDataStart) { return call<2>(ARGS, [](const auto& a) { return a.template self<Loader>().start(a.b(1)); }); }

// @native javax.microedition.m3g.Loader.onData ([BII)I
NATIVE(Loader_onData) {
  return call<4>(ARGS, [](const auto& a) {
    const auto bytes = byteRange(a.ref(1), a.i(2), a.i(3));
    return a.template self<Loader>().feed(bytes.data(), bytes.size());
  });
}

// @native javax.microedition.m3g.Loader.onDataEnd ()I
NATIVE(Loader_onDataEnd) { return call<1>(ARGS, [](const auto& a) { return a.template self<Loader>().end(); }); }

// @native javax.microedition.m3g.Loader.onError (I)V
NATIVE(Loader_onError) { return call<2>(ARGS, [](const auto& a) { a.template self<Loader>().abort(a.i(1)); }); }

// @native javax.microedition.m3g.Loader.getRootCount ()I
NATIVE(Loader_getRootCount) { return call<1>(ARGS, [](const auto& a) { return a.template self<Loader>().rootCount(); }); }

// @native javax.microedition.m3g.Loader.getObject (I)I
NATIVE(Loader_getObject) { return call<2>(ARGS, [](const auto& a) { return shareHandle(a.template self<Loader>().root(a.i(1))); }); }

// @native javax.microedition.m3g.Loader.getXREFName ([B)I
NATIVE(Loader_getXREFName) {
  return call<2>(ARGS, [](const auto& a) {
    const std::string* name = a.template self<Loader>().pendingReference();
    if (name == nullptr) return -1;
    if (a.ref(1) != 0)
      putArray(a.ref(1), reinterpret_cast<const std::uint8_t*>(name->data()),
               std::min<std::size_t>(name->size(), arrayLength(a.ref(1))));
    return static_cast<int>(name->size());
  });
}

// @native javax.microedition.m3g.Loader.resolveXREF (Ljavax/microedition/m3g/Object3D;)V
NATIVE(Loader_resolveXREF) {
  return call<2>(ARGS, [](const auto& a) { a.template self<Loader>().resolveReference(a.template object<Object3D>(1)); });
}

// @native javax.microedition.m3g.Loader.getbContainsExtensions ()Z
NATIVE(Loader_getbContainsExtensions) {
  return call<1>(ARGS, [](const auto& a) { return a.template self<Loader>().containsExtensions(); });
}

// @native javax.microedition.m3g.Loader.decodePNG ([BII)I
NATIVE(Loader_decodePNG) {
  return call<3>(ARGS, [](const auto& a) {
    const auto bytes = byteRange(a.ref(0), a.i(1), a.i(2));
    return shareHandle(decodePng(bytes.data(), bytes.size()));
  });
}
