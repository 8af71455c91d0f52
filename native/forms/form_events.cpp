#include "forms/form_events.h"

#include <atomic>
#include <initializer_list>
#include <mutex>

#include "platform/debug_output.h"
#include "upcall/process_queues.h"
#include "upcall/upcall_queue.h"

namespace brevanic::forms {

namespace {

using upcall::UpcallArgument;

// The queue and its reference count; posts hold the lock too, so that the last release
// never destroys a queue under a post.
std::mutex queueMutex;
upcall::UpcallQueue* queue = nullptr;
std::int32_t references = 0;

std::atomic<std::int32_t> target{-1};

// An event that only its latest of a kind counts for, while it waits: its code, its
// sub-type and the displayable or item it is for.
std::uint64_t coalescing(std::int32_t code, std::int32_t type, std::int32_t id) {
  return std::uint64_t{static_cast<std::uint32_t>(code << 8 | type)} << 32 |
         static_cast<std::uint32_t>(id);
}

void post(std::initializer_list<UpcallArgument> arguments, std::uint64_t coalescingKey = 0) {
  const std::int32_t t = target.load(std::memory_order_acquire);
  if (t == -1) return;
  std::lock_guard lock(queueMutex);
  if (queue != nullptr &&
      !queue->post(upcall::kPlatformSender, upcall::kNativeFormsEvent, t,
                   {arguments.begin(), arguments.size()}, coalescingKey))
    platform::debug_write("brevanic: a native-form event was lost: the class side has not "
                          "taken the events before it\n");
}

UpcallArgument i(std::int32_t v) { return UpcallArgument::integer(v); }

}  // namespace

void NativeUIPeer_createEventQueue() {
  std::lock_guard lock(queueMutex);
  if (references == 0)
    queue = upcall::OPL_upcall_createQueue(upcall::kNativeFormsQueue.capacity,
                                           upcall::kNativeFormsQueue.priority);
  if (references == 0 && queue != nullptr) queue->keepOverflow();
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
  std::lock_guard lock(queueMutex);
  return queue;
}

void NativeUIPeer_enableNativeEvents(std::int32_t targetId) {
  target.store(targetId, std::memory_order_release);
}
void NativeUIPeer_disableNativeEvents() { target.store(-1, std::memory_order_release); }
std::int32_t nativeEventTarget() { return target.load(std::memory_order_acquire); }

void NativeUI_postCommandEvent(std::int32_t displayableId, std::int32_t commandId) {
  post({i(kEventCommand), i(displayableId), i(commandId)});
}
void NativeUI_postItemCommandEvent(std::int32_t itemId, std::int32_t commandId) {
  post({i(kEventItemCommand), i(itemId), i(commandId)});
}
void NativeUI_postFocusEvent(std::int32_t formId, std::int32_t itemId) {
  post({i(kEventFocus), i(formId), i(itemId)});
}
void NativeUI_postTextBoxChangedEvent(std::int32_t textBoxId, std::u16string_view text) {
  post({i(kEventTextBoxChanged), i(textBoxId), UpcallArgument::units(text)});
}
void NativeUI_postListSelectionEvent(std::int32_t listId, std::int32_t index, bool selected) {
  post({i(kEventListSelection), i(listId), i(index), i(selected ? 1 : 0)});
}
void NativeUI_postListFocusEvent(std::int32_t listId, std::int32_t index) {
  post({i(kEventListFocus), i(listId), i(index)});
}
void NativeUI_postTextFieldChangedEvent(std::int32_t itemId, std::u16string_view text) {
  post({i(kEventTextFieldChanged), i(itemId), UpcallArgument::units(text)});
}
void NativeUI_postDateChangedEvent(std::int32_t itemId, std::int32_t high, std::int32_t low) {
  post({i(kEventDateChanged), i(itemId), i(high), i(low)});
}
void NativeUI_postGaugeChangedEvent(std::int32_t itemId, std::int32_t value) {
  post({i(kEventGaugeChanged), i(itemId), i(value)});
}
void NativeUI_postChoiceChangedEvent(std::int32_t itemId, std::int32_t index, bool selected) {
  post({i(kEventChoiceChanged), i(itemId), i(index), i(selected ? 1 : 0)});
}
void NativeUI_postPaintEvent(std::int32_t displayableId) {
  post({i(kEventPaint), i(displayableId)}, coalescing(kEventPaint, 0, displayableId));
}
void NativeUI_postKeyEvent(std::int32_t displayableId, std::int32_t keyCode, std::int32_t type) {
  post({i(kEventKey), i(displayableId), i(keyCode), i(type)});
}
void NativeUI_postPointerEvent(std::int32_t displayableId, std::int32_t x, std::int32_t y,
                               std::int32_t type) {
  post({i(kEventPointer), i(displayableId), i(x), i(y), i(type)},
       type == kDragged ? coalescing(kEventPointer, kDragged, displayableId) : 0);
}
void NativeUI_postActivateEvent(std::int32_t displayableId) {
  post({i(kEventActivate), i(displayableId)});
}
void NativeUI_postDeactivateEvent(std::int32_t displayableId) {
  post({i(kEventDeactivate), i(displayableId)});
}
void NativeUI_postSizeChangedEvent(std::int32_t displayableId, std::int32_t width,
                                   std::int32_t height) {
  post({i(kEventSizeChanged), i(displayableId), i(width), i(height)});
}
void NativeUI_postCustomItemPaintEvent(std::int32_t itemId, std::int32_t width, std::int32_t height) {
  post({i(kEventCustomItemPaint), i(itemId), i(width), i(height)},
       coalescing(kEventCustomItemPaint, 0, itemId));
}
void NativeUI_postCustomItemKeyEvent(std::int32_t itemId, std::int32_t keyCode, std::int32_t type) {
  post({i(kEventCustomItemKey), i(itemId), i(keyCode), i(type)});
}
void NativeUI_postCustomItemPointerEvent(std::int32_t itemId, std::int32_t x, std::int32_t y,
                                         std::int32_t type) {
  post({i(kEventCustomItemPointer), i(itemId), i(x), i(y), i(type)},
       type == kDragged ? coalescing(kEventCustomItemPointer, kDragged, itemId) : 0);
}
void NativeUI_postCustomItemShowEvent(std::int32_t itemId) {
  post({i(kEventCustomItemShow), i(itemId)});
}
void NativeUI_postCustomItemSizeEvent(std::int32_t itemId, std::int32_t width, std::int32_t height) {
  post({i(kEventCustomItemSize), i(itemId), i(width), i(height)});
}
void NativeUI_postCustomItemTraverseEvent(std::int32_t itemId, std::int32_t direction,
                                          std::int32_t viewportWidth, std::int32_t viewportHeight,
                                          std::int32_t x, std::int32_t y, std::int32_t width,
                                          std::int32_t height) {
  post({i(kEventCustomItemTraverse), i(itemId), i(direction), i(viewportWidth), i(viewportHeight),
        i(x), i(y), i(width), i(height)});
}
void NativeUI_postCustomItemTraverseOutEvent(std::int32_t itemId) {
  post({i(kEventCustomItemTraverseOut), i(itemId)});
}

}  // namespace brevanic::forms
