// The spacer: empty room of a size, never focused; it paints the window colour.
#pragma once

#include <cstdint>

#include "forms/item_window.h"

namespace brevanic::forms {

class NativeSpacer final : public ItemWindow {
 public:
  static constexpr const char* kClassName = "NativeSpacer";

  // A new spacer of that size at (0, 1000); null when the window could not be made.
  static NativeSpacer* create(window::Hwnd formWindow, std::int32_t width, std::int32_t height,
                              std::int32_t layout);
  void resizeTo(std::int32_t width, std::int32_t height);

 private:
  NativeSpacer() = default;
  window::LResult handleMessage(std::uint32_t message, window::WParam wParam,
                                window::LParam lParam, bool& handled) override;
};

}  // namespace brevanic::forms
