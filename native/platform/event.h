// Events that any OS thread may set and any thread may wait on, with time-outs on the
// monotonic clock (platform/clock.h, manual time included).
//
// An automatic-reset event releases one waiter per set() and is reset by the wait it ends;
// several sets before a wait count as one. A manual-reset event stays set, releasing every
// waiter, until reset(). Everything a thread wrote before set() is visible to the thread
// whose wait the set() ends (release/acquire).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace brevanic::platform {

class Event {
 public:
  enum class Reset { automatic, manual };

  explicit Event(Reset reset, bool initially_set = false)
      : manual_reset_(reset == Reset::manual), set_(initially_set) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  void set();
  void reset();

  // Waits until the event is set.
  void wait();
  // Waits until the event is set or `timeout_ms` have passed; true when it was set.
  // A time-out of 0 or less only tests the event.
  bool wait_for(int32_t timeout_ms);
  // Waits until the event is set or the monotonic clock reaches `deadline_us`; true when it
  // was set. A deadline that has passed only tests the event. A waiter that computed its
  // deadline before the clock moved on (in manual time: before a test advanced it) still
  // ends then, where a relative time-out would count from the later reading.
  bool wait_until(int64_t deadline_us);

 private:
  bool take();  // with mutex_ held: true when set; an automatic event is reset

  const bool manual_reset_;
  bool set_;
  std::mutex mutex_;
  std::condition_variable changed_;
};

}  // namespace brevanic::platform
