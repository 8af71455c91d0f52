// The natives of com.vorx.media.NativePlayerProxy: each reads its arguments, checks the
// byte ranges against their arrays and calls the process's media layer.
#include <cstdint>
#include <span>

#include "kernel/calls/async_native_call.h"
#include "kernel/calls/native_call.h"
#include "kernel/threads/thread_scheduler.h"
#include "media/media_layer.h"
#include "upcall/process_queues.h"

namespace k = brevanic::kernel;
namespace media = brevanic::media;

namespace {

media::MediaLayer& layer() { return media::processMediaLayer(); }

// The bytes [offset, offset + count) of a byte[]; an empty span for a null array and count 0.
std::span<const std::uint8_t> bytes(k::Address array, std::int32_t offset, std::int32_t count) {
  if (array == 0 && count == 0) return {};
  return k::checkedArrayRange<const std::uint8_t>(array, offset, count);
}

}  // namespace

extern "C" {

// int control(int handle, int type, int op, int argument)
// @native com.vorx.media.NativePlayerProxy.control (IIII)I
k::NativeResult brevanic_media_control(k::NativeWords words) {
  return k::nativeCall<4>(words, [](const auto& args) {
    return layer().control(args.intAt(0), args.intAt(2), args.intAt(3));
  });
}

// int getCapability(int type, int capability)
// @native com.vorx.media.NativePlayerProxy.getCapability (II)I
k::NativeResult brevanic_media_getCapability(k::NativeWords words) {
  return k::nativeCall<2>(words, [](const auto& args) {
    return media::MediaLayer::capability(args.intAt(0), args.intAt(1));
  });
}

// int createPlayer(int type, byte[] data, int length), in the class side's asynchronous
// call loop: a player that opens on the layer's opening thread is waited for by the calling
// thread alone, and the call after the wait answers its handle (or 0).
// @native com.vorx.media.NativePlayerProxy.createPlayer (I[BI)I
k::NativeResult brevanic_media_createPlayer(k::NativeWords words) {
  return k::nativeCall<3>(words, [](const auto& args) -> std::int32_t {
    k::AsyncNativeCall call = k::AsyncNativeCall::ofCurrentThread(k::ThreadScheduler::instance());
    if (call.state() == k::AsyncNativeCall::kSignalled) return call.result();
    const k::Address event = call.event();
    const std::int32_t handle = layer().createPlayer(
        args.intAt(0), bytes(args.referenceAt(1), 0, args.intAt(2)), [event](std::int32_t opened) {
          k::completeAsyncCall(event, opened);
          brevanic::upcall::vmWakeupEvent().set();
        });
    if (handle != media::MediaLayer::kOpensLater) return handle;
    call.waitFor(0);
    return 0;
  });
}

// int openStream(int type, int handle, byte[] data, int length, int rate, int bits,
//                int channels)
// @native com.vorx.media.NativePlayerProxy.openStream (II[BIIII)I
k::NativeResult brevanic_media_openStream(k::NativeWords words) {
  return k::nativeCall<7>(words, [](const auto& args) {
    const media::PcmFormat format{args.intAt(4), args.intAt(5), args.intAt(6)};
    return layer().openStream(args.intAt(0), args.intAt(1),
                              bytes(args.referenceAt(2), 0, args.intAt(3)), format);
  });
}

// int streamWrite(int handle, int type, byte[] data, int offset, int length, int flag)
// @native com.vorx.media.NativePlayerProxy.streamWrite (II[BIII)I
k::NativeResult brevanic_media_streamWrite(k::NativeWords words) {
  return k::nativeCall<6>(words, [](const auto& args) {
    return layer().streamWrite(args.intAt(0),
                               bytes(args.referenceAt(2), args.intAt(3), args.intAt(4)),
                               args.intAt(5));
  });
}

// @native com.vorx.media.NativePlayerProxy.checkHandle (I)I
k::NativeResult brevanic_media_checkHandle(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) { return args.intAt(0); });
}

// @native com.vorx.media.NativePlayerProxy.query (I)I
k::NativeResult brevanic_media_query(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto&) { return -1; });
}

// @native com.vorx.media.NativePlayerProxy.initNative ()I
k::NativeResult brevanic_media_initNative(k::NativeWords words) {
  return k::nativeCall<0>(words, [](const auto&) { return layer().start(); });
}

// @native com.vorx.media.NativePlayerProxy.shutdownNative ()I
k::NativeResult brevanic_media_shutdownNative(k::NativeWords words) {
  return k::nativeCall<0>(words, [](const auto&) { return layer().stop(); });
}

}  // extern "C"
