// A full memory barrier between threads. ARMv5 has no barrier instruction, so on ARM the
// kernel's helper at 0xffff0fa0 gives it (a real barrier on SMP boards, a plain return on
// a uniprocessor); elsewhere a sequentially consistent fence.
#pragma once

#include <atomic>

namespace brevanic::events {

inline void memoryBarrier() {
#if defined(__arm__)
  using KernelBarrier = void (*)();
  reinterpret_cast<KernelBarrier>(0xffff0fa0)();
  // The call is opaque to the compiler as well; this only says so.
  std::atomic_signal_fence(std::memory_order_seq_cst);
#else
  std::atomic_thread_fence(std::memory_order_seq_cst);
#endif
}

}  // namespace brevanic::events
