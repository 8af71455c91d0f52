// Reading native-form events back in tests: each event as one line, the sub-code (the
// event target) first, then the arguments ("s:" and the text, in UTF-8, for a string).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "forms/form_events.h"
#include "upcall/upcall_queue.h"

namespace brevanic::forms::testing {

// UTF-16 (one-unit characters) as UTF-8.
inline std::string utf8(std::u16string_view text) {
  std::string out;
  for (const char16_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

inline std::vector<std::string> takeEvents() {
  std::vector<std::string> out;
  upcall::UpcallQueue* q = nativeFormEventQueue();
  while (q != nullptr && !q->empty()) {
    upcall::UpcallEventReader r(*q);
    std::string line = std::to_string(r.subCode()) + ":";
    for (int32_t a = 0; a < r.argumentCount(); ++a) {
      const auto arg = r.nextArgument();
      if (arg.isString) {
        std::u16string text(static_cast<std::size_t>(arg.length), u'\0');
        r.readUnits(text.data());
        line += " s:" + utf8(text);
      } else {
        std::vector<int32_t> values(static_cast<std::size_t>(arg.length));
        r.readInts(values.data());
        for (int32_t v : values) line += " " + std::to_string(v);
      }
    }
    r.commit();
    out.push_back(line);
  }
  return out;
}

}  // namespace brevanic::forms::testing
