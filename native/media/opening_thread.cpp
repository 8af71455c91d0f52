/*
 * Runs slow jobs one by one on a thread of its own, started by post when there is none. The mutex
 * guards the queue and the stop flag but is released while a job runs, so posting does not wait
 * for it.
 */
#include "media/opening_thread.h"

namespace brevanic::media {

void OpeningThread::post(std::function<void()> run, std::function<void()> drop) {
  std::lock_guard lock(mutex_);
  jobs_.push_back(Job{std::move(run), std::move(drop)});
  if (!thread_.joinable()) thread_ = std::thread([this] { loop(); });
  posted_.notify_one();
}

void OpeningThread::stop() {
  std::deque<Job> dropped;
  std::thread ending;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    dropped.swap(jobs_);
    ending = std::move(thread_);
    posted_.notify_one();
  }
  // Joined without the mutex, which loop must take again after its job before it can see
  // stopping_.
  if (ending.joinable()) ending.join();
  {
    std::lock_guard lock(mutex_);
    stopping_ = false;
  }
  for (Job& job : dropped) job.drop();
}

void OpeningThread::loop() {
  std::unique_lock lock(mutex_);
  while (true) {
    posted_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (stopping_) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    lock.unlock();
    job.run();
    lock.lock();
  }
}

}  // namespace brevanic::media
