// The shell's task bar: the strip at the top of the screen, above the work area, in the
// caption colour. It shows the title of the active window: the foreground screen's title,
// which the form window takes by WM_SETTEXT, or a message box's caption while one is open;
// nothing while another program is in front. It hears of activation and title changes as
// the shell's hook window (window/shell_hook.h) and takes neither activation nor input;
// the full-screen switch (menu_bar.h) hides and shows it.
#pragma once

#include "window/types.h"

namespace brevanic::shell {

inline constexpr const char* kTaskBarClass = "VorxTaskBar";

// Makes the task bar over the rectangle (screen coordinates) on the calling thread, which
// must keep taking messages, and makes it the shell's task bar and hook window.
window::Hwnd createTaskBar(const window::Rect& rect);
// Takes it away again (the hook and the full-screen switch forget it). Its thread.
void destroyTaskBar(window::Hwnd taskBar);

}  // namespace brevanic::shell
