// Native-form events: what the user does on a native screen travels from the UI thread to
// the class side as events of id 501 in one upcall queue (upcall::kNativeFormsQueue),
// shared by every peer and counted by reference. Posting is gated by the event target: -1
// (the start, and whenever the class side has its Display in the background) posts
// nothing; otherwise every event carries the target as its sub-code. The first argument of
// every event is its code. The queue keeps its overflow, so no event is lost while the
// class side is busy; of the pen drags and paint requests that wait there, only the latest
// of a run counts. An event past the overflow's limit is lost with a line on the console.
//
// The post itself wakes the VM thread, so nothing else is sent anywhere after a post.
#pragma once

#include <cstdint>
#include <string_view>

namespace brevanic::upcall {
class UpcallQueue;
}

namespace brevanic::forms {

// Event codes, each with the arguments that follow it (ints unless said). This list is the
// one declaration of the codes: the class side's FormEventCodes is written from it at build
// time, and NativeUIEvent reads the arguments in this order.
inline constexpr std::int32_t kEventCommand = 1;                // displayable, command
inline constexpr std::int32_t kEventItemCommand = 2;            // item, command
inline constexpr std::int32_t kEventAlertScrolls = 3;           // alert
inline constexpr std::int32_t kEventFocus = 4;                  // form, item
inline constexpr std::int32_t kEventTextBoxChanged = 8;         // text box, text (String)
inline constexpr std::int32_t kEventListFlags = 10;             // list, flags (int[]), start, count
inline constexpr std::int32_t kEventListSelection = 11;         // list, index, selected
inline constexpr std::int32_t kEventListFocus = 12;             // list, index
inline constexpr std::int32_t kEventTextFieldChanged = 13;      // item, text (String)
inline constexpr std::int32_t kEventDateChanged = 14;           // item, high word, low word
inline constexpr std::int32_t kEventGaugeChanged = 15;          // item, value
inline constexpr std::int32_t kEventChoiceFlags = 16;           // item, flags (int[]), start, count
inline constexpr std::int32_t kEventChoiceChanged = 17;         // item, index, selected
inline constexpr std::int32_t kEventPaint = 18;                 // displayable
inline constexpr std::int32_t kEventPaintRegion = 19;           // displayable, x, y, width, height
inline constexpr std::int32_t kEventKey = 20;                   // displayable, key code, type
inline constexpr std::int32_t kEventPointer = 21;               // displayable, x, y, type
inline constexpr std::int32_t kEventActivate = 22;              // displayable
inline constexpr std::int32_t kEventDeactivate = 23;            // displayable
inline constexpr std::int32_t kEventSizeChanged = 24;           // displayable, width, height
inline constexpr std::int32_t kEventCustomItemPaint = 25;       // item, width, height
inline constexpr std::int32_t kEventCustomItemPaintAgain = 26;  // item, 4 unused, width, height
inline constexpr std::int32_t kEventCustomItemKey = 27;         // item, key code, type
inline constexpr std::int32_t kEventCustomItemPointer = 28;     // item, x, y, type
inline constexpr std::int32_t kEventCustomItemHide = 29;        // item
inline constexpr std::int32_t kEventCustomItemShow = 30;        // item
inline constexpr std::int32_t kEventCustomItemSize = 31;        // item, width, height
// item, direction, viewport width and height, visible x, y, width, height
inline constexpr std::int32_t kEventCustomItemTraverse = 32;
inline constexpr std::int32_t kEventCustomItemTraverseOut = 33;  // item
inline constexpr std::int32_t kEventPrintTables = 34;            // none
inline constexpr std::int32_t kEventPrintDisplayable = 36;       // displayable
inline constexpr std::int32_t kEventPrintItem = 37;              // item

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
