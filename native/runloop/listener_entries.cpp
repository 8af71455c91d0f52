/*
 * Groups waiters by name and id, newest entry first. add joins an existing entry or makes one,
 * setValue tags it, and remove finds it by that tag and wakes those who joined. Blocks are held as
 * bare pointers, so a joined block must stay alive until its entry is removed.
 */
#include "runloop/listener_entries.h"

#include <new>

namespace brevanic::runloop {

void OPL_os_wakeWaiter(CompletionBlock& block, platform::Event& wakeup) {
  if (block.wake != nullptr) block.wake(block);
  wakeup.set();
}

int32_t ListenerEntries::add(std::u16string_view name, int32_t id, CompletionBlock& waiter) {
  try {
    for (const std::unique_ptr<Entry>& entry : entries_) {
      if (entry->id != id || entry->name != name) continue;
      if (entry->maker == &waiter) return kMade;
      std::vector<CompletionBlock*>& waiters = entry->waiters;
      // Makes room before push_back, ten at a time: a full vector of 10 asks for 20.
      if (waiters.size() == waiters.capacity()) waiters.reserve(waiters.capacity() + kWaiterGrowth);
      waiters.push_back(&waiter);
      return kAddedAsWaiter;
    }
    auto entry = std::make_unique<Entry>(Entry{std::u16string(name), id, 0, &waiter, {}});
    entry->waiters.reserve(kWaiterGrowth);
    entries_.insert(entries_.begin(), std::move(entry));
    return kMade;
  } catch (const std::bad_alloc&) {
    return kOutOfMemory;
  }
}

void ListenerEntries::setValue(std::u16string_view name, int32_t value) {
  for (const std::unique_ptr<Entry>& entry : entries_) {
    if (entry->name == name) {
      entry->value = value;
      return;
    }
  }
}

void ListenerEntries::remove(int32_t value, int32_t id, platform::Event& wakeup) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if ((*it)->value != value || (*it)->id != id) continue;
    // The entry leaves the list before its waiters are woken, so a wake function that comes back
    // to this list no longer finds it.
    const std::unique_ptr<Entry> entry = std::move(*it);
    entries_.erase(it);
    for (CompletionBlock* waiter : entry->waiters) OPL_os_wakeWaiter(*waiter, wakeup);
    return;
  }
}

}  // namespace brevanic::runloop
