// The process's upcall queues and the VM thread's wake-up event ("vorxwakeup"), which every
// post sets and the run loop waits on; and the functions through which native services use
// them.
#pragma once

#include <cstdint>

#include "platform/event.h"
#include "upcall/upcall_queue.h"
#include "upcall/upcall_queue_list.h"

namespace brevanic::upcall {

platform::Event& vmWakeupEvent();
UpcallQueueList& processUpcallQueues();

// A new queue of the process, or nullptr.
UpcallQueue* OPL_upcall_createQueue(int32_t capacity, int32_t priority);
void OPL_upcall_destroyQueue(UpcallQueue* queue);

// Posts an event whose arguments follow the signature, one letter each: 'i' an int;
// 'I' a pointer to ints and their count (int); 's' a pointer to UTF-16 units (char16_t)
// and their count (int); 'a' a zero-terminated byte string. Other letters take no
// argument and add none. Answers 1 when posted, 0 when the event did not fit or a count
// was negative (and nothing was posted).
int OPL_upcall_post(UpcallQueue* queue, int32_t sender, int32_t eventId, int32_t subCode,
                    const char* signature, ...);

// 1 when any queue holds an event.
int OPL_upcall_pending();

}  // namespace brevanic::upcall
