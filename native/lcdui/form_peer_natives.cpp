// The natives of com.vorx.midp.lcdui.FormNatives: the form window's peer on the VM thread.
// Each reads what it needs of its class-side arguments (texts, command words, an image's
// surface record) into the descriptions and records of native/forms before the form window
// sees them, so the UI thread never reads the class side's heap.
#include <cstdint>
#include <string>
#include <vector>

#include "forms/form_events.h"
#include "forms/form_senders.h"
#include "forms/form_window.h"
#include "forms/peer_natives.h"
#include "kernel/calls/native_call.h"
#include "lcdui/lcdui_objects.h"
#include "lcdui/native_entry.h"
#include "lcdui/text_natives.h"

namespace k = brevanic::kernel;
namespace f = brevanic::forms;
using namespace brevanic::lcdui;

namespace {

// A string's characters; none for null.
f::TextArgs text(k::Address string) {
  if (string == 0) return {u"", false};
  const auto* chars = reinterpret_cast<const char16_t*>(stringChars(string));
  return {std::u16string(chars, static_cast<std::size_t>(stringLength(string))), true};
}

std::u16string plain(k::Address string) { return text(string).text; }

// An image's surface record (its pixels are read in place while this thread waits), or none.
f::ImageArgs image(k::Address img) {
  const brevanic::graphics::ImageSurface* surface = img == 0 ? nullptr : drawableSurface(img);
  if (surface == nullptr) return {};
  return {*surface, true};
}

// Commands as the class side hands them over: two texts (label, long label) and three words
// (type, priority, id) each.
std::vector<f::CommandEntry> commands(k::Address texts, k::Address words) {
  std::vector<f::CommandEntry> entries;
  if (texts == 0 || words == 0) return entries;
  const std::int32_t count = arrayLength(words) / 3;
  const k::Address* strings = k::at<k::Address>(arrayData(texts));
  const std::int32_t* values = k::at<std::int32_t>(arrayData(words));
  for (std::int32_t i = 0; i < count; ++i)
    entries.push_back({plain(strings[2 * i]), plain(strings[2 * i + 1]), values[3 * i],
                       values[3 * i + 1], values[3 * i + 2]});
  return entries;
}

// The elements of a List or ChoiceGroup: texts, images (null: none) and flags (nonzero:
// selected), as parallel arrays.
std::vector<f::ChoiceElementArgs> choiceElements(k::Address texts, k::Address images,
                                                 k::Address selected) {
  std::vector<f::ChoiceElementArgs> elements;
  if (texts == 0) return elements;
  const std::int32_t count = arrayLength(texts);
  const k::Address* strings = k::at<k::Address>(arrayData(texts));
  const k::Address* pictures = images == 0 ? nullptr : k::at<k::Address>(arrayData(images));
  const std::int32_t* flags = selected == 0 ? nullptr : k::at<std::int32_t>(arrayData(selected));
  const std::int32_t pictureCount = images == 0 ? 0 : arrayLength(images);
  const std::int32_t flagCount = selected == 0 ? 0 : arrayLength(selected);
  for (std::int32_t i = 0; i < count; ++i)
    elements.push_back({plain(strings[i]), i < pictureCount ? image(pictures[i]) : f::ImageArgs{},
                        i < flagCount && flags[i] != 0});
  return elements;
}

// Creates an item of that kind: its label and layout from the first two arguments, its
// commands and default command from the three at `commandsAt` (texts, words, default id).
template <class Args>
std::int32_t createItem(std::int32_t kind, f::CreateItemArgs& item, const Args& args,
                        std::int32_t commandsAt) {
  const f::TextArgs label = text(args.referenceAt(0));
  item.label = label.text;
  item.hasLabel = label.present;
  item.layout = args.intAt(1);
  f::CommandEntry defaultCommand;
  defaultCommand.id = args.intAt(commandsAt + 2);
  return f::NativeUIPeer_createItem(kind, item,
                                    commands(args.referenceAt(commandsAt), args.referenceAt(commandsAt + 1)),
                                    defaultCommand.id != 0 ? &defaultCommand : nullptr);
}

std::int64_t joined(std::int32_t high, std::int32_t low) {
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(high)) << 32) |
                                   static_cast<std::uint32_t>(low));
}

}  // namespace

// The first peer has the form window made.
// @native com.vorx.midp.lcdui.FormNatives.createEventQueue ()V
extern "C" k::NativeResult brevanic_forms_createEventQueue(k::NativeWords words) {
  return k::nativeCall<0>(words, [](const auto&) {
    f::ensureFormWindow();
    f::NativeUIPeer_createEventQueue();
  });
}

// @native com.vorx.midp.lcdui.FormNatives.destroyEventQueue ()V
extern "C" k::NativeResult brevanic_forms_destroyEventQueue(k::NativeWords words) {
  return k::nativeCall<0>(words, [](const auto&) { f::NativeUIPeer_destroyEventQueue(); });
}

// setEventTarget(int target): -1 posts nothing.
// @native com.vorx.midp.lcdui.FormNatives.setEventTarget (I)V
extern "C" k::NativeResult brevanic_forms_setEventTarget(k::NativeWords words) {
  return drawingCall<1>(words, [](const auto& args) {
    if (args.intAt(0) == -1)
      f::NativeUIPeer_disableNativeEvents();
    else
      f::NativeUIPeer_enableNativeEvents(args.intAt(0));
  });
}

// @native com.vorx.midp.lcdui.FormNatives.resetScreen ()V
extern "C" k::NativeResult brevanic_forms_resetScreen(k::NativeWords words) {
  return k::nativeCall<0>(words, [](const auto&) { f::NativeUIPeer_resetScreen(); });
}

// @native com.vorx.midp.lcdui.FormNatives.nextCommandId ()I
extern "C" k::NativeResult brevanic_forms_nextCommandId(k::NativeWords words) {
  return k::nativeCall<0>(words, [](const auto&) { return f::NativeUIPeer_nextId(); });
}

// showScreen(int kind, String title, String ticker, String[] texts, int[] words,
// boolean fullScreen, String alertText, Image alertImage): the screen's id.
// @native com.vorx.midp.lcdui.FormNatives.showScreen (ILjava/lang/String;Ljava/lang/String;[Ljava/lang/String;[IZLjava/lang/String;Ljavax/microedition/lcdui/Image;)I
extern "C" k::NativeResult brevanic_forms_showScreen(k::NativeWords words) {
  return drawingCall<8>(words, [](const auto& args) {
    f::ScreenDescription screen;
    screen.kind = args.intAt(0);
    screen.title = text(args.referenceAt(1));
    screen.tickerText = text(args.referenceAt(2));
    screen.commands = commands(args.referenceAt(3), args.referenceAt(4));
    screen.fullScreen = args.intAt(5) != 0;
    screen.alert.text = plain(args.referenceAt(6));
    screen.alert.image = image(args.referenceAt(7));
    return f::NativeUIPeer_showScreen(screen);
  });
}

// showTextBox(String title, String ticker, String[] texts, int[] words, String text,
// int constraints, int maxSize, int change): the box's id, its editor's handle.
// @native com.vorx.midp.lcdui.FormNatives.showTextBox (Ljava/lang/String;Ljava/lang/String;[Ljava/lang/String;[ILjava/lang/String;III)I
extern "C" k::NativeResult brevanic_forms_showTextBox(k::NativeWords words) {
  return drawingCall<8>(words, [](const auto& args) {
    f::ScreenDescription screen;
    screen.kind = f::kTextBoxScreen;
    screen.title = text(args.referenceAt(0));
    screen.tickerText = text(args.referenceAt(1));
    screen.commands = commands(args.referenceAt(2), args.referenceAt(3));
    screen.textBox.text = plain(args.referenceAt(4));
    screen.textBox.constraints = args.intAt(5);
    screen.textBox.maxSize = args.intAt(6);
    screen.textBox.change = args.intAt(7);
    return f::NativeUIPeer_showScreen(screen);
  });
}

// updateTextBox(int box, int change, int heard, int position, int count, String text): null deletes.
// @native com.vorx.midp.lcdui.FormNatives.updateTextBox (IIIIILjava/lang/String;)V
extern "C" k::NativeResult brevanic_forms_updateTextBox(k::NativeWords words) {
  return drawingCall<6>(words, [](const auto& args) {
    f::form_updateTextBox(args.intAt(0), args.intAt(1), args.intAt(2), args.intAt(3), args.intAt(4),
                          text(args.referenceAt(5)));
  });
}

// setTextBoxConstraints(int box, int change, int heard, int constraints): a text they refuse emptied in
// the same message.
// @native com.vorx.midp.lcdui.FormNatives.setTextBoxConstraints (IIII)V
extern "C" k::NativeResult brevanic_forms_setTextBoxConstraints(k::NativeWords words) {
  return drawingCall<4>(words, [](const auto& args) {
    f::form_setTextBoxConstraints(args.intAt(0), args.intAt(1), args.intAt(2), args.intAt(3));
  });
}

// @native com.vorx.midp.lcdui.FormNatives.setTextBoxInputMode (I)V
extern "C" k::NativeResult brevanic_forms_setTextBoxInputMode(k::NativeWords words) {
  return drawingCall<1>(words, [](const auto& args) {
    f::form_setTextBoxInputMode(args.intAt(0));
  });
}

// @native com.vorx.midp.lcdui.FormNatives.setTextBoxMaxSize (IIII)V
extern "C" k::NativeResult brevanic_forms_setTextBoxMaxSize(k::NativeWords words) {
  return drawingCall<4>(words, [](const auto& args) {
    f::form_setTextBoxMaxSize(args.intAt(0), args.intAt(1), args.intAt(2), args.intAt(3));
  });
}

// textBoxHeard(int box, int change, int heard): the class side heard that many more of the
// editor's reports under change; the editor drops their edits.
// @native com.vorx.midp.lcdui.FormNatives.textBoxHeard (III)V
extern "C" k::NativeResult brevanic_forms_textBoxHeard(k::NativeWords words) {
  return drawingCall<3>(words, [](const auto& args) {
    f::form_textBoxHeard(args.intAt(0), args.intAt(1), args.intAt(2));
  });
}

// @native com.vorx.midp.lcdui.FormNatives.textBoxCaretPosition (I)I
extern "C" k::NativeResult brevanic_forms_textBoxCaretPosition(k::NativeWords words) {
  return drawingCall<1>(words, [](const auto& args) {
    return f::form_getTextBoxCaretPosition(args.intAt(0));
  });
}

// createTextField(String label, String text, int constraints, int maxSize, int change,
// int layout, String[] texts, int[] words, int defaultCommand): the field's id.
// @native com.vorx.midp.lcdui.FormNatives.createTextField (Ljava/lang/String;Ljava/lang/String;IIII[Ljava/lang/String;[II)I
extern "C" k::NativeResult brevanic_forms_createTextField(k::NativeWords words) {
  return drawingCall<9>(words, [](const auto& args) {
    const f::TextArgs label = text(args.referenceAt(0));
    f::CreateItemArgs item;
    item.label = label.text;
    item.hasLabel = label.present;
    item.text = plain(args.referenceAt(1));
    item.constraints = args.intAt(2);
    item.maxSize = args.intAt(3);
    item.change = args.intAt(4);
    item.layout = args.intAt(5);
    f::CommandEntry defaultCommand;
    defaultCommand.id = args.intAt(8);
    return f::NativeUIPeer_createItem(f::kCreateTextField, item,
                                      commands(args.referenceAt(6), args.referenceAt(7)),
                                      defaultCommand.id != 0 ? &defaultCommand : nullptr);
  });
}

// updateTextField(int field, int change, int heard, int position, int count, String text): as a
// text box's.
// @native com.vorx.midp.lcdui.FormNatives.updateTextField (IIIIILjava/lang/String;)V
extern "C" k::NativeResult brevanic_forms_updateTextField(k::NativeWords words) {
  return drawingCall<6>(words, [](const auto& args) {
    f::form_updateTextField(args.intAt(0), args.intAt(1), args.intAt(2), args.intAt(3), args.intAt(4),
                          text(args.referenceAt(5)));
  });
}

// setTextFieldConstraints(int field, int change, int heard, int constraints): as a text box's.
// @native com.vorx.midp.lcdui.FormNatives.setTextFieldConstraints (IIII)V
extern "C" k::NativeResult brevanic_forms_setTextFieldConstraints(k::NativeWords words) {
  return drawingCall<4>(words, [](const auto& args) {
    f::form_setTextFieldConstraints(args.intAt(0), args.intAt(1), args.intAt(2), args.intAt(3));
  });
}

// @native com.vorx.midp.lcdui.FormNatives.setTextFieldInputMode (I)V
extern "C" k::NativeResult brevanic_forms_setTextFieldInputMode(k::NativeWords words) {
  return drawingCall<1>(words, [](const auto& args) {
    f::form_setTextFieldInputMode(args.intAt(0));
  });
}

// @native com.vorx.midp.lcdui.FormNatives.setTextFieldMaxSize (IIII)V
extern "C" k::NativeResult brevanic_forms_setTextFieldMaxSize(k::NativeWords words) {
  return drawingCall<4>(words, [](const auto& args) {
    f::form_setTextFieldMaxSize(args.intAt(0), args.intAt(1), args.intAt(2), args.intAt(3));
  });
}

// textFieldHeard(int field, int change, int heard): as a text box's.
// @native com.vorx.midp.lcdui.FormNatives.textFieldHeard (III)V
extern "C" k::NativeResult brevanic_forms_textFieldHeard(k::NativeWords words) {
  return drawingCall<3>(words, [](const auto& args) {
    f::form_textFieldHeard(args.intAt(0), args.intAt(1), args.intAt(2));
  });
}

// @native com.vorx.midp.lcdui.FormNatives.textFieldCaretPosition (I)I
extern "C" k::NativeResult brevanic_forms_textFieldCaretPosition(k::NativeWords words) {
  return drawingCall<1>(words, [](const auto& args) {
    return f::form_getTextFieldCaretPosition(args.intAt(0));
  });
}

// @native com.vorx.midp.lcdui.FormNatives.setAlertString (Ljava/lang/String;)Z
extern "C" k::NativeResult brevanic_forms_setAlertString(k::NativeWords words) {
  return drawingCall<1>(words, [](const auto& args) {
    return f::form_setAlertString(f::NativeUIPeer_currentScreenState(), text(args.referenceAt(0))) != 0
               ? 1
               : 0;
  });
}

// @native com.vorx.midp.lcdui.FormNatives.setAlertImage (Ljavax/microedition/lcdui/Image;)Z
extern "C" k::NativeResult brevanic_forms_setAlertImage(k::NativeWords words) {
  return drawingCall<1>(words, [](const auto& args) {
    return f::form_setAlertImage(f::NativeUIPeer_currentScreenState(), image(args.referenceAt(0))) != 0
               ? 1
               : 0;
  });
}

// @native com.vorx.midp.lcdui.FormNatives.alertTimeout (Z)V
extern "C" k::NativeResult brevanic_forms_alertTimeout(k::NativeWords words) {
  return drawingCall<1>(words, [](const auto& args) {
    f::form_alertTimeout(f::NativeUIPeer_currentScreenState(), args.intAt(0));
  });
}

// @native com.vorx.midp.lcdui.FormNatives.beep (I)V
extern "C" k::NativeResult brevanic_forms_beep(k::NativeWords words) {
  return drawingCall<1>(words, [](const auto& args) {
    f::NativeUIPeer_playSound(args.intAt(0));
  });
}

// @native com.vorx.midp.lcdui.FormNatives.setTitle (Ljava/lang/String;)V
extern "C" k::NativeResult brevanic_forms_setTitle(k::NativeWords words) {
  return drawingCall<1>(words, [](const auto& args) {
    f::form_setTitle(text(args.referenceAt(0)));
  });
}

// @native com.vorx.midp.lcdui.FormNatives.setTicker (Ljava/lang/String;)V
extern "C" k::NativeResult brevanic_forms_setTicker(k::NativeWords words) {
  return drawingCall<1>(words, [](const auto& args) {
    f::form_setTicker(text(args.referenceAt(0)));
  });
}

// addCommand(String label, String longLabel, int type, int priority, int id).
// @native com.vorx.midp.lcdui.FormNatives.addCommand (Ljava/lang/String;Ljava/lang/String;III)V
extern "C" k::NativeResult brevanic_forms_addCommand(k::NativeWords words) {
  return drawingCall<5>(words, [](const auto& args) {
    f::form_addCommand({plain(args.referenceAt(0)), plain(args.referenceAt(1)), args.intAt(2),
                        args.intAt(3), args.intAt(4)},
                       true);
  });
}

// @native com.vorx.midp.lcdui.FormNatives.removeCommand (I)V
extern "C" k::NativeResult brevanic_forms_removeCommand(k::NativeWords words) {
  return drawingCall<1>(words, [](const auto& args) {
    f::CommandEntry command;
    command.id = args.intAt(0);
    f::form_removeCommand(&command, true);
  });
}

// setCommands(String[] texts, int[] words).
// @native com.vorx.midp.lcdui.FormNatives.setCommands ([Ljava/lang/String;[I)V
extern "C" k::NativeResult brevanic_forms_setCommands(k::NativeWords words) {
  return drawingCall<2>(words, [](const auto& args) {
    f::NativeUIPeer_notifyCommandsChanged(commands(args.referenceAt(0), args.referenceAt(1)));
  });
}

// @native com.vorx.midp.lcdui.FormNatives.setFullScreenMode (IZ)V
extern "C" k::NativeResult brevanic_forms_setFullScreenMode(k::NativeWords words) {
  return drawingCall<2>(words, [](const auto& args) {
    f::form_setFullScreen(args.intAt(0), args.intAt(1) != 0);
  });
}

// flush(Image image, int x, int y, int w, int h). The image's surface record is copied and
// its pixels read while this thread waits for the form window.
// @native com.vorx.midp.lcdui.FormNatives.flush (Ljavax/microedition/lcdui/Image;IIII)V
extern "C" k::NativeResult brevanic_forms_flush(k::NativeWords words) {
  return drawingCall<5>(words, [](const auto& args) {
    const brevanic::graphics::ImageSurface* surface = drawableSurface(args.referenceAt(0));
    if (surface != nullptr)
      f::form_flushGraphics(*surface, args.intAt(1), args.intAt(2), args.intAt(3), args.intAt(4));
  });
}

// @native com.vorx.midp.lcdui.FormNatives.screenWidth ()I
extern "C" k::NativeResult brevanic_forms_screenWidth(k::NativeWords words) {
  return k::nativeCall<0>(words, [](const auto&) { return f::getScreenWidth(); });
}

// @native com.vorx.midp.lcdui.FormNatives.screenHeight ()I
extern "C" k::NativeResult brevanic_forms_screenHeight(k::NativeWords words) {
  return k::nativeCall<0>(words, [](const auto&) { return f::getScreenHeight(); });
}

// @native com.vorx.midp.lcdui.FormNatives.displayableHeight (Z)I
extern "C" k::NativeResult brevanic_forms_displayableHeight(k::NativeWords words) {
  return drawingCall<1>(words, [](const auto& args) {
    return f::getDisplayableHeight(args.intAt(0) != 0);
  });
}

// @native com.vorx.midp.lcdui.FormNatives.setScreenSize (II)V
extern "C" k::NativeResult brevanic_forms_setScreenSize(k::NativeWords words) {
  return drawingCall<2>(words, [](const auto& args) {
    f::getFormWindowMetric(args.intAt(0), args.intAt(1));
  });
}

// @native com.vorx.midp.lcdui.FormNatives.getColor (I)I
extern "C" k::NativeResult brevanic_forms_getColor(k::NativeWords words) {
  return drawingCall<1>(words, [](const auto& args) {
    return f::NativeUIPeer_getColor(args.intAt(0));
  });
}

// createStringItem(String label, String text, int appearance, int layout, String[] texts,
// int[] words, int defaultCommand): the item's id.
// @native com.vorx.midp.lcdui.FormNatives.createStringItem (Ljava/lang/String;Ljava/lang/String;II[Ljava/lang/String;[II)I
extern "C" k::NativeResult brevanic_forms_createStringItem(k::NativeWords words) {
  return drawingCall<7>(words, [](const auto& args) {
    const f::TextArgs label = text(args.referenceAt(0));
    f::CreateItemArgs item;
    item.label = label.text;
    item.hasLabel = label.present;
    item.text = plain(args.referenceAt(1));
    item.appearance = args.intAt(2);
    item.layout = args.intAt(3);
    f::CommandEntry defaultCommand;
    defaultCommand.id = args.intAt(6);
    return f::NativeUIPeer_createItem(f::kCreateStringItem, item,
                                      commands(args.referenceAt(4), args.referenceAt(5)),
                                      defaultCommand.id != 0 ? &defaultCommand : nullptr);
  });
}

// addItemCommand(int item, String label, String longLabel, int type, int priority, int id).
// @native com.vorx.midp.lcdui.FormNatives.addItemCommand (ILjava/lang/String;Ljava/lang/String;III)V
extern "C" k::NativeResult brevanic_forms_addItemCommand(k::NativeWords words) {
  return drawingCall<6>(words, [](const auto& args) {
    f::form_addItemCommand(args.intAt(0), {plain(args.referenceAt(1)), plain(args.referenceAt(2)),
                                           args.intAt(3), args.intAt(4), args.intAt(5)});
  });
}

// @native com.vorx.midp.lcdui.FormNatives.removeItemCommand (II)V
extern "C" k::NativeResult brevanic_forms_removeItemCommand(k::NativeWords words) {
  return drawingCall<2>(words, [](const auto& args) {
    f::CommandEntry command;
    command.id = args.intAt(1);
    f::form_removeItemCommand(args.intAt(0), &command);
  });
}

// setDefaultItemCommand(int item, int command): 0 for none.
// @native com.vorx.midp.lcdui.FormNatives.setDefaultItemCommand (II)V
extern "C" k::NativeResult brevanic_forms_setDefaultItemCommand(k::NativeWords words) {
  return drawingCall<2>(words, [](const auto& args) {
    f::CommandEntry command;
    command.id = args.intAt(1);
    f::form_setDefaultItemCommand(args.intAt(0), command.id != 0 ? &command : nullptr);
  });
}

// replaceItems(int form, int item, int index, int count).
// @native com.vorx.midp.lcdui.FormNatives.replaceItems (IIII)V
extern "C" k::NativeResult brevanic_forms_replaceItems(k::NativeWords words) {
  return drawingCall<4>(words, [](const auto& args) {
    f::form_replaceItems(args.intAt(0), args.intAt(1), args.intAt(2), args.intAt(3));
  });
}

// @native com.vorx.midp.lcdui.FormNatives.focusItem (I)V
extern "C" k::NativeResult brevanic_forms_focusItem(k::NativeWords words) {
  return drawingCall<1>(words, [](const auto& args) {
    f::form_focusItem(args.intAt(0));
  });
}

// @native com.vorx.midp.lcdui.FormNatives.setItemLabel (ILjava/lang/String;)V
extern "C" k::NativeResult brevanic_forms_setItemLabel(k::NativeWords words) {
  return drawingCall<2>(words, [](const auto& args) {
    f::form_setItemLabel(args.intAt(0), text(args.referenceAt(1)));
  });
}

// @native com.vorx.midp.lcdui.FormNatives.setItemLayout (II)V
extern "C" k::NativeResult brevanic_forms_setItemLayout(k::NativeWords words) {
  return drawingCall<2>(words, [](const auto& args) {
    f::form_setItemLayout(args.intAt(0), args.intAt(1));
  });
}

// @native com.vorx.midp.lcdui.FormNatives.setStringItemText (ILjava/lang/String;)V
extern "C" k::NativeResult brevanic_forms_setStringItemText(k::NativeWords words) {
  return drawingCall<2>(words, [](const auto& args) {
    f::form_setStringItemText(args.intAt(0), text(args.referenceAt(1)));
  });
}

// createCustomItem(String label, int layout, int width, int height, String[] texts,
// int[] words, int defaultCommand): the item's id, made at its preferred content size.
// @native com.vorx.midp.lcdui.FormNatives.createCustomItem (Ljava/lang/String;III[Ljava/lang/String;[II)I
extern "C" k::NativeResult brevanic_forms_createCustomItem(k::NativeWords words) {
  return drawingCall<7>(words, [](const auto& args) {
    const f::TextArgs label = text(args.referenceAt(0));
    f::CreateItemArgs item;
    item.label = label.text;
    item.hasLabel = label.present;
    item.layout = args.intAt(1);
    item.width = args.intAt(2);
    item.height = args.intAt(3);
    f::CommandEntry defaultCommand;
    defaultCommand.id = args.intAt(6);
    return f::NativeUIPeer_createItem(f::kCreateCustomItem, item,
                                      commands(args.referenceAt(4), args.referenceAt(5)),
                                      defaultCommand.id != 0 ? &defaultCommand : nullptr);
  });
}

// paintCustomItem(int item, Image image): the item shows what was painted into the image.
// @native com.vorx.midp.lcdui.FormNatives.paintCustomItem (ILjavax/microedition/lcdui/Image;)V
extern "C" k::NativeResult brevanic_forms_paintCustomItem(k::NativeWords words) {
  return drawingCall<2>(words, [](const auto& args) {
    const brevanic::graphics::ImageSurface* surface = drawableSurface(args.referenceAt(1));
    if (surface != nullptr) f::form_paintCustomItem(args.intAt(0), *surface);
  });
}

// @native com.vorx.midp.lcdui.FormNatives.customItemWidth (I)I
extern "C" k::NativeResult brevanic_forms_customItemWidth(k::NativeWords words) {
  return drawingCall<1>(words, [](const auto& args) {
    return f::form_getCustomItemWidth(args.intAt(0));
  });
}

// @native com.vorx.midp.lcdui.FormNatives.customItemHeight (I)I
extern "C" k::NativeResult brevanic_forms_customItemHeight(k::NativeWords words) {
  return drawingCall<1>(words, [](const auto& args) {
    return f::form_getCustomItemHeight(args.intAt(0));
  });
}

// invalidateCustomItem(int item, int width, int height): the new preferred content size.
// @native com.vorx.midp.lcdui.FormNatives.invalidateCustomItem (III)V
extern "C" k::NativeResult brevanic_forms_invalidateCustomItem(k::NativeWords words) {
  return drawingCall<3>(words, [](const auto& args) {
    f::NativeUIPeer_invalidateCustomItem(args.intAt(0), args.intAt(1), args.intAt(2));
  });
}

// traverseCustomItem(int item, boolean result, int direction).
// @native com.vorx.midp.lcdui.FormNatives.traverseCustomItem (IZI)V
extern "C" k::NativeResult brevanic_forms_traverseCustomItem(k::NativeWords words) {
  return drawingCall<3>(words, [](const auto& args) {
    f::form_traverseCustomItem(args.intAt(0), args.intAt(1) != 0, args.intAt(2));
  });
}

// @native com.vorx.midp.lcdui.FormNatives.commitItem (I)V
extern "C" k::NativeResult brevanic_forms_commitItem(k::NativeWords words) {
  return drawingCall<1>(words, [](const auto& args) {
    f::form_commitItem(args.intAt(0));
  });
}

// showList(String title, String ticker, String[] texts, int[] words, int type,
// String[] elements, Image[] images, int[] selected, int selectCommand): the list's id.
// @native com.vorx.midp.lcdui.FormNatives.showList (Ljava/lang/String;Ljava/lang/String;[Ljava/lang/String;[II[Ljava/lang/String;[Ljavax/microedition/lcdui/Image;[II)I
extern "C" k::NativeResult brevanic_forms_showList(k::NativeWords words) {
  return drawingCall<9>(words, [](const auto& args) {
    f::ScreenDescription screen;
    screen.kind = f::kListScreen;
    screen.title = text(args.referenceAt(0));
    screen.tickerText = text(args.referenceAt(1));
    screen.commands = commands(args.referenceAt(2), args.referenceAt(3));
    screen.list.type = args.intAt(4);
    screen.list.elements = choiceElements(args.referenceAt(5), args.referenceAt(6), args.referenceAt(7));
    screen.list.selectCommand = args.intAt(8);
    screen.list.layout = f::kLayoutFill;
    return f::NativeUIPeer_showScreen(screen);
  });
}

// listElements(String text, Image image, int index, int count): a null text removes.
// @native com.vorx.midp.lcdui.FormNatives.listElements (Ljava/lang/String;Ljavax/microedition/lcdui/Image;II)V
extern "C" k::NativeResult brevanic_forms_listElements(k::NativeWords words) {
  return drawingCall<4>(words, [](const auto& args) {
    f::form_updateListElements(text(args.referenceAt(0)), image(args.referenceAt(1)), args.intAt(2),
                               args.intAt(3));
  });
}

// @native com.vorx.midp.lcdui.FormNatives.listSelected (IZ)V
extern "C" k::NativeResult brevanic_forms_listSelected(k::NativeWords words) {
  return drawingCall<2>(words, [](const auto& args) {
    f::form_setListSelected(args.intAt(0), args.intAt(1) != 0);
  });
}

// @native com.vorx.midp.lcdui.FormNatives.listSelectCommand (I)V
extern "C" k::NativeResult brevanic_forms_listSelectCommand(k::NativeWords words) {
  return drawingCall<1>(words, [](const auto& args) {
    f::form_setListSelectCommand(args.intAt(0));
  });
}

// createChoiceGroup(String label, int layout, int type, String[] elements, Image[] images,
// int[] selected, String[] texts, int[] words, int defaultCommand): the item's id.
// @native com.vorx.midp.lcdui.FormNatives.createChoiceGroup (Ljava/lang/String;II[Ljava/lang/String;[Ljavax/microedition/lcdui/Image;[I[Ljava/lang/String;[II)I
extern "C" k::NativeResult brevanic_forms_createChoiceGroup(k::NativeWords words) {
  return drawingCall<9>(words, [](const auto& args) {
    f::CreateItemArgs item;
    item.type = args.intAt(2);
    item.elements = choiceElements(args.referenceAt(3), args.referenceAt(4), args.referenceAt(5));
    return createItem(f::kCreateChoiceGroup, item, args, 6);
  });
}

// choiceElements(int item, String text, Image image, int index, int count).
// @native com.vorx.midp.lcdui.FormNatives.choiceElements (ILjava/lang/String;Ljavax/microedition/lcdui/Image;II)V
extern "C" k::NativeResult brevanic_forms_choiceElements(k::NativeWords words) {
  return drawingCall<5>(words, [](const auto& args) {
    f::form_updateChoiceElements(args.intAt(0), text(args.referenceAt(1)), image(args.referenceAt(2)),
                                 args.intAt(3), args.intAt(4));
  });
}

// @native com.vorx.midp.lcdui.FormNatives.choiceSelected (IIZ)V
extern "C" k::NativeResult brevanic_forms_choiceSelected(k::NativeWords words) {
  return drawingCall<3>(words, [](const auto& args) {
    f::form_setChoiceSelected(args.intAt(0), args.intAt(1), args.intAt(2) != 0);
  });
}

// createGauge(String label, int layout, boolean interactive, int max, int value,
// String[] texts, int[] words, int defaultCommand): the item's id.
// @native com.vorx.midp.lcdui.FormNatives.createGauge (Ljava/lang/String;IZII[Ljava/lang/String;[II)I
extern "C" k::NativeResult brevanic_forms_createGauge(k::NativeWords words) {
  return drawingCall<8>(words, [](const auto& args) {
    f::CreateItemArgs item;
    item.interactive = args.intAt(2) != 0;
    item.maximum = args.intAt(3);
    item.value = args.intAt(4);
    return createItem(f::kCreateGauge, item, args, 5);
  });
}

// gauge(int item, boolean withMaximum, int max, int value).
// @native com.vorx.midp.lcdui.FormNatives.gauge (IZII)V
extern "C" k::NativeResult brevanic_forms_gauge(k::NativeWords words) {
  return drawingCall<4>(words, [](const auto& args) {
    f::form_setGauge(args.intAt(0), args.intAt(1) != 0, args.intAt(2), args.intAt(3));
  });
}

// createDateField(String label, int layout, int mode, boolean hasDate, int high, int low,
// String[] texts, int[] words, int defaultCommand): the item's id; the date is the field's
// wall-clock milliseconds in two halves.
// @native com.vorx.midp.lcdui.FormNatives.createDateField (Ljava/lang/String;IIZII[Ljava/lang/String;[II)I
extern "C" k::NativeResult brevanic_forms_createDateField(k::NativeWords words) {
  return drawingCall<9>(words, [](const auto& args) {
    f::CreateItemArgs item;
    item.mode = args.intAt(2);
    item.hasDate = args.intAt(3) != 0;
    item.date = joined(args.intAt(4), args.intAt(5));
    return createItem(f::kCreateDateField, item, args, 6);
  });
}

// dateField(int item, boolean withMode, int mode, boolean hasDate, int high, int low).
// @native com.vorx.midp.lcdui.FormNatives.dateField (IZIZII)V
extern "C" k::NativeResult brevanic_forms_dateField(k::NativeWords words) {
  return drawingCall<6>(words, [](const auto& args) {
    f::form_setDate(args.intAt(0), args.intAt(1) != 0, args.intAt(2), args.intAt(3) != 0,
                    joined(args.intAt(4), args.intAt(5)));
  });
}

// createImageItem(String label, int layout, Image image, int appearance, String[] texts,
// int[] words, int defaultCommand): the item's id.
// @native com.vorx.midp.lcdui.FormNatives.createImageItem (Ljava/lang/String;ILjavax/microedition/lcdui/Image;I[Ljava/lang/String;[II)I
extern "C" k::NativeResult brevanic_forms_createImageItem(k::NativeWords words) {
  return drawingCall<7>(words, [](const auto& args) {
    f::CreateItemArgs item;
    item.image = image(args.referenceAt(2));
    item.appearance = args.intAt(3);
    return createItem(f::kCreateImageItem, item, args, 4);
  });
}

// @native com.vorx.midp.lcdui.FormNatives.imageItemImage (ILjavax/microedition/lcdui/Image;)V
extern "C" k::NativeResult brevanic_forms_imageItemImage(k::NativeWords words) {
  return drawingCall<2>(words, [](const auto& args) {
    f::form_setImageItemImage(args.intAt(0), image(args.referenceAt(1)));
  });
}

// createSpacer(String label, int layout, int width, int height): the item's id.
// @native com.vorx.midp.lcdui.FormNatives.createSpacer (Ljava/lang/String;III)I
extern "C" k::NativeResult brevanic_forms_createSpacer(k::NativeWords words) {
  return drawingCall<4>(words, [](const auto& args) {
    f::CreateItemArgs item;
    item.layout = args.intAt(1);
    item.width = args.intAt(2);
    item.height = args.intAt(3);
    return f::NativeUIPeer_createItem(f::kCreateSpacer, item, {}, nullptr);
  });
}

// @native com.vorx.midp.lcdui.FormNatives.spacerSize (III)V
extern "C" k::NativeResult brevanic_forms_spacerSize(k::NativeWords words) {
  return drawingCall<3>(words, [](const auto& args) {
    f::form_setSpacerMinimumSize(args.intAt(0), args.intAt(1), args.intAt(2));
  });
}

// alertIndicator(int item): the alert shown takes that item (0: none) as its indicator.
// @native com.vorx.midp.lcdui.FormNatives.alertIndicator (I)V
extern "C" k::NativeResult brevanic_forms_alertIndicator(k::NativeWords words) {
  return drawingCall<1>(words, [](const auto& args) {
    f::form_setAlertIndicator(f::NativeUIPeer_currentScreenState(), args.intAt(0));
  });
}
