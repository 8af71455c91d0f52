// The natives of com.vorx.net.SocketConnectionImpl over the process's socket layer. Those
// that may wait run inside the class side's KNISupport loop: a parked operation asks the
// loop to wait, and the poller or resolver thread completes the thread's call. Reads and
// writes are tried once without waiting first (readNow0, writeNow0), outside that loop;
// the rest never wait and are called directly. Results are counts, addresses and ports, or
// the codes of com.vorx.net.NativeErrors.
#include <chrono>
#include <cstdint>
#include <cstring>
#include <optional>
#include <set>
#include <span>
#include <string>

#include "image_layout.h"
#include "kernel/calls/async_native_call.h"
#include "kernel/calls/native_call.h"
#include "kernel/strings/native_strings.h"
#include "kernel/threads/thread_scheduler.h"
#include "net/class_connections.h"
#include "net/host_resolver.h"
#include "net/socket_errors.h"
#include "net/socket_layer.h"
#include "upcall/process_queues.h"

namespace k = brevanic::kernel;
namespace net = brevanic::net;
namespace socket_class = brevanic::image::com_vorx_net_SocketConnectionImpl;

namespace {

using net::kConnectionNotFound;
using net::kConnectTimedOut;
using net::kIllegalArgument;
using net::kIndexOutOfBounds;
using net::kIoError;
using net::kNullPointer;
using net::kWouldBlock;

void wakeClassThread(std::uintptr_t event) {
  k::completeAsyncCall(static_cast<k::Address>(event), 0);
  brevanic::upcall::vmWakeupEvent().set();
}

// The longest a class thread waits for its socket on the VM thread before it parks.
constexpr std::int64_t kPatienceMicros = 2000;

// A class thread's patience: while no other thread of the class side is ready or due, it
// waits for its socket on the VM thread itself, as a blocking call would; a peer that
// answers within it costs no hand-off through the poller and the run loop. Other threads
// wait at most that long; one that becomes due meanwhile waits until the time-out.
std::int32_t classThreadPatience() {
  return static_cast<std::int32_t>(
      k::ThreadScheduler::instance().quietMicros(kPatienceMicros) / 1000);
}

// The running thread's asynchronous call as the socket layer's caller.
class ClassThreadCall {
 public:
  ClassThreadCall() : call_(k::AsyncNativeCall::ofCurrentThread(k::ThreadScheduler::instance())) {
    caller.key = call_.event();
    caller.wake = &wakeClassThread;
    caller.again = call_.state() != k::AsyncNativeCall::kFirstCall;
    caller.patience = &classThreadPatience;
  }
  // The result of the operation; a parked caller waits for its wake-up first, at most
  // timeoutMs when that is above 0.
  std::int32_t answer(std::int32_t result, std::int32_t timeoutMs = 0) {
    if (caller.parked) call_.waitFor(timeoutMs);
    return result;
  }

  bool timedOut() const { return call_.state() == k::AsyncNativeCall::kTimedOut; }

  // The steady-clock time in milliseconds kept in the call's state buffer from one entry
  // of the native to the next.
  void keepDeadline(std::int64_t ms) {
    std::memcpy(k::arrayElements<std::uint8_t>(call_.stateBuffer()).data(), &ms, sizeof ms);
  }
  std::int64_t deadline() const {
    std::int64_t ms = 0;
    std::memcpy(&ms, k::arrayElements<std::uint8_t>(call_.stateBuffer()).data(), sizeof ms);
    return ms;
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

// A read or write of (connection, array, offset, count): the checks answered in this order,
// null array, bad range, socket not open; then `move(socket, bytes, count)` answers.
template <typename Args, typename Move>
std::int32_t transfer(const Args& args, Move move) {
  const k::Address self = args.referenceAt(0);
  const k::Address array = args.referenceAt(1);
  const std::int32_t count = args.intAt(3);
  const auto bytes = k::arrayRange<std::uint8_t>(array, args.intAt(2), count);
  if (array == 0) return kNullPointer;
  if (!bytes) return kIndexOutOfBounds;
  if (nativeOpen(self) == 0) return kIoError;
  return move(handle(self), bytes->data(), count);
}

struct Endpoint {
  std::uint32_t address;
  std::int32_t port;
};
enum class Side { kPeer, kLocal };

// The address and port of one end of an open socket; none when it is closed or the layer
// cannot tell.
std::optional<Endpoint> endpoint(k::Address self, Side side) {
  if (nativeOpen(self) == 0) return std::nullopt;
  Endpoint end{0, 0};
  const std::int32_t failed = side == Side::kPeer
      ? layer().getPeerAddress(handle(self), &end.address, &end.port)
      : layer().getLocalAddress(handle(self), &end.address, &end.port);
  if (failed != 0) return std::nullopt;
  return end;
}

std::int64_t steadyMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::int32_t networkStart() { return layer().startup() == 0 ? 0 : kIoError; }

std::int32_t closeSocket(k::Address self) {
  if (nativeOpen(self) == 0) return kIoError;
  classSockets().erase(handle(self));
  layer().close(handle(self));
  nativeOpen(self) = 0;
  handle(self) = -1;
  return 0;
}

}  // namespace

extern "C" {

// @native com.vorx.net.SocketConnectionImpl.networkInit ()I
k::NativeResult brevanic_net_networkInit(k::NativeWords words) {
  return k::nativeCall<0>(words, [](const auto&) { return networkStart(); });
}

// @native com.vorx.net.SocketConnectionImpl.networkReady ()Z
k::NativeResult brevanic_net_networkReady(k::NativeWords words) {
  return k::nativeCall<0>(words, [](const auto&) { return networkStart() == 0; });
}

// @native com.vorx.net.SocketConnectionImpl.getHostByName (Ljava/lang/String;)I
k::NativeResult brevanic_net_getHostByName(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> std::int32_t {
    const std::optional<std::string> name = k::suiteText(args.referenceAt(0));
    if (!name) return -1;
    ClassThreadCall call;
    std::uint32_t address = 0;
    const std::int32_t result = net::processHostResolver().lookup(*name, &address, call.caller);
    if (result == net::kPending) return call.answer(result);
    return result == 0 ? static_cast<std::int32_t>(address) : -1;
  });
}

// A connect; with a time-out above 0 (milliseconds) one that has not completed by then is
// given up: its socket closed, kConnectTimedOut.
// @native com.vorx.net.SocketConnectionImpl.open0 (III)I
k::NativeResult brevanic_net_open(k::NativeWords words) {
  return k::nativeCall<4>(words, [](const auto& args) -> std::int32_t {
    const k::Address self = args.referenceAt(0);
    const std::int32_t address = args.intAt(1);
    const std::int32_t port = args.intAt(2);
    const std::int32_t timeoutMs = args.intAt(3);
    ClassThreadCall call;
    std::int32_t socket = handle(self);
    if (!call.caller.again && timeoutMs > 0) call.keepDeadline(steadyMillis() + timeoutMs);
    const std::int64_t left = timeoutMs > 0 ? call.deadline() - steadyMillis() : 0;
    if (call.caller.again && timeoutMs > 0 && (call.timedOut() || left <= 0)) {
      classSockets().erase(socket);
      layer().abandonConnect(socket, call.caller);
      handle(self) = -1;
      nativeOpen(self) = 0;
      return kConnectTimedOut;
    }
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
        return call.answer(result, timeoutMs > 0 ? static_cast<std::int32_t>(left) : 0);
      default:
        classSockets().erase(socket);  // the layer closed it
        handle(self) = -1;
        nativeOpen(self) = 0;
        return result == net::kRefused ? kConnectionNotFound : kIoError;
    }
  });
}

// @native com.vorx.net.SocketConnectionImpl.read0 ([BII)I
k::NativeResult brevanic_net_read(k::NativeWords words) {
  return k::nativeCall<4>(words, [](const auto& args) -> std::int32_t {
    return transfer(args, [](std::int32_t socket, std::uint8_t* bytes,
                             std::int32_t count) -> std::int32_t {
      ClassThreadCall call;
      const std::int32_t n = layer().recv(socket, bytes, count, call.caller);
      if (n == net::kPending) return call.answer(n);
      if (n == 0 && count > 0) return -1;  // the peer closed
      return n < 0 ? kIoError : n;
    });
  });
}

// One receive that never waits, outside the asynchronous call: kWouldBlock when nothing
// is there yet, and the class side then reads with read0 in its asynchronous call.
// @native com.vorx.net.SocketConnectionImpl.readNow0 ([BII)I
k::NativeResult brevanic_net_readNow(k::NativeWords words) {
  return k::nativeCall<4>(words, [](const auto& args) -> std::int32_t {
    return transfer(args, [](std::int32_t socket, std::uint8_t* bytes,
                             std::int32_t count) -> std::int32_t {
      const std::int32_t n = layer().recvNow(socket, bytes, count);
      if (n == net::kWouldWait) return kWouldBlock;
      if (n == 0 && count > 0) return -1;  // the peer closed
      return n < 0 ? kIoError : n;
    });
  });
}

// One send that never waits, like readNow0: kWouldBlock when the socket takes nothing now.
// @native com.vorx.net.SocketConnectionImpl.writeNow0 ([BII)I
k::NativeResult brevanic_net_writeNow(k::NativeWords words) {
  return k::nativeCall<4>(words, [](const auto& args) -> std::int32_t {
    return transfer(args, [](std::int32_t socket, std::uint8_t* bytes,
                             std::int32_t count) -> std::int32_t {
      const std::int32_t n = layer().sendNow(socket, bytes, count);
      if (n == net::kWouldWait) return kWouldBlock;
      return n < 0 ? kIoError : n;
    });
  });
}

// @native com.vorx.net.SocketConnectionImpl.write0 ([BII)I
k::NativeResult brevanic_net_write(k::NativeWords words) {
  return k::nativeCall<4>(words, [](const auto& args) -> std::int32_t {
    return transfer(args, [](std::int32_t socket, std::uint8_t* bytes,
                             std::int32_t count) -> std::int32_t {
      ClassThreadCall call;
      const std::int32_t n = layer().send(socket, bytes, count, call.caller);
      if (n == net::kPending) return call.answer(n);
      return n < 0 ? kIoError : n;
    });
  });
}

// @native com.vorx.net.SocketConnectionImpl.available0 ()I
k::NativeResult brevanic_net_available(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> std::int32_t {
    const k::Address self = args.referenceAt(0);
    if (nativeOpen(self) == 0) return kIoError;
    std::int32_t count = 0;
    return layer().available(handle(self), &count) == 0 ? count : kIoError;
  });
}

// @native com.vorx.net.SocketConnectionImpl.shutdown0 (I)I
k::NativeResult brevanic_net_shutdown(k::NativeWords words) {
  return k::nativeCall<2>(words, [](const auto& args) -> std::int32_t {
    const k::Address self = args.referenceAt(0);
    const std::int32_t how = args.intAt(1);
    if (nativeOpen(self) == 0) return kIoError;
    return layer().shutdown(handle(self), how) == 0 ? 0 : kIoError;
  });
}

// @native com.vorx.net.SocketConnectionImpl.close0 ()I
k::NativeResult brevanic_net_close(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) { return closeSocket(args.referenceAt(0)); });
}

// @native com.vorx.net.SocketConnectionImpl.finalize0 ()V
k::NativeResult brevanic_net_finalize(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) {
    const k::Address self = args.referenceAt(0);
    if (nativeOpen(self) != 0) closeSocket(self);
  });
}

// @native com.vorx.net.SocketConnectionImpl.getPeerAddress0 ()I
k::NativeResult brevanic_net_getPeerAddress(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) {
    const auto peer = endpoint(args.referenceAt(0), Side::kPeer);
    return peer ? static_cast<std::int32_t>(peer->address) : -1;
  });
}

// @native com.vorx.net.SocketConnectionImpl.getPeerPort0 ()I
k::NativeResult brevanic_net_getPeerPort(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) {
    const auto peer = endpoint(args.referenceAt(0), Side::kPeer);
    return peer ? peer->port : kIoError;
  });
}

// @native com.vorx.net.SocketConnectionImpl.getLocalAddress0 ()I
k::NativeResult brevanic_net_getLocalAddress(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) {
    const auto local = endpoint(args.referenceAt(0), Side::kLocal);
    return local ? static_cast<std::int32_t>(local->address) : kIoError;
  });
}

// @native com.vorx.net.SocketConnectionImpl.getLocalPort0 ()I
k::NativeResult brevanic_net_getLocalPort(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) {
    const auto local = endpoint(args.referenceAt(0), Side::kLocal);
    return local ? local->port : kIoError;
  });
}

// @native com.vorx.net.SocketConnectionImpl.getOption0 (I)I
k::NativeResult brevanic_net_getOption(k::NativeWords words) {
  return k::nativeCall<2>(words, [](const auto& args) -> std::int32_t {
    const k::Address self = args.referenceAt(0);
    const std::int32_t option = args.intAt(1);
    if (option < net::kOptionDelay || option > net::kOptionSendBuffer) return kIllegalArgument;
    std::int32_t value = 0;
    if (nativeOpen(self) == 0 || layer().getOption(handle(self), option, &value) != 0) return -1;
    return value;
  });
}

// @native com.vorx.net.SocketConnectionImpl.setOption0 (II)I
k::NativeResult brevanic_net_setOption(k::NativeWords words) {
  return k::nativeCall<3>(words, [](const auto& args) -> std::int32_t {
    const k::Address self = args.referenceAt(0);
    const std::int32_t option = args.intAt(1);
    const std::int32_t value = args.intAt(2);
    if (option < net::kOptionDelay || option > net::kOptionSendBuffer) return kIllegalArgument;
    if (nativeOpen(self) == 0 || layer().setOption(handle(self), option, value) != 0)
      return kIoError;
    return 0;
  });
}

// Makes a socket of the layer that another owner handed over (a push registration's
// accepted connection) this connection's; it is closed with the class side as its own are.
// @native com.vorx.net.SocketConnectionImpl.adopt0 (I)V
k::NativeResult brevanic_net_adopt(k::NativeWords words) {
  return k::nativeCall<2>(words, [](const auto& args) {
    const k::Address self = args.referenceAt(0);
    const std::int32_t socket = args.intAt(1);
    handle(self) = socket;
    nativeOpen(self) = 1;
    classSockets().insert(socket);
  });
}

}  // extern "C"

void brevanic::net::endClassSide() {
  layer().forgetWaiters(&wakeClassThread);
  processHostResolver().forget(&wakeClassThread);
  for (std::int32_t socket : classSockets()) layer().close(socket);
  classSockets().clear();
}
