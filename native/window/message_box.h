// Message boxes, drawn and run by the window system itself, and the beep.
//
// A message box is a top-level window over the middle of the screen (owned by `owner`,
// above every other window with MB_TOPMOST): a caption bar, an icon for the MB_ICON
// type, the text wrapped to the box, and a row of buttons. It runs its own message loop
// until a button is chosen: Left and Right (or Up and Down) move the selection, Return or
// the action key chooses the selected button, Escape chooses Cancel (or OK in an OK box;
// elsewhere it does nothing), and a tap on a button chooses it. The owner is disabled
// meanwhile; afterwards it is enabled and gets back the activation and the focus it had.
// Messages sent from other threads are served while the box is open. A quit request that
// arrives ends the box with 0 and is posted again for the outer loop.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "window/types.h"

namespace brevanic::window {

inline constexpr std::uint32_t MB_OK = 0x00000000;
inline constexpr std::uint32_t MB_OKCANCEL = 0x00000001;
inline constexpr std::uint32_t MB_ABORTRETRYIGNORE = 0x00000002;
inline constexpr std::uint32_t MB_YESNOCANCEL = 0x00000003;
inline constexpr std::uint32_t MB_YESNO = 0x00000004;
inline constexpr std::uint32_t MB_RETRYCANCEL = 0x00000005;
inline constexpr std::uint32_t MB_TYPEMASK = 0x0000000F;
inline constexpr std::uint32_t MB_ICONHAND = 0x00000010;
inline constexpr std::uint32_t MB_ICONQUESTION = 0x00000020;
inline constexpr std::uint32_t MB_ICONEXCLAMATION = 0x00000030;
inline constexpr std::uint32_t MB_ICONASTERISK = 0x00000040;
inline constexpr std::uint32_t MB_ICONINFORMATION = MB_ICONASTERISK;
inline constexpr std::uint32_t MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr std::uint32_t MB_ICONERROR = MB_ICONHAND;
inline constexpr std::uint32_t MB_ICONMASK = 0x000000F0;
inline constexpr std::uint32_t MB_DEFBUTTON1 = 0x00000000;
inline constexpr std::uint32_t MB_DEFBUTTON2 = 0x00000100;
inline constexpr std::uint32_t MB_DEFBUTTON3 = 0x00000200;
inline constexpr std::uint32_t MB_DEFMASK = 0x00000F00;
inline constexpr std::uint32_t MB_APPLMODAL = 0x00000000;
inline constexpr std::uint32_t MB_SETFOREGROUND = 0x00010000;
inline constexpr std::uint32_t MB_TOPMOST = 0x00040000;

// Answers the chosen button's id (IDOK, IDCANCEL, IDYES, IDNO ...), or 0 when the box
// could not be made or a quit request ended it. A type outside MB_OK..MB_RETRYCANCEL is
// taken as MB_OK.
std::int32_t messageBox(Hwnd owner, std::u16string_view text, std::u16string_view caption,
                        std::uint32_t type);

// The beep of an alert type: an entry that tests take, and a trace line "beep <type>"
// (platform::trace_write) while tracing is on.
bool messageBeep(std::uint32_t type);
std::vector<std::uint32_t> takeBeeps();

}  // namespace brevanic::window
