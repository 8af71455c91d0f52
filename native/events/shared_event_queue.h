// The global event queue as native code writes it: the class side registers one pinned
// NativeEventQueue, and any OS thread then posts packed events into it.
//
// Every writer of a registered queue takes one lock, native posters and the class side's
// puts alike (the stop word included), so the single-writer ring never sees two writers.
// A post publishes the word before it signals the queue, on every post, so the reader,
// which tests for events before it sleeps, never sleeps with an event waiting.
#pragma once

#include <cstdint>
#include <mutex>

#include "events/event_ring.h"
#include "layout/memory_words.h"

namespace brevanic::events {

// The ring of a pinned NativeEventQueue whose data pointer is cached.
EventRing ringOf(kernel::Address queue);

class SharedEventQueue {
 public:
  // VM thread. Makes `queue` the one native posts go to, caching its data pointer.
  void attach(kernel::Address queue);
  // VM thread. Native posts are dropped from now on; a post in progress ends first.
  void detach();
  kernel::Address attached();

  // Any OS thread. Puts the word into the attached queue and signals it for the VM thread;
  // false when no queue is attached or the ring is full (the word is dropped).
  bool post(std::int32_t word);

  // VM thread: the class side's put into a queue native code may write.
  bool putFromClassSide(kernel::Address queue, std::int32_t word);

 private:
  std::mutex writers_;
  kernel::Address queue_ = 0;
};

SharedEventQueue& processEventQueue();

}  // namespace brevanic::events
