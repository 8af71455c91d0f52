// Inside the window system: the records of classes and windows and the desktop state
// (active, focus and capture windows), all under one lock. The lock is never held while
// a window procedure runs or a thread waits; code that must call a procedure reads what
// it needs under the lock, releases it and calls.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "window/handle_table.h"
#include "window/types.h"
#include "window/window_class.h"

namespace brevanic::window::detail {

class ThreadQueue;

// A window's vertical scroll bar: its range, page and position (scroll_bar.h).
struct ScrollState {
  std::int32_t min = 0;
  std::int32_t max = 0;
  std::int32_t page = 0;
  std::int32_t pos = 0;
};

struct WindowRecord {
  Hwnd handle = kNoWindow;
  std::shared_ptr<ThreadQueue> queue;  // the owning thread's
  const WindowClass* windowClass = nullptr;
  WindowProc proc = nullptr;
  std::uint32_t style = 0;
  std::uint32_t exStyle = 0;
  Hwnd parent = kNoWindow;    // of a child
  Hwnd owner = kNoWindow;     // of a top-level window
  std::vector<Hwnd> children;  // top first
  Rect rect;                   // in the parent's client coordinates
  std::intptr_t id = 0;
  std::intptr_t userData = 0;
  std::vector<std::uint8_t> extra;
  std::u16string text;
  ScrollState vscroll;
  bool destroying = false;
};

class WindowManager {
 public:
  std::mutex mutex;

  // With the lock held. Null for a dead handle.
  WindowRecord* find(Hwnd window);
  Hwnd add(std::unique_ptr<WindowRecord> record);
  void remove(Hwnd window);
  // The list the window is stacked in: its parent's children or the top-level windows.
  std::vector<Hwnd>& siblingsOf(const WindowRecord& record);
  // Stacks a window into its sibling list: at the top, at the bottom or below a sibling,
  // keeping top-level WS_EX_TOPMOST windows above the others.
  void stack(WindowRecord& record, Hwnd insertAfter);
  // The window's rectangle and client area in screen coordinates.
  Rect screenRect(const WindowRecord& record);
  Rect clientScreenRect(const WindowRecord& record);
  // The window and every ancestor have WS_VISIBLE.
  bool visibleOnScreen(const WindowRecord& record);
  // The window and every ancestor are enabled.
  bool enabledOnScreen(const WindowRecord& record);
  Hwnd topLevelOf(Hwnd window);
  bool isAncestor(Hwnd ancestor, Hwnd window);
  // Every window of the subtree, the window first, children before their children.
  void collectSubtree(Hwnd window, std::vector<Hwnd>& out);

  std::vector<Hwnd> topLevels;  // top first
  std::vector<std::unique_ptr<WindowClass>> classes;
  Hwnd active = kNoWindow;
  Hwnd focus = kNoWindow;
  Hwnd capture = kNoWindow;

 private:
  HandleTable<WindowRecord> records_;
};

WindowManager& manager();

// With the lock held: the class of that name (compared without case), or null.
const WindowClass* findClass(WindowManager& m, std::string_view name);

// The client origin offset inside the window rectangle (the frame of WS_BORDER).
std::int32_t frameWidth(std::uint32_t style);
// The width the vertical scroll bar takes off the client area's right side: the
// scroll-bar metric with WS_VSCROLL, else 0.
std::int32_t vscrollWidth(std::uint32_t style);
// In screen coordinates: the vertical scroll bar of a WS_VSCROLL window, right of its
// client area; empty without one. With the lock held.
Rect vscrollScreenRect(WindowManager& m, const WindowRecord& record);

// Calls the window's current procedure, or answers 0 for a dead window. Without the lock.
LResult callProcedure(Hwnd window, std::uint32_t message, WParam wParam, LParam lParam);

}  // namespace brevanic::window::detail

namespace brevanic::window {

// The window files' shorthand for the one manager.
inline detail::WindowManager& wm() { return detail::manager(); }

}  // namespace brevanic::window
