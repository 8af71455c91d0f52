// Delivery of upcall events to the class side, on the native thread (the run loop's idle
// step): each argument becomes an int[] or a String; an event's argument object is null,
// its one argument, or an Object[] of two or more; then NativeEventDispatcher.deliver
// queues it for the listeners of its id.
#pragma once

#include "upcall/upcall_queue.h"

namespace brevanic::lang {

// Takes the event at the head of its queue, or answers false and leaves it there when its
// objects cannot be made now (memory ran out) or the dispatcher cannot take it yet (busy
// on a class thread, or its ring full). An event that no listener takes is consumed.
// Neither a flood of events nor a failed allocation is ever an error.
bool deliverUpcallEvent(upcall::UpcallEventReader& event);

}  // namespace brevanic::lang
