// Prints the time per operation of the green-thread scheduler and the inflated monitors:
// a yield that switches to another thread and back, a sleep(0) round, enter and exit of an
// inflated lock without contention, and a lock handed back and forth between two threads.
// Run it under qemu-arm or on a board:
//   qemu-arm -cpu arm926 <arm build>/bench/kernel/threads_bench
#include <cstdint>
#include <cstdio>
#include <functional>

#include "bench_clock.h"
#include "exception_world.h"
#include "kernel/threads/monitor.h"
#include "kernel/threads/thread_scheduler.h"

using brevanic::bench::monotonicSeconds;
using brevanic::bench::reportPerOperation;

namespace k = brevanic::kernel;

namespace {

void runBody(void* body) { (*static_cast<std::function<void()>*>(body))(); }

// Runs the bodies on two threads of priority 5 until both end; answers the seconds.
double onTwoThreads(k::testing::ExceptionWorld& w, k::ThreadScheduler& threads,
                    std::function<void()> a, std::function<void()> b) {
  std::function<void()>* bodies[] = {&a, &b};
  for (auto* body : bodies) {
    k::Address thread = threads.newThreadRecord();
    threads.initialize(thread, w.newPlainObject(), 0);
    k::ThreadScheduler::setPriority(thread, 5);
    threads.startChecked(thread);
    threads.start(thread, false, &runBody, body);
  }
  double start = monotonicSeconds();
  while (threads.countAliveThreads() != 0) threads.runSlice(0);
  return monotonicSeconds() - start;
}

}  // namespace

int main() {
  k::testing::ExceptionWorld w(1024 * 1024);
  k::ThreadScheduler threads;
  constexpr std::uint32_t kRounds = 100000;

  auto yields = [&] {
    for (std::uint32_t i = 0; i < kRounds; ++i) threads.yield();
  };
  reportPerOperation("yield to the other thread (one switch)", onTwoThreads(w, threads, yields, yields),
         2 * kRounds);

  auto sleeps = [&] {
    for (std::uint32_t i = 0; i < kRounds; ++i) threads.sleep(0);
  };
  reportPerOperation("sleep(0) with another thread ready", onTwoThreads(w, threads, sleeps, sleeps),
         2 * kRounds);

  k::Address object = w.newPlainObject();
  k::ExecutionContext& native = k::currentContext();
  k::monitorEnter(native, object);
  k::monitorEnter(native, object);  // inflated from here on
  k::monitorExit(native, object);
  k::monitorExit(native, object);
  double start = monotonicSeconds();
  for (std::uint32_t i = 0; i < kRounds; ++i) {
    k::monitorEnter(native, object);
    k::monitorExit(native, object);
  }
  reportPerOperation("inflated enter and exit, no contention", monotonicSeconds() - start, kRounds);

  auto handOff = [&] {
    for (std::uint32_t i = 0; i < kRounds / 10; ++i) {
      k::monitorEnter(k::currentContext(), object);
      threads.yield();  // the other thread queues on the lock
      k::monitorExit(k::currentContext(), object);
    }
  };
  reportPerOperation("lock handed over between two threads", onTwoThreads(w, threads, handOff, handOff),
         2 * (kRounds / 10));
  return 0;
}
