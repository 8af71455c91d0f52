/*
 * Runs TCP sockets without blocking the caller for long. An operation tries its system call, may
 * poll briefly with readyWithin, and otherwise records a waiter through waitFor and answers
 * kPending. The poller thread blocks in epoll_wait and passes reports to onSocketEvent, which
 * removes matching waiters, calls their wake functions and renews the one-shot watch. The waiter
 * list and the set of watched sockets are shared by both threads and guarded by lock_. startup()
 * must succeed before an operation parks, or no poller reports its event. Each successful open
 * pairs an OPL_conn_acquire with the release in close().
 */
#include "net/socket_layer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "net/data_connection.h"

namespace brevanic::net {

namespace {

// EINPROGRESS is what a non-blocking connect answers while it is under way; the other two come
// from transfers and accept.
bool wouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK || error == EINPROGRESS; }

sockaddr_in socketAddress(std::uint32_t address, std::int32_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(address);
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  return a;
}

// Whether the socket became ready for the poll events within the caller's patience.
bool readyWithin(int socket, short events, const WaitCaller& caller) {
  // Without patience, or with none left, the caller parks at once. Must be called without lock_,
  // since the poller would be held up for the whole wait.
  if (caller.patience == nullptr) return false;
  const std::int32_t ms = caller.patience();
  if (ms <= 0) return false;
  pollfd p{socket, events, 0};
  // An error or hang-up also counts as ready, so the retried operation meets it. A time-out or an
  // interrupted poll gives false, and the caller parks instead.
  return ::poll(&p, 1, ms) > 0;
}

// Transfers go to the kernel directly: the C library's recv and send are cancellation
// points, whose bookkeeping (two calls and, on ARMv5, an atomic operation each transfer) no
// caller here needs, as no thread of the runtime is ever cancelled.
ssize_t receive(int socket, std::uint8_t* bytes, std::int32_t count) {
  return ::syscall(SYS_recvfrom, socket, bytes, static_cast<std::size_t>(count), 0, nullptr,
                   nullptr);
}

// MSG_NOSIGNAL turns a send to a closed peer into an EPIPE error; without it SIGPIPE would by
// default end the process.
ssize_t transmit(int socket, const std::uint8_t* bytes, std::int32_t count) {
  return ::syscall(SYS_sendto, socket, bytes, static_cast<std::size_t>(count), MSG_NOSIGNAL,
                   nullptr, 0);
}

// Non-blocking mode is what makes every later transfer return at once with EAGAIN rather than
// stall the calling thread.
int newStreamSocket() { return ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0); }

// The epoll events that serve a waiter mask.
std::uint32_t epollEvents(std::uint32_t mask) {
  // A reader's mask kEventRead | kEventClose (1 + 32 = 33) becomes EPOLLIN | EPOLLRDHUP. Errors
  // and full hang-ups need no bit here, because epoll reports them unasked.
  std::uint32_t events = 0;
  if (mask & (kEventRead | kEventAccept)) events |= EPOLLIN;
  if (mask & (kEventWrite | kEventConnect)) events |= EPOLLOUT;
  if (mask & kEventClose) events |= EPOLLRDHUP;
  return events;
}

// The waiter events an epoll report stands for. A hang-up or an error wakes every waiter:
// each looks again and meets the end or the error itself.
std::uint32_t socketEvents(std::uint32_t events) {
  if (events & (EPOLLERR | EPOLLHUP)) return kEventAll;
  std::uint32_t mask = 0;
  if (events & EPOLLIN) mask |= kEventRead | kEventAccept;
  if (events & EPOLLOUT) mask |= kEventWrite | kEventConnect;
  // A peer that has finished sending also wakes readers, whose next receive takes what is left or
  // returns 0 for the end.
  if (events & EPOLLRDHUP) mask |= kEventClose | kEventRead;
  return mask;
}

}  // namespace

// The poller is stopped and joined before the descriptors are closed, because it uses both of them
// without the lock.
SocketLayer::~SocketLayer() {
  if (poller_.joinable()) {
    const std::uint64_t one = 1;
    if (::write(stopper_, &one, sizeof one) < 0) {
      // The poller is gone already.
    }
    poller_.join();
  }
  if (epoll_ >= 0) ::close(epoll_);
  if (stopper_ >= 0) ::close(stopper_);
}

std::int32_t SocketLayer::startup() {
  std::lock_guard<std::mutex> hold(lock_);
  // A joinable thread means an earlier call succeeded, so repeated calls are harmless.
  if (poller_.joinable()) return 0;
  epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
  stopper_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (epoll_ < 0 || stopper_ < 0) return kFailure;
  // The eventfd sits in the same epoll set as the sockets, so a write to it ends an epoll_wait
  // that has no time-out.
  epoll_event e{};
  e.events = EPOLLIN;
  e.data.fd = stopper_;
  if (::epoll_ctl(epoll_, EPOLL_CTL_ADD, stopper_, &e) != 0) return kFailure;
  poller_ = std::thread([this] { poll(); });
  return 0;
}

void SocketLayer::poll() {
  epoll_event events[16];
  for (;;) {
    const int n = ::epoll_wait(epoll_, events, 16, -1);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // Up to 16 reports are handled per round; meeting the stopper ends the thread and drops the
    // rest of the batch. A report may be for a socket closed meanwhile, which at worst wakes a
    // waiter early, and it then tries its operation again.
    for (int i = 0; i < n; ++i) {
      if (events[i].data.fd == stopper_) return;
      onSocketEvent(events[i].data.fd, socketEvents(events[i].events));
    }
  }
}

// Compacts the list in place: kept never passes the entry being read, so no unread waiter is
// overwritten. With masks 33 and 34 on one socket, a read event (1) takes the first and leaves the
// second at index 0.
std::vector<SocketLayer::Waiter> SocketLayer::takeWaiters(std::int32_t socket, std::uint32_t mask) {
  std::vector<Waiter> taken;
  std::size_t kept = 0;
  for (const Waiter& w : waiters_) {
    if (w.socket == socket && (w.mask & mask) != 0)
      taken.push_back(w);
    else
      waiters_[kept++] = w;
  }
  waiters_.resize(kept);
  return taken;
}

// Combines the masks of all waiters on the socket, since epoll holds one entry per descriptor.
// Setting the watch also checks present readiness, so data that arrived between the failed attempt
// and this call is still reported.
void SocketLayer::arm(std::int32_t socket) {
  std::uint32_t mask = 0;
  for (const Waiter& w : waiters_)
    if (w.socket == socket) mask |= w.mask;
  // With no waiters left the spent one-shot entry stays in the set, silent until the next MOD.
  if (mask == 0 || epoll_ < 0) return;
  epoll_event e{};
  e.events = epollEvents(mask) | EPOLLONESHOT;
  e.data.fd = socket;
  // A socket closed behind the layer's back left the set; a new one may have its number.
  if (watched_.count(socket) != 0 && ::epoll_ctl(epoll_, EPOLL_CTL_MOD, socket, &e) == 0) return;
  // Reached for a socket not yet watched, or when MOD failed because the entry had gone with its
  // closed descriptor.
  if (::epoll_ctl(epoll_, EPOLL_CTL_ADD, socket, &e) == 0) watched_.insert(socket);
}

void SocketLayer::waitFor(std::int32_t socket, std::uint32_t mask, WaitCaller& caller) {
  std::lock_guard<std::mutex> hold(lock_);
  // One waiter per caller: a caller woken early and parked again replaces its record.
  for (std::size_t i = 0; i < waiters_.size(); ++i) {
    // The key identifies the caller, so a record it left on another socket is replaced as well.
    if (waiters_[i].key == caller.key) {
      waiters_.erase(waiters_.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  waiters_.push_back({socket, mask, caller.key, caller.wake});
  arm(socket);
  // Set while the lock is held, so the poller cannot take this waiter before the caller is marked
  // as parked.
  caller.parked = true;
}

// The epoll watch is left as it is; a later report for events nobody waits for finds no waiter,
// and onSocketEvent then narrows the watch.
void SocketLayer::cancelWaiters(std::int32_t socket, std::uint32_t mask) {
  std::lock_guard<std::mutex> hold(lock_);
  for (const Waiter& w : takeWaiters(socket, mask)) w.wake(w.key);
}

void SocketLayer::onSocketEvent(std::int32_t socket, std::uint32_t eventWord) {
  std::lock_guard<std::mutex> hold(lock_);
  // Wake functions run with lock_ held and must not call back into the layer, as the mutex is not
  // recursive.
  for (const Waiter& w : takeWaiters(socket, eventWord & 0xffff)) w.wake(w.key);
  arm(socket);  // the poller's watch is one-shot: renewed for the waiters left
}

// Selects by wake function, not by socket or key, so waiters registered by other kinds of caller
// stay.
void SocketLayer::forgetWaiters(void (*wake)(std::uintptr_t key)) {
  std::lock_guard<std::mutex> hold(lock_);
  std::size_t kept = 0;
  for (const Waiter& w : waiters_)
    if (w.wake != wake) waiters_[kept++] = w;
  waiters_.resize(kept);
}

std::size_t SocketLayer::waiterCount() {
  std::lock_guard<std::mutex> hold(lock_);
  return waiters_.size();
}

std::int32_t SocketLayer::connect(std::uint32_t address, std::int32_t port, std::int32_t* socket,
                                  WaitCaller& caller) {
  // On a repeated call *socket must still hold the handle from the first call; address and port
  // are not used again.
  if (caller.again) return finishConnect(*socket, caller);
  const int fd = newStreamSocket();
  if (fd < 0) return kFailure;
  *socket = fd;
  // Taken before the connect so that close() on any failing path has an acquire to release.
  OPL_conn_acquire();
  const sockaddr_in to = socketAddress(address, port);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0) return 0;
  // Saved at once, since later calls may overwrite errno.
  const int error = errno;
  if (wouldBlock(error)) {
    // A peer on this machine has mostly answered before connect returns.
    if (readyWithin(fd, POLLOUT, caller)) return finishConnect(fd, caller);
    waitFor(fd, kEventConnect, caller);
    return kPending;
  }
  // This is the layer's close, not the C library's: it also releases the data connection. *socket
  // keeps the dead number, so the caller must discard it on failure.
  close(fd);
  return error == ECONNREFUSED ? kRefused : kFailure;
}

std::int32_t SocketLayer::finishConnect(std::int32_t socket, WaitCaller& caller) {
  sockaddr_in peer{};
  socklen_t peerLength = sizeof peer;
  // A peer name exists only once the connection stands, which makes this the test for success.
  if (::getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &peerLength) == 0) return 0;
  int error = errno;
  if (error == ENOTCONN) {
    socklen_t length = sizeof error;
    // ENOTCONN alone does not tell a failed connect from an unfinished one. SO_ERROR does:
    // ECONNREFUSED there becomes kRefused, while 0 means no verdict yet.
    if (::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
    if (error == 0) {  // an early wake-up: still connecting
      waitFor(socket, kEventConnect, caller);
      return kPending;
    }
  }
  close(socket);
  return error == ECONNREFUSED ? kRefused : kFailure;
}

std::int32_t SocketLayer::listen(std::uint32_t address, std::int32_t port, std::int32_t* socket) {
  const int fd = newStreamSocket();
  if (fd < 0) return kFailure;
  OPL_conn_acquire();
  // Lets the port be bound again while old connections on it are still in TIME_WAIT.
  const int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  const sockaddr_in at = socketAddress(address, port);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0 || ::listen(fd, 3) != 0) {
    close(fd);
    return kFailure;
  }
  *socket = fd;
  return 0;
}

std::int32_t SocketLayer::accept(std::int32_t listener, std::uint32_t* address, std::int32_t* port,
                                 std::int32_t* socket, WaitCaller& caller) {
  sockaddr_in peer{};
  socklen_t length = sizeof peer;
  // On Linux an accepted socket does not inherit the listener's non-blocking mode, so the flags
  // are given again.
  const int fd = ::accept4(listener, reinterpret_cast<sockaddr*>(&peer), &length,
                           SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (fd < 0) {
    if (!wouldBlock(errno)) return kFailure;
    // Parks without trying the caller's patience. The watch is on the listener, and the repeated
    // call accepts again from the start.
    waitFor(listener, kEventAccept | kEventClose, caller);
    return kPending;
  }
  // The new connection holds its own acquire, apart from the listener's, and its own close() gives
  // it back.
  OPL_conn_acquire();
  *address = ntohl(peer.sin_addr.s_addr);
  *port = ntohs(peer.sin_port);
  *socket = fd;
  return 0;
}

// May send fewer bytes than asked; the count tells the caller where to go on. After kPending
// nothing was sent and the buffer is not remembered, so the caller passes it again.
std::int32_t SocketLayer::send(std::int32_t socket, const std::uint8_t* bytes, std::int32_t count,
                               WaitCaller& caller) {
  ssize_t n = transmit(socket, bytes, count);
  int error = n < 0 ? errno : 0;
  if (n < 0 && wouldBlock(error) && readyWithin(socket, POLLOUT, caller)) {
    n = transmit(socket, bytes, count);
    error = n < 0 ? errno : 0;
  }
  if (n >= 0) return static_cast<std::int32_t>(n);
  if (!wouldBlock(error)) return kFailure;
  waitFor(socket, kEventWrite | kEventClose, caller);
  return kPending;
}

std::int32_t SocketLayer::recv(std::int32_t socket, std::uint8_t* bytes, std::int32_t count,
                               WaitCaller& caller) {
  ssize_t n = receive(socket, bytes, count);
  int error = n < 0 ? errno : 0;
  if (n < 0 && wouldBlock(error) && readyWithin(socket, POLLIN, caller)) {
    n = receive(socket, bytes, count);
    error = n < 0 ? errno : 0;
  }
  // 0 is passed on as it is: the peer closed, or count was 0. The natives tell the two apart by
  // looking at count.
  if (n >= 0) return static_cast<std::int32_t>(n);
  if (!wouldBlock(error)) return kFailure;
  waitFor(socket, kEventRead | kEventClose, caller);
  return kPending;
}

std::int32_t SocketLayer::sendNow(std::int32_t socket, const std::uint8_t* bytes,
                                  std::int32_t count) {
  const ssize_t n = transmit(socket, bytes, count);
  if (n >= 0) return static_cast<std::int32_t>(n);
  // No waiter is registered, so after kWouldWait nothing will wake the caller; it has to use send
  // to wait.
  return wouldBlock(errno) ? kWouldWait : kFailure;
}

std::int32_t SocketLayer::recvNow(std::int32_t socket, std::uint8_t* bytes, std::int32_t count) {
  const ssize_t n = receive(socket, bytes, count);
  if (n >= 0) return static_cast<std::int32_t>(n);
  return wouldBlock(errno) ? kWouldWait : kFailure;
}

// Counts bytes already received and unread. 0 does not tell an idle connection from one the peer
// has closed.
std::int32_t SocketLayer::available(std::int32_t socket, std::int32_t* count) {
  int n = 0;
  if (::ioctl(socket, FIONREAD, &n) != 0) return kFailure;
  *count = n;
  return 0;
}

std::int32_t SocketLayer::shutdown(std::int32_t socket, std::int32_t how) {
  int side;
  std::uint32_t mask;
  switch (how) {
    case kShutInput: side = SHUT_RD; mask = kEventRead; break;
    case kShutOutput: side = SHUT_WR; mask = kEventWrite; break;
    case kShutBoth: side = SHUT_RDWR; mask = kEventRead | kEventWrite; break;
    default: return kFailure;
  }
  const int result = ::shutdown(socket, side);
  // Kept before cancelWaiters, whose wake functions may change errno.
  const int error = errno;
  // Parked readers have mask 33 and writers 34, so shutting the input (1) wakes only the readers.
  // Their retry then sees the end of the stream.
  cancelWaiters(socket, mask);
  // A socket that is no longer connected has nothing left to shut, so ENOTCONN counts as success.
  return result == 0 || error == ENOTCONN ? 0 : kFailure;
}

std::int32_t SocketLayer::close(std::int32_t socket) {
  {
    // Forgotten before the descriptor is closed, because the system may give its number to a new
    // socket at once. The lock is dropped again first, since cancelWaiters takes it itself.
    std::lock_guard<std::mutex> hold(lock_);
    watched_.erase(socket);
  }
  cancelWaiters(socket, kEventAll);
  OPL_conn_release();
  ::close(socket);
  return 0;
}

// The caller's record is removed first, because close() wakes whatever waiters remain on the
// socket and this caller is running, not parked.
void SocketLayer::abandonConnect(std::int32_t socket, WaitCaller& caller) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    std::size_t kept = 0;
    for (const Waiter& w : waiters_)
      if (w.key != caller.key) waiters_[kept++] = w;
    waiters_.resize(kept);
  }
  close(socket);
}

std::int32_t SocketLayer::setOption(std::int32_t socket, std::int32_t option, std::int32_t value) {
  int result;
  switch (option) {
    case kOptionDelay: {
      // The option is the inverse of TCP_NODELAY: delay 0 sets it to 1.
      const int noDelay = value == 0 ? 1 : 0;
      result = ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
      break;
    }
    case kOptionLinger: {
      linger l{};
      // A value of 5 lingers up to five seconds on close; 0 or less turns lingering off.
      l.l_onoff = static_cast<std::uint16_t>(value > 0 ? 1 : 0);
      l.l_linger = static_cast<std::uint16_t>(value);
      result = ::setsockopt(socket, SOL_SOCKET, SO_LINGER, &l, sizeof l);
      break;
    }
    case kOptionKeepAlive: {
      const int on = value;
      result = ::setsockopt(socket, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
      break;
    }
    case kOptionReceiveBuffer:
    case kOptionSendBuffer: {
      // Accepted and not applied; the socket must still be there.
      int size = 0;
      socklen_t length = sizeof size;
      result = ::getsockopt(socket, SOL_SOCKET, SO_RCVBUF, &size, &length);
      break;
    }
    default: return kFailure;
  }
  return result == 0 ? 0 : kFailure;
}

std::int32_t SocketLayer::getOption(std::int32_t socket, std::int32_t option, std::int32_t* value) {
  int word = 0;
  socklen_t length = sizeof word;
  switch (option) {
    case kOptionDelay:
      if (::getsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &word, &length) != 0) return kFailure;
      *value = word == 0 ? 1 : 0;
      return 0;
    case kOptionLinger: {
      linger l{};
      socklen_t size = sizeof l;
      if (::getsockopt(socket, SOL_SOCKET, SO_LINGER, &l, &size) != 0) return kFailure;
      *value = l.l_onoff != 0 ? l.l_linger : -1;
      return 0;
    }
    case kOptionKeepAlive:
      if (::getsockopt(socket, SOL_SOCKET, SO_KEEPALIVE, &word, &length) != 0) return kFailure;
      *value = word != 0 ? 1 : 0;
      return 0;
    case kOptionReceiveBuffer:
      // The system's own size, which setOption leaves unchanged.
      if (::getsockopt(socket, SOL_SOCKET, SO_RCVBUF, &word, &length) != 0) return kFailure;
      *value = word;
      return 0;
    case kOptionSendBuffer:
      if (::getsockopt(socket, SOL_SOCKET, SO_SNDBUF, &word, &length) != 0) return kFailure;
      *value = word;
      return 0;
    default: return kFailure;
  }
}

std::int32_t SocketLayer::getPeerAddress(std::int32_t socket, std::uint32_t* address,
                                         std::int32_t* port) {
  sockaddr_in a{};
  socklen_t length = sizeof a;
  // The outputs are written only on success.
  if (::getpeername(socket, reinterpret_cast<sockaddr*>(&a), &length) != 0) return kFailure;
  *address = ntohl(a.sin_addr.s_addr);
  *port = ntohs(a.sin_port);
  return 0;
}

std::int32_t SocketLayer::getLocalAddress(std::int32_t socket, std::uint32_t* address,
                                          std::int32_t* port) {
  sockaddr_in a{};
  socklen_t length = sizeof a;
  if (::getsockname(socket, reinterpret_cast<sockaddr*>(&a), &length) != 0) return kFailure;
  *address = ntohl(a.sin_addr.s_addr);
  *port = ntohs(a.sin_port);
  // An address of 0 is the wildcard. If the lookup below fails the answer stays 0 and the call
  // still succeeds. The lookup runs on the calling thread and may block it.
  if (*address == 0) {
    // Bound to every interface: the first address of the device's own name.
    char name[256] = {};
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    // One byte is held back so that a truncated name still ends in a zero. The AF_INET hint is
    // what makes the cast to sockaddr_in valid.
    if (::gethostname(name, sizeof name - 1) == 0 &&
        ::getaddrinfo(name, nullptr, &hints, &found) == 0 && found != nullptr) {
      *address = ntohl(reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
    }
    if (found != nullptr) ::freeaddrinfo(found);
  }
  return 0;
}

namespace {

// Lives as long as the process and its poller (which startup() starts). Made before main
// rather than at its first use: on ARMv5 every pass through a function's static takes the
// C++ library's guard call and a memory barrier, and every socket operation asks for the
// layer.
SocketLayer* const theLayer = new SocketLayer;

}  // namespace

// Not for use by initializers in other source files, which may run before the layer exists and
// find a null pointer.
SocketLayer& processSocketLayer() { return *theLayer; }

}  // namespace brevanic::net
