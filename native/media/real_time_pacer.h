// Keeps a stretch of periods on the wall clock: each wait returns at the end of the next
// period of the stretch, counted from its start, so waits do not drift.
#pragma once

#include <cstdint>
#include <ctime>

namespace brevanic::media {

class RealTimePacer {
 public:
  explicit RealTimePacer(int64_t periodNanos) : period_(periodNanos) {}
  // Waits until one more period of the stretch has passed.
  void wait();
  // The next wait starts a new stretch.
  void restart() { started_ = false; }

 private:
  int64_t period_;
  bool started_ = false;
  timespec deadline_{};
};

}  // namespace brevanic::media
