#include "push/push_entry.h"

#include <cstdio>

#include "push/socket_watch.h"

namespace brevanic::push {

namespace {

constexpr std::string_view kSocketPrefix = "socket://:";
constexpr std::string_view kSmsPrefix = "sms://:";
constexpr std::string_view kAlarmPrefix = "alarm://,";
constexpr int kAlarmDigits = 16;

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The leading decimal digits of text; `overflow` set past 65535.
std::int32_t leadingPort(std::string_view text, bool* overflow) {
  std::int32_t port = 0;
  *overflow = false;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    port = port * 10 + (c - '0');
    if (port > 65535) {
      *overflow = true;
      port = 65536;
    }
  }
  return port;
}

bool matchSenderFrom(std::string_view filter, std::string_view sender) {
  std::size_t f = 0, s = 0;
  while (f < filter.size()) {
    const char c = filter[f];
    if (c == '*') {
      while (f < filter.size() && filter[f] == '*') ++f;
      if (f == filter.size()) return true;
      const char next = filter[f];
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

std::string_view textField(std::string_view text, int n) {
  std::size_t start = 0;
  for (int i = 0; i < n; ++i) {
    const std::size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) return {};
    start = comma + 1;
  }
  const std::size_t end = text.find(',', start);
  return text.substr(start, end == std::string_view::npos ? text.size() - start : end - start);
}

std::string_view PushEntry::field(int n) const { return textField(text, n); }

std::string alarmPrefix(std::int64_t time) {
  char digits[kAlarmDigits + 1];
  std::snprintf(digits, sizeof digits, "%016llx",
                static_cast<unsigned long long>(static_cast<std::uint64_t>(time)));
  return std::string(kAlarmPrefix) + digits;
}

ParseResult parseEntry(PushEntry& entry) {
  entry.state = kIdle;
  entry.registration = kSettled;
  entry.dispatch = kFree;
  std::uint32_t flags = 0;
  for (char c : textField(entry.text, kFlags)) {
    const int digit = hexDigit(c);
    if (digit < 0) break;
    flags = flags << 4 | static_cast<std::uint32_t>(digit);
  }
  entry.flags = static_cast<std::uint16_t>(flags);
  const std::string_view text = entry.text;
  if (startsWith(text, kSocketPrefix)) {
    bool overflow = false;
    entry.port = leadingPort(text.substr(kSocketPrefix.size()), &overflow);
    if (entry.port == 0 || overflow) return ParseResult::kBadPort;
    entry.kind = kSocket;
    entry.listener = -1;
    entry.accepted = -1;
    entry.reader = false;
    return ParseResult::kEntry;
  }
  if (startsWith(text, kSmsPrefix)) {
    bool overflow = false;
    entry.port = leadingPort(text.substr(kSmsPrefix.size()), &overflow);
    entry.kind = kSms;
    entry.reader = false;
    return ParseResult::kEntry;
  }
  if (startsWith(text, kAlarmPrefix)) {
    std::uint64_t time = 0;
    int digits = 0;
    std::size_t i = kAlarmPrefix.size();
    for (; i < text.size() && hexDigit(text[i]) >= 0; ++i, ++digits)
      time = time << 4 | static_cast<std::uint64_t>(hexDigit(text[i]));
    if (digits == kAlarmDigits && i < text.size() && text[i] == ',') {
      entry.kind = kAlarm;
      entry.state = kListening;
      entry.alarmTime = static_cast<std::int64_t>(time);
      return ParseResult::kEntry;
    }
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
