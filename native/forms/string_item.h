// The string item: a text wrapped to the form's width, plain, as a hyperlink (underlined,
// blue), as a button (a push-button frame, 6 pixels larger each way) or as a label (bold;
// the item manager makes the labels of other items this way). Its window is as large as
// the wrapped text.
//
// A tap on a focusable item focuses it and fires its default command.
//
// Wrapping: the text (with every character 0 shown as "?") is measured word-wrapped at the
// wrap width; when it is wider (a word wider than a line), line breaks are inserted, line by
// line from the start, where the width would be crossed: after a space, tab, CR or LF,
// before a character from U+2E80 up and after one, else at the character that crosses (a
// surrogate pair is one character, measured and kept whole);
// until the rest holds no word wider than a line, at most length / 16 lines (at least one).
// One pass: the time is linear in the text's length.
#pragma once

#include <cstdint>
#include <string>

#include "forms/item_window.h"
#include "window/device_context.h"

namespace brevanic::forms {

inline constexpr std::int32_t kAppearancePlain = 0;
inline constexpr std::int32_t kAppearanceHyperlink = 1;
inline constexpr std::int32_t kAppearanceButton = 2;
inline constexpr std::int32_t kAppearanceLabel = 3;

class NativeStringItem final : public ItemWindow {
 public:
  static constexpr const char* kClassName = "NativeStringItem";

  // A new item at (0, 1000)-(1, 1001); labels are no tab stops. Null when the window could
  // not be made.
  static NativeStringItem* create(window::Hwnd formWindow, std::u16string_view text,
                                  std::int32_t appearance, std::int32_t wrapWidth,
                                  std::int32_t layout);

  void setText(std::u16string_view text);
  // Takes new values for reuse from a pool.
  void reset(std::u16string_view text, std::int32_t appearance, std::int32_t wrapWidth,
             std::int32_t layout);

  ItemPool pool() const override { return ItemPool::stringItem; }

  const std::u16string& text() const { return text_; }
  const std::u16string& shownText() const { return shown_; }
  std::int32_t appearance() const { return appearance_; }

 private:
  NativeStringItem() = default;
  window::LResult handleMessage(std::uint32_t message, window::WParam wParam,
                                window::LParam lParam, bool& handled) override;
  void layOut();
  // Where the last word wider than the wrap width begins, as the word wrap of drawText takes
  // words (at spaces, in paragraphs ended by LF); npos when there is none.
  std::size_t lastOverlongWord(window::Hdc dc) const;
  // Inserts the line breaks, line by line, while the rest holds an overlong word.
  void breakLines(window::Hdc dc);
  void paint();

  std::int32_t appearance_ = kAppearancePlain;
  std::int32_t wrapWidth_ = 0;
  std::u16string text_;
  std::u16string shown_;
};

}  // namespace brevanic::forms
