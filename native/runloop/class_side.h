// The class side as the run loop sees it: the kernel's entries from native code (start,
// run class threads, exit status, unwinding its entry frame) and the delivery of upcall
// events. Everything here is called on the VM thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "upcall/upcall_queue.h"

namespace brevanic::runloop {

class ClassSide {
 public:
  // runThreads answers: the milliseconds until the next timed wake-up of a class thread,
  // kNoTimer when none waits on a timer, kSliceUsedUp when class threads are still ready,
  // kEnded when the class side has ended (System.exit, or the last class thread ended).
  static constexpr int32_t kNoTimer = 0x7fffffff;
  static constexpr int32_t kSliceUsedUp = -1;
  static constexpr int32_t kEnded = -3;

  virtual ~ClassSide() = default;

  // Starts the class side with the arguments (UTF-8) the native options left.
  virtual void start(const std::vector<std::string>& arguments) = 0;
  // Runs class threads for at most `ms` milliseconds.
  virtual int32_t runThreads(int32_t ms) = 0;
  // The status the class side ended with.
  virtual int32_t exitStatus() = 0;
  // Takes the ended class side down, so that it can be started again.
  virtual void end() = 0;
  // Makes the event's arguments into class-side objects and hands it to its receiver;
  // false when the objects could not be made (the event stays queued).
  virtual bool deliver(upcall::UpcallEventReader& event) = 0;
};

}  // namespace brevanic::runloop
