// Tap-and-hold: the shell's recognition of the context-menu gesture, the pen held still on
// a window for a while. A control calls it while handling WM_LBUTTONDOWN; it follows the
// pen (holding the capture) until the pen moves more than a few pixels or is lifted (no
// gesture: that message is posted again for the control, and 0 answers) or the hold time
// passes on the window system's clock (the gesture). The wait serves sends and dispatches
// other messages meanwhile.
//
// With the gesture: SHRG_RETURNCMD answers GN_CONTEXTMENU; SHRG_NOTIFYPARENT sends the
// client's parent WM_NOTIFY with GN_CONTEXTMENU and answers its result; otherwise the client
// itself gets that WM_NOTIFY.
#pragma once

#include <cstdint>

#include "window/message_numbers.h"
#include "window/types.h"

namespace brevanic::shell {

inline constexpr std::uint32_t SHRG_RETURNCMD = 0x00000001;
inline constexpr std::uint32_t SHRG_NOTIFYPARENT = 0x00000002;
inline constexpr std::uint32_t SHRG_LONGDELAY = 0x00000008;
inline constexpr std::uint32_t SHRG_NOANIMATION = 0x00000010;

inline constexpr std::uint32_t GN_CONTEXTMENU = 1000;

// How long the pen must stay (twice as long with SHRG_LONGDELAY) and how far it may move.
inline constexpr std::uint32_t kHoldMs = 500;
inline constexpr std::int32_t kHoldSlack = 5;

struct GestureInfo {
  window::Hwnd client = window::kNoWindow;
  window::Point down;  // client coordinates of the press
  std::uint32_t flags = 0;
};

// The gesture's notification: a NotifyHeader from the client with GN_CONTEXTMENU and the
// point of the press in client coordinates.
struct GestureNotify {
  window::NotifyHeader header;
  window::Point point;
};

window::LResult shRecognizeGesture(const GestureInfo& info);

}  // namespace brevanic::shell
