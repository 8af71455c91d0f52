/*
 * Owns the one queue that carries form events and the target that gates them. The first create
 * makes the queue and the last destroy removes it, so each user must pair the two calls.
 * queueMutex guards the queue and its count; the target is atomic and is read without the lock.
 */
#include "forms/form_events.h"

#include <atomic>
#include <mutex>

#include "platform/debug_output.h"
#include "upcall/process_queues.h"
#include "upcall/upcall_queue.h"

namespace brevanic::forms {

namespace {

// The queue and its reference count; posts hold the lock too, so that the last release
// never destroys a queue under a post.
std::mutex queueMutex;
upcall::UpcallQueue* queue = nullptr;
std::int32_t references = 0;

std::atomic<std::int32_t> target{-1};

}  // namespace

void NativeUIPeer_createEventQueue() {
  std::lock_guard lock(queueMutex);
  if (references == 0)
    queue = upcall::OPL_upcall_createQueue(upcall::kNativeFormsQueue.capacity,
                                           upcall::kNativeFormsQueue.priority);
  if (references == 0 && queue != nullptr) queue->keepOverflow();
  // Counted even when no queue could be made, so every create still pairs with a destroy.
  ++references;
}

void NativeUIPeer_destroyEventQueue() {
  std::lock_guard lock(queueMutex);
  if (references == 0) return;
  if (--references == 0) {
    upcall::OPL_upcall_destroyQueue(queue);
    queue = nullptr;
  }
}

upcall::UpcallQueue* nativeFormEventQueue() {
  // The lock covers only the read; the pointer stays valid only while a reference is held.
  std::lock_guard lock(queueMutex);
  return queue;
}

void NativeUIPeer_enableNativeEvents(std::int32_t targetId) {
  target.store(targetId, std::memory_order_release);
}
void NativeUIPeer_disableNativeEvents() { target.store(-1, std::memory_order_release); }
std::int32_t nativeEventTarget() { return target.load(std::memory_order_acquire); }

void postFormEvent(std::span<const upcall::UpcallArgument> arguments,
                   std::uint64_t coalescingKey) {
  // Read once, so the value tested is the value sent.
  const std::int32_t t = target.load(std::memory_order_acquire);
  if (t == -1) return;
  std::lock_guard lock(queueMutex);
  if (queue != nullptr &&
      !queue->post(upcall::kPlatformSender, upcall::kNativeFormsEvent, t, arguments,
                   coalescingKey))
    platform::debug_write("brevanic: a native-form event was lost: the class side has not "
                          "taken the events before it\n");
}

}  // namespace brevanic::forms
