/*
 * Runs registered sources in turn on a lazily started thread, with one mutex guarding the list and
 * the source in progress.
 */
#include "media/render_loop.h"

#include <algorithm>
#include <chrono>

namespace brevanic::media {

RenderLoop& RenderLoop::instance() {
  static RenderLoop loop;
  return loop;
}

RenderLoop& RenderLoop::live() {
  static RenderLoop loop;
  return loop;
}

RenderLoop::~RenderLoop() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void RenderLoop::add(RenderSource* source) {
  {
    std::lock_guard lock(mutex_);
    sources_.push_back(source);
    woken_ = true;
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
  }
  wake_.notify_all();
}

void RenderLoop::remove(RenderSource* source) {
  std::unique_lock lock(mutex_);
  std::erase(sources_, source);
  // Waits out a rendering in progress, so the source may be destroyed afterwards; calling this
  // from that source's own renderAhead would never return.
  rendered_.wait(lock, [this, source] { return current_ != source; });
}

void RenderLoop::wake() {
  woken_ = true;
  wake_.notify_all();
}

void RenderLoop::run() {
  std::unique_lock lock(mutex_);
  while (!quit_) {
    // Cleared before the pass, not after it, so a wake during rendering makes the wait below
    // return at once.
    woken_ = false;
    // The list may change while a source renders: one removed meanwhile shifts the rest,
    // which may miss this pass, never the next.
    for (size_t i = 0; i < sources_.size(); ++i) {
      current_ = sources_[i];
      lock.unlock();
      current_->renderAhead();
      lock.lock();
      current_ = nullptr;
      rendered_.notify_all();
    }
    // A wake takes no lock and can slip in just before the sleep; the timeout bounds that delay to
    // 20 ms.
    wake_.wait_for(lock, std::chrono::milliseconds(20), [this] { return woken_.load() || quit_; });
  }
}

}  // namespace brevanic::media
