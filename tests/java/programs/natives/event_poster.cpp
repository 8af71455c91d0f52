// A native of the NativeEvents program: another OS thread posts numbered events into an
// upcall queue of its own, and posts each again until it fits while the queue is full.
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "kernel/calls/native_call.h"
#include "upcall/process_queues.h"

namespace k = brevanic::kernel;

namespace {

namespace up = brevanic::upcall;

// Event n has sub-code n and no argument, the int n, or the int n and the string "e<n>",
// as n % 3 says.
bool postOnce(up::UpcallQueue* queue, std::int32_t eventId, std::int32_t n) {
  constexpr std::int32_t kSender = 7;
  switch (n % 3) {
    case 0:
      return up::OPL_upcall_post(queue, kSender, eventId, n, "") == 1;
    case 1:
      return up::OPL_upcall_post(queue, kSender, eventId, n, "i", n) == 1;
    default: {
      std::u16string text = u"e";
      for (char c : std::to_string(n)) text += static_cast<char16_t>(c);
      return up::OPL_upcall_post(queue, kSender, eventId, n, "is", n, text.data(),
                                 static_cast<int>(text.size())) == 1;
    }
  }
}

}  // namespace

// @native NativeEvents.postFromAnotherThread (II)V
extern "C" k::NativeResult brevanic_test_postFromAnotherThread(k::NativeWords words) {
  return k::nativeCall<2>(words, [](const auto& args) {
    const std::int32_t eventId = args.intAt(0);
    const std::int32_t count = args.intAt(1);
    static up::UpcallQueue* queue = up::OPL_upcall_createQueue(32768, 0);
    std::thread([eventId, count] {
      for (std::int32_t n = 0; n < count; ++n) {
        while (!postOnce(queue, eventId, n)) std::this_thread::sleep_for(std::chrono::microseconds(100));
      }
    }).detach();
  });
}
