// The answers the suite natives give SuiteCompiler, declared once: the build writes the class
// side's com.vorx.suite.SuiteAnswers from the `k...` lines below.
#pragma once

#include <cstdint>

namespace brevanic::suites {

// What a step of the compile did: nothing was left; the class it worked on is done; more of
// that class is to come; the step is still under way on the compile's own thread (the
// asynchronous call waits for it).
inline constexpr std::int32_t kStepNone = 0;
inline constexpr std::int32_t kStepClassDone = 1;
inline constexpr std::int32_t kStepMoreOfClass = 2;
inline constexpr std::int32_t kStepWaiting = 3;

// Loading a suite's compiled-code store: loaded; unusable (missing or damaged); written by
// another build of the runtime.
inline constexpr std::int32_t kStoreLoaded = 0;
inline constexpr std::int32_t kStoreUnusable = 2;
inline constexpr std::int32_t kStoreOfAnotherBuild = 3;

}  // namespace brevanic::suites
