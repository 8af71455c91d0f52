/*
 * Runs the one native window that shows the current screen, turning window messages into posted
 * screen events and private messages into changes of items and commands. formProc() passes each
 * message to the single FormWindow instance, whose handle() acts on it, sends it back to the
 * control it came from, or leaves it to the default procedure. The item manager and command
 * manager live from WM_CREATE to WM_DESTROY, and formState decides whether paint, pointer and key
 * input goes to a canvas. createFormWindow() must come first; the window handle is atomic and a
 * mutex guards the instance for the size functions that other threads call.
 */
#include "forms/form_window.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <cstring>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "forms/choice_group.h"
#include "forms/command_manager.h"
#include "forms/custom_item.h"
#include "forms/date_field.h"
#include "forms/gauge.h"
#include "forms/form_events.h"
#include "forms/form_messages.h"
#include "forms/form_resources.h"
#include "forms/form_senders.h"
#include "forms/image_item.h"
#include "forms/item_manager.h"
#include "forms/native_item.h"
#include "forms/native_list.h"
#include "forms/popup_choice.h"
#include "forms/spacer.h"
#include "forms/string_item.h"
#include "forms/text_editor.h"
#include "forms/ticker.h"
#include "keys/key_tables.h"
#include "shell/menu_bar.h"
#include "system/fatal.h"
#include "window/default_window_proc.h"
#include "window/device_context.h"
#include "window/focus.h"
#include "window/gdi_drawing.h"
#include "window/gdi_objects.h"
#include "window/input.h"
#include "window/message_loop.h"
#include "window/message_numbers.h"
#include "window/message_queue.h"
#include "window/scroll_bar.h"
#include "window/screen.h"
#include "window/styles.h"
#include "window/system_colours.h"
#include "window/system_metrics.h"
#include "window/timers.h"
#include "window/virtual_keys.h"
#include "window/window_class.h"
#include "window/window_position.h"
#include "window/window_tree.h"

namespace brevanic::forms {

using namespace window;

namespace {

// Applied on entering full screen and again by command() and activate(), because the shell's bars
// may have come back in the meantime. kFullScreenShow names the same three parts, so leaving full
// screen undoes exactly this.
constexpr std::uint32_t kFullScreenHide =
    shell::SHFS_HIDETASKBAR | shell::SHFS_HIDESIPBUTTON | shell::SHFS_HIDESTARTICON;
constexpr std::uint32_t kFullScreenShow =
    shell::SHFS_SHOWTASKBAR | shell::SHFS_SHOWSIPBUTTON | shell::SHFS_SHOWSTARTICON;

// The names of the edit controls that get the back key.
bool isEditClass(Hwnd window) {
  // Only the first 20 characters of the class name count. "CAPEDIT" is compared before the
  // lowering and so must match in case; the other names match in any case, so "Edit" and "EDIT"
  // are both edit controls.
  std::string name = getClassName(window).substr(0, 20);
  if (name == "CAPEDIT") return true;
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name == "edit" || name == "nativetextbox" || name == "nativetextfield";
}

// An element as the list keeps it: its text, a copy of its image's pixels, its flag.
ChoiceElement choiceElement(const ChoiceElementArgs& args) {
  return {args.text, SurfaceCopy(args.image.surface()), args.selected};
}

// Keeps the order of the arguments, so an element's index means the same to the sender and to the
// native list.
std::vector<ChoiceElement> choiceElements(const std::vector<ChoiceElementArgs>& args) {
  std::vector<ChoiceElement> elements;
  elements.reserve(args.size());
  for (const ChoiceElementArgs& a : args) elements.push_back(choiceElement(a));
  return elements;
}

// A physical key as its key messages name it: by its scan code, or by its virtual key when
// it came without one (256 + the scan code, else the virtual key).
std::uint32_t physicalKey(WParam virtualKey, std::uint32_t flags) {
  // The 256 keeps the two kinds of name apart, since a virtual key is at most 255. Flags
  // 0x001E0001 hold scan code 0x1E, which gives 256 + 30 = 286; with flags 0x00000001 and virtual
  // key 0xBC the result is 188.
  const std::uint32_t scanCode = (flags >> 16) & 0xFF;
  return scanCode != 0 ? 256 + scanCode : static_cast<std::uint32_t>(virtualKey & 0xFF);
}

// Remembers which character a held key produced. A WM_KEYUP names only the key, while the canvas
// must be told of the release by the same character it was given for the press.
struct KeyChar {
  std::uint32_t key;  // physicalKey
  char16_t character;
};

// The state and handlers of the window. The object is made before its window and deleted after it,
// so the managers are null at both ends of its life and callers outside the message handlers have
// to test them.
class FormWindow final : public MessageFilter {
 public:
  explicit FormWindow(FormWindowOptions options) : options_(std::move(options)) {
    screenWidth = getSystemMetrics(SM_CXSCREEN);
    screenHeight = getSystemMetrics(SM_CYSCREEN);
    // Screens wider than 320 pixels get bars of double height: a width of 480 gives 52, a width of
    // 320 still gives 26. getDisplayableHeight() takes both bars off the screen's height.
    menuBarHeight = topBarHeight = screenWidth > 320 ? 52 : 26;
  }

  LResult handle(Hwnd window, std::uint32_t message, WParam wParam, LParam lParam);
  bool preTranslateMessage(Message& message) override;

  Hwnd hwnd = kNoWindow;
  std::unique_ptr<CommandManager> commandManager;
  std::unique_ptr<ItemManager> itemManager;
  // The screen's whole set of commands, not just the changes since the last commit. Adds and
  // removals edit it, and commit() hands all of it to the command manager.
  std::vector<CommandEntry> pendingCommands;
  // The kind of screen shown, set by kSetDisplayable. It stays kNoScreen until the first one,
  // which is what hasCurrentScreen() tests.
  std::int32_t formState = kNoScreen;
  // This pointer and the four after it are borrowed from the item manager, which makes and
  // releases the items. Whatever releases an item must also null its pointer here, or a late
  // message would reach a deleted item.
  NativeTicker* ticker = nullptr;
  NativeList* currentList = nullptr;
  NativeImageItem* alertImage = nullptr;
  NativeStringItem* alertText = nullptr;
  NativeItem* alertIndicator = nullptr;
  // The item window that had the focus when the form was deactivated. The next activation takes it
  // and clears it, so it is used once at most.
  Hwnd savedFocus = kNoWindow;
  bool fullScreen = false;
  // The two sizes are atomic because getFormWindowMetric() writes them under instanceMutex while
  // setFullScreen() reads them without it.
  std::atomic<std::int32_t> screenWidth;
  std::atomic<std::int32_t> screenHeight;
  std::int32_t menuBarHeight;
  std::int32_t topBarHeight;
  // Made once in create() and used by each blit(), which puts the previous bitmap back so that the
  // context is ready for the next one.
  Hdc memoryDC{};
  std::uint32_t lastDragTick = 0;
  // Characters already given to the canvas whose keys are still down; the release of the key takes
  // its entry out.
  std::vector<KeyChar> keyChars;
  // Key-downs (without a canvas code) waiting for their characters, in order. A key pressed
  // and released at once (xdotool, a quick typist) has its WM_KEYUP queued before the
  // WM_CHAR its key-down's translation posts: such a release marks its key here, and is
  // posted once the character has come.
  struct PendingKey {
    std::uint32_t key;  // physicalKey
    bool released;
  };
  std::deque<PendingKey> pendingKeys;
  // The soft keys whose press reached the screen as its key: only their repeats and
  // releases are keys (a press taken as a command, or by a bar, has neither).
  bool softKeyDown[2] = {false, false};
  ManagerMenuTable managerTable;

 private:
  bool canvasMode() const { return formState == kCanvasScreen || formState == kGameCanvasScreen; }
  std::int32_t owner() const { return commandManager ? commandManager->ownerId() : 0; }
  // Uses sendMessage, so the main window has finished with the message before the form goes on.
  // Does nothing when the options name no main window.
  void toMain(std::uint32_t message, WParam wParam, LParam lParam) {
    if (options_.mainWindow != kNoWindow) sendMessage(options_.mainWindow, message, wParam, lParam);
  }
  // The list is kept after the commit, so a later add or removal works on the full set. Committing
  // an empty list is how resetScreen() takes the old commands away.
  void commit() { commandManager->commitScreenCommands(pendingCommands); }
  NativeItem* focusedItem() const {
    return itemManager ? itemManager->findItemByWindow(getFocus()) : nullptr;
  }

  LResult create();
  void destroy();
  LResult command(WParam wParam);
  void hotKey(LParam lParam);
  void activate(WParam wParam, LParam lParam);
  void verticalScroll(WParam wParam);
  bool pointer(std::uint32_t message, LParam lParam);
  bool key(std::uint32_t message, WParam wParam, LParam lParam);
  LResult copyData(const CopyData* data);
  LResult privateMessage(std::uint32_t message, WParam wParam, LParam lParam, bool& handled);
  LResult createItem(std::int32_t kind, const CreateItemArgs* args);
  LResult alertOperation(std::int32_t op, LParam lParam);
  LResult customItemOperation(NativeCustomItem* item, const CustomItemArgs& args);
  static void choiceOperation(ChoiceListBase* list, const ChoiceOperationArgs& args);
  bool hasScrollBar() const { return (getWindowLong(hwnd, GWL_STYLE) & WS_VSCROLL) != 0; }
  void setFullScreen(std::int32_t displayableId, bool on);
  // Full screen has no room for the ticker: hidden, or shown again, the form laid out anew.
  void hideTicker(bool hide) {
    // The ticker is the form's first item, so the layout is redone from index 0: everything below
    // it moves. Without a ticker no layout is needed.
    if (ticker == nullptr) return;
    ticker->setShown(!hide);
    itemManager->relayoutFrom(0);
  }
  void blit(const BlitArgs& args);
  void resetScreen();

  FormWindowOptions options_;
};

// Stored with release order once the instance and its managers are built, and read with acquire
// order in formWindow(), so a thread that sees the handle also sees the finished objects.
std::atomic<Hwnd> g_formWnd{kNoWindow};
// Tells a window that was shut down from one not made yet: formWindow() gives kNoWindow for both,
// but only the shutdown sets this. A successful creation clears it again.
std::atomic<bool> closed{false};
FormWindow* instance = nullptr;  // made and deleted on the UI thread
// Held by the VM thread's metric functions while they read the instance, and by its
// deletion: the UI thread's shutdown may take the window away while the class side still
// asks for sizes.
std::mutex instanceMutex;

LResult formProc(Hwnd window, std::uint32_t message, WParam wParam, LParam lParam) {
  // Without an instance there is no state to act on, so the message gets default handling.
  // createFormWindow() makes the instance before the window, so WM_CREATE already finds it.
  if (instance == nullptr) return defWindowProc(window, message, wParam, lParam);
  return instance->handle(window, message, wParam, lParam);
}

// Control notifications go back to the control that sent them.
bool reflect(std::uint32_t message, WParam wParam, LParam lParam, LResult& result) {
  // For the commands, scrolls and colour requests lParam is the control's handle; for WM_NOTIFY it
  // points to a header that holds it. A zero lParam, or a control already destroyed, leaves the
  // message to the default procedure.
  Hwnd control = kNoWindow;
  switch (message) {
    case WM_COMMAND:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      control = toHwnd(static_cast<std::uintptr_t>(lParam));
      break;
    case WM_NOTIFY:
      if (lParam != 0) control = reinterpret_cast<const NotifyHeader*>(lParam)->from;
      break;
    default:
      return false;
  }
  if (control == kNoWindow || !isWindow(control)) return false;
  // The offset OCM_BASE lets the control tell its own returned notification from a message of its
  // children. Its answer becomes the form's answer, which the colour messages need, as theirs is a
  // brush.
  result = sendMessage(control, message + OCM_BASE, wParam, lParam);
  return true;
}

}  // namespace

// A case that returns has dealt with the message. One that breaks goes on to reflect() and then to
// the default procedure, so notifications from controls must break here rather than return 0.
LResult FormWindow::handle(Hwnd window, std::uint32_t message, WParam wParam, LParam lParam) {
  switch (message) {
    case WM_CREATE:
      // Set here and not from the result of createWindowEx(), because create() needs the handle
      // while that call is still running.
      hwnd = window;
      return create();
    case WM_DESTROY:
      // The managers go first, so the main window hears of the end only when the form's items are
      // released. The quit message then ends this thread's message loop.
      destroy();
      toMain(WM_DESTROY, 0, 0);
      postQuitMessage(1);
      return defWindowProc(window, message, wParam, lParam);
    case WM_PAINT:
      // The canvas is only asked to paint; its pixels come later through kBlit. The default
      // procedure still has to run, because it validates the window, and without that WM_PAINT
      // would keep coming.
      if (canvasMode()) NativeUI_postPaintEvent(owner());
      return defWindowProc(window, message, wParam, lParam);
    case WM_COMMAND:
      // A zero high word marks a command id, which is how hotKey() posts soft keys. Other values
      // are notification codes of controls and are reflected.
      if (hiWord(wParam) == 0) return command(wParam);
      break;
    case WM_HOTKEY:
      hotKey(lParam);
      return 0;
    case WM_ACTIVATE:
      activate(wParam, lParam);
      return 0;
    case WM_VSCROLL:
      // A zero lParam means the form's own scroll bar; otherwise a scroll bar control sent the
      // message and gets it back.
      if (lParam == 0) {
        verticalScroll(wParam);
        return 0;
      }
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
      if (pointer(message, lParam)) return 0;
      break;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
      if (key(message, wParam, lParam)) return 0;
      break;
    case WM_TIMER:
      if (wParam == kShowBarTimer) {
        // Window timers repeat, so this one is stopped before the bar is shown to make it fire
        // once.
        killTimer(window, kShowBarTimer);
        commandManager->showSelectedBar();
        return 0;
      }
      break;
    case WM_COPYDATA:
      return copyData(reinterpret_cast<const CopyData*>(lParam));
    case WM_HELP:
      toMain(WM_HELP, wParam, lParam);
      return 1;
    default: {
      // privateMessage() clears this for a number it doesn't know. A separate flag is needed
      // because 0 is also a valid answer.
      bool handled = true;
      const LResult result = privateMessage(message, wParam, lParam, handled);
      if (handled) return result;
      break;
    }
  }
  LResult reflected;
  if (reflect(message, wParam, lParam, reflected)) return reflected;
  return defWindowProc(window, message, wParam, lParam);
}

bool FormWindow::preTranslateMessage(Message& m) {
  // The message filter sees messages for the item windows as well, so F3 and F4 reach the main
  // window whichever item has the focus. Returning true keeps them from being translated or
  // dispatched; those already meant for the main window take their normal way.
  if ((m.message == WM_KEYDOWN || m.message == WM_KEYUP) &&
      (m.wParam == VK_F3 || m.wParam == VK_F4) && m.window != options_.mainWindow &&
      options_.mainWindow != kNoWindow) {
    sendMessage(options_.mainWindow, m.message, m.wParam, m.lParam);
    return true;
  }
  return false;
}

LResult FormWindow::create() {
  commandManager = std::make_unique<CommandManager>(
      hwnd, formResources(),
      CommandTexts{localisedFormText(4000), localisedFormText(4633), localisedFormText(4235),
                   localisedFormText(46666), selectCommandLabel()},
      managerTable);
  itemManager = std::make_unique<ItemManager>(hwnd);
  // The window's context serves only as the model for the memory context and is given back at
  // once. The memory context stays until destroy().
  const Hdc dc = getDC(hwnd);
  memoryDC = createCompatibleDC(dc);
  releaseDC(hwnd, dc);
  if (MessageLoop* loop = MessageLoop::forCurrentThread()) loop->addMessageFilter(this);
  keyChars.clear();
  pendingKeys.clear();
  return 0;
}

// Runs while the item windows still exist, since a parent gets WM_DESTROY before its children are
// destroyed. The items go before the command manager because their focus callbacks use it; those
// callbacks test it for null.
void FormWindow::destroy() {
  if (MessageLoop* loop = MessageLoop::forCurrentThread()) loop->removeMessageFilter(this);
  keyChars.clear();
  deleteDC(memoryDC);
  itemManager.reset();
  commandManager.reset();
}

LResult FormWindow::command(WParam wParam) {
  BREVANIC_ASSERT(commandManager != nullptr);
  // The bars are hidden before the command runs, so a full-screen display isn't left with a bar
  // over it.
  if (fullScreen) {
    commandManager->hideBars();
    shell::shFullScreen(hwnd, kFullScreenHide);
  }
  // The focused item reports its state ahead of the command, so that what the user has just
  // entered is not reported after the command that acts on it.
  if (NativeItem* item = focusedItem()) item->fireStateChanged();
  commandManager->onCommand(loWord(wParam));
  return 0;
}

void FormWindow::hotKey(LParam lParam) {
  // The high word of lParam is the virtual key and the low word the modifiers: 0x00700000 is F1
  // (0x70) with no modifier.
  const std::uint32_t vk = hiWord(static_cast<std::uintptr_t>(lParam));
  const std::uint32_t modifiers = loWord(static_cast<std::uintptr_t>(lParam));
  if (vk == VK_ESCAPE) {
    // Escape is the back key. It goes on to an edit control that has the focus; with the focus
    // anywhere else it is swallowed.
    const Hwnd focus = getFocus();
    if (focus != kNoWindow && isEditClass(focus))
      shell::shSendBackToFocusWindow(WM_HOTKEY, 0, lParam);
    return;
  }
  if (vk != VK_F1 && vk != VK_F2) return;
  // One press, one delivery: a soft key that carries a command is that command; one that
  // carries none is the screen's key (a canvas gets -6 or -7). A full-screen canvas shows no
  // soft-key labels: its soft keys are its own keys (a game drawing its own menu gets its
  // menu key), never a command, and its release shows no bar that would take the next.
  const std::uint32_t softKey = vk == VK_F1 ? kLeftSoftKey : kRightSoftKey;
  bool& keyDown = softKeyDown[vk == VK_F1 ? 0 : 1];
  // A release counts only if its press was passed on as a key. The exchange also clears the mark,
  // so a second release without a press posts nothing.
  if ((modifiers & MOD_KEYUP) != 0) {
    if (std::exchange(keyDown, false)) postMessage(hwnd, WM_KEYUP, vk, 0);
    return;
  }
  if ((modifiers & kHotKeyRepeat) != 0) {
    // A held key: the screen's key repeats; a command fires once a press.
    if (keyDown) postMessage(hwnd, WM_KEYDOWN, vk, static_cast<LParam>(kKeyPreviouslyDown));
    return;
  }
  keyDown = (fullScreen && canvasMode()) || !commandManager->softKeyCommand(softKey).has_value();
  // The zero lParam carries no repeat count, and by that key() tells this press from the
  // hardware's own, which it drops. A command is posted with a zero high word, which handle()
  // needs to send it to command().
  if (keyDown)
    postMessage(hwnd, WM_KEYDOWN, vk, 0);
  else
    postMessage(hwnd, WM_COMMAND, makeWParam(softKey, 0), 0);
}

void FormWindow::activate(WParam wParam, LParam lParam) {
  const std::uint32_t state = loWord(wParam);
  if (state == WA_INACTIVE) {
    NativeUI_postDeactivateEvent(owner());
    const Hwnd focus = getFocus();
    NativeItem* item = itemManager ? itemManager->findItemByWindow(focus) : nullptr;
    savedFocus = item != nullptr ? focus : kNoWindow;
    if (item != nullptr) {
      // An edit control losing the focus to another program neither reports its state nor lets the
      // main window hear of the deactivation. savedFocus is already set, so activation can still
      // restore it.
      if (isEditClass(focus)) return;
      item->fireStateChanged();
    }
  } else {
    NativeUI_postActivateEvent(owner());
    // The deactivation took the focus from the form (another program came to the front):
    // the item that had it gets it back, or a list would show its selected row unselected
    // until a key gave it the focus again. An edit control is given it back unconditionally
    // and the main window is not told; any other item only while the focus is nowhere else
    // in the form.
    const Hwnd saved = std::exchange(savedFocus, kNoWindow);
    // The item may have been released or hidden while the form was inactive, so the handle is
    // tested before use.
    if (saved != kNoWindow && isWindow(saved) && isWindowVisible(saved)) {
      if (isEditClass(saved)) {
        setFocus(saved);
        return;
      }
      const Hwnd now = getFocus();
      if (now == kNoWindow || now == hwnd) setFocus(saved);
    }
    if (fullScreen) shell::shFullScreen(hwnd, kFullScreenHide);
  }
  const Hwnd other = toHwnd(static_cast<std::uintptr_t>(lParam));
  // The other window of this change is the form's own popup choice. The main window isn't told, as
  // the user hasn't left the screen.
  if (other != kNoWindow && getClassName(other) == kPopupChoiceClass) return;
  toMain(WM_ACTIVATE, wParam, lParam);
}

void FormWindow::verticalScroll(WParam wParam) {
  ScrollInfo info;
  info.mask = SIF_RANGE | SIF_PAGE | SIF_POS;
  getScrollInfo(hwnd, SB_VERT, info);
  const std::int32_t min = info.min;
  const std::int32_t max = info.max;
  const auto page = static_cast<std::int32_t>(info.page);
  const std::int32_t pos = info.pos;
  // The distance that can be scrolled, from which the steps come: a twentieth for a line and a
  // tenth for a page, each at least 5. With min 0, max 400 and page 200 it is 200, giving steps of
  // 10 and 20; a distance of 60 gives 5 and 6.
  const std::int32_t range = max - page - min;
  const std::int32_t line = std::max(range / 20, 5);
  const std::int32_t pageStep = std::max(range / 10, 5);
  const std::int32_t bottom = max - page;
  std::int32_t d;
  switch (loWord(wParam)) {
    case SB_LINEUP:
      // Each step is cut to what is left in its direction. At position 3 with min 0 and a line of
      // 10, the move is -3 and ends at the top.
      if (pos < min) return;
      d = -std::min(pos - min, line);
      break;
    case SB_LINEDOWN:
      if (pos >= bottom) return;
      d = std::min(bottom - min - pos, line);
      break;
    case SB_PAGEUP:
      if (pos <= min) return;
      d = -std::min(pos - min, pageStep);
      break;
    case SB_PAGEDOWN:
      if (pos >= bottom) return;
      d = std::min(bottom - min - pos, pageStep);
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
      // The thumb's position comes as a signed 16-bit value. With min 0, max 400, page 200 and
      // position 100, a thumb at 150 gives d = 50. One at 250 would give 150, but 150 + 200 + 100
      // is over 400, so d becomes 101 and the position 201, the last one a scroll bar with this
      // page allows (max - page + 1).
      const std::int32_t t = static_cast<std::int16_t>(hiWord(wParam));
      d = t + min < min ? -pos : min + t - pos;
      if (max < d + page + pos) d = bottom - pos + 1;
      break;
    }
    default:
      return;
  }
  setScrollPos(hwnd, SB_VERT, pos + d, true);
  // The content moves against the scroll position, hence -d. The item windows move along with it,
  // and the uncovered strip is erased and repainted.
  scrollWindowEx(hwnd, 0, -d, SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
}

bool FormWindow::pointer(std::uint32_t message, LParam lParam) {
  // On other screens the mouse belongs to normal window handling.
  if (!canvasMode()) return false;
  const std::int32_t x = xFromLParam(lParam);
  const std::int32_t y = yFromLParam(lParam);
  if (message == WM_LBUTTONDOWN) {
    NativeUI_postPointerEvent(owner(), x, y, kPressed);
  } else if (message == WM_LBUTTONUP) {
    NativeUI_postPointerEvent(owner(), x, y, kReleased);
  } else {
    // Moves are thinned out so that a drag doesn't flood the event queue: one is passed on only
    // when more than kDragIntervalMs has gone by since the last. Those between are still consumed.
    // The unsigned subtraction stays right when the tick count wraps to 0.
    const std::uint32_t now = getTickCount();
    if (now - lastDragTick > kDragIntervalMs) {
      lastDragTick = now;
      NativeUI_postPointerEvent(owner(), x, y, kDragged);
    }
  }
  return true;
}

bool FormWindow::key(std::uint32_t message, WParam wParam, LParam lParam) {
  const auto vk = static_cast<std::uint32_t>(wParam);
  const auto flags = static_cast<std::uint32_t>(lParam);
  if (!canvasMode()) {
    // Key messages arrive here when the form itself has the focus and no item does. Down then
    // moves the focus to the first item in tab order; the key is consumed even if there is none.
    if (message != WM_KEYDOWN || vk != VK_DOWN || !itemManager) return false;
    const Hwnd first = getNextDlgTabItem(hwnd, kNoWindow, false);
    if (first != kNoWindow) {
      setFocus(first);
      scrollIntoView(hwnd, first);
    }
    return true;
  }
  // Serves both WM_KEYDOWN and WM_CHAR, since a character message carries the same flags as the
  // key-down it came from.
  const std::int32_t type = (flags & kKeyPreviouslyDown) != 0 ? kRepeated : kPressed;
  const std::uint32_t key = physicalKey(vk, flags);
  if (message == WM_KEYDOWN) {
    if (vk == VK_ACTION) return true;
    const std::int32_t code = canvasKeyCode(vk);
    // A soft key's press with a repeat count is the hardware's own that no hot key took
    // (Shift held): dropped as its release is, or the canvas would never see it go up.
    if ((code == -6 || code == -7) && loWord(flags) != 0) return true;
    // A key with a canvas code is reported at once. Any other waits for its character, but only on
    // its first press: repeats aren't queued, because their characters don't take an entry from
    // the queue either, and the two would fall out of step.
    if (code != 0)
      NativeUI_postKeyEvent(owner(), code, type);
    else if ((flags & (kKeyPreviouslyDown | kTypesCharacter)) == kTypesCharacter)
      pendingKeys.push_back({key, false});
    return true;
  }
  if (message == WM_CHAR) {
    if (vk == 8 || vk == 13 || vk == VK_ACTION) return true;
    // The character of a press that came as its code (keypad *): the canvas has it.
    if (canvasKeyCode((flags >> 16) & 0xFF) != 0) return true;
    // Characters come in the order of their key-downs, so the front entry is the one this belongs
    // to. Typing "a" with scan code 30 queues key 286; character 97 is then reported as pressed
    // and kept with 286, and the key-up reports 97 as released. If the key-up came first, the
    // entry is marked and both events are posted here.
    if ((flags & (kKeyPreviouslyDown | kKeyReleased)) == 0 && !pendingKeys.empty()) {
      const PendingKey pending = pendingKeys.front();
      pendingKeys.pop_front();
      NativeUI_postKeyEvent(owner(), static_cast<std::int32_t>(vk), type);
      if (pending.released)
        NativeUI_postKeyEvent(owner(), static_cast<std::int32_t>(vk), kReleased);
      else
        keyChars.push_back({pending.key, static_cast<char16_t>(vk)});
      return true;
    }
    // A repeat, or a character with no waiting press, is passed on without being remembered, so it
    // adds no release of its own.
    NativeUI_postKeyEvent(owner(), static_cast<std::int32_t>(vk), type);
    return true;
  }
  // Only WM_KEYUP gets this far.
  if (vk == VK_ACTION) return true;
  std::int32_t code = canvasKeyCode(vk);
  if (code == 0) {
    // A key without a code is released under the character it typed, so that the canvas can match
    // the release to its press.
    const auto it = std::find_if(keyChars.begin(), keyChars.end(), [&](const KeyChar& k) { return k.key == key; });
    if (it == keyChars.end()) {
      // The character hasn't come yet: the oldest unreleased press of this key is marked, and the
      // WM_CHAR branch posts the release. A release that matches no press is dropped.
      const auto waiting = std::find_if(pendingKeys.begin(), pendingKeys.end(),
                                        [&](const PendingKey& k) { return k.key == key && !k.released; });
      if (waiting != pendingKeys.end()) waiting->released = true;
      return true;
    }
    // Copied before the erasing below, which makes the iterator invalid.
    code = it->character;
    // Keys named by virtual key 0 alone (',' and the like given without a scan code) are
    // released one press at a time; any other key releases every character it made.
    if (key == 0)
      keyChars.erase(it);
    else
      std::erase_if(keyChars, [&](const KeyChar& k) { return k.key == key; });
  }
  // The releases posted by hotKey() have a zero repeat count and pass. The hardware's own release
  // of a soft key has a count and is dropped, so the canvas doesn't see the key go up twice.
  if ((code == -6 || code == -7) && loWord(flags) != 0) return true;
  NativeUI_postKeyEvent(owner(), code, kReleased);
  return true;
}

LResult FormWindow::copyData(const CopyData* data) {
  if (data == nullptr || data->code != kInstallRequestData) return 0;
  // Built from pointer and size, as the text needn't end in a zero. The copy is needed because the
  // sender's block is valid only during the message.
  std::string url(static_cast<const char*>(data->data), data->size);
  if (url.rfind("wsp://", 0) == 0) url = "http://" + url.substr(6);
  if (options_.installRequest) options_.installRequest(url);
  return 0;
}

void FormWindow::resetScreen() {
  // The emptied list is committed while the old owner is still set; after that the owner becomes 0
  // and the items go. formState and fullScreen keep their values until their own messages change
  // them.
  pendingCommands.clear();
  commit();
  commandManager->setOwnerId(0);
  commandManager->setFullScreenMenu(false);
  itemManager->releaseAll();
  ticker = nullptr;
  currentList = nullptr;
  alertImage = nullptr;
  alertText = nullptr;
  alertIndicator = nullptr;
  savedFocus = kNoWindow;
  // Without this the next screen would start with its predecessor's scroll bar, and hasScrollBar()
  // would answer for the wrong content.
  setWindowLong(hwnd, GWL_STYLE, getWindowLong(hwnd, GWL_STYLE) & ~static_cast<std::intptr_t>(WS_VSCROLL));
  invalidateRect(hwnd, nullptr, true);
}

// Answers the new item's handle, by which later messages name it, or 0 if nothing was made. An
// alert answers 1, because it consists of two items that are reached through their pointers.
LResult FormWindow::createItem(std::int32_t kind, const CreateItemArgs* args) {
  if (args == nullptr) return 0;
  NativeItem* item = nullptr;
  switch (kind) {
    case kCreateAlert:
      // The image is made before the text, and so comes ahead of it among the items. Each starts
      // empty and is laid out again once it has its content, as that changes its size.
      alertImage = itemManager->createImageItem(nullptr, kAppearancePlain, kLayoutCentre);
      if (alertImage != nullptr) {
        alertImage->setImage(args->image.surface());
        itemManager->relayoutFromItem(alertImage);
      }
      alertText = itemManager->createStringItem(u"", kAppearancePlain, kLayoutCentre);
      if (alertText != nullptr) {
        alertText->setText(args->text);
        itemManager->relayoutFromItem(alertText);
      }
      return 1;
    case kCreateStringItem:
      item = itemManager->createStringItem(args->text, args->appearance, args->layout);
      break;
    case kCreateList:
      // The list is remembered because kListOperation carries no handle. This case returns by
      // itself, so a label in the arguments isn't applied to a list.
      currentList = itemManager->createList(args->type, choiceElements(args->elements),
                                            args->selectCommand);
      return currentList != nullptr ? currentList->handle() : 0;
    case kCreateCustomItem:
      item = itemManager->createCustomItem(args->width, args->height, args->layout);
      break;
    case kCreateTextBox:
      item = itemManager->createTextBox(args->text, args->constraints, args->maxSize, args->change);
      break;
    case kCreateTextField:
      item = itemManager->createTextField(args->text, args->constraints, args->maxSize, args->change, args->layout);
      break;
    case kCreateChoiceGroup:
      item = itemManager->createChoiceGroup(args->type, choiceElements(args->elements), args->layout);
      break;
    case kCreateDateField:
      item = itemManager->createDateField(args->mode, args->hasDate, args->date, args->layout);
      break;
    case kCreateImageItem:
      item = itemManager->createImageItem(args->image.surface(), args->appearance, args->layout);
      break;
    case kCreateGauge:
      item = itemManager->createGauge(args->interactive, args->maximum, args->value, args->layout);
      break;
    case kCreateSpacer:
      item = itemManager->createSpacer(args->width, args->height, args->layout);
      break;
    default:
      return 0;
  }
  if (item == nullptr) return 0;
  if (args->hasLabel) itemManager->setItemLabel(item, args->label);
  return item->handle();
}

// The alert's text or image changed (answering whether its content now scrolls), or the
// alert is being dismissed: its items go. The item pointers go with them, so that a late
// change of a dismissed alert finds nothing to change.
LResult FormWindow::alertOperation(std::int32_t op, LParam lParam) {
  switch (op) {
    case kAlertSetText: {
      if (alertText == nullptr) return 0;
      const auto* args = reinterpret_cast<const TextArgs*>(lParam);
      alertText->setText(args != nullptr && args->present ? args->text : std::u16string());
      itemManager->relayoutFromItem(alertText);
      // Asked after the new layout, since it is the layout that decides whether the content needs
      // the scroll bar.
      return hasScrollBar() ? 1 : 0;
    }
    case kAlertSetImage:
      if (alertImage == nullptr) return 0;
      alertImage->setImage(reinterpret_cast<const ImageArgs*>(lParam)->surface());
      itemManager->relayoutFromItem(alertImage);
      return hasScrollBar() ? 1 : 0;
    case kAlertIndicator: {
      // The new indicator was made as the form's last item; the previous one goes.
      NativeItem* previous = alertIndicator;
      // An id that names no item leaves the alert without an indicator, and the old one is still
      // removed. Setting the same indicator again must not delete it, hence the comparison below.
      alertIndicator = findItem(static_cast<std::int32_t>(lParam));
      if (previous != nullptr && previous != alertIndicator) {
        // replaceItems() works by index, so the pointer is looked up first. A null item with a
        // count of 1 removes that one item and puts nothing in its place.
        const auto& items = itemManager->items();
        const auto at = std::find(items.begin(), items.end(), previous);
        if (at != items.end())
          itemManager->replaceItems(nullptr, static_cast<std::int32_t>(at - items.begin()), 1);
      }
      return 0;
    }
    case kAlertTimeout:
      // Only the items go here; unlike resetScreen(), this leaves the owner and the screen's
      // commands alone.
      itemManager->releaseAll();
      ticker = nullptr;
      alertImage = nullptr;
      alertText = nullptr;
      alertIndicator = nullptr;
      return 0;
    default:
      return 0;
  }
}

// A List's or ChoiceGroup's operation.
void FormWindow::choiceOperation(ChoiceListBase* list, const ChoiceOperationArgs& args) {
  if (list == nullptr) return;
  switch (args.op) {
    case kChoiceSelectCommand:
      // Only a List has a select command. For a ChoiceGroup the cast gives null and the operation
      // does nothing.
      if (auto* screen = dynamic_cast<NativeList*>(list)) screen->setSelectCommand(args.command);
      break;
    case kChoiceSelected:
      list->setSelected(args.index, args.selected);
      break;
    case kChoiceElements:
      // With a text, one unselected element is built and lent to the list for the length of the
      // call. Without one, the list gets a null element together with the index and count.
      if (args.text.present) {
        const ChoiceElement element = choiceElement({args.text.text, args.image, false});
        list->updateElements(&element, args.index, args.count);
      } else {
        list->updateElements(nullptr, args.index, args.count);
      }
      break;
    default:
      break;
  }
}

LResult FormWindow::customItemOperation(NativeCustomItem* item, const CustomItemArgs& args) {
  // An item already gone answers 0 to a question about its size and 1 to everything else, so a
  // late message is harmless.
  if (item == nullptr) return args.op == kCustomItemWidth || args.op == kCustomItemHeight ? 0 : 1;
  switch (args.op) {
    case kCustomItemPaint:
      item->paintFrom(args.image, 0, 0, args.image.width, args.image.height);
      return 1;
    case kCustomItemPaintRegion:
      item->paintFrom(args.image, args.x, args.y, args.width, args.height);
      return 1;
    case kCustomItemTraversed:
      item->traversed(args.result != 0, args.direction);
      return 1;
    case kCustomItemInvalidate:
      // The new size is set first, because the layout places the items after this one by it.
      item->resizeTo(args.width, args.height);
      itemManager->relayoutFromItem(item);
      return 1;
    case kCustomItemWidth:
      return item->contentWidth();
    case kCustomItemHeight:
      return item->contentHeight();
    default:
      return 1;
  }
}

void FormWindow::setFullScreen(std::int32_t displayableId, bool on) {
  // Asking for the present state does nothing, so no size or paint event is posted for it.
  if (on == fullScreen) return;
  fullScreen = on;
  std::int32_t height;
  if (on) {
    moveWindow(hwnd, 0, 0, screenWidth, screenHeight, true);
    // On this platform the low bit set in the handle also brings the windows owned by the form to
    // the front.
    setForegroundWindow(static_cast<Hwnd>(static_cast<std::uint32_t>(hwnd) | 1));
    shell::shFullScreen(hwnd, kFullScreenHide);
    commandManager->setFullScreenMenu(true);
    hideTicker(true);
    height = screenHeight;
  } else {
    // The bars are shown before the work area is read, as that is the part of the screen they
    // leave free. If it runs from 26 to 320 and the menu bar is 26 high, the form gets 26 to 294,
    // a height of 268.
    shell::shFullScreen(hwnd, kFullScreenShow);
    Rect work;
    systemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    work.bottom -= menuBarHeight;
    moveWindow(hwnd, work.left, work.top, work.width(), work.height(), true);
    commandManager->setFullScreenMenu(false);
    hideTicker(false);
    height = work.height();
  }
  // The size goes ahead of the paint request, so the displayable knows its new height when it
  // draws. With kNoDisplayable there is nobody to tell.
  if (displayableId != kNoDisplayable) {
    NativeUI_postSizeChangedEvent(displayableId, screenWidth, height);
    NativeUI_postPaintEvent(displayableId);
  }
}

void FormWindow::blit(const BlitArgs& args) {
  graphics::ImageSurface surface = args.image;
  const Hbitmap bitmap = createBitmapOverSurface(&surface);
  const Hgdi previous = selectObject(memoryDC, bitmap);
  std::int32_t y = args.y;
  std::int32_t height = args.height;
  // A shown ticker takes the top of the window, so the target moves down by its height while the
  // source row stays at args.y. The height shrinks by as much, which cuts the lowest rows.
  if (ticker != nullptr && ticker->shown()) {
    y += kTickerHeight;
    height -= kTickerHeight;
  }
  const Hdc dc = getDC(hwnd);
  bitBlt(dc, args.x, y, args.width, height, memoryDC, args.x, args.y, SRCCOPY);
  releaseDC(hwnd, dc);
  // The bitmap has to be out of the context before it is deleted, since GDI doesn't delete a
  // selected one. It also has to go before the local surface it was made over.
  selectObject(memoryDC, previous);
  deleteObject(bitmap);
}

// Many of these messages carry a pointer to the sender's arguments in lParam. They are read during
// the call and copied where they are kept, so such messages must be sent and not posted.
LResult FormWindow::privateMessage(std::uint32_t message, WParam wParam, LParam lParam,
                                   bool& handled) {
  switch (message) {
    case kSetDisplayable:
      // Another screen: the keys its predecessor was waiting on are no keys of it (their
      // characters and releases go to the screen shown when they come, or nowhere).
      if (static_cast<std::int32_t>(lParam) != formState ||
          static_cast<std::int32_t>(wParam) != commandManager->ownerId()) {
        keyChars.clear();
        pendingKeys.clear();
      }
      formState = static_cast<std::int32_t>(lParam);
      commandManager->setOwnerId(static_cast<std::int32_t>(wParam));
      return 1;
    case kAddCommand:
      BREVANIC_ASSERT(commandManager != nullptr);
      // A nonzero wParam commits. A run of commands can thus be added with only the last one
      // updating the bars. kRemoveCommand works the same way, and a zero lParam there clears the
      // list.
      pendingCommands.push_back(*reinterpret_cast<const CommandEntry*>(lParam));
      if (wParam != 0) commit();
      return 1;
    case kRemoveCommand:
      if (lParam != 0) {
        const std::int32_t id = reinterpret_cast<const CommandEntry*>(lParam)->id;
        std::erase_if(pendingCommands, [&](const CommandEntry& c) { return c.id == id; });
      } else {
        pendingCommands.clear();
      }
      if (wParam != 0) commit();
      return 1;
    case kResetScreen:
      resetScreen();
      return 1;
    case kAlertOperation:
      return alertOperation(static_cast<std::int32_t>(wParam), lParam);
    case kListOperation:
      choiceOperation(currentList, *reinterpret_cast<const ChoiceOperationArgs*>(lParam));
      return 1;
    case kChoiceOperation:
      choiceOperation(itemAs<NativeChoiceGroup>(static_cast<std::int32_t>(wParam)),
                      *reinterpret_cast<const ChoiceOperationArgs*>(lParam));
      return 1;
    case kCreateItem:
      return createItem(static_cast<std::int32_t>(wParam), reinterpret_cast<const CreateItemArgs*>(lParam));
    case kReplaceItems: {
      const auto* args = reinterpret_cast<const ReplaceItemsArgs*>(lParam);
      // When the handle names no item this is a plain removal of count items from the index on.
      itemManager->replaceItems(findItem(args->item), args->index, args->count);
      return 0;
    }
    case kFocusItem:
      if (NativeItem* item = findItem(static_cast<std::int32_t>(wParam))) {
        setFocus(item->getHwnd());
        scrollIntoView(hwnd, item->getHwnd());
      }
      return 0;
    case kAddItemCommand: {
      BREVANIC_ASSERT(commandManager != nullptr);
      NativeItem* item = findItem(static_cast<std::int32_t>(wParam));
      if (item == nullptr) return 1;
      item->commands.push_back(*reinterpret_cast<const CommandEntry*>(lParam));
      // The command manager holds the commands of the focused item only. For any other item the
      // stored list is enough, as onItemFocus() hands it over later.
      if (getFocus() == item->getHwnd()) commandManager->setItemCommands(item->handle(), item->commands);
      return 1;
    }
    case kRemoveItemCommand: {
      NativeItem* item = findItem(static_cast<std::int32_t>(wParam));
      if (item == nullptr) return 1;
      const std::int32_t id = lParam == 0 ? -1 : reinterpret_cast<const CommandEntry*>(lParam)->id;
      std::erase_if(item->commands, [&](const CommandEntry& c) { return c.id == id; });
      if (getFocus() == item->getHwnd()) commandManager->setItemCommands(item->handle(), item->commands);
      // Otherwise fireDefaultCommand() would go on running a command the item no longer has.
      if (item->defaultCommand == id) item->defaultCommand = 0;
      return 1;
    }
    case kSetDefaultItemCommand:
      if (NativeItem* item = findItem(static_cast<std::int32_t>(wParam)))
        item->defaultCommand = lParam == 0 ? 0 : reinterpret_cast<const CommandEntry*>(lParam)->id;
      return 0;
    case kSetTicker:
      BREVANIC_ASSERT(itemManager != nullptr);
      // The first text makes the ticker, later ones change it and a zero lParam removes it. One
      // made during full screen is hidden straight away, like one that was there before.
      if (lParam != 0) {
        const auto& text = reinterpret_cast<const TextArgs*>(lParam)->text;
        if (ticker == nullptr) {
          ticker = itemManager->createTicker(text);
          if (ticker != nullptr && fullScreen) hideTicker(true);
        } else {
          ticker->setText(text);
        }
      } else if (ticker != nullptr) {
        // The ticker is the item at index 0, so the removal needs no search.
        itemManager->replaceItems(nullptr, 0, 1);
        ticker = nullptr;
      }
      return 1;
    case kSetStringItemText:
      BREVANIC_ASSERT(itemManager != nullptr);
      if (auto* item = itemAs<NativeStringItem>(static_cast<std::int32_t>(wParam))) {
        const auto* args = reinterpret_cast<const TextArgs*>(lParam);
        item->setText(args != nullptr && args->present ? args->text : std::u16string());
        itemManager->relayoutFromItem(item);
      }
      return 1;
    case kGaugeOperation:
      if (auto* gauge = itemAs<NativeGauge>(static_cast<std::int32_t>(wParam))) {
        const auto* args = reinterpret_cast<const GaugeArgs*>(lParam);
        // The maximum goes first, so that the value is set against the new range and not the old
        // one.
        if (args->withMaximum) gauge->setMaximum(args->maximum);
        gauge->setValue(args->value);
        itemManager->relayoutFromItem(gauge);
      }
      return 1;
    case kDateFieldOperation:
      if (auto* field = itemAs<NativeDateField>(static_cast<std::int32_t>(wParam))) {
        const auto* args = reinterpret_cast<const DateArgs*>(lParam);
        if (args->withMode) field->setMode(args->mode);
        field->setValue(args->hasValue, args->ms);
      }
      return 1;
    case kSetImage:
      if (auto* image = itemAs<NativeImageItem>(static_cast<std::int32_t>(wParam))) {
        image->setImage(reinterpret_cast<const ImageArgs*>(lParam)->surface());
        itemManager->relayoutFromItem(image);
      }
      return 1;
    case kSpacerSize:
      if (auto* spacer = itemAs<NativeSpacer>(static_cast<std::int32_t>(wParam))) {
        const auto* args = reinterpret_cast<const SizeArgs*>(lParam);
        spacer->resizeTo(args->width, args->height);
        itemManager->relayoutFromItem(spacer);
      }
      return 0;
    case kCustomItemOperation:
      return customItemOperation(itemAs<NativeCustomItem>(static_cast<std::int32_t>(wParam)),
                                 *reinterpret_cast<const CustomItemArgs*>(lParam));
    case kTextBoxOperation:
    case kTextFieldOperation:
      // The editor's operation (NativeTextEditor::operate); a text box or field gone answers 0.
      if (NativeTextEditor* editor = itemAs<NativeTextEditor>(static_cast<std::int32_t>(wParam)))
        return editor->operate(*reinterpret_cast<const TextOperationArgs*>(lParam));
      return 0;
    case kCommitItem:
      // Makes the item report its state now, without waiting for a command or a loss of
      // activation.
      if (NativeItem* item = findItem(static_cast<std::int32_t>(wParam))) item->fireStateChanged();
      return 0;
    case kSetFullScreen:
      setFullScreen(static_cast<std::int32_t>(wParam), lParam != 0);
      return 1;
    case kBlit:
      blit(*reinterpret_cast<const BlitArgs*>(lParam));
      return 0;
    case kSetLabel:
      if (NativeItem* item = findItem(static_cast<std::int32_t>(wParam))) {
        const auto* args = reinterpret_cast<const TextArgs*>(lParam);
        itemManager->setItemLabel(item, args != nullptr && args->present ? args->text : std::u16string());
      }
      return 0;
    case kSetLayout:
      if (NativeItem* item = findItem(static_cast<std::int32_t>(wParam)))
        itemManager->setItemLayout(item, static_cast<std::int32_t>(lParam));
      return 0;
    case kSetManagerMenuCount: {
      const auto* args = reinterpret_cast<const ManagerMenuCountArgs*>(lParam);
      managerTable.setCount(args->count, args->groupA, args->groupB);
      return 1;
    }
    case kSetManagerMenuEntry: {
      const auto* args = reinterpret_cast<const ManagerMenuEntryArgs*>(lParam);
      return managerTable.setEntry(args->index, {args->label, args->priority, args->kind, args->separator}) ? 1 : 0;
    }
    default:
      handled = false;
      return 0;
  }
}

Hwnd createFormWindow(const FormWindowOptions& options) {
  ensureClass(kFormWindowClass, formProc, COLOR_WINDOW);
  // A second call gives the existing window and ignores its options.
  if (instance != nullptr) return g_formWnd.load();
  // Creating the window sends WM_CREATE before createWindowEx() returns, and formProc() needs the
  // instance for that.
  instance = new FormWindow(options);
  Rect work;
  systemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  work.bottom -= instance->menuBarHeight;
  const Hwnd window = createWindowEx(0, kFormWindowClass, formResources().string(kTitleString),
                                     WS_VISIBLE, work.left, work.top, work.width(), work.height(),
                                     kNoWindow, 0);
  // The instance is removed again, so that a later call can try afresh and isn't stopped by the
  // test above.
  if (window == kNoWindow) {
    delete instance;
    instance = nullptr;
    return kNoWindow;
  }
  resetFlushLimit();
  // Cleared before the handle is published, so a thread that gets the new handle doesn't find the
  // window marked as closed.
  closed.store(false);
  g_formWnd.store(window, std::memory_order_release);
  return window;
}

// The handle is withdrawn first, so formWindow() gives none while the window is being taken down.
// destroyWindow() then runs FormWindow::destroy() on the living instance. The mutex is taken only
// afterwards: it isn't recursive, and a handler that asked for a size would otherwise block on it.
void destroyFormWindow() {
  closed.store(true);
  const Hwnd window = g_formWnd.exchange(kNoWindow);
  if (window != kNoWindow) destroyWindow(window);
  std::lock_guard lock(instanceMutex);
  delete instance;
  instance = nullptr;
}

void placeFormWindow() {
  if (instance == nullptr || instance->hwnd == kNoWindow) return;
  // Reads the sizes from the system and not from the instance's fields, then applies the same rule
  // as setFullScreen(): the whole screen, or the work area less the menu bar.
  Rect r{0, 0, getSystemMetrics(SM_CXSCREEN), getSystemMetrics(SM_CYSCREEN)};
  if (!instance->fullScreen) {
    systemParametersInfo(SPI_GETWORKAREA, 0, &r, 0);
    r.bottom -= instance->menuBarHeight;
  }
  moveWindow(instance->hwnd, r.left, r.top, r.width(), r.height(), true);
}

namespace {
// Guards starter, which one thread may set while another reads it.
std::mutex starterMutex;
std::function<void()> starter;
}  // namespace

void setFormWindowStarter(std::function<void()> start) {
  std::lock_guard lock(starterMutex);
  starter = std::move(start);
}

void ensureFormWindow() {
  if (formWindow() != kNoWindow) return;
  // The starter is copied under the lock and called outside it, so it may take its time or set
  // another starter without blocking. If none was set, nothing happens.
  std::function<void()> start;
  {
    std::lock_guard lock(starterMutex);
    start = starter;
  }
  if (start) start();
}

Hwnd formWindow() { return g_formWnd.load(std::memory_order_acquire); }

bool formWindowClosed() { return closed.load(); }

// Null before the window's creation and after its WM_DESTROY. No lock is taken, so this and
// formItemManager() are for the UI thread, which also does the deleting.
CommandManager* formCommandManager() { return instance ? instance->commandManager.get() : nullptr; }
ItemManager* formItemManager() { return instance ? instance->itemManager.get() : nullptr; }

// Answers the width of a vertical scroll bar and, with a window, also stores the screen size and
// sets the items' width. That width always leaves room for the bar and 6 pixels: a client width of
// 240 and a bar of 13 give 221.
std::int32_t getFormWindowMetric(std::int32_t width, std::int32_t height) {
  const std::int32_t bar = getSystemMetrics(SM_CXVSCROLL);
  std::lock_guard lock(instanceMutex);
  if (instance == nullptr) return bar;
  instance->screenWidth = width;
  instance->screenHeight = height;
  if (instance->itemManager)
    instance->itemManager->setItemWidth(getClientRect(instance->hwnd).width() - bar - 6);
  return bar;
}

std::int32_t getScreenWidth() {
  std::lock_guard lock(instanceMutex);
  // The stored width is preferred, since getFormWindowMetric() may have set one that differs from
  // the system's.
  return instance ? instance->screenWidth.load() : getSystemMetrics(SM_CXSCREEN);
}

std::int32_t getScreenHeight() {
  std::lock_guard lock(instanceMutex);
  return instance ? instance->screenHeight.load() : getSystemMetrics(SM_CYSCREEN);
}

std::int32_t getDisplayableHeight(bool fullScreen) {
  std::lock_guard lock(instanceMutex);
  const std::int32_t height = instance ? instance->screenHeight.load() : getSystemMetrics(SM_CYSCREEN);
  // Without full screen both bars are taken off: a height of 320 with bars of 26 leaves 268.
  // Before the window exists the bar heights aren't known, so the full height is the answer.
  if (fullScreen || instance == nullptr) return height;
  return height - instance->menuBarHeight - instance->topBarHeight;
}

void onItemFocus(NativeItem* item) {
  if (instance == nullptr || !instance->commandManager) return;
  CommandManager& commands = *instance->commandManager;
  // The item's commands are in place before the focus event is posted, so whoever handles it finds
  // them set.
  commands.setItemCommands(item->handle(), item->commands);
  NativeUI_postFocusEvent(commands.ownerId(), item->handle());
}

void onItemKillFocus(NativeItem* item, Hwnd newFocus) {
  if (instance == nullptr || !instance->commandManager) return;
  // The commands are cleared only when the focus falls back to the form itself. If it goes to
  // another item, onItemFocus() replaces them; if it leaves the form, they stay for the return.
  if (newFocus == getParent(item->getHwnd())) instance->commandManager->setItemCommands(0, {});
}

bool hasCurrentScreen() { return instance != nullptr && instance->formState != kNoScreen; }

void fireDefaultCommand(NativeItem* item) {
  // A defaultCommand of 0 means the item has none. The command goes straight to the manager and
  // not through FormWindow::command(), so it causes no state change report.
  if (instance == nullptr || !instance->commandManager || item->defaultCommand == 0) return;
  instance->commandManager->onCommand(static_cast<std::uint32_t>(item->defaultCommand));
}

// Answers 0 for a key without a code, and key() then waits for the character. A press of 5
// therefore reaches the canvas as 53, the character '5'.
std::int32_t canvasKeyCode(std::uint32_t virtualKey) {
  // Digits come as characters (WM_CHAR); the device's key table gives the other keys.
  if (virtualKey >= window::VK_0 && virtualKey <= window::VK_9) return 0;
  return keys::keyCodeForVirtualKey(virtualKey, false);
}

}  // namespace brevanic::forms
