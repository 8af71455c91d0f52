// Reading native-form events back in tests: each event as one line, the sub-code (the
// event target) first, then the arguments ("s:" and the text for a string).
#pragma once

#include <string>
#include <vector>

#include "forms/form_events.h"
#include "upcall/upcall_queue.h"

namespace brevanic::forms::testing {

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
        line += " s:" + std::string(text.begin(), text.end());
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
