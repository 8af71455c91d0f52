// Message numbers, activation states, key and mouse flags and the general notification
// codes of the window system. The values are those of the platform the native forms were
// written for, so that code written against it reads the same here.
#pragma once

#include <cstdint>

#include "window/types.h"

namespace brevanic::window {

inline constexpr std::uint32_t WM_NULL = 0x0000;
inline constexpr std::uint32_t WM_CREATE = 0x0001;
inline constexpr std::uint32_t WM_DESTROY = 0x0002;
inline constexpr std::uint32_t WM_MOVE = 0x0003;
inline constexpr std::uint32_t WM_SIZE = 0x0005;
inline constexpr std::uint32_t WM_ACTIVATE = 0x0006;
inline constexpr std::uint32_t WM_SETFOCUS = 0x0007;
inline constexpr std::uint32_t WM_KILLFOCUS = 0x0008;
inline constexpr std::uint32_t WM_ENABLE = 0x000A;
inline constexpr std::uint32_t WM_SETTEXT = 0x000C;
inline constexpr std::uint32_t WM_GETTEXT = 0x000D;
inline constexpr std::uint32_t WM_GETTEXTLENGTH = 0x000E;
inline constexpr std::uint32_t WM_PAINT = 0x000F;
inline constexpr std::uint32_t WM_CLOSE = 0x0010;
inline constexpr std::uint32_t WM_QUIT = 0x0012;
inline constexpr std::uint32_t WM_ERASEBKGND = 0x0014;
inline constexpr std::uint32_t WM_SYSCOLORCHANGE = 0x0015;
inline constexpr std::uint32_t WM_SHOWWINDOW = 0x0018;
inline constexpr std::uint32_t WM_SETTINGCHANGE = 0x001A;
inline constexpr std::uint32_t WM_DRAWITEM = 0x002B;
inline constexpr std::uint32_t WM_MEASUREITEM = 0x002C;
inline constexpr std::uint32_t WM_DELETEITEM = 0x002D;
inline constexpr std::uint32_t WM_VKEYTOITEM = 0x002E;
inline constexpr std::uint32_t WM_CHARTOITEM = 0x002F;
inline constexpr std::uint32_t WM_SETFONT = 0x0030;
inline constexpr std::uint32_t WM_GETFONT = 0x0031;
inline constexpr std::uint32_t WM_COMPAREITEM = 0x0039;
inline constexpr std::uint32_t WM_WINDOWPOSCHANGED = 0x0047;
inline constexpr std::uint32_t WM_COPYDATA = 0x004A;
inline constexpr std::uint32_t WM_NOTIFY = 0x004E;
inline constexpr std::uint32_t WM_HELP = 0x0053;
inline constexpr std::uint32_t WM_NCCREATE = 0x0081;
inline constexpr std::uint32_t WM_NCDESTROY = 0x0082;
inline constexpr std::uint32_t WM_NCPAINT = 0x0085;
inline constexpr std::uint32_t WM_GETDLGCODE = 0x0087;
inline constexpr std::uint32_t WM_KEYDOWN = 0x0100;
inline constexpr std::uint32_t WM_KEYUP = 0x0101;
inline constexpr std::uint32_t WM_CHAR = 0x0102;
inline constexpr std::uint32_t WM_INITDIALOG = 0x0110;
inline constexpr std::uint32_t WM_COMMAND = 0x0111;
inline constexpr std::uint32_t WM_TIMER = 0x0113;
inline constexpr std::uint32_t WM_HSCROLL = 0x0114;
inline constexpr std::uint32_t WM_VSCROLL = 0x0115;
inline constexpr std::uint32_t WM_CTLCOLORMSGBOX = 0x0132;
inline constexpr std::uint32_t WM_CTLCOLOREDIT = 0x0133;
inline constexpr std::uint32_t WM_CTLCOLORLISTBOX = 0x0134;
inline constexpr std::uint32_t WM_CTLCOLORBTN = 0x0135;
inline constexpr std::uint32_t WM_CTLCOLORDLG = 0x0136;
inline constexpr std::uint32_t WM_CTLCOLORSCROLLBAR = 0x0137;
inline constexpr std::uint32_t WM_CTLCOLORSTATIC = 0x0138;
inline constexpr std::uint32_t WM_MOUSEMOVE = 0x0200;
inline constexpr std::uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr std::uint32_t WM_LBUTTONUP = 0x0202;
inline constexpr std::uint32_t WM_CAPTURECHANGED = 0x0215;
inline constexpr std::uint32_t WM_HOTKEY = 0x0312;
inline constexpr std::uint32_t MM_WOM_OPEN = 0x03BB;
inline constexpr std::uint32_t MM_WOM_CLOSE = 0x03BC;
inline constexpr std::uint32_t MM_WOM_DONE = 0x03BD;
inline constexpr std::uint32_t WM_USER = 0x0400;
// Control notifications a parent reflects back to the control that sent them arrive at
// the control as their number plus this.
inline constexpr std::uint32_t OCM_BASE = WM_USER + 0x1C00;
inline constexpr std::uint32_t WM_APP = 0x8000;
inline constexpr std::uint32_t WM_FILECHANGEINFO = WM_APP + 0x0101;

// WM_ACTIVATE: the low word of wParam.
inline constexpr std::uint32_t WA_INACTIVE = 0;
inline constexpr std::uint32_t WA_ACTIVE = 1;
inline constexpr std::uint32_t WA_CLICKACTIVE = 2;

// WM_SIZE: wParam.
inline constexpr std::uint32_t SIZE_RESTORED = 0;

// Pointer messages: wParam.
inline constexpr std::uint32_t MK_LBUTTON = 0x0001;

// Key messages: lParam bits.
inline constexpr std::uint32_t kKeyPreviouslyDown = 1u << 30;
inline constexpr std::uint32_t kKeyReleased = 1u << 31;

// WM_GETDLGCODE answers.
inline constexpr LResult DLGC_WANTARROWS = 0x0001;
inline constexpr LResult DLGC_WANTTAB = 0x0002;
inline constexpr LResult DLGC_WANTALLKEYS = 0x0004;
inline constexpr LResult DLGC_WANTCHARS = 0x0080;

// Hot-key modifiers; MOD_KEYUP asks for the release as well and marks it in WM_HOTKEY.
inline constexpr std::uint32_t MOD_ALT = 0x0001;
inline constexpr std::uint32_t MOD_CONTROL = 0x0002;
inline constexpr std::uint32_t MOD_SHIFT = 0x0004;
inline constexpr std::uint32_t MOD_WIN = 0x0008;
inline constexpr std::uint32_t MOD_KEYUP = 0x1000;
// In WM_HOTKEY's modifiers word: a press of a key already down (an auto-repeat).
inline constexpr std::uint32_t kHotKeyRepeat = 0x4000;

// Command identifiers of buttons and of the message box's answers.
inline constexpr std::int32_t IDOK = 1;
inline constexpr std::int32_t IDCANCEL = 2;
inline constexpr std::int32_t IDABORT = 3;
inline constexpr std::int32_t IDRETRY = 4;
inline constexpr std::int32_t IDIGNORE = 5;
inline constexpr std::int32_t IDYES = 6;
inline constexpr std::int32_t IDNO = 7;

// WM_NOTIFY: lParam points at this header, followed by the notification's own fields.
struct NotifyHeader {
  Hwnd from;
  std::uintptr_t id;
  std::uint32_t code;
};

// General notification codes (the controls add their own).
inline constexpr std::uint32_t NM_CLICK = static_cast<std::uint32_t>(-2);
inline constexpr std::uint32_t NM_DBLCLK = static_cast<std::uint32_t>(-3);
inline constexpr std::uint32_t NM_RETURN = static_cast<std::uint32_t>(-4);
inline constexpr std::uint32_t NM_SETFOCUS = static_cast<std::uint32_t>(-7);
inline constexpr std::uint32_t NM_KILLFOCUS = static_cast<std::uint32_t>(-8);
// WM_COMMAND notification of a button (high word of wParam).
inline constexpr std::uint32_t BN_CLICKED = 0;

// WM_COPYDATA: lParam points at this.
struct CopyData {
  std::uintptr_t code;
  std::uint32_t size;
  const void* data;
};

}  // namespace brevanic::window
