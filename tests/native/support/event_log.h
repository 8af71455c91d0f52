// A log of text entries written by one thread (a window procedure on the UI thread) and read
// by the test, which waits a while for the entries it expects.
#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace brevanic::testing {

class EventLog {
 public:
  void add(std::string entry) {
    std::lock_guard lock(mutex_);
    entries_.push_back(std::move(entry));
  }

  // Everything logged so far, once there are at least n entries or after ten seconds.
  std::vector<std::string> take(std::size_t n) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
      {
        std::lock_guard lock(mutex_);
        if (entries_.size() >= n || std::chrono::steady_clock::now() > deadline) {
          std::vector<std::string> out;
          out.swap(entries_);
          return out;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> entries_;
};

}  // namespace brevanic::testing
