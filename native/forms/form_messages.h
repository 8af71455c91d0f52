// The private messages between the VM thread and the form window, with their argument
// records. The VM thread sends each one synchronously (form_senders.h) and waits for the
// handler on the UI thread; records live on the sender's stack meanwhile.
//
// The UI thread never reads the Java heap: the senders copy what a handler needs (texts,
// command entries, an image's surface record) into these records on the VM thread first.
// Pixels of an image live in native memory, so a blit reads them in place while the VM
// thread waits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "forms/command_order.h"
#include "graphics/image_surface.h"

namespace brevanic::forms {

inline constexpr std::uint32_t kSetDisplayable = 0x8067;
inline constexpr std::uint32_t kListOperation = 0x8068;
inline constexpr std::uint32_t kAlertOperation = 0x8069;
inline constexpr std::uint32_t kTextBoxOperation = 0x806A;
inline constexpr std::uint32_t kAddCommand = 0x806B;
inline constexpr std::uint32_t kRemoveCommand = 0x806C;
inline constexpr std::uint32_t kResetScreen = 0x806D;
inline constexpr std::uint32_t kCreateItem = 0x806E;
inline constexpr std::uint32_t kReplaceItems = 0x806F;
inline constexpr std::uint32_t kFocusItem = 0x8070;
inline constexpr std::uint32_t kAddItemCommand = 0x8071;
inline constexpr std::uint32_t kRemoveItemCommand = 0x8072;
inline constexpr std::uint32_t kSetDefaultItemCommand = 0x8073;
inline constexpr std::uint32_t kSetTicker = 0x8074;
inline constexpr std::uint32_t kSetStringItemText = 0x8075;
inline constexpr std::uint32_t kSetImage = 0x8076;
inline constexpr std::uint32_t kDateFieldOperation = 0x8077;
inline constexpr std::uint32_t kTextFieldOperation = 0x8078;
inline constexpr std::uint32_t kGaugeOperation = 0x8079;
inline constexpr std::uint32_t kCustomItemOperation = 0x807A;
inline constexpr std::uint32_t kChoiceOperation = 0x807B;
inline constexpr std::uint32_t kCommitItem = 0x807C;
inline constexpr std::uint32_t kSetFullScreen = 0x807D;
inline constexpr std::uint32_t kBlit = 0x807E;
inline constexpr std::uint32_t kSpacerSize = 0x807F;
inline constexpr std::uint32_t kSetLabel = 0x8080;
inline constexpr std::uint32_t kSetLayout = 0x8081;
// The application manager's extra menu entries: count and groups, or one entry.
inline constexpr std::uint32_t kSetManagerMenuCount = 0x8082;
inline constexpr std::uint32_t kSetManagerMenuEntry = 0x8083;

// Displayable kinds (formState), as the form window keeps them.
inline constexpr std::int32_t kNoScreen = 0;
inline constexpr std::int32_t kListScreen = 1;
inline constexpr std::int32_t kTextBoxScreen = 2;
inline constexpr std::int32_t kAlertScreen = 3;
inline constexpr std::int32_t kFormScreen = 4;
inline constexpr std::int32_t kCanvasScreen = 5;
inline constexpr std::int32_t kGameCanvasScreen = 6;

// The displayable id of "no screen" in the full-screen message: the reset's switch, which
// tells no displayable of its new size. Real ids are never negative.
inline constexpr std::int32_t kNoDisplayable = -1;

// Item kinds of the create-item message.
inline constexpr std::int32_t kCreateList = 1;
inline constexpr std::int32_t kCreateTextBox = 2;
inline constexpr std::int32_t kCreateAlert = 3;
inline constexpr std::int32_t kCreateStringItem = 7;
inline constexpr std::int32_t kCreateTextField = 8;
inline constexpr std::int32_t kCreateChoiceGroup = 9;
inline constexpr std::int32_t kCreateDateField = 10;
inline constexpr std::int32_t kCreateImageItem = 11;
inline constexpr std::int32_t kCreateGauge = 12;
inline constexpr std::int32_t kCreateCustomItem = 13;
inline constexpr std::int32_t kCreateSpacer = 14;

// Layout word bits the form reads.
inline constexpr std::int32_t kLayoutAlignMask = 0x0F;
inline constexpr std::int32_t kLayoutRight = 2;
inline constexpr std::int32_t kLayoutCentre = 3;
inline constexpr std::int32_t kLayoutNoMargins = 0x100000;
inline constexpr std::int32_t kLayoutFill = 0x200000;

// 0x8069 operations (wParam).
inline constexpr std::int32_t kAlertSetText = 2;
inline constexpr std::int32_t kAlertSetImage = 3;
inline constexpr std::int32_t kAlertIndicator = 4;
inline constexpr std::int32_t kAlertTimeout = 5;

// An image's surface record, or none.
struct ImageArgs {
  graphics::ImageSurface image{};
  bool present = false;
  const graphics::ImageSurface* surface() const { return present ? &image : nullptr; }
};

// 0x8080 and 0x8074: a text, or none.
struct TextArgs {
  std::u16string text;
  bool present = true;
};

// One element of a List or ChoiceGroup.
struct ChoiceElementArgs {
  std::u16string text;
  ImageArgs image;
  bool selected = false;
};

// 0x806E: what the factories need of the LCDUI object.
struct CreateItemArgs {
  std::u16string label;
  bool hasLabel = false;
  std::int32_t layout = 0;
  // StringItem; an Alert's text
  std::u16string text;
  std::int32_t appearance = 0;
  // An Alert's image
  ImageArgs image;
  // CustomItem: its preferred content size
  std::int32_t width = 0;
  std::int32_t height = 0;
  // TextBox and TextField (with `text`): constraints, maximum size and the number of the class
  // side's last change of the text
  std::int32_t constraints = 0;
  std::int32_t maxSize = 0;
  std::int32_t change = 0;
  // Gauge: interactive, its maximum (-1: indefinite) and value; DateField: its mode and
  // value (the field's wall-clock milliseconds) when it has one; Spacer: `width`, `height`
  bool interactive = false;
  std::int32_t maximum = 0;
  std::int32_t value = 0;
  std::int32_t mode = 0;
  bool hasDate = false;
  std::int64_t date = 0;
  // List and ChoiceGroup: the choice type, the elements and a List's select command (0: none)
  std::int32_t type = 0;
  std::vector<ChoiceElementArgs> elements;
  std::int32_t selectCommand = 0;
};

// 0x8068 (on the List shown) and 0x807B (on a ChoiceGroup): an operation and its values.
inline constexpr std::int32_t kChoiceSelectCommand = 0;  // a List's select command
inline constexpr std::int32_t kChoiceSelected = 1;       // one element selected or not
inline constexpr std::int32_t kChoiceElements = 2;       // count elements at index replaced
struct ChoiceOperationArgs {
  std::int32_t op;
  std::int32_t index = 0;
  bool selected = false;
  std::int32_t command = 0;
  std::int32_t count = 0;
  TextArgs text{u"", false};  // the new element's text; none removes
  ImageArgs image;
};

// 0x8079: a gauge's new value, and its maximum with it when `withMaximum` (the maximum -1
// is the indefinite gauge, so it cannot also mean "unchanged").
struct GaugeArgs {
  bool withMaximum;
  std::int32_t maximum;
  std::int32_t value;
};

// 0x8077: a date field's value, and its mode with it when `withMode`.
struct DateArgs {
  bool withMode;
  std::int32_t mode;
  bool hasValue;
  std::int64_t ms;
};

// 0x807F.
struct SizeArgs {
  std::int32_t width;
  std::int32_t height;
};

// 0x807A: a custom item's operation and its values.
inline constexpr std::int32_t kCustomItemPaint = 0;
inline constexpr std::int32_t kCustomItemPaintRegion = 1;
inline constexpr std::int32_t kCustomItemTraversed = 2;
inline constexpr std::int32_t kCustomItemInvalidate = 3;
inline constexpr std::int32_t kCustomItemWidth = 4;
inline constexpr std::int32_t kCustomItemHeight = 5;
struct CustomItemArgs {
  std::int32_t op;
  graphics::ImageSurface image{};  // paint: what the class side painted
  std::int32_t x = 0, y = 0, width = 0, height = 0;  // a region; invalidate: the new size
  std::int32_t result = 0, direction = 0;          // traversed
};

// 0x806F.
struct ReplaceItemsArgs {
  std::int32_t item;  // 0: none
  std::int32_t index;
  std::int32_t count;
};

// 0x807E.
struct BlitArgs {
  graphics::ImageSurface image;
  std::int32_t x;
  std::int32_t y;
  std::int32_t width;
  std::int32_t height;
};

// 0x806A and 0x8078: an operation of a text box or text field (text_editor.h) and its
// values; the item's handle is wParam. Every operation that may change the text carries the
// class side's number of the change, which the editor's reports echo, and how many of the
// editor's reports under the change before it the class side had heard; the others carry
// kNoTextChange.
inline constexpr std::int32_t kWholeText = -1;  // replace: the count of the whole text
inline constexpr std::int32_t kNoTextChange = 0;
struct TextOperationArgs {
  std::int32_t op;
  std::int32_t change = kNoTextChange;
  std::int32_t heard = 0;
  std::int32_t index = 0;  // replace: count characters at index by text (or by nothing)
  std::int32_t count = 0;
  TextArgs text{u"", false};  // replace: the new text
  std::int32_t value = 0;      // constraints, maximum size
};

// 0x8082 and 0x8083.
struct ManagerMenuCountArgs {
  std::int32_t count;
  std::int32_t groupA;
  std::int32_t groupB;
};
struct ManagerMenuEntryArgs {
  std::int32_t index;
  std::u16string label;
  std::int32_t priority;
  std::int32_t kind;
  bool separator;
};

}  // namespace brevanic::forms
