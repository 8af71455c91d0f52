/*
 * Carries posted messages, sent messages and a quit request to one thread, and answers back to the
 * senders. A sender queues a SentMessage on the receiver and blocks in awaitAnswer; the receiver
 * runs the window procedure in serveSent and writes the result under the sender's mutex, then
 * wakes it. A blocked sender keeps serving its own sent messages, so two threads sending to each
 * other can both go on. Queues are found by id through a registry of weak references, which does
 * not keep them alive.
 */
#include "window/thread_queue.h"

#include <atomic>
#include <map>

#include "window/message_numbers.h"
#include "window/window_manager.h"

namespace brevanic::window::detail {

void destroyThreadWindows(const std::shared_ptr<ThreadQueue>& queue);

namespace {

std::mutex registryMutex;
std::map<std::uintptr_t, std::weak_ptr<ThreadQueue>>& registry() {
  // Allocated once and not deleted, so a thread that ends during process exit can still erase its
  // entry.
  static auto* const instance = new std::map<std::uintptr_t, std::weak_ptr<ThreadQueue>>;
  return *instance;
}
std::atomic<std::uintptr_t> nextId{1};

// Closes the thread's queue when the thread ends.
struct QueueHolder {
  std::shared_ptr<ThreadQueue> queue;
  QueueHolder() : queue(std::make_shared<ThreadQueue>(nextId.fetch_add(1))) {
    std::lock_guard lock(registryMutex);
    registry()[queue->id()] = queue;
  }
  ~QueueHolder() {
    // The windows are destroyed while the queue is still open; close then releases the senders
    // still waiting.
    destroyThreadWindows(queue);
    queue->close();
    std::lock_guard lock(registryMutex);
    registry().erase(queue->id());
  }
};

}  // namespace

const std::shared_ptr<ThreadQueue>& currentQueue() {
  thread_local QueueHolder holder;
  return holder.queue;
}

std::shared_ptr<ThreadQueue> queueOfThread(std::uintptr_t id) {
  std::lock_guard lock(registryMutex);
  auto it = registry().find(id);
  return it == registry().end() ? nullptr : it->second.lock();
}

bool ThreadQueue::post(const Message& message, bool first) {
  {
    std::lock_guard lock(mutex_);
    if (closed_) return false;
    if (first)
      posted_.push_front(message);
    else
      posted_.push_back(message);
  }
  wakeup_.set();
  return true;
}

bool ThreadQueue::queueSent(SentMessage* sent) {
  {
    std::lock_guard lock(mutex_);
    if (closed_) return false;
    sent_.push_back(sent);
  }
  wakeup_.set();
  return true;
}

void ThreadQueue::answer(SentMessage* sent, LResult result) {
  // Holds the sender's queue by its own reference: once `answered` is set and the mutex released,
  // the sender may return and take its stack record with it.
  const std::shared_ptr<ThreadQueue> sender = sent->sender;
  std::lock_guard lock(sender->mutex_);
  sent->result = result;
  sent->answered = true;
  sender->wakeup_.set();
}

void ThreadQueue::serveSent() {
  for (;;) {
    SentMessage* sent;
    {
      std::lock_guard lock(mutex_);
      if (sent_.empty()) return;
      sent = sent_.front();
      sent_.pop_front();
    }
    handling_.push_back({sent, false});
    const Message m = sent->message;
    const LResult result = callProcedure(m.window, m.message, m.wParam, m.lParam);
    // Read back because the procedure may have called replyCurrent; the sender may then be gone,
    // so `sent` is not touched again.
    const Handling done = handling_.back();
    handling_.pop_back();
    if (!done.answered) answer(done.sent, result);
  }
}

bool ThreadQueue::replyCurrent(LResult result) {
  if (handling_.empty() || handling_.back().answered) return false;
  handling_.back().answered = true;
  answer(handling_.back().sent, result);
  return true;
}

bool ThreadQueue::takePosted(Message& out, bool remove) {
  std::lock_guard lock(mutex_);
  if (!posted_.empty()) {
    out = posted_.front();
    if (remove) posted_.pop_front();
    return true;
  }
  // The quit request waits until no posted message is left, even those posted after it.
  if (quit_) {
    out = Message{};
    out.message = WM_QUIT;
    out.wParam = static_cast<WParam>(quitCode_);
    if (remove) quit_ = false;
    return true;
  }
  return false;
}

void ThreadQueue::waitForWakeup(std::int64_t deadlineUs) {
  if (deadlineUs < 0) {
    wakeup_.wait();
    return;
  }
  wakeup_.wait_until(deadlineUs);
}

void ThreadQueue::requestQuit(std::int32_t code) {
  std::lock_guard lock(mutex_);
  quit_ = true;
  quitCode_ = code;
}

LResult ThreadQueue::awaitAnswer(SentMessage& sent) {
  for (;;) {
    serveSent();
    {
      std::lock_guard lock(mutex_);
      if (sent.answered) return sent.result;
    }
    // A wake-up does not say what it was for, so both the sent messages and the answer are checked
    // again.
    wakeup_.wait();
  }
}

void ThreadQueue::close() {
  std::deque<SentMessage*> waiting;
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    posted_.clear();
    // Moved out and answered after the lock is released, since answer locks the sender's mutex and
    // would otherwise hold two queues at once.
    waiting.swap(sent_);
  }
  for (SentMessage* sent : waiting) answer(sent, 0);
}

}  // namespace brevanic::window::detail
