// The default window procedure, which a window procedure calls for every message it does
// not handle, and the call of a saved procedure (superclassing, subclassing).
//
// The default handling: WM_NCCREATE accepts the window and takes its text from the
// CreateStruct; WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH keep the window's text;
// WM_CLOSE destroys the window; WM_ACTIVATE gives the focus to a window being activated
// unless the focus is inside it already; WM_ERASEBKGND fills the client area with the
// class background and answers 1; WM_PAINT validates (begins and ends painting); every
// other message answers 0.
#pragma once

#include <cstdint>

#include "window/types.h"

namespace brevanic::window {

LResult defWindowProc(Hwnd window, std::uint32_t message, WParam wParam, LParam lParam);
LResult callWindowProc(WindowProc proc, Hwnd window, std::uint32_t message, WParam wParam,
                       LParam lParam);

}  // namespace brevanic::window
