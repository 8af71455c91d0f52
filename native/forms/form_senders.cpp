/*
 * Turns each call from the VM thread into one synchronous message to the form window. Where plain
 * numbers do not suffice, a function passes the address of an argument record in lParam, with the
 * item's handle, an operation or a flag in wParam, and narrows the answer to 32 bits. The send
 * returns only once the message is dealt with, so records can live on the stack and callers'
 * references are needed only for the call. Text boxes and text fields share the same helpers and
 * differ only in the message number. Canvas flushes alone are rate-limited, by the time of the
 * last one sent and a hook that schedules a later repaint.
 */
#include "forms/form_senders.h"

#include <mutex>
#include <utility>

#include "forms/form_window.h"
#include "forms/text_editor.h"
#include "platform/system_time.h"
#include "system/fatal.h"
#include "window/message_numbers.h"
#include "window/message_queue.h"

namespace brevanic::forms {

namespace {

// The display's pace: a flush sooner than one frame of 60 a second after the last is dropped.
constexpr std::int64_t kFlushIntervalMs = 16;

// A message to a window that the UI thread's shutdown took away (the class side may still
// switch screens while it ends) fails with 0, as does one the window's end leaves
// unanswered; before the window was ever made, sending is a fault.
window::LResult send(std::uint32_t message, window::WParam wParam, window::LParam lParam) {
  // Read once into a local, so the checks and the send agree on the handle. The 0 answered for a
  // closed window looks the same as a handler's own 0, such as form_createItem's "nothing was
  // made".
  const window::Hwnd g_formWnd = formWindow();
  if (g_formWnd == window::kNoWindow && formWindowClosed()) return 0;
  BREVANIC_ASSERT(g_formWnd != window::kNoWindow);
  return window::sendMessage(g_formWnd, message, wParam, lParam);
}

// Only the address travels and the type is lost here, so the handler must cast back to exactly the
// record type that belongs to the message number. A null pointer arrives as 0.
template <class T>
window::LParam record(const T* r) {
  return reinterpret_cast<window::LParam>(r);
}

std::int32_t result(window::LResult r) { return static_cast<std::int32_t>(r); }
// Going through the unsigned type keeps a negative value from being sign-extended into a wider
// WParam: kNoDisplayable (-1) travels as 0xFFFFFFFF, which narrows back to -1.
window::WParam id(std::int32_t v) { return static_cast<window::WParam>(static_cast<std::uint32_t>(v)); }

// Guards refreshHook, which is set by one thread and read by another on a dropped flush. It does
// not cover lastFlushTime, which relies on the thread rule noted beside it.
std::mutex hookMutex;
std::function<void(std::int64_t, std::int64_t)> refreshHook;
std::int64_t lastFlushTime = 0;  // VM thread (and the form window's creation)

}  // namespace

std::int32_t form_setDisplayable(std::int32_t displayableId, std::int32_t kind) {
  return result(send(kSetDisplayable, id(displayableId), kind));
}
std::int32_t form_addCommand(const CommandEntry& command, bool commit) {
  return result(send(kAddCommand, commit ? 1 : 0, record(&command)));
}
// A null command becomes lParam 0, which asks for every command to be removed.
std::int32_t form_removeCommand(const CommandEntry* command, bool commit) {
  return result(send(kRemoveCommand, commit ? 1 : 0, record(command)));
}
// The same message as form_removeCommand(nullptr, true).
std::int32_t form_clearCommands() { return result(send(kRemoveCommand, 1, 0)); }
std::int32_t form_resetScreen() { return result(send(kResetScreen, 0, 0)); }
std::int32_t form_createItem(std::int32_t kind, const CreateItemArgs& args) {
  return result(send(kCreateItem, id(kind), record(&args)));
}
// The list messages carry 0 in wParam because they act on the List now shown; the ChoiceGroup
// versions further down put the item's handle there and share the same record.
std::int32_t form_setListSelectCommand(std::int32_t command) {
  ChoiceOperationArgs args{};
  args.op = kChoiceSelectCommand;
  args.command = command;
  return result(send(kListOperation, 0, record(&args)));
}
std::int32_t form_setListSelected(std::int32_t index, bool selected) {
  ChoiceOperationArgs args{};
  args.op = kChoiceSelected;
  args.index = index;
  args.selected = selected;
  return result(send(kListOperation, 0, record(&args)));
}
// The text decides between replacing and removing: index 2 and count 1 with a text present
// replaces element 2, and without one removes it.
std::int32_t form_updateListElements(const TextArgs& text, const ImageArgs& image,
                                     std::int32_t index, std::int32_t count) {
  ChoiceOperationArgs args{};
  args.op = kChoiceElements;
  args.text = text;
  args.image = image;
  args.index = index;
  args.count = count;
  return result(send(kListOperation, 0, record(&args)));
}
std::int32_t form_setGauge(std::int32_t item, bool withMaximum, std::int32_t maximum,
                           std::int32_t value) {
  const GaugeArgs args{withMaximum, maximum, value};
  return result(send(kGaugeOperation, id(item), record(&args)));
}
std::int32_t form_setDate(std::int32_t item, bool withMode, std::int32_t mode, bool hasValue,
                          std::int64_t ms) {
  const DateArgs args{withMode, mode, hasValue, ms};
  return result(send(kDateFieldOperation, id(item), record(&args)));
}
std::int32_t form_setImageItemImage(std::int32_t item, const ImageArgs& image) {
  return result(send(kSetImage, id(item), record(&image)));
}
std::int32_t form_setSpacerMinimumSize(std::int32_t item, std::int32_t width, std::int32_t height) {
  const SizeArgs args{width, height};
  return result(send(kSpacerSize, id(item), record(&args)));
}
// The alert's id is not sent: wParam already holds the operation, and the handler works on the
// alert shown. lParam is the item's handle itself here, not the address of a record.
std::int32_t form_setAlertIndicator(std::int32_t, std::int32_t item) {
  return result(send(kAlertOperation, kAlertIndicator, item));
}
std::int32_t form_setChoiceSelected(std::int32_t item, std::int32_t index, bool selected) {
  ChoiceOperationArgs args{};
  args.op = kChoiceSelected;
  args.index = index;
  args.selected = selected;
  return result(send(kChoiceOperation, id(item), record(&args)));
}
std::int32_t form_updateChoiceElements(std::int32_t item, const TextArgs& text,
                                       const ImageArgs& image, std::int32_t index,
                                       std::int32_t count) {
  ChoiceOperationArgs args{};
  args.op = kChoiceElements;
  args.text = text;
  args.image = image;
  args.index = index;
  args.count = count;
  return result(send(kChoiceOperation, id(item), record(&args)));
}
std::int32_t form_replaceItems(std::int32_t formId, std::int32_t item, std::int32_t index,
                               std::int32_t count) {
  const ReplaceItemsArgs args{item, index, count};
  return result(send(kReplaceItems, id(formId), record(&args)));
}
std::int32_t form_focusItem(std::int32_t item) { return result(send(kFocusItem, id(item), 0)); }
std::int32_t form_addItemCommand(std::int32_t item, const CommandEntry& command) {
  return result(send(kAddItemCommand, id(item), record(&command)));
}
std::int32_t form_removeItemCommand(std::int32_t item, const CommandEntry* command) {
  return result(send(kRemoveItemCommand, id(item), record(command)));
}
std::int32_t form_setDefaultItemCommand(std::int32_t item, const CommandEntry* command) {
  return result(send(kSetDefaultItemCommand, id(item), record(command)));
}
std::int32_t form_setStringItemText(std::int32_t item, const TextArgs& text) {
  return result(send(kSetStringItemText, id(item), record(&text)));
}
std::int32_t form_setAlertString(std::int32_t, const TextArgs& text) {
  return result(send(kAlertOperation, kAlertSetText, record(&text)));
}
std::int32_t form_setAlertImage(std::int32_t, const ImageArgs& image) {
  return result(send(kAlertOperation, kAlertSetImage, record(&image)));
}
// The value goes directly in lParam, unlike the text and image operations of the same message, so
// the handler must look at wParam before it treats lParam as an address.
std::int32_t form_alertTimeout(std::int32_t, std::int32_t value) {
  return result(send(kAlertOperation, kAlertTimeout, value));
}
// Copies the surface record but not the pixels, so the painted image must stay alive until this
// returns.
std::int32_t form_paintCustomItem(std::int32_t item, const graphics::ImageSurface& image) {
  CustomItemArgs args{kCustomItemPaint};
  args.image = image;
  return result(send(kCustomItemOperation, id(item), record(&args)));
}
std::int32_t form_paintCustomItemRegion(std::int32_t item, const graphics::ImageSurface& image,
                                        std::int32_t x, std::int32_t y, std::int32_t width,
                                        std::int32_t height) {
  CustomItemArgs args{kCustomItemPaintRegion};
  args.image = image;
  args.x = x;
  args.y = y;
  args.width = width;
  args.height = height;
  return result(send(kCustomItemOperation, id(item), record(&args)));
}
std::int32_t form_traverseCustomItem(std::int32_t item, bool traversed, std::int32_t direction) {
  CustomItemArgs args{kCustomItemTraversed};
  args.result = traversed ? 1 : 0;
  args.direction = direction;
  return result(send(kCustomItemOperation, id(item), record(&args)));
}
std::int32_t form_invalidateCustomItem(std::int32_t item, std::int32_t width, std::int32_t height) {
  CustomItemArgs args{kCustomItemInvalidate};
  args.width = width;
  args.height = height;
  return result(send(kCustomItemOperation, id(item), record(&args)));
}
// The width comes back as the message's result; nothing is written into the record, which is why
// it can be const.
std::int32_t form_getCustomItemWidth(std::int32_t item) {
  const CustomItemArgs args{kCustomItemWidth};
  return result(send(kCustomItemOperation, id(item), record(&args)));
}
std::int32_t form_getCustomItemHeight(std::int32_t item) {
  const CustomItemArgs args{kCustomItemHeight};
  return result(send(kCustomItemOperation, id(item), record(&args)));
}
std::int32_t form_commitItem(std::int32_t item) { return result(send(kCommitItem, id(item), 0)); }

namespace {
std::int32_t textOperation(std::uint32_t message, std::int32_t item, const TextOperationArgs& args) {
  return result(send(message, id(item), record(&args)));
}
// The braces fill op, change and heard by position, so the order of the first fields of
// TextOperationArgs matters here and in textValue. A count of kWholeText replaces the whole text;
// a text that is not present deletes the range.
std::int32_t updateText(std::uint32_t message, std::int32_t item, std::int32_t change, std::int32_t heard,
                        std::int32_t position, std::int32_t count, const TextArgs& text) {
  TextOperationArgs args{kTextReplace, change, heard};
  args.index = position;
  args.count = count;
  args.text = text;
  return textOperation(message, item, args);
}
// Serves every operation that needs at most one number; those without one pass 0.
std::int32_t textValue(std::uint32_t message, std::int32_t item, std::int32_t op, std::int32_t change,
                       std::int32_t heard, std::int32_t value) {
  TextOperationArgs args{op, change, heard};
  args.value = value;
  return textOperation(message, item, args);
}
}  // namespace

std::int32_t form_updateTextBox(std::int32_t box, std::int32_t change, std::int32_t heard, std::int32_t position,
                                std::int32_t count, const TextArgs& text) {
  return updateText(kTextBoxOperation, box, change, heard, position, count, text);
}
std::int32_t form_setTextBoxConstraints(std::int32_t box, std::int32_t change, std::int32_t heard,
                                        std::int32_t constraints) {
  return textValue(kTextBoxOperation, box, kTextSetConstraints, change, heard, constraints);
}
// This cannot alter the text, so it carries kNoTextChange and takes no number from the class
// side's sequence; the caret query does the same.
std::int32_t form_setTextBoxInputMode(std::int32_t box) {
  return textValue(kTextBoxOperation, box, kTextSetInputMode, kNoTextChange, 0, 0);
}
std::int32_t form_setTextBoxMaxSize(std::int32_t box, std::int32_t change, std::int32_t heard, std::int32_t maxSize) {
  return textValue(kTextBoxOperation, box, kTextSetMaxSize, change, heard, maxSize);
}
std::int32_t form_getTextBoxCaretPosition(std::int32_t box) {
  return textValue(kTextBoxOperation, box, kTextGetCaretPosition, kNoTextChange, 0, 0);
}
// Repeats the number of the last change instead of opening a new one. The count covers only what
// was heard since that change or since the previous count: three reports under change 7 and then
// two more are sent as (7, 3) and (7, 2).
std::int32_t form_textBoxHeard(std::int32_t box, std::int32_t change, std::int32_t heard) {
  return textValue(kTextBoxOperation, box, kTextHeard, change, heard, 0);
}
std::int32_t form_updateTextField(std::int32_t field, std::int32_t change, std::int32_t heard, std::int32_t position,
                                  std::int32_t count, const TextArgs& text) {
  return updateText(kTextFieldOperation, field, change, heard, position, count, text);
}
std::int32_t form_setTextFieldConstraints(std::int32_t field, std::int32_t change, std::int32_t heard,
                                          std::int32_t constraints) {
  return textValue(kTextFieldOperation, field, kTextSetConstraints, change, heard, constraints);
}
std::int32_t form_setTextFieldInputMode(std::int32_t field) {
  return textValue(kTextFieldOperation, field, kTextSetInputMode, kNoTextChange, 0, 0);
}
std::int32_t form_setTextFieldMaxSize(std::int32_t field, std::int32_t change, std::int32_t heard,
                                      std::int32_t maxSize) {
  return textValue(kTextFieldOperation, field, kTextSetMaxSize, change, heard, maxSize);
}
std::int32_t form_getTextFieldCaretPosition(std::int32_t field) {
  return textValue(kTextFieldOperation, field, kTextGetCaretPosition, kNoTextChange, 0, 0);
}
std::int32_t form_textFieldHeard(std::int32_t field, std::int32_t change, std::int32_t heard) {
  return textValue(kTextFieldOperation, field, kTextHeard, change, heard, 0);
}
// displayableId may be kNoDisplayable, for a switch that tells no displayable of its new size.
std::int32_t form_setFullScreen(std::int32_t displayableId, bool on) {
  return result(send(kSetFullScreen, id(displayableId), on ? 1 : 0));
}
std::int32_t form_setItemLabel(std::int32_t item, const TextArgs& label) {
  return result(send(kSetLabel, id(item), record(&label)));
}
std::int32_t form_setItemLayout(std::int32_t item, std::int32_t layout) {
  return result(send(kSetLayout, id(item), layout));
}
// A missing text is sent as lParam 0, whereas form_setItemLabel passes its record either way and
// leaves the handler to check `present`.
std::int32_t form_setTicker(const TextArgs& text) {
  return result(send(kSetTicker, 0, text.present ? record(&text) : 0));
}
// The local string keeps the characters alive until the send returns. WM_SETTEXT takes a
// zero-terminated text, so a title ends at its first zero unit. A title that is present but empty
// stays empty and does not become "Java".
std::int32_t form_setTitle(const TextArgs& title) {
  const std::u16string text = title.present ? title.text : std::u16string(u"Java");
  return result(send(window::WM_SETTEXT, 0, reinterpret_cast<window::LParam>(text.c_str())));
}

void form_flushGraphics(const graphics::ImageSurface& image, std::int32_t x, std::int32_t y,
                        std::int32_t width, std::int32_t height) {
  const std::int64_t now = OPL_os_currentTimeMillis();
  // With the last flush at 1000, one at 1010 is dropped and the hook gets (1010, 1016); one at
  // 1016 goes out. A drop leaves lastFlushTime alone, so repeated drops keep asking for the same
  // deadline.
  if (now - lastFlushTime < kFlushIntervalMs) {
    std::function<void(std::int64_t, std::int64_t)> hook;
    {
      // The hook is copied under the lock and called after its release, so it may take its time or
      // even call setRefreshTimerHook without a deadlock.
      std::lock_guard lock(hookMutex);
      hook = refreshHook;
    }
    if (hook) hook(now, lastFlushTime + kFlushIntervalMs);
    return;
  }
  // Stamped before the send, so the interval runs from start to start and the time the blit takes
  // counts towards it.
  lastFlushTime = now;
  const BlitArgs args{image, x, y, width, height};
  send(kBlit, 0, record(&args));
}

std::int32_t setNativeMenuEntryCount(std::int32_t count, std::int32_t groupA, std::int32_t groupB) {
  const ManagerMenuCountArgs args{count, groupA, groupB};
  return result(send(kSetManagerMenuCount, 0, record(&args)));
}

// The label is copied into the record, which the handler can read only until the send returns.
std::int32_t setNativeMenuEntry(std::int32_t index, const std::u16string& label,
                                std::int32_t priority, std::int32_t kind, bool separator) {
  const ManagerMenuEntryArgs args{index, label, priority, kind, separator};
  return result(send(kSetManagerMenuEntry, 0, record(&args)));
}

// Zero lies so far behind the current time in milliseconds that the next flush passes the limit.
void resetFlushLimit() { lastFlushTime = 0; }

// An empty function turns the timer off. A dropped flush may have copied the old hook just before
// the swap and still call it afterwards, so whatever that hook uses must outlive such a call.
void setRefreshTimerHook(std::function<void(std::int64_t, std::int64_t)> hook) {
  std::lock_guard lock(hookMutex);
  refreshHook = std::move(hook);
}

}  // namespace brevanic::forms
