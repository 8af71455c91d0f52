// The gauge: a bar from 0 to its maximum, 16 pixels high and two thirds of the form wide,
// or for an indefinite gauge a 32 x 32 picture of its state (Gauge.CONTINUOUS_IDLE an
// outline, INCREMENTAL_IDLE filled, CONTINUOUS_RUNNING alternating fill and ellipse every
// 200 ms, INCREMENTAL_UPDATING one frame further at each update).
//
// An interactive gauge writes "value/maximum" over its bar, shows arrows where the value can
// still go while it has the focus, and takes Left and Right (by their repeat count) and taps
// (the value at the point tapped); a change reports the value (the gauge-changed event, 15)
// before it is shown. Its value is also reported when it is committed (Enter, a command, the
// focus moving on).
#pragma once

#include <cstdint>

#include "forms/item_window.h"

namespace brevanic::forms {

inline constexpr std::int32_t kGaugeIndefinite = -1;
inline constexpr std::int32_t kGaugeContinuousIdle = 0;
inline constexpr std::int32_t kGaugeIncrementalIdle = 1;
inline constexpr std::int32_t kGaugeContinuousRunning = 2;
inline constexpr std::int32_t kGaugeIncrementalUpdating = 3;

class NativeGauge final : public ItemWindow {
 public:
  static constexpr const char* kClassName = "NativeGauge";

  // A new gauge at (0, 1000); null when the window could not be made.
  static NativeGauge* create(window::Hwnd formWindow, bool interactive, std::int32_t maximum,
                             std::int32_t value, std::int32_t layout);
  // Takes new values for reuse from a pool.
  void reset(bool interactive, std::int32_t maximum, std::int32_t value, std::int32_t layout);

  void setMaximum(std::int32_t maximum);
  void setValue(std::int32_t value);
  void fireStateChanged() override;
  ItemPool pool() const override { return ItemPool::gauge; }

  bool interactive() const { return interactive_; }
  std::int32_t maximum() const { return maximum_; }
  std::int32_t value() const { return value_; }
  std::int32_t frame() const { return frame_; }

 private:
  NativeGauge() = default;
  window::LResult handleMessage(std::uint32_t message, window::WParam wParam,
                                window::LParam lParam, bool& handled) override;
  void resize();
  // The user's new value: reported when it differs, then shown.
  void userValue(std::int32_t value);
  void nextFrame();
  void paint();

  bool interactive_ = false;
  std::int32_t maximum_ = 1;
  std::int32_t value_ = 0;
  std::int32_t frame_ = 0;
  // The value shown on the bar (what the user was last shown).
  std::int32_t position_ = 0;
};

}  // namespace brevanic::forms
