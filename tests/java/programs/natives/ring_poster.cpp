// Natives of the EventRing program: native posts into the registered event queue, one at a
// time or from another OS thread.
#include <cstdint>
#include <thread>

#include "events/shared_event_queue.h"
#include "kernel/calls/native_call.h"

namespace k = brevanic::kernel;

namespace ev = brevanic::events;

// @native EventRing.postOnce (I)Z
extern "C" k::NativeResult brevanic_test_postOnce(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> std::uint32_t {
    const std::int32_t word = args.intAt(0);
    return ev::processEventQueue().post(word) ? 1 : 0;
  });
}

// @native EventRing.startPoster (I)V
extern "C" k::NativeResult brevanic_test_startPoster(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) {
    const std::int32_t count = args.intAt(0);
    std::thread([count] {
      // At most 192 of the poster's words wait, so the class thread's words always fit.
      constexpr std::int32_t kPosterShare = 192;
      ev::SharedEventQueue& queue = ev::processEventQueue();
      const ev::EventRing ring = ev::ringOf(queue.attached());
      for (std::int32_t n = 0; n < count; ++n) {
        while (((*ring.writeIndex - *ring.readIndex) & ev::kQueueIndexMask) >= kPosterShare)
          std::this_thread::yield();
        while (!queue.post(n << 4 | 10)) std::this_thread::yield();
      }
    }).detach();
  });
}
