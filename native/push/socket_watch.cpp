/*
 * Listens on the ports of socket entries and holds at most one accepted connection for each.
 * startSocket opens the listener and its watch; wait tries acceptNext at once, and while nothing
 * has come the watch stays among the timed waiters, where wakeWatch flags it and step tries again.
 * A connection that passes the filter is stored in the entry and reported to the list; accepting
 * resumes only through releaseSocket or handOver. The message calls go straight to wma.
 */
#include "push/socket_watch.h"

#include "net/socket_layer.h"
#include "net/wait_caller.h"
#include "wma/wma.h"

namespace brevanic::push {

namespace {

// The socket layer's wake-up of a parked watch: its timed waiter runs at the next idle
// step. Runs on the poller thread, under the layer's lock.
platform::Event* wakeupEvent = nullptr;

void wakeWatch(std::uintptr_t key) {
  runloop::OPL_os_flagSignalled(*reinterpret_cast<runloop::CompletionBlock*>(key));
  if (wakeupEvent != nullptr) wakeupEvent->set();
}

}  // namespace

void SocketListeners::startSocket(PushEntry& entry) {
  wakeupEvent = &wakeup_;
  // Set before anything can fail, so a failed startup or listen leaves the entry idle and without
  // a watch.
  entry.state = kIdle;
  if (layer_.startup() != 0) return;
  std::int32_t socket = -1;
  if (layer_.listen(0, entry.port, &socket) != 0) return;
  entry.listener = socket;
  entry.state = kListening;
  entry.watch = std::make_unique<SocketWatch>();
  entry.watch->entry = &entry;
  entry.watch->owner = this;
  wait(*entry.watch);
}

void SocketListeners::wait(SocketWatch& watch) {
  if (!watch.waiting) {
    waiters_.add(watch.waiter, &SocketListeners::step, &watch);
    watch.waiting = true;
  }
  if (acceptNext(watch)) {
    waiters_.remove(watch.waiter);
    watch.waiting = false;
  }
}

std::int32_t SocketListeners::step(runloop::TimedWaiter& record, void* userData) {
  auto& watch = *static_cast<SocketWatch*>(userData);
  (void)record;
  const bool done = watch.owner->acceptNext(watch);
  if (done) watch.waiting = false;
  return done ? 1 : 0;
}

bool SocketListeners::acceptNext(SocketWatch& watch) {
  PushEntry& entry = *watch.entry;
  // True means the wait is over, not that a connection came: an entry that no longer listens ends
  // it too.
  if (entry.state != kListening || entry.listener < 0) return true;
  for (;;) {
    net::WaitCaller caller;
    caller.key = reinterpret_cast<std::uintptr_t>(&watch.waiter.completion);
    caller.wake = &wakeWatch;
    std::uint32_t address = 0;
    std::int32_t port = 0;
    std::int32_t socket = -1;
    const std::int32_t result = layer_.accept(entry.listener, &address, &port, &socket, caller);
    if (result == net::kPending) {
      watch.waiter.completion.status.store(runloop::kParked, std::memory_order_relaxed);
      return false;
    }
    // A failed accept gives up the listener for good; only another startSocket listens again.
    if (result != 0) {
      layer_.close(entry.listener);
      entry.listener = -1;
      entry.state = kIdle;
      return true;
    }
    if (matchAddress(entry.field(kFilter), address)) {
      entry.accepted = socket;
      if (list_ != nullptr) list_->connectionArrived(entry);
      return true;
    }
    // A caller the filter refuses is closed, and the loop goes on to the next one without parking.
    layer_.close(socket);
  }
}

void SocketListeners::stopSocket(PushEntry& entry) {
  if (entry.watch != nullptr && entry.watch->waiting) waiters_.remove(entry.watch->waiter);
  // Closing wakes, under the layer's lock, whatever waits on the socket: no wake-up of the
  // watch comes after this.
  if (entry.listener >= 0) layer_.close(entry.listener);
  if (entry.accepted >= 0) layer_.close(entry.accepted);
  entry.listener = -1;
  entry.accepted = -1;
  // Freed last, because the socket layer's wake-up key is the address of the completion block
  // inside the watch.
  entry.watch.reset();
}

void SocketListeners::releaseSocket(PushEntry& entry) {
  if (entry.accepted >= 0) layer_.close(entry.accepted);
  entry.accepted = -1;
  // Must come before wait, since acceptNext ends at once unless the state is kListening.
  entry.state = kListening;
  if (entry.watch != nullptr) wait(*entry.watch);
}

std::int32_t SocketListeners::handOver(PushEntry& entry) {
  // Kept in a local because wait may store the next matching connection in the entry before this
  // returns.
  const std::int32_t socket = entry.accepted;
  entry.accepted = -1;
  entry.state = kListening;
  if (entry.watch != nullptr) wait(*entry.watch);
  return socket;
}

bool SocketListeners::peekMessage(std::int32_t port, std::string* sender, std::string* message) {
  return wma::peekMessage(port, sender, message);
}
bool SocketListeners::discardMessage(std::int32_t port, const char* why) {
  return wma::discardMessage(port, why);
}
bool SocketListeners::discardText(std::int32_t port, const std::string& message,
                                  const char* why) {
  return wma::discardText(port, message, why);
}
bool SocketListeners::portListened(std::int32_t port) { return wma::portListened(port); }

}  // namespace brevanic::push
