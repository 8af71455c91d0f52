// The ticker: one line of text across the top of the form window's client area, 19 pixels
// high, that runs from right to left, 2 pixels every 100 ms (timer 713), and enters again
// from the right once it has gone; line breaks in its text show as spaces. The form keeps
// it as its first item, without margins. For full screen the form window hides it (height
// 0) and shows it again where it was.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "forms/item_window.h"

namespace brevanic::forms {

inline constexpr std::int32_t kTickerHeight = 19;
inline constexpr std::uint32_t kTickerTimer = 713;
inline constexpr std::uint32_t kTickerPeriodMs = 100;
inline constexpr std::int32_t kTickerStep = 2;

class NativeTicker final : public ItemWindow {
 public:
  static constexpr const char* kClassName = "NativeTicker";

  // A new ticker over the top of the form window's client area; null when the window could
  // not be made.
  static NativeTicker* create(window::Hwnd formWindow, std::u16string_view text);

  // The text from now on; it starts again at the right edge.
  void setText(std::u16string_view text);
  // Hides the ticker (full screen) or shows it again at its place.
  void setShown(bool shown);

  bool shown() const { return shown_; }
  const std::u16string& text() const { return text_; }
  // Where the text starts, relative to the ticker's left edge.
  std::int32_t offset() const { return offset_; }

 private:
  NativeTicker() = default;
  window::LResult handleMessage(std::uint32_t message, window::WParam wParam,
                                window::LParam lParam, bool& handled) override;
  void step();
  void paint();
  std::int32_t textWidth() const;

  std::u16string text_;
  window::Rect client_{};
  window::Rect saved_{};
  std::int32_t offset_ = 0;
  bool shown_ = true;
};

}  // namespace brevanic::forms
