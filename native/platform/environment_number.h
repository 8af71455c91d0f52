// Test overrides given as decimal numbers in the environment.
#pragma once

#include <cstdint>
#include <optional>

namespace brevanic::platform {

// The value of the variable when it is set to a decimal number of 0 or more, else nothing.
std::optional<int64_t> environment_number(const char* name);

}  // namespace brevanic::platform
