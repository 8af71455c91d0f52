// The native side of the application manager's event queue (event 111): install requests
// that reach the running program from outside, and the platform's run-state requests.
//
// The class side creates the queue when its session starts and destroys it when the session
// ends; while it exists, the run-state requests of the state block go into it (sub-code 5)
// and so do install URLs handed over by second instances (sub-code 2). URLs that arrive while
// no queue exists wait in the instance inbox until the next create.
#pragma once

#include <cstdint>
#include <string_view>

#include "runloop/vm_state.h"
#include "startup/instance_inbox.h"
#include "upcall/upcall_queue_list.h"

namespace brevanic::ams {

constexpr int32_t kEventQueueWords = 1032;
constexpr int32_t kEventQueuePriority = 0;

class AmsEventQueue {
 public:
  AmsEventQueue(upcall::UpcallQueueList& queues, runloop::VmState& state,
                startup::InstanceInbox& inbox)
      : queues_(queues), state_(state), inbox_(inbox) {}
  ~AmsEventQueue() { destroy(); }
  AmsEventQueue(const AmsEventQueue&) = delete;
  AmsEventQueue& operator=(const AmsEventQueue&) = delete;

  // Makes the queue when none exists: 1, also when it existed; 0 when it could not be
  // allocated. VM thread.
  int32_t create();
  // Destroys the queue when it exists; 1. VM thread.
  int32_t destroy();

  // Posts the install request for a URL (UTF-8): a descriptor URL (ending in ".jad" in any
  // case) as the first of two strings, any other URL as the second; the other is empty.
  // Nothing without a queue, or for an empty URL or one that is not UTF-8. Any thread.
  void postInstallRequest(std::string_view url);

  upcall::UpcallQueue* queue() const { return queue_; }

 private:
  upcall::UpcallQueueList& queues_;
  runloop::VmState& state_;
  startup::InstanceInbox& inbox_;
  upcall::UpcallQueue* queue_ = nullptr;
};

}  // namespace brevanic::ams
