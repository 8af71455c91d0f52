// The natives of com.vorx.net.SocketConnectionImpl over the process's socket layer. Those
// that may wait run inside the class side's KNISupport loop: a parked operation asks the
// loop to wait, and the poller or resolver thread completes the thread's call. Results are
// counts, addresses and ports, or the codes of com.vorx.net.NativeErrors.
#include <cstdint>
#include <set>
#include <string>

#include "image_layout.h"
#include "kernel/calls/async_native_call.h"
#include "kernel/calls/exception_support.h"
#include "kernel/calls/native_checks.h"
#include "kernel/strings/native_strings.h"
#include "kernel/threads/thread_scheduler.h"
#include "layout/object_layout.h"
#include "net/class_connections.h"
#include "net/host_resolver.h"
#include "net/socket_layer.h"
#include "upcall/process_queues.h"

namespace k = brevanic::kernel;
namespace net = brevanic::net;
namespace socket_class = brevanic::image::com_vorx_net_SocketConnectionImpl;

namespace {

constexpr std::int32_t kIllegalArgument = -256;
constexpr std::int32_t kNullPointer = -257;
constexpr std::int32_t kIndexOutOfBounds = -258;
constexpr std::int32_t kIoError = -259;
constexpr std::int32_t kConnectionNotFound = -261;

void wakeClassThread(std::uintptr_t event) {
  k::completeAsyncCall(static_cast<k::Address>(event), 0);
  brevanic::upcall::vmWakeupEvent().set();
}

// The running thread's asynchronous call as the socket layer's caller.
class ClassThreadCall {
 public:
  ClassThreadCall() : call_(k::AsyncNativeCall::ofCurrentThread(k::ThreadScheduler::instance())) {
    caller.key = call_.event();
    caller.wake = &wakeClassThread;
    caller.again = call_.state() != k::AsyncNativeCall::kFirstCall;
  }
  // The result of the operation; a parked caller waits for its wake-up first.
  std::int32_t answer(std::int32_t result) {
    if (caller.parked) call_.waitFor(0);
    return result;
  }

  net::WaitCaller caller;

 private:
  k::AsyncNativeCall call_;
};

std::int8_t& nativeOpen(k::Address self) {
  return *k::at<std::int8_t>(self + socket_class::kField_nativeOpen);
}
std::int32_t& handle(k::Address self) {
  return *k::at<std::int32_t>(self + socket_class::kField_handle);
}

net::SocketLayer& layer() { return net::processSocketLayer(); }

// The sockets of the running class side's connections, which it may leave open. VM thread.
std::set<std::int32_t>& classSockets() {
  static std::set<std::int32_t> sockets;
  return sockets;
}

// The range check of read and write: null array, bad range, socket not open.
std::int32_t checkTransfer(k::Address self, k::Address array, std::int32_t offset,
                           std::int32_t count) {
  if (array == 0) return kNullPointer;
  if (!k::rangeWithin(offset, count, k::at<k::ArrayHeader>(array)->length))
    return kIndexOutOfBounds;
  if (nativeOpen(self) == 0) return kIoError;
  return 0;
}

std::uint8_t* bytesOf(k::Address array, std::int32_t offset) {
  return k::at<std::uint8_t>(array + k::kArrayElementsOffset) + offset;
}

}  // namespace

extern "C" {

// @native com.vorx.net.SocketConnectionImpl.networkInit ()I
std::int32_t brevanic_net_networkInit() {
  return layer().startup() == 0 ? 0 : kIoError;
}

// @native com.vorx.net.SocketConnectionImpl.networkReady ()Z
std::uint32_t brevanic_net_networkReady() { return brevanic_net_networkInit() == 0 ? 1 : 0; }

// @native com.vorx.net.SocketConnectionImpl.getHostByName (Ljava/lang/String;)I
std::int32_t brevanic_net_getHostByName(k::Address host) {
  return k::guardedEntry(k::currentContext(), [&] {
    if (host == 0) return -1;
    std::string name;
    for (char16_t c : k::stringCharacters(host))
      name += c > 0xff ? '?' : static_cast<char>(c);
    ClassThreadCall call;
    std::uint32_t address = 0;
    const std::int32_t result = net::processHostResolver().lookup(name, &address, call.caller);
    if (result == net::kPending) return call.answer(result);
    return result == 0 ? static_cast<std::int32_t>(address) : -1;
  });
}

// @native com.vorx.net.SocketConnectionImpl.open0 (II)I
std::int32_t brevanic_net_open(k::Address self, std::int32_t address, std::int32_t port) {
  return k::guardedEntry(k::currentContext(), [&] {
    ClassThreadCall call;
    std::int32_t socket = handle(self);
    const std::int32_t result =
        layer().connect(static_cast<std::uint32_t>(address), port, &socket, call.caller);
    handle(self) = socket;
    switch (result) {
      case 0:
        nativeOpen(self) = 1;
        classSockets().insert(socket);
        return 0;
      case net::kPending:
        classSockets().insert(socket);
        return call.answer(result);
      default:
        classSockets().erase(socket);  // the layer closed it
        handle(self) = -1;
        nativeOpen(self) = 0;
        return result == net::kRefused ? kConnectionNotFound : kIoError;
    }
  });
}

// @native com.vorx.net.SocketConnectionImpl.read0 ([BII)I
std::int32_t brevanic_net_read(k::Address self, k::Address array, std::int32_t offset,
                               std::int32_t count) {
  return k::guardedEntry(k::currentContext(), [&] {
    const std::int32_t check = checkTransfer(self, array, offset, count);
    if (check != 0) return check;
    ClassThreadCall call;
    const std::int32_t n = layer().recv(handle(self), bytesOf(array, offset), count, call.caller);
    if (n == net::kPending) return call.answer(n);
    if (n == 0 && count > 0) return -1;  // the peer closed
    return n < 0 ? kIoError : n;
  });
}

// @native com.vorx.net.SocketConnectionImpl.write0 ([BII)I
std::int32_t brevanic_net_write(k::Address self, k::Address array, std::int32_t offset,
                                std::int32_t count) {
  return k::guardedEntry(k::currentContext(), [&] {
    const std::int32_t check = checkTransfer(self, array, offset, count);
    if (check != 0) return check;
    ClassThreadCall call;
    const std::int32_t n = layer().send(handle(self), bytesOf(array, offset), count, call.caller);
    if (n == net::kPending) return call.answer(n);
    return n < 0 ? kIoError : n;
  });
}

// @native com.vorx.net.SocketConnectionImpl.flush0 ()I
std::int32_t brevanic_net_flush(k::Address) { return 0; }

// @native com.vorx.net.SocketConnectionImpl.available0 ()I
std::int32_t brevanic_net_available(k::Address self) {
  if (nativeOpen(self) == 0) return kIoError;
  std::int32_t count = 0;
  return layer().available(handle(self), &count) == 0 ? count : kIoError;
}

// @native com.vorx.net.SocketConnectionImpl.shutdown0 (I)I
std::int32_t brevanic_net_shutdown(k::Address self, std::int32_t how) {
  if (nativeOpen(self) == 0) return kIoError;
  return layer().shutdown(handle(self), how) == 0 ? 0 : kIoError;
}

// @native com.vorx.net.SocketConnectionImpl.close0 ()I
std::int32_t brevanic_net_close(k::Address self) {
  if (nativeOpen(self) == 0) return kIoError;
  classSockets().erase(handle(self));
  layer().close(handle(self));
  nativeOpen(self) = 0;
  handle(self) = -1;
  return 0;
}

// @native com.vorx.net.SocketConnectionImpl.finalize0 ()V
void brevanic_net_finalize(k::Address self) {
  if (nativeOpen(self) != 0) brevanic_net_close(self);
}

// @native com.vorx.net.SocketConnectionImpl.getPeerAddress0 ()I
std::int32_t brevanic_net_getPeerAddress(k::Address self) {
  std::uint32_t address = 0;
  std::int32_t port = 0;
  if (nativeOpen(self) == 0 || layer().getPeerAddress(handle(self), &address, &port) != 0)
    return -1;
  return static_cast<std::int32_t>(address);
}

// @native com.vorx.net.SocketConnectionImpl.getPeerPort0 ()I
std::int32_t brevanic_net_getPeerPort(k::Address self) {
  std::uint32_t address = 0;
  std::int32_t port = 0;
  if (nativeOpen(self) == 0 || layer().getPeerAddress(handle(self), &address, &port) != 0)
    return kIoError;
  return port;
}

// @native com.vorx.net.SocketConnectionImpl.getLocalAddress0 ()I
std::int32_t brevanic_net_getLocalAddress(k::Address self) {
  std::uint32_t address = 0;
  std::int32_t port = 0;
  if (nativeOpen(self) == 0 || layer().getLocalAddress(handle(self), &address, &port) != 0)
    return kIoError;
  return static_cast<std::int32_t>(address);
}

// @native com.vorx.net.SocketConnectionImpl.getLocalPort0 ()I
std::int32_t brevanic_net_getLocalPort(k::Address self) {
  std::uint32_t address = 0;
  std::int32_t port = 0;
  if (nativeOpen(self) == 0 || layer().getLocalAddress(handle(self), &address, &port) != 0)
    return kIoError;
  return port;
}

// @native com.vorx.net.SocketConnectionImpl.getOption0 (I)I
std::int32_t brevanic_net_getOption(k::Address self, std::int32_t option) {
  if (option < net::kOptionDelay || option > net::kOptionSendBuffer) return kIllegalArgument;
  std::int32_t value = 0;
  if (nativeOpen(self) == 0 || layer().getOption(handle(self), option, &value) != 0) return -1;
  return value;
}

// @native com.vorx.net.SocketConnectionImpl.setOption0 (II)I
std::int32_t brevanic_net_setOption(k::Address self, std::int32_t option, std::int32_t value) {
  if (option < net::kOptionDelay || option > net::kOptionSendBuffer) return kIllegalArgument;
  if (nativeOpen(self) == 0 || layer().setOption(handle(self), option, value) != 0)
    return kIoError;
  return 0;
}

}  // extern "C"

void brevanic::net::endClassSide() {
  layer().forgetWaiters(&wakeClassThread);
  processHostResolver().forget(&wakeClassThread);
  for (std::int32_t socket : classSockets()) layer().close(socket);
  classSockets().clear();
}
