/*
 * Answers sizes and the work area from the screen's width and height at each call, caching
 * nothing, with one factor of 1 or 2 shared by the bars, edges and icons so that they change
 * together.
 */
#include "window/system_metrics.h"

#include "window/screen.h"

namespace brevanic::window {

namespace {

// 1 on screens up to 320 pixels wide, 2 above.
std::int32_t scale() { return screen().width() > 320 ? 2 : 1; }

}  // namespace

std::int32_t taskBarHeight() { return 26 * scale(); }

std::int32_t getSystemMetrics(std::int32_t index) {
  const std::int32_t k = scale();
  switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
      return screen().width();
    case SM_CYSCREEN:
      return screen().height();
    // On a screen 480 wide and 640 high the factor is 2, so this is 640 - 52 = 588.
    case SM_CYFULLSCREEN:
      return screen().height() - taskBarHeight();
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
      return 13 * k;
    case SM_CYCAPTION:
    case SM_CYMENU:
      return 26 * k;
    // Borders stay one pixel at either scale, matching the frame that frameWidth gives a WS_BORDER
    // window.
    case SM_CXBORDER:
    case SM_CYBORDER:
      return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
    case SM_CXEDGE:
    case SM_CYEDGE:
      return 2 * k;
    case SM_CXICON:
    case SM_CYICON:
      return 32 * k;
    case SM_CXSMICON:
    case SM_CYSMICON:
      return 16 * k;
    default:
      return 0;
  }
}

bool systemParametersInfo(std::uint32_t action, std::uint32_t, void* data, std::uint32_t) {
  if (action != SPI_GETWORKAREA || data == nullptr) return false;
  *static_cast<Rect*>(data) = {0, taskBarHeight(), screen().width(), screen().height()};
  return true;
}

}  // namespace brevanic::window
