// The date field: a date ("d-M-yyyy"), a time ("H:mm:ss") or both, shown as text; without a
// value "?-?-?". The value is milliseconds since 1970 shown without time-zone conversion:
// the class side hands over the field's own wall-clock time.
//
// With the focus one part (day, month, year, hour, minute, second) is highlighted: Left and
// Right move between the parts, digits type into the part (a part whose digits are full, or
// that would go out of range, starts again with the digit). A field without a value gets
// one at its first digit, starting from 1-1-1970 00:00:00. Up and Down move between the
// form's items. The value is reported (the date-changed event, 14) when it is committed:
// Enter, a command, the focus moving on, the form window deactivated.
#pragma once

#include <cstdint>
#include <string>

#include "forms/item_window.h"

namespace brevanic::forms {

inline constexpr std::int32_t kDateMode = 1;
inline constexpr std::int32_t kTimeMode = 2;
inline constexpr std::int32_t kDateTimeMode = 3;

// Calendar fields of milliseconds since 1970, without time-zone conversion, and back.
struct DateFields {
  std::int32_t year, month, day, hour, minute, second, millisecond;
};
DateFields dateFieldsOf(std::int64_t ms);
std::int64_t msOf(const DateFields& fields);
// The text a field shows for a mode and a value (none: nullptr).
std::u16string dateText(std::int32_t mode, const std::int64_t* ms);

class NativeDateField final : public ItemWindow {
 public:
  static constexpr const char* kClassName = "NativeDateField";

  // A new field at (0, 1000) as wide as `width`; null when the window could not be made.
  static NativeDateField* create(window::Hwnd formWindow, std::int32_t mode, bool hasValue,
                                 std::int64_t ms, std::int32_t width, std::int32_t layout);
  void setMode(std::int32_t mode);
  // The value from now on (hasValue false: none).
  void setValue(bool hasValue, std::int64_t ms);
  void fireStateChanged() override;

  std::int32_t mode() const { return mode_; }
  bool hasValue() const { return hasValue_; }
  std::int64_t value() const { return ms_; }
  std::u16string text() const { return dateText(mode_, hasValue_ ? &ms_ : nullptr); }
  // The part the keys change: 0 for the first.
  std::int32_t part() const { return part_; }

 private:
  NativeDateField() = default;
  window::LResult handleMessage(std::uint32_t message, window::WParam wParam,
                                window::LParam lParam, bool& handled) override;
  std::int32_t partCount() const { return mode_ == kDateTimeMode ? 6 : 3; }
  void typeDigit(std::int32_t digit);
  void paint();

  std::int32_t mode_ = kDateMode;
  bool hasValue_ = false;
  std::int64_t ms_ = 0;
  std::int32_t part_ = 0;
  std::int32_t typed_ = 0;  // digits typed into the part so far
};

}  // namespace brevanic::forms
