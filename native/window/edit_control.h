// The edit control: window class "EDIT", a text with a caret and a selection that the user
// edits with typed characters, keys and the pen, and its owner through messages.
//
// The text is UTF-16; in a multi-line control a line break is "\r\n" and counts as two
// characters in every position, as the platform's control counts it (the caret never stops
// between the two). Positions run from 0 to the text's length; the selection is the range
// between the anchor and the caret, empty when they meet.
//
// Styles: ES_MULTILINE shows the text on several lines, wrapped at the client width unless
// ES_AUTOHSCROLL, which keeps each line whole and scrolls sideways to the caret; a
// single-line control always scrolls sideways. ES_WANTRETURN makes Enter insert a line
// break in a multi-line control (it is ignored otherwise). ES_NUMBER refuses typed
// characters other than digits. ES_READONLY refuses every change by the user (the owner
// still sets the text) and shows the button face behind the text. The vertical scroll
// follows the caret: EM_SCROLLCARET, and every change made by the user, bring it into view;
// it leaves no room below the last line while lines above it are out of sight (a control
// made higher shows them).
//
// Typed characters (WM_CHAR): a printable character replaces the selection (refused when the
// text would grow beyond the limit); backspace (8) deletes the selection or the character
// before the caret; Enter (13) as above; other control characters do nothing. The back key
// handed over as WM_HOTKEY (VK_ESCAPE, press only) is a backspace: it is sent to the window
// as WM_CHAR 8, so that a superclass sees it as a typed character. Keys (WM_KEYDOWN): Left
// and Right move the caret a character, Up and Down a line (to the nearest position under
// the caret), Home and End to the line's ends, all extending the selection while Shift is
// held; Delete deletes the selection or the character after the caret. The pen places the
// caret (and takes the focus); a drag with the pen down selects.
//
// The caret is a line one pixel wide, the height of a line, drawn while the control has the
// focus; it does not blink.
#pragma once

#include <cstdint>

#include "window/types.h"

namespace brevanic::window {

inline constexpr const char* kEditClass = "EDIT";

inline constexpr std::uint32_t ES_LEFT = 0x0000;
inline constexpr std::uint32_t ES_MULTILINE = 0x0004;
inline constexpr std::uint32_t ES_AUTOVSCROLL = 0x0040;
inline constexpr std::uint32_t ES_AUTOHSCROLL = 0x0080;
inline constexpr std::uint32_t ES_READONLY = 0x0800;
inline constexpr std::uint32_t ES_WANTRETURN = 0x1000;
inline constexpr std::uint32_t ES_NUMBER = 0x2000;

// EM_GETSEL: wParam and lParam, when not 0, point at 32-bit words that receive the start
// and the end of the selection; answers both, start in the low word.
inline constexpr std::uint32_t EM_GETSEL = 0x00B0;
// EM_SETSEL (anchor, caret): -1 as the caret is the text's end; -1 as the anchor removes
// the selection, leaving the caret where it is. Positions are clamped to the text and
// moved off the middle of a line break.
inline constexpr std::uint32_t EM_SETSEL = 0x00B1;
inline constexpr std::uint32_t EM_SCROLLCARET = 0x00B7;
inline constexpr std::uint32_t EM_GETLINECOUNT = 0x00BA;
// EM_REPLACESEL (0, text): the selection becomes the zero-terminated text, cut to what the
// limit leaves room for; the caret goes after it.
inline constexpr std::uint32_t EM_REPLACESEL = 0x00C2;
// EM_LIMITTEXT (limit): the most characters the user can make the text hold; 0 is the
// largest limit. A text set by the owner may be longer.
inline constexpr std::uint32_t EM_LIMITTEXT = 0x00C5;
inline constexpr std::uint32_t EM_SETLIMITTEXT = EM_LIMITTEXT;
inline constexpr std::uint32_t EM_GETFIRSTVISIBLELINE = 0x00CE;
// EM_SETREADONLY (on): sets or clears ES_READONLY; answers 1.
inline constexpr std::uint32_t EM_SETREADONLY = 0x00CF;
inline constexpr std::uint32_t EM_GETLIMITTEXT = 0x00D5;

// The limit of a new control and of EM_LIMITTEXT 0.
inline constexpr std::uint32_t kEditMaxLimit = 0x7FFFFFFE;

// Registers the class (once; later calls do nothing). Any thread, before the first control.
void registerEditControl();
// The class's procedure, for superclasses that pass it what they do not handle.
LResult editWindowProc(Hwnd window, std::uint32_t message, WParam wParam, LParam lParam);

}  // namespace brevanic::window
