// The form window: the one top-level window (class "Vorx_NativeUI") in which every native
// screen of a MIDlet is shown, on the UI thread beside the main window, over the work area
// less the menu bar. The VM thread drives it only through the private messages of
// form_messages.h (form_senders.h); this file is the window itself: its state and its
// handling of the platform's messages.
//
// - Canvas input mode (a Canvas or GameCanvas is current): keys, typed characters and the
//   pen become key and pointer events for the current displayable (form_events.h); a key
//   without a key code waits for its character, which is then its code, and its release
//   reports that character again. Drags are posted at most every 40 ms of tick count.
// - Soft keys and the back key arrive as hot keys from the shell's menu bars: a soft key
//   press becomes the key's own key-down and the soft key's command (102, 103), its release
//   the key-up; the back key goes back to a focused edit control.
// - Commands (WM_COMMAND with code 0) go to the command manager; control notifications are
//   reflected to the control that sent them.
// - Activation posts activate and deactivate events, keeps an edit control's focus over a
//   deactivation, and is passed on to the main window.
// - Its own vertical scroll bar scrolls the items (item_manager.h).
// - WM_COPYDATA with code 0x8002 is an install request from a second instance.
//
// Nothing is sent to the main window after a posted event: the post itself wakes the VM.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "window/types.h"

namespace brevanic::forms {

class CommandManager;
class ItemManager;
class NativeItem;

inline constexpr const char* kFormWindowClass = "Vorx_NativeUI";
inline constexpr std::uint32_t kInstallRequestData = 0x8002;
inline constexpr std::uint32_t kShowBarTimer = 0x1111;

struct FormWindowOptions {
  window::Hwnd mainWindow = window::kNoWindow;  // told of activation, help and shutdown
  // An install request (the URL's bytes) from a second instance.
  std::function<void(const std::string&)> installRequest;
};

// UI thread: creates the form window over the work area less the menu bar and shows it;
// kNoWindow when it could not be made.
window::Hwnd createFormWindow(const FormWindowOptions& options);
// Destroys it (the main window's shutdown).
void destroyFormWindow();
// The screen turned: the form window takes its place again, the whole screen in full-screen
// mode, else the work area less the menu bar. UI thread.
void placeFormWindow();
// How the form window is made on the UI thread when the VM thread first needs it (a
// synchronous request to the UI thread); nullptr: it is not made.
void setFormWindowStarter(std::function<void()> starter);
// VM thread: has the form window made unless it exists.
void ensureFormWindow();
// The form window; kNoWindow until it exists. Any thread.
window::Hwnd formWindow();
// True from destroyFormWindow (the UI thread's shutdown) until a form window is made
// again: the window is gone for good, not yet to be made. Any thread.
bool formWindowClosed();

// The form window's managers; null without a form window. UI thread.
CommandManager* formCommandManager();
ItemManager* formItemManager();

// VM thread, no message: the screen size the class side reports; sets the item width and
// answers the vertical scroll bar's width.
std::int32_t getFormWindowMetric(std::int32_t width, std::int32_t height);
std::int32_t getScreenWidth();
std::int32_t getScreenHeight();
// The screen height in full screen, else less the menu bar and the top bar.
std::int32_t getDisplayableHeight(bool fullScreen);

// The items' focus handling (item_window.h).
void onItemFocus(NativeItem* item);
void onItemKillFocus(NativeItem* item, window::Hwnd newFocus);
// The item's select action: its default command, if it has one, goes through the command
// manager as a chosen command (an item command of the focused item). UI thread.
void fireDefaultCommand(NativeItem* item);

// Whether a screen is shown (the form window's kind is not "none"). UI thread.
bool hasCurrentScreen();

// The MIDP key code of a virtual key in canvas mode (the device's key table without shift);
// 0 for digits, which come as characters, and for keys without a code.
std::int32_t canvasKeyCode(std::uint32_t virtualKey);

}  // namespace brevanic::forms
