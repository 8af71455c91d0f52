// The caller of a socket or name operation that may have to wait: a class thread in its
// asynchronous native call, or a native timed waiter (the push listeners). An operation
// that would block registers the caller, marks it parked and answers kPending; the
// caller waits until its wake function runs (on the poller or resolver thread) and then
// calls the operation again, with `again` set. A wake-up never carries the outcome: the
// operation looks again (a wake-up may also come early, for instance from an event of a
// socket that was closed meanwhile, so every operation tolerates one).
#pragma once

#include <cstdint>

namespace brevanic::net {

inline constexpr std::int32_t kPending = -100;

struct WaitCaller {
  // Names the caller's wait block from one call to the next (its address); any OS thread
  // may hand it to `wake`.
  std::uintptr_t key = 0;
  void (*wake)(std::uintptr_t key) = nullptr;
  // This call follows a wake-up (or a time-out) of an operation the caller started.
  bool again = false;
  // Set by the operation: wait for the wake-up, then call again.
  bool parked = false;
  // Asked only when the operation would block: how many milliseconds it may wait for its
  // socket on the calling thread itself before parking (0 or none: park at once). A class
  // thread that nothing else of its class side could take turns with saves the hand-off
  // through the poller when the peer answers soon, as it mostly does.
  std::int32_t (*patience)() = nullptr;
};

}  // namespace brevanic::net
