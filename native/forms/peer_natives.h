// The peer's natives on the VM thread: the counters that number screens and commands, the
// sequence that shows a screen on the form window, item creation with the item's commands,
// rebuilding a screen's command list, and the answers that need no window (colours,
// sounds, limits). They work on descriptions of the LCDUI objects that the natives' class
// bindings read from the objects; every message goes through form_senders.h.
//
// Ids: Alert, Form, Canvas and GameCanvas screens are numbered by a counter that starts at
// 0 and is never reset; List and TextBox screens take the native handle the form window
// answers for them. Command ids are pre-incremented from a counter that every screen reset
// sets to 112, so the first command after a reset is 113.
#pragma once

#include <cstdint>
#include <vector>

#include "forms/form_messages.h"

namespace brevanic::forms {

// What showing a screen needs of its displayable (kind kListScreen, kAlertScreen,
// kCanvasScreen, kGameCanvasScreen, kFormScreen or kTextBoxScreen).
struct ScreenDescription {
  std::int32_t kind = kFormScreen;
  TextArgs title{u"", false};
  TextArgs tickerText{u"", false};
  std::vector<CommandEntry> commands;
  bool fullScreen = false;  // a canvas's full-screen flag
  CreateItemArgs alert;     // an alert's text and image
  CreateItemArgs textBox;   // a text box's text, constraints and maximum size
  CreateItemArgs list;      // a list's type, elements and select command
};

// Leaves full screen, empties the form window and sets the command counter to 112.
void NativeUIPeer_resetScreen();
// The next command id.
std::int32_t NativeUIPeer_nextId();
// Shows the screen: title, ticker, commands (committed with the last), then by kind;
// answers the screen id, which NativeUIPeer_currentScreenState answers from then on (a
// list's id is its native handle, 0 when it could not be made).
std::int32_t NativeUIPeer_showScreen(const ScreenDescription& screen);
std::int32_t NativeUIPeer_currentScreenState();

// Creates an item, then (except for a spacer) adds its commands in order and sets its
// default command (nullptr for none); answers the item's native handle.
std::int32_t NativeUIPeer_createItem(std::int32_t kind, const CreateItemArgs& args,
                                     const std::vector<CommandEntry>& commands,
                                     const CommandEntry* defaultCommand);

// A custom item is told its size, that it is shown and to paint itself (events 31, 30 and
// 25) as soon as it is made: NativeUIPeer_createItem does so for kCreateCustomItem.
// Its preferred size changed: the form window resizes it; it is told its new size and to
// paint itself.
void NativeUIPeer_invalidateCustomItem(std::int32_t item, std::int32_t width, std::int32_t height);

// A displayable's command list changed: an empty list clears the commands; otherwise all are
// removed without a commit and added again, committing with the last.
void NativeUIPeer_notifyCommandsChanged(const std::vector<CommandEntry>& commands);

// A platform system colour as 0x00RRGGBB: 0 window, 1 window text, 2 selection, 3 selection
// text, 4 inactive border, 5 active border; 0 for any other specifier.
std::int32_t NativeUIPeer_getColor(std::int32_t specifier);
// The message beep of an alert type code (1 info .. 5 confirmation; others the simple
// beep); answers 1.
std::int32_t NativeUIPeer_playSound(std::int32_t alertType);
// The smaller of n and 32577.
std::int32_t NativeUIPeer_limitTextMaxSize(std::int32_t n);

}  // namespace brevanic::forms
