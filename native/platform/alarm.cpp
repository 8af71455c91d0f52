/*
 * Keeps the scheduled alarms in a singly linked list, sorted by deadline and threaded through the
 * Alarm objects themselves, so an alarm must leave the list before it is destroyed. One mutex
 * guards the list and stays held while an action runs, which is why cancel() waits out an action
 * under way. In real time run() sleeps until the head's deadline; in manual time it stays parked
 * and ring_due() rings on the thread that moved the clock.
 */
#include "platform/alarm.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/clock.h"

namespace brevanic::platform {

// The scheduled alarms, earliest deadline first, and the thread that rings them in real
// time. The thread starts with the first alarm scheduled and ends with the process; the
// list is never destroyed, so alarms owned by static objects may be cancelled at exit.
class AlarmList {
 public:
  static AlarmList& instance() {
    static AlarmList* list = new AlarmList;
    return *list;
  }

  void schedule(Alarm& alarm, int64_t deadline_us) {
    std::lock_guard lock(mutex_);
    unlink(alarm);
    alarm.deadline_us_ = deadline_us;
    if (manual_time()) {
      if (deadline_us <= monotonic_us()) {
        alarm.action_(alarm.context_);
        return;
      }
    } else if (!thread_started_) {
      std::thread([this] { run(); }).detach();
      thread_started_ = true;
    }
    Alarm** link = &head_;
    // Passing equal deadlines keeps ties in scheduling order: with 100, 200, 200 queued, a new 200
    // goes last.
    while (*link && (*link)->deadline_us_ <= deadline_us)
      link = &(*link)->next_;
    alarm.next_ = *link;
    *link = &alarm;
    alarm.scheduled_ = true;
    // Only a new head brings the next ringing forward; behind it, the thread's present sleep
    // already ends early enough.
    if (link == &head_)
      wake_.notify_all();
  }

  void cancel(Alarm& alarm) {
    std::lock_guard lock(mutex_);
    unlink(alarm);
  }

  void ring_due() {
    std::lock_guard lock(mutex_);
    ring_due_locked();
  }

  int count() {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (Alarm* alarm = head_; alarm; alarm = alarm->next_)
      ++n;
    return n;
  }

  void mode_changed() {
    // run() tests the mode and starts its wait under this lock, so the notification cannot fall
    // between the two and be lost.
    std::lock_guard lock(mutex_);
    wake_.notify_all();
  }

 private:
  void unlink(Alarm& alarm) {
    if (!alarm.scheduled_)
      return;
    for (Alarm** link = &head_; *link; link = &(*link)->next_) {
      if (*link == &alarm) {
        *link = alarm.next_;
        break;
      }
    }
    alarm.next_ = nullptr;
    alarm.scheduled_ = false;
  }

  void ring_due_locked() {
    int64_t now = monotonic_us();
    while (head_ && head_->deadline_us_ <= now) {
      Alarm* due = head_;
      unlink(*due);
      due->action_(due->context_);
    }
  }

  void run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      if (manual_time() || !head_) {
        wake_.wait(lock);
        continue;
      }
      ring_due_locked();
      // The deadline may have passed since the ringing; the negative wait then ends at once and
      // the loop rings it.
      if (head_)
        wake_.wait_for(lock, std::chrono::microseconds(head_->deadline_us_ - monotonic_us()));
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  Alarm* head_ = nullptr;
  bool thread_started_ = false;
};

void Alarm::schedule(int64_t deadline_us) { AlarmList::instance().schedule(*this, deadline_us); }

void Alarm::cancel() { AlarmList::instance().cancel(*this); }

int scheduled_alarm_count() { return AlarmList::instance().count(); }

namespace detail {
void ring_due_alarms() { AlarmList::instance().ring_due(); }
void clock_mode_changed() { AlarmList::instance().mode_changed(); }
}  // namespace detail

}  // namespace brevanic::platform
