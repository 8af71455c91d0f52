/*
 * Sleeps to absolute deadlines on the monotonic clock, each one period after the last, so work
 * done between waits is not added.
 */
#include "media/real_time_pacer.h"

#include <cerrno>

namespace brevanic::media {

void RealTimePacer::wait() {
  if (!started_) {
    clock_gettime(CLOCK_MONOTONIC, &deadline_);
    started_ = true;
  }
  deadline_.tv_nsec += period_;
  while (deadline_.tv_nsec >= 1000000000) {
    deadline_.tv_nsec -= 1000000000;
    deadline_.tv_sec += 1;
  }
  // The deadline is absolute, so a sleep cut short by a signal simply repeats unchanged.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline_, nullptr) == EINTR) {
  }
}

}  // namespace brevanic::media
