// Signals delivered to chosen threads again and again while a test's transfer or wait runs:
// a handler that does nothing, installed without SA_RESTART, so that every blocking call
// the signal meets returns early (EINTR, or a short count once some bytes have moved).
// The handler stays installed after the storm: a signal sent in its last round may reach its
// thread only later (under qemu, at the thread's next return from a system call), and the
// default action would end the test's process.
#pragma once

#include <pthread.h>
#include <signal.h>
#include <time.h>

#include <atomic>
#include <thread>
#include <vector>

namespace brevanic::testing {

class SignalStorm {
 public:
  // Signals each of `targets` about once a millisecond, at most `limit` rounds.
  explicit SignalStorm(std::vector<pthread_t> targets, int limit = 1 << 30) {
    struct sigaction action {};
    action.sa_handler = [](int) {};
    sigemptyset(&action.sa_mask);
    sigaction(SIGUSR2, &action, nullptr);
    thread_ = std::thread([this, targets, limit] {
      for (; rounds_ < limit && !stop_; ++rounds_) {
        for (pthread_t target : targets) pthread_kill(target, SIGUSR2);
        const timespec pause{0, 1000000};
        nanosleep(&pause, nullptr);
      }
    });
  }
  ~SignalStorm() { stop(); }
  // Ends the storm; answers how many rounds it ran.
  int stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    return rounds_;
  }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<int> rounds_{0};
  std::thread thread_;
};

}  // namespace brevanic::testing
