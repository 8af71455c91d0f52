/*
 * Converts milliseconds to calendar fields and back, lays them out as text, and lets the keys edit
 * one part at a time. The value lives only in ms_: each digit splits it into fields, changes one
 * and joins them again. part_ indexes both the parts layOut records for painting and the ranges
 * typeDigit builds, so the two must list the parts in the same order. typed_ counts the digits of
 * the current run and returns to 0 whenever the part, mode, value or focus changes.
 */
#include "forms/date_field.h"

#include <algorithm>
#include <string>
#include <vector>

#include "forms/form_events.h"
#include "graphics/code_points.h"
#include "window/device_context.h"
#include "window/focus.h"
#include "window/gdi_drawing.h"
#include "window/gdi_objects.h"
#include "window/gdi_text.h"
#include "window/message_numbers.h"
#include "window/styles.h"
#include "window/system_colours.h"
#include "window/virtual_keys.h"
#include "window/window_position.h"

namespace brevanic::forms {

using namespace window;

namespace {

constexpr std::int64_t kDayMs = 86400000;

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
std::int64_t daysOf(std::int64_t y, std::int32_t m, std::int32_t d) {
  // Years are counted from March, which puts the leap day last and makes the month lengths fit one
  // formula. 1 January 1970 becomes year 1969, month index 10: era 4, year of era 369, day of year
  // 306, day of era 135080, and 4 * 146097 + 135080 - 719468 = 0.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void civilOf(std::int64_t days, std::int32_t& y, std::int32_t& m, std::int32_t& d) {
  days += 719468;
  // Division truncates toward zero, so negative day counts are shifted first to round down; the
  // remainder then stays within 0 to 146096.
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t doe = days - era * 146097;
  // Takes the leap days out before dividing by 365: day of era 135080 gives (135080 - 92 + 3 - 0)
  // / 365 = 369.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<std::int32_t>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<std::int32_t>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<std::int32_t>(yoe + era * 400 + (m <= 2));
}

std::int32_t daysInMonth(std::int32_t y, std::int32_t m) {
  // The distance between the firsts of two neighbouring months, so leap years need no case of
  // their own; December runs to January of the next year.
  return static_cast<std::int32_t>(daysOf(m == 12 ? y + 1 : y, m == 12 ? 1 : m + 1, 1) - daysOf(y, m, 1));
}

struct Part {
  std::size_t start;
  std::size_t length;
};

// The text and where each part lies in it.
std::u16string layOut(std::int32_t mode, const std::int64_t* ms, std::vector<Part>* parts) {
  // No parts are recorded here, so paint has nothing to highlight.
  if (ms == nullptr) return u"?-?-?";
  const DateFields f = dateFieldsOf(*ms);
  std::string text;
  auto add = [&](std::int32_t value, std::size_t width, const char* after) {
    std::string n = std::to_string(value);
    if (n.size() < width) n.insert(0, width - n.size(), '0');
    // The start is taken before the digits are appended, and the separator is not counted: 5 March
    // 2024 in date mode gives "5-3-2024" with parts (0, 1), (2, 1) and (4, 4).
    if (parts != nullptr) parts->push_back({text.size(), n.size()});
    text += n;
    text += after;
  };
  if (mode == kDateMode || mode == kDateTimeMode) {
    add(f.day, 1, "-");
    add(f.month, 1, "-");
    add(f.year, 4, mode == kDateTimeMode ? " " : "");
  }
  if (mode == kTimeMode || mode == kDateTimeMode) {
    add(f.hour, 1, ":");
    add(f.minute, 2, ":");
    add(f.second, 2, "");
  }
  return std::u16string(text.begin(), text.end());
}

}  // namespace

DateFields dateFieldsOf(std::int64_t ms) {
  std::int64_t days = ms / kDayMs;
  std::int64_t rest = ms % kDayMs;
  // Times before 1970 leave a negative remainder, so a day is borrowed: -1 becomes day -1 with
  // 86399999 ms, which is 31 December 1969, 23:59:59.999.
  if (rest < 0) {
    rest += kDayMs;
    --days;
  }
  DateFields f{};
  civilOf(days, f.year, f.month, f.day);
  f.hour = static_cast<std::int32_t>(rest / 3600000);
  f.minute = static_cast<std::int32_t>(rest / 60000 % 60);
  f.second = static_cast<std::int32_t>(rest / 1000 % 60);
  f.millisecond = static_cast<std::int32_t>(rest % 1000);
  return f;
}

std::int64_t msOf(const DateFields& f) {
  return daysOf(f.year, f.month, f.day) * kDayMs + f.hour * 3600000LL + f.minute * 60000LL +
         f.second * 1000LL + f.millisecond;
}

std::u16string dateText(std::int32_t mode, const std::int64_t* ms) { return layOut(mode, ms, nullptr); }

NativeDateField* NativeDateField::create(Hwnd formWindow, std::int32_t mode, bool hasValue,
                                         std::int64_t ms, std::int32_t width,
                                         std::int32_t layout) {
  auto* field = new NativeDateField;
  field->mode_ = mode;
  field->layout = layout;
  if (!field->createItemWindow(kClassName, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER,
                               {0, 1000, width, 1020}, formWindow)) {
    delete field;
    return nullptr;
  }
  // Comes after the window is made, because setValue invalidates it.
  field->setValue(hasValue, ms);
  return field;
}

void NativeDateField::setMode(std::int32_t mode) {
  if (mode < kDateMode || mode > kDateTimeMode) return;
  mode_ = mode;
  // Keeps part_ a valid index when the new mode has fewer parts: 5 (seconds) in date-time mode
  // becomes 2.
  part_ = std::min(part_, partCount() - 1);
  typed_ = 0;
  invalidateRect(getHwnd(), nullptr, true);
}

void NativeDateField::setValue(bool hasValue, std::int64_t ms) {
  hasValue_ = hasValue;
  ms_ = hasValue ? ms : 0;
  typed_ = 0;
  invalidateRect(getHwnd(), nullptr, true);
}

void NativeDateField::fireStateChanged() {
  // Without a value nothing is posted. With one it is posted even if it has not changed since the
  // last time.
  if (!hasValue_) return;
  NativeUI_postDateChangedEvent(handle(), ms_);
}

void NativeDateField::typeDigit(std::int32_t digit) {
  DateFields f = dateFieldsOf(hasValue_ ? ms_ : 0);
  hasValue_ = true;
  // The parts in the order shown, with their widths and ranges.
  struct Range {
    // Points into the local fields f, so writing through it changes what msOf joins below.
    std::int32_t* value;
    std::int32_t width, low, high;
  };
  std::vector<Range> ranges;
  if (mode_ != kTimeMode) {
    ranges.push_back({&f.day, 2, 1, daysInMonth(f.year, f.month)});
    ranges.push_back({&f.month, 2, 1, 12});
    ranges.push_back({&f.year, 4, 1601, 9999});
  }
  if (mode_ != kDateMode) {
    ranges.push_back({&f.hour, 2, 0, 23});
    ranges.push_back({&f.minute, 2, 0, 59});
    ranges.push_back({&f.second, 2, 0, 59});
  }
  Range& r = ranges[static_cast<std::size_t>(part_)];
  // On the day part in May, 1 then 2 gives 1, then 12; a following 3 finds both digits used and
  // starts again at 3. Typing 3 then 5 would make 35, above 31, so the day becomes 5 with one
  // digit typed.
  const std::int32_t grown = *r.value * 10 + digit;
  if (typed_ > 0 && typed_ < r.width && grown <= r.high) {
    *r.value = grown;
    ++typed_;
  } else {
    *r.value = digit;
    typed_ = 1;
  }
  // A year being typed may pass through values below its range; it is kept as typed.
  if (r.value != &f.year) *r.value = std::clamp(*r.value, r.low, r.high);
  // A new month or year can be too short for the day: 31-1-2023 with the month set to 2 becomes
  // 28-2-2023.
  if (f.year >= 1601) f.day = std::min(f.day, daysInMonth(f.year, f.month));
  // A half-typed year is stored too: typing 2024 passes through the years 2, 20 and 202, whose
  // negative milliseconds must survive the trip back through dateFieldsOf at the next digit.
  ms_ = msOf(f);
  invalidateRect(getHwnd(), nullptr, true);
}

void NativeDateField::paint() {
  PaintStruct ps;
  const Hdc dc = beginPaint(getHwnd(), ps);
  const Rect client = getClientRect(getHwnd());
  fillRect(dc, client, getSysColorBrush(COLOR_WINDOW));
  std::vector<Part> parts;
  const std::u16string text = layOut(mode_, hasValue_ ? &ms_ : nullptr, &parts);
  const bool focused = getFocus() == getHwnd();
  // Transparent text keeps the highlight filled behind it visible.
  setBkMode(dc, TRANSPARENT);
  TextMetric metric{};
  getTextMetrics(dc, metric);
  const std::int32_t y = client.top + (client.height() - metric.height) / 2;
  std::int32_t x = client.left + 2;
  // Draws one character at a time, since the colours change in mid-text; x advances by each
  // measured width.
  for (std::size_t i = 0, units = 0; i < text.size(); i += units) {
    units = graphics::characterUnits(text, i);
    Size size{};
    getTextExtentPoint32(dc, &text[i], static_cast<std::int32_t>(units), size);
    bool highlighted = false;
    if (focused && hasValue_ && static_cast<std::size_t>(part_) < parts.size()) {
      const Part& p = parts[static_cast<std::size_t>(part_)];
      highlighted = i >= p.start && i < p.start + p.length;
    }
    if (highlighted) fillRect(dc, {x, client.top + 1, x + size.cx, client.bottom - 1}, getSysColorBrush(COLOR_HIGHLIGHT));
    setTextColor(dc, getSysColor(highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    extTextOut(dc, x, y, 0, nullptr, &text[i], static_cast<std::int32_t>(units));
    x += size.cx;
  }
  if (focused) drawFocusRect(dc, client);
  endPaint(getHwnd(), ps);
}

LResult NativeDateField::handleMessage(std::uint32_t message, WParam wParam, LParam,
                                       bool& handled) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      paint();
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      typed_ = 0;
      invalidateRect(getHwnd(), nullptr, true);
      break;
    case WM_KEYDOWN:
      if (wParam == VK_LEFT || wParam == VK_RIGHT) {
        // Stops at the first and last part instead of wrapping round.
        part_ = std::clamp(part_ + (wParam == VK_LEFT ? -1 : 1), 0, partCount() - 1);
        typed_ = 0;
        invalidateRect(getHwnd(), nullptr, true);
        return 0;
      }
      break;
    case WM_CHAR:
      if (wParam >= '0' && wParam <= '9') {
        typeDigit(static_cast<std::int32_t>(wParam - '0'));
        return 0;
      }
      break;
    default:
      break;
  }
  handled = false;
  return 0;
}

}  // namespace brevanic::forms
