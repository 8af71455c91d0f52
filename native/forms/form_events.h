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
#include <span>

#include "forms/form_event_posts.h"

namespace brevanic::upcall {
class UpcallQueue;
struct UpcallArgument;
}

namespace brevanic::forms {

// The events' codes and argument lists are declared once, in form_events.txt; the build
// writes from it the codes, the key and pointer types and one poster per event
// (forms/form_event_posts.h, e.g. NativeUI_postKeyEvent) and the class side's reader.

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

// Posting (UI thread), for the generated posters: posts one event, its code the first
// argument, while the gate is open. A nonzero `coalescingKey` lets it replace the last event
// waiting in the overflow with the same key.
void postFormEvent(std::span<const upcall::UpcallArgument> arguments,
                   std::uint64_t coalescingKey);
// The key under which only the latest of an event counts: its code, the value of the
// argument it is conditional on (0: none) and the displayable or item it is for.
constexpr std::uint64_t coalescingKey(std::int32_t code, std::int32_t value, std::int32_t id) {
  return std::uint64_t{static_cast<std::uint32_t>(code << 8 | value)} << 32 |
         static_cast<std::uint32_t>(id);
}

}  // namespace brevanic::forms
