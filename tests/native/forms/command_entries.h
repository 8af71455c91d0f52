// Command entries as the tests write them: the label serves as short and long text.
#pragma once

#include <cstdint>
#include <string>

#include "forms/command_order.h"

namespace brevanic::forms::testing {

inline CommandEntry command(std::u16string label, std::int32_t type, std::int32_t priority, std::int32_t id) {
  return {label, label, type, priority, id};
}

}  // namespace brevanic::forms::testing
