// What the whole-screen list, the choice group and the pop-up list share: the elements (a
// text, an image and a selected flag each), the rows drawn by our own code, a cursor row
// and the selection rules of the choice types. UI thread only.
//
// - Rows: the cursor row is drawn in the highlight colours while the window has the focus,
//   the others in the window colours; a MULTIPLE choice draws a check box, an EXCLUSIVE one
//   a radio button, as high as the row at its left (the content starts one pixel to its
//   right). An image is copied unscaled, centred vertically (a taller one shows its middle);
//   in the application manager's list mode an IMPLICIT list scales it into a square as high
//   as the row. The text starts 2 pixels right of the image, or 4 pixels right of where the
//   image would begin, centred vertically; a text that starts with the character 7 and one
//   more character is indented by that second character's code in pixels.
// - The marquee: while the cursor row of a focused list is its selected row and its text is
//   wider than the room, the text scrolls back and forth 2 pixels every 100 ms, pausing 15
//   ticks at each end.
// - Selection (setSelected): MULTIPLE sets the element's flag; the other types act only to
//   select a row that is not the selected one (the old one is cleared).
// - Choosing a row (a tap on it, or Enter on the cursor row): MULTIPLE toggles its flag,
//   the others select it; then chosen() tells the subclass.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "forms/item_window.h"
#include "forms/surface_copy.h"
#include "window/device_context.h"

namespace brevanic::forms {

// Choice types.
inline constexpr std::int32_t kChoiceExclusive = 1;
inline constexpr std::int32_t kChoiceMultiple = 2;
inline constexpr std::int32_t kChoiceImplicit = 3;
inline constexpr std::int32_t kChoicePopup = 4;

struct ChoiceElement {
  std::u16string text;
  SurfaceCopy image;
  bool selected = false;

  ChoiceElement clone() const { return {text, image.clone(), selected}; }
};

// The icon size of the application manager's list mode: the system property
// "microedition.ams.iconsize" read once, 24 without it, kept within 16..48.
std::int32_t managerIconSize();
// The icon size for a property value (nullptr: none).
std::int32_t iconSizeFor(const char* value);

class ChoiceListBase : public ItemWindow {
 public:
  // Replaces the elements; the last one flagged becomes the selected row.
  void setElements(std::vector<ChoiceElement> elements);
  // Replaces count elements at index by `element` (none: they are removed).
  void updateElements(const ChoiceElement* element, std::int32_t index, std::int32_t count);
  // The class side's or the user's selection of a row (out-of-range rows change nothing).
  void setSelected(std::int32_t index, bool selected);

  std::int32_t type() const { return type_; }
  const std::vector<ChoiceElement>& elements() const { return elements_; }
  // The selected row of a type other than MULTIPLE; -1 for none.
  std::int32_t selectedIndex() const { return selected_; }
  // The cursor row; -1 without rows.
  std::int32_t cursor() const { return cursor_; }
  std::int32_t topRow() const { return top_; }
  std::int32_t rowHeight() const { return rowHeight_; }
  // Whether a marquee text is kept, and its offset.
  bool marqueeRunning() const { return !marquee_.text.empty(); }
  std::int32_t marqueeOffset() const { return marquee_.offset; }
  std::int32_t marqueePause() const { return marquee_.pause; }

 protected:
  ChoiceListBase(std::int32_t type, std::int32_t rowHeight) : type_(type), rowHeight_(rowHeight) {}

  // A row was chosen (its new flag is elements()[row].selected).
  virtual void chosen(std::int32_t row) = 0;
  // The cursor moved to a row (-1: none).
  virtual void cursorMoved(std::int32_t) {}
  // The elements changed; the subclass sizes its window.
  virtual void elementsChanged() {}

  // Moves the cursor (clamped to the rows), scrolling it into the rows shown.
  void moveCursor(std::int32_t row);
  // Chooses a row: MULTIPLE toggles, the others select; then chosen().
  void choose(std::int32_t row);
  // The row at a point of the client area, -1 for none.
  std::int32_t rowAt(std::int32_t y) const;
  // The rectangle of a row in the client area.
  window::Rect rowRect(std::int32_t row) const;
  std::int32_t visibleRows() const;
  void setRowHeight(std::int32_t height) { rowHeight_ = height; }
  void setTopRow(std::int32_t row);
  // Draws the rows from the top row into the client area; `cursorShown` highlights it.
  void paintRows(window::Hdc dc, const window::Rect& area, bool cursorShown);
  // The whole screen's list painted on WM_PAINT: its rows, the cursor shown while focused.
  void paintList();
  // Up, Down, Page Up, Page Down, Home and End move the cursor; false for other keys.
  bool cursorKey(std::uint32_t virtualKey);
  // Draws one element's content in a row rectangle.
  void drawRow(window::Hdc dc, std::int32_t index, const window::Rect& row, bool highlighted);
  // Whether images are scaled into squares (the manager's list mode on an IMPLICIT list).
  virtual bool scalesIcons() const { return false; }
  // The keys, the marquee and the pen shared by the lists; false passes the message on.
  bool handleListMessage(std::uint32_t message, window::WParam wParam, window::LParam lParam,
                         window::LResult& result);
  // Updates the window's own scroll bar to the rows (lists with WS_VSCROLL).
  void updateScrollBar();
  void startMarquee();
  void stopMarquee();

  std::int32_t type_;
  std::vector<ChoiceElement> elements_;
  std::int32_t selected_ = -1;
  std::int32_t cursor_ = -1;
  std::int32_t top_ = 0;
  // Whether the window shows its own scroll bar over the rows.
  bool scrollBar_ = false;

 private:
  // Where an element's text starts in a row, and the text shown.
  std::int32_t textLeft(std::int32_t index, const window::Rect& row) const;
  void marqueeTick();

  std::int32_t rowHeight_;
  struct Marquee {
    std::u16string text;
    std::int32_t width = 0;
    std::int32_t offset = 0;
    std::int32_t step = -2;
    std::int32_t pause = 0;
    window::Rect row{};
    std::int32_t textX = 0;
  } marquee_;
};

}  // namespace brevanic::forms
