// The upcall queues of the process, in the order the VM thread drains them: by ascending
// priority, a new queue before the queues of its priority that exist already.
//
// The queues are created and destroyed by the native services as they start and stop.
// The VM thread's idle step drains them with dispatchAll() before class threads run.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/event.h"
#include "upcall/upcall_queue.h"

namespace brevanic::upcall {

class UpcallQueueList {
 public:
  // Every post into a queue of the list sets `wakeup`.
  explicit UpcallQueueList(platform::Event& wakeup) : wakeup_(wakeup) {}
  UpcallQueueList(const UpcallQueueList&) = delete;
  UpcallQueueList& operator=(const UpcallQueueList&) = delete;

  // A new empty queue in the list, or nullptr when the capacity is below 2 or memory ran
  // out.
  UpcallQueue* createQueue(int32_t capacity, int32_t priority);
  // Unlinks and frees the queue; nothing may post into it any more. While dispatchAll
  // runs, the queue is only taken out of the dispatch and freed when that ends.
  void destroyQueue(UpcallQueue* queue);

  // Receives the event at the head of a queue and, when it could turn its arguments into
  // class-side objects, delivers it and answers true; answers false when it could not, and
  // the event stays. The list is not locked while it runs: the class code it calls may
  // give way to class threads, which create and destroy queues.
  using Consumer = std::function<bool(UpcallEventReader& event)>;

  // Hands every event to `consume`, queue by queue in list order, moving to the next queue
  // only when one is empty. Answers true when all are empty, false as soon as `consume`
  // could not take an event (the rest wait for the next call). VM thread only.
  bool dispatchAll(const Consumer& consume);

  // Whether any queue holds an event.
  bool pending();

 private:
  platform::Event& wakeup_;
  std::mutex mutex_;  // guards the list, not the queues
  std::vector<std::unique_ptr<UpcallQueue>> queues_;
  // Queues destroyed while dispatchAll ran, freed when it ends.
  std::vector<std::unique_ptr<UpcallQueue>> retired_;
  bool dispatching_ = false;
};

}  // namespace brevanic::upcall
