// The media layer's thread for the opens that take time: a player that reads the whole of
// its data before it can answer (an MP3's scan of its frames) opens here, never on the VM
// thread. Jobs run one at a time, in the order posted; the thread starts with the first
// job (again after a stop). Posted to and stopped from one thread (the VM thread).
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace brevanic::media {

class OpeningThread {
 public:
  OpeningThread() = default;
  ~OpeningThread() { stop(); }
  OpeningThread(const OpeningThread&) = delete;
  OpeningThread& operator=(const OpeningThread&) = delete;

  // `run` runs on the thread; if the thread is stopped before it begins, `drop` runs in
  // stop instead.
  void post(std::function<void()> run, std::function<void()> drop);
  // Waits for the job under way, drops those not begun and ends the thread.
  void stop();

 private:
  struct Job {
    std::function<void()> run;
    std::function<void()> drop;
  };
  void loop();

  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace brevanic::media
