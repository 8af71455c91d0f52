/*
 * Turns each request of the VM side into an ordered run of form_ sender calls and, for custom
 * items, posted events. Command ids come from a counter that a screen reset rewinds, while the
 * screen counter and the current screen's id outlive resets. Showing a screen and changing its
 * commands share one helper, whose last add commits the list. The state has no lock, so these
 * functions must stay on one thread.
 */
#include "forms/peer_natives.h"

#include <algorithm>

#include "forms/form_events.h"
#include "forms/form_senders.h"
#include "window/gdi_objects.h"
#include "window/message_box.h"
#include "window/system_colours.h"

namespace brevanic::forms {

namespace {

constexpr std::int32_t kCommandsAfterReset = 112;
constexpr std::int32_t kTextMaxSize = 32577;

// VM thread only.
std::int32_t currentScreenId = 0;
std::int32_t displayableCounter = 0;
std::int32_t commandCounter = 0;

// Three commands are sent with the flags false, false, true. An empty list sends nothing at all,
// so nothing is committed either.
void addCommands(const std::vector<CommandEntry>& commands) {
  for (std::size_t i = 0; i < commands.size(); ++i)
    form_addCommand(commands[i], i + 1 == commands.size());
}

}  // namespace

void NativeUIPeer_resetScreen() {
  form_setFullScreen(kNoDisplayable, false);
  form_resetScreen();
  // currentScreenId is left alone, so NativeUIPeer_currentScreenState answers the old screen until
  // the next one is shown.
  commandCounter = kCommandsAfterReset;
}

std::int32_t NativeUIPeer_nextId() { return ++commandCounter; }

std::int32_t NativeUIPeer_showScreen(const ScreenDescription& screen) {
  form_setTitle(screen.title);
  form_setTicker(screen.tickerText);
  addCommands(screen.commands);
  // The handle answered here is dropped: an alert's screen id comes from displayableCounter below.
  if (screen.kind == kAlertScreen) form_createItem(kCreateAlert, screen.alert);
  // A list's id is its native list's handle, a text box's its editor's.
  std::int32_t id;
  if (screen.kind == kListScreen)
    id = form_createItem(kCreateList, screen.list);
  else if (screen.kind == kTextBoxScreen)
    id = form_createItem(kCreateTextBox, screen.textBox);
  else
    id = displayableCounter++;
  currentScreenId = id;
  form_setDisplayable(id, screen.kind);
  if (screen.kind == kCanvasScreen || screen.kind == kGameCanvasScreen)
    form_setFullScreen(id, screen.fullScreen);
  return id;
}

std::int32_t NativeUIPeer_currentScreenState() { return currentScreenId; }

std::int32_t NativeUIPeer_createItem(std::int32_t kind, const CreateItemArgs& args,
                                     const std::vector<CommandEntry>& commands,
                                     const CommandEntry* defaultCommand) {
  const std::int32_t id = form_createItem(kind, args);
  if (kind != kCreateSpacer) {
    for (const CommandEntry& c : commands) form_addItemCommand(id, c);
    form_setDefaultItemCommand(id, defaultCommand);
  }
  // An item that could not be made (id 0) gets no events. The size is asked back from the form
  // window instead of being taken from args, so the events carry the size the item really has.
  if (kind == kCreateCustomItem && id != 0) {
    const std::int32_t width = form_getCustomItemWidth(id);
    const std::int32_t height = form_getCustomItemHeight(id);
    NativeUI_postCustomItemSizeEvent(id, width, height);
    NativeUI_postCustomItemShowEvent(id);
    NativeUI_postCustomItemPaintEvent(id, width, height);
  }
  return id;
}

void NativeUIPeer_invalidateCustomItem(std::int32_t item, std::int32_t width, std::int32_t height) {
  form_invalidateCustomItem(item, width, height);
  const std::int32_t w = form_getCustomItemWidth(item);
  const std::int32_t h = form_getCustomItemHeight(item);
  NativeUI_postCustomItemSizeEvent(item, w, h);
  NativeUI_postCustomItemPaintEvent(item, w, h);
}

void NativeUIPeer_notifyCommandsChanged(const std::vector<CommandEntry>& commands) {
  // addCommands would send nothing for an empty list, so the removal below would never be
  // committed; hence the separate clear.
  if (commands.empty()) {
    form_clearCommands();
    return;
  }
  form_removeCommand(nullptr, false);
  addCommands(commands);
}

std::int32_t NativeUIPeer_getColor(std::int32_t specifier) {
  static constexpr std::int32_t kIndexes[] = {window::COLOR_WINDOW,        window::COLOR_WINDOWTEXT,
                                              window::COLOR_HIGHLIGHT,     window::COLOR_HIGHLIGHTTEXT,
                                              window::COLOR_INACTIVEBORDER, window::COLOR_ACTIVEBORDER};
  // The bound 6 is the length of kIndexes; a new colour needs both changed.
  if (specifier < 0 || specifier >= 6) return 0;
  const window::ColorRef c =
      window::getSysColor(kIndexes[specifier] | window::SYS_COLOR_INDEX_FLAG);
  // A ColorRef holds red in its low byte, so pure red 0x000000FF becomes 0x00FF0000.
  return static_cast<std::int32_t>(window::colorRefToRgb(c));
}

std::int32_t NativeUIPeer_playSound(std::int32_t alertType) {
  std::uint32_t beep;
  switch (alertType) {
    case 1: beep = window::MB_ICONASTERISK; break;
    case 2: beep = window::MB_ICONEXCLAMATION; break;
    case 3: beep = window::MB_ICONHAND; break;
    case 4: beep = window::MB_OK; break;
    case 5: beep = window::MB_ICONQUESTION; break;
    default: beep = 0xFFFFFFFF; break;
  }
  window::messageBeep(beep);
  return 1;
}

// Only the upper end is limited: 40000 gives 32577, while zero or a negative n comes back
// unchanged.
std::int32_t NativeUIPeer_limitTextMaxSize(std::int32_t n) { return std::min(n, kTextMaxSize); }

}  // namespace brevanic::forms
