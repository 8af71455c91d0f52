// The listeners of the push entries in this process: socket entries listen on their port
// through the native socket layer, each with a timed waiter of the run loop that accepts
// the next connection whenever the socket layer reports one and checks its peer against the
// entry's filter; SMS entries look into the messaging inbox.
//
// VM thread only, except the wake-ups that the socket layer's poller thread delivers.
#pragma once

#include <cstdint>
#include <string>

#include "platform/event.h"
#include "push/push_list.h"
#include "runloop/timed_waiters.h"

namespace brevanic::net {
class SocketLayer;
}

namespace brevanic::push {

// A listening socket entry's waiter.
struct SocketWatch {
  runloop::TimedWaiter waiter;
  PushEntry* entry = nullptr;
  class SocketListeners* owner = nullptr;
  bool waiting = false;  // the waiter is in the run loop's list
};

class SocketListeners final : public Listeners {
 public:
  SocketListeners(net::SocketLayer& layer, runloop::TimedWaiterList& waiters,
                  platform::Event& wakeup)
      : layer_(layer), waiters_(waiters), wakeup_(wakeup) {}

  // The list that connections are reported to; set before any entry starts.
  void attach(PushList& list) { list_ = &list; }

  void startSocket(PushEntry& entry) override;
  void stopSocket(PushEntry& entry) override;
  void releaseSocket(PushEntry& entry) override;
  bool peekMessage(std::int32_t port, std::string* sender, std::string* message) override;
  bool discardMessage(std::int32_t port, const char* why) override;
  bool discardText(std::int32_t port, const std::string& message, const char* why) override;
  bool portListened(std::int32_t port) override;
  std::int32_t handOver(PushEntry& entry) override;

 private:
  static std::int32_t step(runloop::TimedWaiter& record, void* userData);
  // Accepts connections until one matches (true), none waits, or the socket fails.
  bool acceptNext(SocketWatch& watch);
  void wait(SocketWatch& watch);

  net::SocketLayer& layer_;
  runloop::TimedWaiterList& waiters_;
  platform::Event& wakeup_;
  PushList* list_ = nullptr;
};

}  // namespace brevanic::push
