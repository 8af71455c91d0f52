/*
 * Turns the text fields of a registration into typed values and tests senders against its filter.
 * parseEntry reads the flags first, then tells sockets, messages and alarms apart by the
 * connection text, with hexValue and portOf refusing text that is not in its exact form.
 * alarmDigits writes what parseEntry reads back as an alarm's time. The two matchers share no code
 * and differ in how '*' searches.
 */
#include "push/push_entry.h"

#include <cstdio>
#include <optional>

#include "push/socket_watch.h"

namespace brevanic::push {

namespace {

constexpr std::string_view kSocketPrefix = "socket://:";
constexpr std::string_view kSmsPrefix = "sms://:";
constexpr int kAlarmDigits = 16;
constexpr int kFlagDigits = 4;

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The port of decimal digits alone, without a leading zero: 1 to 65535, else 0. One port
// has one text, so entries compared by their connection text are compared by port.
std::int32_t portOf(std::string_view digits) {
  // Five digits at most keep the sum within 99999, far inside int32, so the range needs testing
  // only once, at the end.
  if (digits.empty() || digits.size() > 5 || digits[0] == '0') return 0;
  std::int32_t port = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    port = port * 10 + (c - '0');
  }
  return port <= 65535 ? port : 0;
}

// The value of exactly `count` hexadecimal digits, or nothing.
std::optional<std::uint64_t> hexValue(std::string_view digits, int count) {
  // Sixteen digits, the longest count used here, fill the 64 bits exactly, so the shifts lose
  // nothing.
  if (static_cast<int>(digits.size()) != count) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : digits) {
    const int digit = hexDigit(c);
    if (digit < 0) return std::nullopt;
    value = value << 4 | static_cast<std::uint64_t>(digit);
  }
  return value;
}

bool matchSenderFrom(std::string_view filter, std::string_view sender) {
  std::size_t f = 0, s = 0;
  while (f < filter.size()) {
    const char c = filter[f];
    if (c == '*') {
      while (f < filter.size() && filter[f] == '*') ++f;
      if (f == filter.size()) return true;
      const char next = filter[f];
      // Each place where the character after the stars fits is tried by a recursive call on both
      // remainders: filter "*12" on "1112" fails at the first two '1's and succeeds at the third,
      // where "2" meets "2".
      for (; s < sender.size(); ++s) {
        if ((sender[s] == next || next == '?') &&
            matchSenderFrom(filter.substr(f + 1), sender.substr(s + 1)))
          return true;
      }
      return false;
    }
    if (s == sender.size()) return false;
    if (c != '?' && c != sender[s]) return false;
    ++f;
    ++s;
  }
  return s == sender.size();
}

}  // namespace

PushEntry::PushEntry() = default;
PushEntry::~PushEntry() = default;

std::string alarmDigits(std::int64_t time) {
  char digits[kAlarmDigits + 1];
  // The cast to unsigned gives a negative time its two's complement digits, -1 as sixteen 'f', and
  // parseEntry's cast back restores it.
  std::snprintf(digits, sizeof digits, "%016llx",
                static_cast<unsigned long long>(static_cast<std::uint64_t>(time)));
  return digits;
}

ParseResult parseEntry(PushEntry& entry) {
  // These three are reset before anything is checked, so a failed parse changes them too, while
  // `kind` keeps its value.
  entry.state = kIdle;
  entry.registration = kSettled;
  entry.dispatch = kFree;
  const std::optional<std::uint64_t> flags = hexValue(entry.field(kFlags), kFlagDigits);
  if (!flags) return ParseResult::kNotPush;
  entry.flags = static_cast<std::uint16_t>(*flags);
  const std::string_view connection = entry.field(kConnection);
  const bool socket = startsWith(connection, kSocketPrefix);
  if (socket || startsWith(connection, kSmsPrefix)) {
    entry.port = portOf(connection.substr(socket ? kSocketPrefix.size() : kSmsPrefix.size()));
    if (entry.port == 0) return ParseResult::kBadPort;
    entry.kind = socket ? kSocket : kSms;
    entry.listener = -1;
    entry.accepted = -1;
    entry.reader = false;
    return ParseResult::kEntry;
  }
  if (connection == kAlarmConnection) {
    const std::optional<std::uint64_t> time = hexValue(entry.field(kFilter), kAlarmDigits);
    if (!time) return ParseResult::kNotPush;
    entry.kind = kAlarm;
    entry.state = kListening;
    entry.alarmTime = static_cast<std::int64_t>(*time);
    return ParseResult::kEntry;
  }
  return ParseResult::kNotPush;
}

bool matchAddress(std::string_view filter, std::uint32_t address) {
  if (filter == "*") return true;
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%u.%u.%u.%u", address >> 24, (address >> 16) & 0xff,
                (address >> 8) & 0xff, address & 0xff);
  const std::string_view text = buffer;
  std::size_t f = 0, t = 0;
  while (f < filter.size()) {
    const char c = filter[f++];
    if (c == '*') {
      if (f == filter.size()) {
        t = text.size();
        continue;
      }
      while (t < text.size() && text[t] != filter[f]) ++t;
      continue;
    }
    if (t == text.size()) return false;
    if (c != '?' && c != text[t]) return false;
    ++t;
  }
  return t == text.size();
}

bool matchSender(std::string_view filter, std::string_view sender) {
  return matchSenderFrom(filter, sender);
}

}  // namespace brevanic::push
