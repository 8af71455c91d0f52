// Named listener entries: who makes an entry and who waits on it, matching on the whole
// name and the id, and removal waking the further waiters only.
#include <gtest/gtest.h>

#include <deque>

#include "runloop/listener_entries.h"

namespace brevanic::runloop {
namespace {

void countWake(CompletionBlock& block) { block.signalled.fetch_add(1); }

CompletionBlock& waiter(std::deque<CompletionBlock>& blocks) {
  CompletionBlock& block = blocks.emplace_back();
  block.wake = countWake;
  return block;
}

TEST(ListenerEntriesTest, MakerAndFurtherWaitersAndRemovalWakingTheWaitersOnly) {
  platform::Event wakeup(platform::Event::Reset::automatic);
  std::deque<CompletionBlock> blocks;
  ListenerEntries entries;
  CompletionBlock& maker = waiter(blocks);
  EXPECT_EQ(entries.add(u"contacts", 4, maker), ListenerEntries::kMade);
  EXPECT_EQ(entries.add(u"contacts", 4, maker), ListenerEntries::kMade);
  // More waiters than the first capacity.
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(entries.add(u"contacts", 4, waiter(blocks)), ListenerEntries::kAddedAsWaiter);
  // Another id or another length of name is another entry.
  CompletionBlock& other = waiter(blocks);
  EXPECT_EQ(entries.add(u"contacts", 5, other), ListenerEntries::kMade);
  EXPECT_EQ(entries.add(u"contact", 4, other), ListenerEntries::kMade);

  entries.setValue(u"contacts", 77);  // the newest entry of that name: id 5
  entries.remove(77, 4, wakeup);      // no entry has value 77 and id 4
  EXPECT_FALSE(wakeup.wait_for(0));
  entries.remove(77, 5, wakeup);
  EXPECT_FALSE(wakeup.wait_for(0));  // an entry without further waiters wakes nobody

  entries.setValue(u"contacts", 9);  // now the entry of id 4
  entries.remove(9, 4, wakeup);
  EXPECT_TRUE(wakeup.wait_for(0));
  EXPECT_EQ(maker.signalled.load(), 0);
  for (size_t i = 1; i <= 12; ++i) EXPECT_EQ(blocks[i].signalled.load(), 1);
  // Gone: the next waiter makes a new entry.
  EXPECT_EQ(entries.add(u"contacts", 4, blocks[1]), ListenerEntries::kMade);
}

TEST(ListenerEntriesTest, WakeWaiterCallsTheWakeFunctionAndWakesTheVmThread) {
  platform::Event wakeup(platform::Event::Reset::automatic);
  CompletionBlock block;
  block.wake = OPL_os_flagSignalled;
  OPL_os_wakeWaiter(block, wakeup);
  EXPECT_EQ(block.signalled.load(), 1);
  EXPECT_TRUE(wakeup.wait_for(0));
}

}  // namespace
}  // namespace brevanic::runloop
