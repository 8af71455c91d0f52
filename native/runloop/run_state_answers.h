// The answers of the run-state hand-shake's request (ClassRunState::requestRunState),
// declared once: the build writes the class side's com.vorx.vm.RunStateAnswers from the
// `k...` lines below.
#pragma once

#include <cstdint>

namespace brevanic::runloop {

// The state becomes the requested one; it is the current one already; a step up beyond what
// the platform requests.
inline constexpr std::int32_t kRunStateStarted = 0;
inline constexpr std::int32_t kRunStateAlreadyThere = 1;
inline constexpr std::int32_t kRunStateRefused = 2;

}  // namespace brevanic::runloop
