// The natives of com.vorx.media.NativePlayerProxy: each reads its arguments, checks the
// byte ranges against their arrays and calls the process's media layer.
#include <cstdint>
#include <span>

#include "kernel/calls/exception_support.h"
#include "kernel/calls/native_checks.h"
#include "kernel/calls/native_frame.h"
#include "kernel/calls/native_throw.h"
#include "layout/object_layout.h"
#include "media/media_layer.h"

namespace k = brevanic::kernel;
namespace media = brevanic::media;

namespace {

media::MediaLayer& layer() { return media::processMediaLayer(); }

// The bytes [offset, offset + count) of a byte[]; an empty span for a null array and count 0.
std::span<const std::uint8_t> bytes(k::Address array, std::int32_t offset, std::int32_t count) {
  if (array == 0) {
    if (count == 0) return {};
    k::throwByCode(k::kErrorNullPointer);
  }
  const std::int32_t length = k::at<k::ArrayHeader>(array)->length;
  if (!k::rangeWithin(offset, count, length)) k::throwByCode(k::kErrorArrayIndexOutOfBounds);
  return {k::at<std::uint8_t>(array + k::kArrayElementsOffset) + offset,
          static_cast<std::size_t>(count)};
}

}  // namespace

extern "C" {

// int control(int handle, int type, int op, int argument)
// @native com.vorx.media.NativePlayerProxy.control (IIII)I
std::int32_t brevanic_media_control(std::int32_t handle, std::int32_t, std::int32_t op,
                                    std::int32_t argument) {
  return layer().control(handle, op, argument);
}

// int getCapability(int type, int capability)
// @native com.vorx.media.NativePlayerProxy.getCapability (II)I
std::int32_t brevanic_media_getCapability(std::int32_t type, std::int32_t capability) {
  return media::MediaLayer::capability(type, capability);
}

// int createPlayer(int type, byte[] data, int length)
// @native com.vorx.media.NativePlayerProxy.createPlayer (I[BI)I
std::int32_t brevanic_media_createPlayer(std::int32_t type, k::Address data, std::int32_t length) {
  return k::guardedEntry(k::currentContext(), [&] {
    return layer().createPlayer(type, bytes(data, 0, length));
  });
}

// int openStream(int type, int handle, byte[] data, int length, int rate, int bits,
//                int channels)
// @native com.vorx.media.NativePlayerProxy.openStream (II[BIIII)I
std::int32_t brevanic_media_openStream(std::uint32_t r0, std::uint32_t r1, std::uint32_t r2,
                                       std::uint32_t r3) {
  k::ExecutionContext& context = k::currentContext();
  const k::NativeFrame<7> frame(context, r0, r1, r2, r3);
  return k::guardedEntry(context, [&] {
    const media::PcmFormat format{frame.intAt(4), frame.intAt(5), frame.intAt(6)};
    return layer().openStream(frame.intAt(0), frame.intAt(1),
                              bytes(frame.referenceAt(2), 0, frame.intAt(3)), format);
  });
}

// int streamWrite(int handle, int type, byte[] data, int offset, int length, int flag)
// @native com.vorx.media.NativePlayerProxy.streamWrite (II[BIII)I
std::int32_t brevanic_media_streamWrite(std::uint32_t r0, std::uint32_t r1, std::uint32_t r2,
                                        std::uint32_t r3) {
  k::ExecutionContext& context = k::currentContext();
  const k::NativeFrame<6> frame(context, r0, r1, r2, r3);
  return k::guardedEntry(context, [&] {
    return layer().streamWrite(frame.intAt(0),
                               bytes(frame.referenceAt(2), frame.intAt(3), frame.intAt(4)),
                               frame.intAt(5));
  });
}

// @native com.vorx.media.NativePlayerProxy.checkHandle (I)I
std::int32_t brevanic_media_checkHandle(std::int32_t handle) { return handle; }

// @native com.vorx.media.NativePlayerProxy.query (I)I
std::int32_t brevanic_media_query(std::int32_t) { return -1; }

// @native com.vorx.media.NativePlayerProxy.initNative ()I
std::int32_t brevanic_media_initNative() { return layer().start(); }

// @native com.vorx.media.NativePlayerProxy.shutdownNative ()I
std::int32_t brevanic_media_shutdownNative() { return layer().stop(); }

}  // extern "C"
