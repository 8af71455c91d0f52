// Named waiting points of the native services: an owner record keeps a list of entries,
// each a name (UTF-16) with an id, a value word, the completion block of the waiter that
// made it and the blocks of further waiters on the same name and id. Removing an entry wakes
// its further waiters (not its maker). VM thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/event.h"
#include "runloop/timed_waiters.h"

namespace brevanic::runloop {

// Calls the block's wake function, then sets the wake-up event. Any thread.
void OPL_os_wakeWaiter(CompletionBlock& block, platform::Event& wakeup);

class ListenerEntries {
 public:
  static constexpr int32_t kAddedAsWaiter = 0;
  static constexpr int32_t kMade = 1;  // a new entry, or the waiter made it
  static constexpr int32_t kOutOfMemory = 3;
  static constexpr size_t kWaiterGrowth = 10;

  // The entry of this name and id gets `waiter` as a further waiter (kAddedAsWaiter), unless
  // the waiter made it (kMade); without one, a new entry made by the waiter goes to the head
  // of the list with value 0 (kMade). kOutOfMemory leaves the list as it was.
  int32_t add(std::u16string_view name, int32_t id, CompletionBlock& waiter);
  // Sets the value of the first entry with this name.
  void setValue(std::u16string_view name, int32_t value);
  // Removes the first entry with this value and id and wakes its further waiters.
  void remove(int32_t value, int32_t id, platform::Event& wakeup);

 private:
  struct Entry {
    std::u16string name;
    int32_t id;
    int32_t value = 0;
    CompletionBlock* maker;
    std::vector<CompletionBlock*> waiters;  // capacity grows by kWaiterGrowth
  };
  std::vector<std::unique_ptr<Entry>> entries_;  // head first
};

}  // namespace brevanic::runloop
