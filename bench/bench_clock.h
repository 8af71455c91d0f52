// The clock every benchmark reads: monotonic seconds as a double, and the one-line report
// of a time per operation.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>

namespace brevanic::bench {

inline double monotonicSeconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

inline void reportPerOperation(const char* what, double seconds, std::uint32_t count) {
  std::printf("%-44s %9.1f ns\n", what, seconds * 1e9 / count);
}

}  // namespace brevanic::bench
