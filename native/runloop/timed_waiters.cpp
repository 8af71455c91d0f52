/*
 * Polls a linked list of records that their users own. OPL_os_flagSignalled only raises a flag;
 * run turns that flag or a passed deadline into a status, calls the poll function of each record
 * that is not parked, and answers how long the caller may sleep.
 */
#include "runloop/timed_waiters.h"

#include <algorithm>

namespace brevanic::runloop {

void OPL_os_flagSignalled(CompletionBlock& block) {
  block.signalled.store(1, std::memory_order_release);
}

CompletionBlock& TimedWaiterList::add(TimedWaiter& record, TimedWaiterPoll poll, void* userData) {
  TimedWaiter** link = &head_;
  while (*link != nullptr && *link != &record) link = &(*link)->next;
  // A record already in the list keeps its place and is only reset.
  if (*link == nullptr) {
    record.next = nullptr;
    *link = &record;
  }
  record.poll = poll;
  record.userData = userData;
  record.deadlineMs = 0;
  CompletionBlock& block = record.completion;
  block.status.store(kWaiting, std::memory_order_relaxed);
  block.relativeTimeoutMs = 0;
  block.signalled.store(0, std::memory_order_relaxed);
  return block;
}

void TimedWaiterList::remove(TimedWaiter& record) {
  for (TimedWaiter** link = &head_; *link != nullptr; link = &(*link)->next) {
    if (*link == &record) {
      *link = record.next;
      record.next = nullptr;
      return;
    }
  }
}

int32_t TimedWaiterList::run(int64_t nowMs) {
  for (TimedWaiter* record = head_; record != nullptr;) {
    // Read before the poll, since remove clears the record's own link.
    TimedWaiter* const next = record->next;
    CompletionBlock& block = record->completion;
    // At nowMs 1000 a timeout of 250 gives the deadline 1250; zeroing the timeout keeps later runs
    // from pushing it back.
    if (block.relativeTimeoutMs != 0) {
      record->deadlineMs = nowMs + block.relativeTimeoutMs;
      block.relativeTimeoutMs = 0;
    }
    // The flag is taken before the poll, so a signal raised during the poll is kept for the next
    // run. A signal also wins over a deadline that has passed.
    if (block.signalled.exchange(0, std::memory_order_acquire) != 0) {
      block.status.store(kSignalled, std::memory_order_relaxed);
    } else if (record->deadlineMs != 0 && nowMs >= record->deadlineMs) {
      block.status.store(kTimedOut, std::memory_order_relaxed);
      record->deadlineMs = 0;
    }
    if (block.status.load(std::memory_order_relaxed) != kParked) {
      CompletionBlock* const previous = current_;
      current_ = &block;
      const int32_t leave = record->poll(*record, record->userData);
      current_ = previous;
      if (leave != 0) remove(*record);
    }
    record = next;
  }

  int64_t nearest = kNoDeadline;
  for (const TimedWaiter* record = head_; record != nullptr; record = record->next) {
    // A signal still raised here came after its record was checked, so the caller must run again
    // without sleeping.
    if (record->completion.signalled.load(std::memory_order_acquire) != 0) return 0;
    if (record->deadlineMs != 0)
      nearest = std::min(nearest, std::max<int64_t>(record->deadlineMs - nowMs, 0));
  }
  return static_cast<int32_t>(nearest);
}

TimedWaiterList& processTimedWaiters() {
  static TimedWaiterList* const list = new TimedWaiterList;
  return *list;
}

}  // namespace brevanic::runloop
