// Native-form events: what the user does on a native screen travels from the UI thread to
// the class side as events of id 501 in one upcall queue (2048 words, priority 0), shared
// by every peer and counted by reference. Posting is gated by the event target: -1 (the
// start, and whenever the class side has its Display in the background) posts nothing;
// otherwise every event carries the target as its sub-code. The first argument of every
// event is its code; a post that does not fit the queue is lost.
//
// The post itself wakes the VM thread, so nothing else is sent anywhere after a post.
#pragma once

#include <cstdint>
#include <string_view>

namespace brevanic::upcall {
class UpcallQueue;
}

namespace brevanic::forms {

// Event codes.
inline constexpr std::int32_t kEventCommand = 1;
inline constexpr std::int32_t kEventItemCommand = 2;
inline constexpr std::int32_t kEventFocus = 4;
inline constexpr std::int32_t kEventTextBoxChanged = 8;
inline constexpr std::int32_t kEventListSelection = 11;
inline constexpr std::int32_t kEventListFocus = 12;
inline constexpr std::int32_t kEventTextFieldChanged = 13;
inline constexpr std::int32_t kEventDateChanged = 14;
inline constexpr std::int32_t kEventGaugeChanged = 15;
inline constexpr std::int32_t kEventChoiceChanged = 17;
inline constexpr std::int32_t kEventPaint = 18;
inline constexpr std::int32_t kEventKey = 20;
inline constexpr std::int32_t kEventPointer = 21;
inline constexpr std::int32_t kEventActivate = 22;
inline constexpr std::int32_t kEventDeactivate = 23;
inline constexpr std::int32_t kEventSizeChanged = 24;
inline constexpr std::int32_t kEventCustomItemPaint = 25;
inline constexpr std::int32_t kEventCustomItemKey = 27;
inline constexpr std::int32_t kEventCustomItemPointer = 28;
inline constexpr std::int32_t kEventCustomItemShow = 30;
inline constexpr std::int32_t kEventCustomItemSize = 31;
inline constexpr std::int32_t kEventCustomItemTraverse = 32;
inline constexpr std::int32_t kEventCustomItemTraverseOut = 33;

// Key and pointer event types.
inline constexpr std::int32_t kPressed = 0;
inline constexpr std::int32_t kRepeated = 1;  // keys
inline constexpr std::int32_t kDragged = 1;   // pointer
inline constexpr std::int32_t kReleased = 2;
// Pen drags are posted at most once per this many milliseconds of tick count.
inline constexpr std::uint32_t kDragIntervalMs = 40;

// The queue (VM thread): the first reference makes it, the last one destroys it.
void NativeUIPeer_createEventQueue();
void NativeUIPeer_destroyEventQueue();
// The queue while it exists, else nullptr.
upcall::UpcallQueue* nativeFormEventQueue();

// The gate (VM thread writes, UI thread reads).
void NativeUIPeer_enableNativeEvents(std::int32_t targetId);
void NativeUIPeer_disableNativeEvents();
std::int32_t nativeEventTarget();

// Posting (UI thread).
void NativeUI_postCommandEvent(std::int32_t displayableId, std::int32_t commandId);
void NativeUI_postItemCommandEvent(std::int32_t itemId, std::int32_t commandId);
void NativeUI_postFocusEvent(std::int32_t formId, std::int32_t itemId);
void NativeUI_postTextBoxChangedEvent(std::int32_t textBoxId, std::u16string_view text);
void NativeUI_postListSelectionEvent(std::int32_t listId, std::int32_t index, bool selected);
void NativeUI_postListFocusEvent(std::int32_t listId, std::int32_t index);
void NativeUI_postTextFieldChangedEvent(std::int32_t itemId, std::u16string_view text);
void NativeUI_postDateChangedEvent(std::int32_t itemId, std::int32_t high, std::int32_t low);
void NativeUI_postGaugeChangedEvent(std::int32_t itemId, std::int32_t value);
void NativeUI_postChoiceChangedEvent(std::int32_t itemId, std::int32_t index, bool selected);
void NativeUI_postPaintEvent(std::int32_t displayableId);
void NativeUI_postKeyEvent(std::int32_t displayableId, std::int32_t keyCode, std::int32_t type);
void NativeUI_postPointerEvent(std::int32_t displayableId, std::int32_t x, std::int32_t y,
                               std::int32_t type);
void NativeUI_postActivateEvent(std::int32_t displayableId);
void NativeUI_postDeactivateEvent(std::int32_t displayableId);
void NativeUI_postSizeChangedEvent(std::int32_t displayableId, std::int32_t width,
                                   std::int32_t height);
void NativeUI_postCustomItemPaintEvent(std::int32_t itemId, std::int32_t width, std::int32_t height);
void NativeUI_postCustomItemKeyEvent(std::int32_t itemId, std::int32_t keyCode, std::int32_t type);
void NativeUI_postCustomItemPointerEvent(std::int32_t itemId, std::int32_t x, std::int32_t y,
                                         std::int32_t type);
void NativeUI_postCustomItemShowEvent(std::int32_t itemId);
void NativeUI_postCustomItemSizeEvent(std::int32_t itemId, std::int32_t width, std::int32_t height);
void NativeUI_postCustomItemTraverseEvent(std::int32_t itemId, std::int32_t direction,
                                          std::int32_t viewportWidth, std::int32_t viewportHeight,
                                          std::int32_t x, std::int32_t y, std::int32_t width,
                                          std::int32_t height);
void NativeUI_postCustomItemTraverseOutEvent(std::int32_t itemId);

}  // namespace brevanic::forms
