// The natives of com.vorx.midp.NativeEventQueue: making a pinned queue, registering it as
// the queue native code posts into, the serialised put and the reader's barrier.
#include <cstdint>

#include "events/memory_barrier.h"
#include "events/shared_event_queue.h"
#include "image_layout.h"
#include "kernel/calls/exception_support.h"
#include "kernel/calls/native_frame.h"
#include "kernel/classes/kernel_classes.h"
#include "kernel/heap/heap.h"
#include "kernel/threads/waitable_event.h"
#include "layout/object_layout.h"

namespace k = brevanic::kernel;
namespace ev = brevanic::events;
namespace q = brevanic::image::com_vorx_midp_NativeEventQueue;

// @native com.vorx.midp.NativeEventQueue.create ()Lcom/vorx/midp/NativeEventQueue;
extern "C" k::Address brevanic_events_createQueue() {
  k::ExecutionContext& context = k::currentContext();
  return k::guardedEntry(context, [&] {
    k::Heap& heap = *k::kernel().heap;
    k::NativeHandles handles(context);
    k::Address lock = 0, queue = 0;
    handles.hold(lock) = heap.newObject(k::kernel().classes.lockRecord);
    heap.pinNextAllocation();
    handles.hold(queue) = heap.newObject(k::addressOf(&ci_class_com_vorx_midp_NativeEventQueue));
    k::waitableEventAt(queue).lock = lock;
    heap.pinNextAllocation();
    const k::Address ring = heap.newArray(ev::kQueueSlots, k::addressOf(&ci_class__3I));
    k::wordAt(queue + q::kField_events) = ring;
    return queue;
  });
}

// @native com.vorx.midp.NativeEventQueue.cacheDataPointer ()V
extern "C" void brevanic_events_cacheDataPointer(k::Address queue) {
  k::wordAt(queue + q::kField_data) = k::wordAt(queue + q::kField_events) + k::kArrayElementsOffset;
}

// @native com.vorx.midp.NativeEventQueue.registerWithNative (Lcom/vorx/midp/NativeEventQueue;)V
extern "C" void brevanic_events_registerWithNative(k::Address queue) {
  if (queue == 0) {
    ev::processEventQueue().detach();
  } else {
    ev::processEventQueue().attach(queue);
  }
}

// @native com.vorx.midp.NativeEventQueue.unregisterFromNative ()V
extern "C" void brevanic_events_unregisterFromNative() { ev::processEventQueue().detach(); }

// @native com.vorx.midp.NativeEventQueue.putShared (I)V
extern "C" void brevanic_events_putShared(k::Address queue, std::int32_t word) {
  ev::processEventQueue().putFromClassSide(queue, word);
}

// @native com.vorx.midp.NativeEventQueue.orderMemory ()V
extern "C" void brevanic_events_orderMemory() { ev::memoryBarrier(); }
