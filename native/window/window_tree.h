// Windows: creation and destruction, the parent/child and owner relations, z-order
// queries, window words, class names, text and enabling.
//
// A window belongs to the thread that created it: its procedure runs only there (sends
// from other threads wait for that thread, message_queue.h), and only that thread may
// destroy it. A window with WS_CHILD has a parent whose client area holds it; any other
// window is top-level, and a parent given for it becomes its owner: owned windows stay
// above their owner and are destroyed with it. Siblings are kept in z-order, top first. A
// new top-level window goes to the top (those with WS_EX_TOPMOST stay above all others);
// a new child goes to the bottom of its siblings, so that children in z-order are
// children in the order they were made (the tab order of a form's items).
//
// Creation sends WM_NCCREATE (0 refuses the window) and WM_CREATE (-1 refuses it), both
// with a CreateStruct, then WM_SIZE and WM_MOVE; a window made with WS_VISIBLE is then
// shown (and a top-level one activated). Destruction hides the window (focus and
// activation move on), destroys its owned windows, sends WM_DESTROY to the window and
// then to its children, and WM_NCDESTROY children first; the handle is dead afterwards.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "window/types.h"

namespace brevanic::window {

struct CreateStruct {
  void* createParams;
  std::uintptr_t menuOrId;
  Hwnd parent;
  std::int32_t cy;
  std::int32_t cx;
  std::int32_t y;
  std::int32_t x;
  std::uint32_t style;
  const char16_t* name;
  const char* className;
  std::uint32_t exStyle;
};

// Position and size in the parent's client coordinates (screen coordinates for a
// top-level window); CW_USEDEFAULT picks the origin and the screen's size. For a child
// `menuOrId` is its control id. Answers kNoWindow when the class is unknown, a child has
// no live parent, or the window refused creation.
Hwnd createWindowEx(std::uint32_t exStyle, std::string_view className, std::u16string_view name,
                    std::uint32_t style, std::int32_t x, std::int32_t y, std::int32_t width,
                    std::int32_t height, Hwnd parent, std::uintptr_t menuOrId,
                    void* createParams = nullptr);
// False for a dead handle or a window of another thread.
bool destroyWindow(Hwnd window);

bool isWindow(Hwnd window);
// The parent of a child, the owner of a top-level window.
Hwnd getParent(Hwnd window);
// GW_HWNDFIRST/LAST/NEXT/PREV among siblings (top first), GW_OWNER, GW_CHILD (the top
// child).
Hwnd getWindow(Hwnd window, std::uint32_t relation);
// The top-level window holding `window` (itself when top-level).
Hwnd getTopLevel(Hwnd window);
// True when `child` lies anywhere below `parent`.
bool isChild(Hwnd parent, Hwnd child);
// The top-level windows, top first.
Hwnd getTopWindow();

std::intptr_t getWindowLong(Hwnd window, std::int32_t index);
// Answers the old value. GWL_WNDPROC replaces the procedure (subclassing); GWL_STYLE and
// GWL_EXSTYLE change the bits only (nothing is redrawn or moved). An offset outside the
// class's extra bytes answers 0 and changes nothing.
std::intptr_t setWindowLong(Hwnd window, std::int32_t index, std::intptr_t value);

// "" for a dead handle.
std::string getClassName(Hwnd window);
// The thread that owns the window; 0 for a dead handle.
std::uintptr_t getWindowThreadId(Hwnd window);
// The calling thread's id as getWindowThreadId answers it.
std::uintptr_t currentThreadId();

// Through WM_SETTEXT and WM_GETTEXT, which the default procedure answers from the
// window's own text.
bool setWindowText(Hwnd window, std::u16string_view text);
std::u16string getWindowText(Hwnd window);

// Disabled windows take no pointer input and cannot get the focus. Sends WM_ENABLE when
// the state changes; answers whether the window was disabled before.
bool enableWindow(Hwnd window, bool enable);
bool isWindowEnabled(Hwnd window);

}  // namespace brevanic::window
