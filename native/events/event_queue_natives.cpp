// The natives of com.vorx.midp.NativeEventQueue: making a pinned queue, registering it as
// the queue native code posts into, the serialised put and the reader's barrier.
#include <cstdint>

#include "events/memory_barrier.h"
#include "events/shared_event_queue.h"
#include "image_layout.h"
#include "kernel/calls/native_call.h"
#include "kernel/classes/kernel_classes.h"
#include "kernel/heap/heap.h"
#include "kernel/threads/waitable_event.h"

namespace k = brevanic::kernel;
namespace ev = brevanic::events;
namespace q = brevanic::image::com_vorx_midp_NativeEventQueue;

// @native com.vorx.midp.NativeEventQueue.create ()Lcom/vorx/midp/NativeEventQueue;
extern "C" k::NativeResult brevanic_events_createQueue(k::NativeWords words) {
  return k::nativeCall<0>(words, [](const auto&) -> k::Address {
    k::ExecutionContext& context = k::currentContext();
    k::Heap& heap = *k::kernel().heap;
    k::NativeHandles handles(context);
    k::Address lock = 0, queue = 0;
    // The handle keeps the lock record reachable through the allocations below. The ring gets no
    // handle, since its address goes into the queue with no allocation in between.
    handles.hold(lock) = heap.newObject(k::kernel().classes.lockRecord);
    // A pin request covers one allocation, so it is made again before the ring. Queue and ring
    // both have to stay put, because EventRing works on raw addresses of the index fields and the
    // slots.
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
extern "C" k::NativeResult brevanic_events_cacheDataPointer(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) {
    k::Address queue = args.referenceAt(0);
    // The address of slot 0, past the array's header. ringOf reads this field, so it has to be
    // set, here or by attach, before a put.
    k::wordAt(queue + q::kField_data) = k::wordAt(queue + q::kField_events) + k::kArrayElementsOffset;
  });
}

// @native com.vorx.midp.NativeEventQueue.registerWithNative (Lcom/vorx/midp/NativeEventQueue;)V
extern "C" k::NativeResult brevanic_events_registerWithNative(k::NativeWords words) {
  // The method has no receiver: word 0 is the queue parameter, and null detaches.
  return k::nativeCall<1>(words, [](const auto& args) {
    k::Address queue = args.referenceAt(0);
    if (queue == 0) {
      ev::processEventQueue().detach();
    } else {
      ev::processEventQueue().attach(queue);
    }
  });
}

// @native com.vorx.midp.NativeEventQueue.unregisterFromNative ()V
extern "C" k::NativeResult brevanic_events_unregisterFromNative(k::NativeWords words) {
  return k::nativeCall<0>(words, [](const auto&) {
    ev::processEventQueue().detach();
  });
}

// @native com.vorx.midp.NativeEventQueue.putShared (I)V
extern "C" k::NativeResult brevanic_events_putShared(k::NativeWords words) {
  // Word 0 is the receiver, word 1 the packed event. The put takes the process queue's lock
  // whichever queue is the receiver.
  return k::nativeCall<2>(words, [](const auto& args) {
    k::Address queue = args.referenceAt(0);
    const std::int32_t word = args.intAt(1);
    ev::processEventQueue().putFromClassSide(queue, word);
  });
}

// @native com.vorx.midp.NativeEventQueue.orderMemory ()V
extern "C" k::NativeResult brevanic_events_orderMemory(k::NativeWords words) {
  return k::nativeCall<0>(words, [](const auto&) {
    // A reader in class code needs this between reading the write index and the slot, as
    // EventRing::take does.
    ev::memoryBarrier();
  });
}
