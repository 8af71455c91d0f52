// The native socket layer: non-blocking IPv4 TCP sockets for class code and the push
// listeners, on the VM thread. An operation that would block waits for its socket on the
// calling thread for as long as the caller's patience allows, then registers its caller as
// a waiter on the socket (WaitCaller) and answers kPending; the poller thread watches the
// sockets that have waiters and wakes them when their event comes, and the caller runs the
// operation again. Socket handles are the file descriptors.
//
// Results: 0 (or a count) for success, kFailure, kRefused (connect only), kPending;
// kWouldWait from the attempts that never wait (sendNow, recvNow).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "net/wait_caller.h"

namespace brevanic::net {

inline constexpr std::int32_t kFailure = -1;
inline constexpr std::int32_t kRefused = -2;
inline constexpr std::int32_t kWouldWait = -3;

// Events a waiter waits for.
enum SocketEvent : std::uint32_t {
  kEventRead = 1,
  kEventWrite = 2,
  kEventAccept = 8,
  kEventConnect = 16,
  kEventClose = 32,
  kEventAll = 0xffff,
};

// Options, numbered as SocketConnection numbers them.
enum SocketOption : std::int32_t {
  kOptionDelay = 0,
  kOptionLinger = 1,
  kOptionKeepAlive = 2,
  kOptionReceiveBuffer = 3,
  kOptionSendBuffer = 4,
};

// The "how" of shutdown.
enum ShutdownHow : std::int32_t { kShutInput = 1, kShutOutput = 2, kShutBoth = 3 };

class SocketLayer {
 public:
  SocketLayer() = default;
  ~SocketLayer();
  SocketLayer(const SocketLayer&) = delete;
  SocketLayer& operator=(const SocketLayer&) = delete;

  // Starts the poller once; 0, or kFailure when it cannot start.
  std::int32_t startup();

  // Connects to an address (host byte order). The first call makes the socket and hands it
  // out at once in *socket; the call after the wake-up completes it. A failed connect
  // closes its socket.
  std::int32_t connect(std::uint32_t address, std::int32_t port, std::int32_t* socket,
                       WaitCaller& caller);
  // A listening socket on the port (0: one the system picks) of the address (host order;
  // 0 for every interface), backlog 3.
  std::int32_t listen(std::uint32_t address, std::int32_t port, std::int32_t* socket);
  // The next connection of a listening socket with its peer's address and port.
  std::int32_t accept(std::int32_t listener, std::uint32_t* address, std::int32_t* port,
                      std::int32_t* socket, WaitCaller& caller);
  // Bytes sent or received (0: the peer closed), kPending or kFailure.
  std::int32_t send(std::int32_t socket, const std::uint8_t* bytes, std::int32_t count,
                    WaitCaller& caller);
  std::int32_t recv(std::int32_t socket, std::uint8_t* bytes, std::int32_t count,
                    WaitCaller& caller);
  // One attempt that neither waits nor registers a waiter: bytes sent or received (0: the
  // peer closed), kWouldWait or kFailure. Callers whose peer has mostly answered already
  // try this first and wait (send, recv) only when it would block.
  std::int32_t sendNow(std::int32_t socket, const std::uint8_t* bytes, std::int32_t count);
  std::int32_t recvNow(std::int32_t socket, std::uint8_t* bytes, std::int32_t count);
  std::int32_t available(std::int32_t socket, std::int32_t* count);
  // Shuts one side (or both) and wakes the waiters of that side.
  std::int32_t shutdown(std::int32_t socket, std::int32_t how);
  // Wakes every waiter of the socket and closes it; 0.
  std::int32_t close(std::int32_t socket);
  // Gives up the caller's connect (its time ran out): forgets the caller's waiter without
  // waking it and closes the socket.
  void abandonConnect(std::int32_t socket, WaitCaller& caller);
  std::int32_t setOption(std::int32_t socket, std::int32_t option, std::int32_t value);
  std::int32_t getOption(std::int32_t socket, std::int32_t option, std::int32_t* value);
  // Addresses in host byte order.
  std::int32_t getPeerAddress(std::int32_t socket, std::uint32_t* address, std::int32_t* port);
  std::int32_t getLocalAddress(std::int32_t socket, std::uint32_t* address, std::int32_t* port);

  // Registers the caller as waiter for the events of mask on the socket.
  void waitFor(std::int32_t socket, std::uint32_t mask, WaitCaller& caller);
  // Wakes (and forgets) the waiters of the socket whose mask shares a bit with mask.
  void cancelWaiters(std::int32_t socket, std::uint32_t mask);
  // Forgets, without waking them, the waiters that this wake function would wake (the class
  // threads of a class side that ended: their wait blocks are gone with its heap). Wake
  // functions run under the layer's lock, so none of them runs after this returns.
  void forgetWaiters(void (*wake)(std::uintptr_t key));
  // The poller's report: the events of the low 16 bits came for the socket.
  void onSocketEvent(std::int32_t socket, std::uint32_t eventWord);

  // Waiters registered now (tests).
  std::size_t waiterCount();

 private:
  struct Waiter {
    std::int32_t socket;
    std::uint32_t mask;
    std::uintptr_t key;
    void (*wake)(std::uintptr_t key);
  };

  // Completes a connect that was in progress: 0, kPending (parked again), or a failure (the
  // socket closed).
  std::int32_t finishConnect(std::int32_t socket, WaitCaller& caller);
  // Takes the waiters of the socket that match mask out of the list. Lock held.
  std::vector<Waiter> takeWaiters(std::int32_t socket, std::uint32_t mask);
  // Watches the socket for what its remaining waiters wait for. Lock held.
  void arm(std::int32_t socket);
  void poll();

  std::mutex lock_;
  std::vector<Waiter> waiters_;
  std::set<std::int32_t> watched_;  // sockets the poller's epoll set holds
  int epoll_ = -1;
  int stopper_ = -1;  // eventfd that ends the poller
  std::thread poller_;
};

// The process's layer, started by the first socket class that needs it.
SocketLayer& processSocketLayer();

}  // namespace brevanic::net
