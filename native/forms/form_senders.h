// The VM thread's side of the form window's protocol: each sender sends one private
// message (form_messages.h) synchronously to the form window and answers its result. The
// form window must exist (an assertion stops the program otherwise).
//
// Canvas flushes are limited to one per 40 ms of the millisecond clock: a flush that comes
// sooner is dropped and the main window's refresh timer is armed for 40 ms after the last
// flush sent, whose expiry makes the class side repaint the current screen.
#pragma once

#include <cstdint>
#include <functional>

#include "forms/form_messages.h"
#include "graphics/image_surface.h"

namespace brevanic::forms {

std::int32_t form_setDisplayable(std::int32_t id, std::int32_t kind);
std::int32_t form_addCommand(const CommandEntry& command, bool commit);
// nullptr removes every command.
std::int32_t form_removeCommand(const CommandEntry* command, bool commit);
std::int32_t form_clearCommands();
std::int32_t form_resetScreen();
// Answers the new item's native handle, 0 when nothing was made.
std::int32_t form_createItem(std::int32_t kind, const CreateItemArgs& args);
std::int32_t form_replaceItems(std::int32_t formId, std::int32_t item, std::int32_t index,
                               std::int32_t count);
std::int32_t form_focusItem(std::int32_t item);
std::int32_t form_addItemCommand(std::int32_t item, const CommandEntry& command);
std::int32_t form_removeItemCommand(std::int32_t item, const CommandEntry* command);
std::int32_t form_setDefaultItemCommand(std::int32_t item, const CommandEntry* command);
std::int32_t form_setStringItemText(std::int32_t item, const TextArgs& text);
// The List shown: its select command (0: none), one element selected or not, count elements
// at index replaced by an element (a text not present: removed).
std::int32_t form_setListSelectCommand(std::int32_t command);
std::int32_t form_setListSelected(std::int32_t index, bool selected);
std::int32_t form_updateListElements(const TextArgs& text, const ImageArgs& image,
                                     std::int32_t index, std::int32_t count);
// A gauge's value (with its maximum), a date field's value (with its mode, or none), an
// image item's image (not present: none), a spacer's size.
std::int32_t form_setGauge(std::int32_t item, bool withMaximum, std::int32_t maximum,
                           std::int32_t value);
std::int32_t form_setDate(std::int32_t item, bool withMode, std::int32_t mode, bool hasValue,
                          std::int64_t ms);
std::int32_t form_setImageItemImage(std::int32_t item, const ImageArgs& image);
std::int32_t form_setSpacerMinimumSize(std::int32_t item, std::int32_t width, std::int32_t height);
// The alert shown takes that item (0: none) as its indicator; the previous one goes.
std::int32_t form_setAlertIndicator(std::int32_t alert, std::int32_t item);
// The same for a ChoiceGroup.
std::int32_t form_setChoiceSelected(std::int32_t item, std::int32_t index, bool selected);
std::int32_t form_updateChoiceElements(std::int32_t item, const TextArgs& text,
                                       const ImageArgs& image, std::int32_t index,
                                       std::int32_t count);
// The alert's text or image (nullptr: none); each answers whether the content now scrolls.
std::int32_t form_setAlertString(std::int32_t alert, const TextArgs& text);
std::int32_t form_setAlertImage(std::int32_t alert, const ImageArgs& image);
// The alert is being dismissed: the form window releases its items.
std::int32_t form_alertTimeout(std::int32_t alert, std::int32_t value);
// A custom item: the picture the class side painted (all of it, or a region), the result of
// a traversal, a new preferred size, and its content width and height.
std::int32_t form_paintCustomItem(std::int32_t item, const graphics::ImageSurface& image);
std::int32_t form_paintCustomItemRegion(std::int32_t item, const graphics::ImageSurface& image,
                                        std::int32_t x, std::int32_t y, std::int32_t width,
                                        std::int32_t height);
std::int32_t form_traverseCustomItem(std::int32_t item, bool result, std::int32_t direction);
std::int32_t form_invalidateCustomItem(std::int32_t item, std::int32_t width, std::int32_t height);
std::int32_t form_getCustomItemWidth(std::int32_t item);
std::int32_t form_getCustomItemHeight(std::int32_t item);
std::int32_t form_commitItem(std::int32_t item);
// A text box's or text field's editor (text_editor.h): replace count characters at position
// by the text (none: delete them; count kWholeText: the whole text), new constraints (a text
// they refuse emptied), input mode (accepted and ignored) and maximum size (the text cut to
// it); the caret's position. Each class-side change is one message, under the number of the
// change (change; the editor's reports echo it) with the count of the editor's reports under
// the change before that the class side had heard (heard): the user's typing, which the UI
// thread handles between messages, never falls between its parts. Between changes, the count
// of reports the class side heard since the change or its last count (heard), under the
// change's number: the editor drops their edits.
std::int32_t form_updateTextBox(std::int32_t box, std::int32_t change, std::int32_t heard, std::int32_t position,
                                std::int32_t count, const TextArgs& text);
std::int32_t form_setTextBoxConstraints(std::int32_t box, std::int32_t change, std::int32_t heard,
                                        std::int32_t constraints);
std::int32_t form_setTextBoxInputMode(std::int32_t box);
std::int32_t form_setTextBoxMaxSize(std::int32_t box, std::int32_t change, std::int32_t heard, std::int32_t maxSize);
std::int32_t form_getTextBoxCaretPosition(std::int32_t box);
std::int32_t form_textBoxHeard(std::int32_t box, std::int32_t change, std::int32_t heard);
std::int32_t form_updateTextField(std::int32_t field, std::int32_t change, std::int32_t heard, std::int32_t position,
                                  std::int32_t count, const TextArgs& text);
std::int32_t form_setTextFieldConstraints(std::int32_t field, std::int32_t change, std::int32_t heard,
                                          std::int32_t constraints);
std::int32_t form_setTextFieldInputMode(std::int32_t field);
std::int32_t form_setTextFieldMaxSize(std::int32_t field, std::int32_t change, std::int32_t heard,
                                      std::int32_t maxSize);
std::int32_t form_getTextFieldCaretPosition(std::int32_t field);
std::int32_t form_textFieldHeard(std::int32_t field, std::int32_t change, std::int32_t heard);
std::int32_t form_setFullScreen(std::int32_t displayableId, bool on);
std::int32_t form_setItemLabel(std::int32_t item, const TextArgs& label);
std::int32_t form_setItemLayout(std::int32_t item, std::int32_t layout);
// The screen's ticker text; without a text the ticker goes.
std::int32_t form_setTicker(const TextArgs& text);
// The window title; "Java" without a text.
std::int32_t form_setTitle(const TextArgs& title);
// Copies the rectangle of the image to the same place on the form window, unless the
// last flush was less than 40 ms ago.
void form_flushGraphics(const graphics::ImageSurface& image, std::int32_t x, std::int32_t y,
                        std::int32_t width, std::int32_t height);

// The application manager's extra menu entries (manager_menu.h); the second answers
// whether the entry was taken.
std::int32_t setNativeMenuEntryCount(std::int32_t count, std::int32_t groupA, std::int32_t groupB);
std::int32_t setNativeMenuEntry(std::int32_t index, const std::u16string& label,
                                std::int32_t priority, std::int32_t kind, bool separator);

// Forgets the last flush (a new form window has had none). VM thread, or before the VM
// thread sends anything.
void resetFlushLimit();

// How the flush limit arms the main window's refresh timer: (now, deadline) in
// milliseconds. Set by the UI thread's owner; without it a dropped flush arms nothing.
void setRefreshTimerHook(std::function<void(std::int64_t, std::int64_t)> hook);

}  // namespace brevanic::forms
