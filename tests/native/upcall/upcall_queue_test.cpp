// Upcall queues: argument encodings read back across the ring's end, room rules, drain
// order by priority, events that stay when the class side cannot take them, and posts from
// two OS threads at once.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/event.h"
#include "upcall/process_queues.h"
#include "upcall/upcall_queue.h"
#include "upcall/upcall_queue_list.h"

namespace brevanic::upcall {
namespace {

// One argument in decoded form. Only the member that isString selects is filled and the other
// stays empty, so the defaulted comparison is exact; an empty string and an empty integer list
// differ in isString alone.
struct Argument {
  bool isString = false;
  std::u16string units;
  std::vector<int32_t> ints;
  bool operator==(const Argument&) const = default;
};

// A whole event copied out of the queue, so it can be compared after the drain has moved past the
// words it came from.
struct Event {
  int32_t sender = 0, id = 0, subCode = 0;
  std::vector<Argument> arguments;
  bool operator==(const Event&) const = default;
};

Argument string(std::u16string units) { return {true, std::move(units), {}}; }
Argument ints(std::vector<int32_t> values) { return {false, {}, std::move(values)}; }

// Copies the event the reader stands on. Arguments come in posting order: nextArgument gives the
// kind and length, and the matching read call then takes the content into a buffer of that size.
Event read(UpcallEventReader& reader) {
  Event event{reader.sender(), reader.eventId(), reader.subCode(), {}};
  for (int32_t i = 0; i < reader.argumentCount(); ++i) {
    UpcallEventReader::Argument form = reader.nextArgument();
    // Stops before a bad length drives the resize below. The empty event returned has id 0, which
    // matches none of the events expected here, so corruption shows up as a failed comparison.
    if (form.length > 4096)  // only a corrupted queue holds such a length
      return {};
    Argument argument;
    argument.isString = form.isString;
    if (form.isString) {
      // The length counts 16-bit units for strings and integers for lists, not ring words: u"odd"
      // has length 3.
      argument.units.resize(static_cast<size_t>(form.length));
      reader.readUnits(argument.units.data());
    } else {
      argument.ints.resize(static_cast<size_t>(form.length));
      reader.readInts(argument.ints.data());
    }
    event.arguments.push_back(std::move(argument));
  }
  return event;
}

// Every event waiting in the list, in the order the drain delivers them.
std::vector<Event> drain(UpcallQueueList& list) {
  std::vector<Event> events;
  // The consumer accepts each event, so a false result here would mean that the drain itself broke
  // off.
  EXPECT_TRUE(list.dispatchAll([&](UpcallEventReader& reader) {
    events.push_back(read(reader));
    return true;
  }));
  return events;
}

class UpcallQueueTest : public ::testing::Test {
 protected:
  // Declared before the list because the list is constructed with it. The reset is automatic, so a
  // successful wait uses up the signal and the next wait sees only later posts.
  platform::Event wakeup{platform::Event::Reset::automatic};
  UpcallQueueList list{wakeup};
};

TEST_F(UpcallQueueTest, ArgumentsReadBackUnchangedAlsoAcrossTheEndOfTheRing) {
  const int32_t numbers[] = {1, -2, 0x7fffffff, INT32_MIN, 5};
  const Event expected[] = {
      {-1, 111, 5, {ints({3})}},
      {7, 501, 0, {ints({1, -2, 0x7fffffff, INT32_MIN, 5}), string(u"odd")}},
      {7, 301, 1, {string(u"even"), string(u""), string(u""), ints({})}},
      {-1, 201, 2, {string(u"\u00e9\u00ff\x01z")}},
      {-1, 111, 2, {}},
  };
  // Each round takes 40 words of a ring of 37, so the rounds wrap at changing places.
  UpcallQueue* queue = list.createQueue(37, 0);
  ASSERT_NE(queue, nullptr);
  // An event takes four words, plus one word and the content for each argument, with two string
  // units to a word. The first three events take 6 + 13 + 10 = 29 words and the last two 7 + 4 =
  // 11. Since 40 is 3 more than 37, each round starts 3 words further on and the ring's end cuts
  // the events at a different place.
  for (int round = 0; round < 12; ++round) {
    ASSERT_TRUE(queue->post(-1, 111, 5, std::vector{UpcallArgument::integer(3)}));
    ASSERT_TRUE(queue->post(7, 501, 0,
                            std::vector{UpcallArgument::integers(numbers),
                                        UpcallArgument::units(u"odd")}));
    ASSERT_TRUE(queue->post(7, 301, 1,
                            std::vector{UpcallArgument::bytes("even"), UpcallArgument::bytes(""),
                                        UpcallArgument::units(u""),
                                        UpcallArgument::integers({})}));
    // Draining between the two groups is necessary: all 40 words together would not fit into the
    // ring.
    EXPECT_EQ(drain(list), std::vector<Event>(expected, expected + 3)) << "round " << round;
    // Bytes widen one to one into units, so 0xE9 reads back as U+00E9 and is not taken for part of
    // a UTF-8 sequence.
    ASSERT_TRUE(queue->post(-1, 201, 2, std::vector{UpcallArgument::bytes("\xE9\xFF\x01z")}));
    ASSERT_TRUE(queue->post(-1, 111, 2, {}));
    EXPECT_EQ(drain(list), std::vector<Event>(expected + 3, expected + 5)) << "round " << round;
  }
}

TEST_F(UpcallQueueTest, SignatureLettersPickTheArgumentsAndUnknownOnesAreSkipped) {
  UpcallQueue* queue = OPL_upcall_createQueue(64, 0);
  ASSERT_NE(queue, nullptr);
  const int32_t values[] = {4, 5};
  EXPECT_EQ(OPL_upcall_pending(), 0);
  // The letters i, I, s and a take 42, the values with their count, the units with their count,
  // and the zero-terminated "yo". The letters x and ? use up no argument; if they did, the ones
  // after them would be read out of step.
  ASSERT_EQ(OPL_upcall_post(queue, 3, 301, 9, "ixI?sa", 42, values, 2, u"hi", 2, "yo"), 1);
  EXPECT_EQ(OPL_upcall_pending(), 1);
  EXPECT_TRUE(vmWakeupEvent().wait_for(0)) << "a post wakes the VM thread";
  std::vector<Event> events = drain(processUpcallQueues());
  EXPECT_EQ(events, (std::vector<Event>{
                        {3, 301, 9, {ints({42}), ints({4, 5}), string(u"hi"), string(u"yo")}}}));
  EXPECT_EQ(OPL_upcall_pending(), 0);
  // The valid first argument does not save the event: a bad count further along rejects the post
  // as a whole.
  EXPECT_EQ(OPL_upcall_post(queue, 3, 301, 9, "iI", 1, values, -1), 0);
  EXPECT_EQ(OPL_upcall_post(queue, 3, 301, 9, "s", u"x", -2), 0);
  EXPECT_EQ(OPL_upcall_pending(), 0) << "a negative count posts nothing";
  // This queue is in the process-wide list, which outlives the fixture, so it has to be taken out
  // by hand.
  OPL_upcall_destroyQueue(queue);
}

TEST_F(UpcallQueueTest, AnEventNeedsOneWordMoreThanItTakes) {
  UpcallQueue* queue = list.createQueue(48, 10);
  const std::vector sixWords{UpcallArgument::integer(1)};
  for (int i = 0; i < 7; ++i)
    ASSERT_TRUE(queue->post(-1, 301, i, sixWords)) << i;  // 42 words used, 6 free
  // Uses up the signal left by the seven posts. Without this, the later check that dropped events
  // wake nobody would find the old signal.
  ASSERT_TRUE(wakeup.wait_for(0));
  EXPECT_EQ(queue->committedWritePosition(), 42);
  EXPECT_FALSE(queue->post(-1, 301, 7, sixWords)) << "6 words need 7 free";
  // Three units fill two words, so this event takes 4 + 1 + 2 = 7 words and needs 8 free.
  EXPECT_FALSE(queue->post(-1, 301, 7, std::vector{UpcallArgument::units(u"abc")}));
  EXPECT_FALSE(wakeup.wait_for(0)) << "a dropped event wakes nobody";
  EXPECT_EQ(queue->committedWritePosition(), 42);
  ASSERT_TRUE(queue->post(-1, 301, 8, {})) << "4 words fit into 6";
  EXPECT_EQ(queue->committedWritePosition(), 46);
  // Only two words are left of the 48, and even an event without arguments needs five free.
  EXPECT_FALSE(queue->post(-1, 301, 9, {}));

  std::vector<Event> events = drain(list);
  ASSERT_EQ(events.size(), 8u);
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(events[i], (Event{-1, 301, i, {ints({1})}}));
  EXPECT_EQ(events[7], (Event{-1, 301, 8, {}}));
  EXPECT_EQ(queue->readPosition(), 46);
  // Six words from position 46 run past the end at 48, so this post also has to wrap.
  EXPECT_TRUE(queue->post(-1, 301, 10, sixWords)) << "the drained room is free again";

  // Two words is the smallest capacity accepted; a smaller one gives a null queue.
  EXPECT_EQ(list.createQueue(1, 0), nullptr);
  EXPECT_NE(list.createQueue(2, 0), nullptr);
}

TEST_F(UpcallQueueTest, QueuesDrainByPriorityNewestFirstAmongEquals) {
  UpcallQueue* media = list.createQueue(kMediaQueue.capacity, kMediaQueue.priority);
  UpcallQueue* manager =
      list.createQueue(kApplicationManagerQueue.capacity, kApplicationManagerQueue.priority);
  UpcallQueue* forms = list.createQueue(kNativeFormsQueue.capacity, kNativeFormsQueue.priority);
  UpcallQueue* urgent = list.createQueue(64, -5);
  for (int i = 0; i < 2; ++i) {
    // The posts alternate between the queues, so the grouped order below can only come from
    // emptying one queue before turning to the next. Within a queue, the order of posting stays.
    for (auto [queue, id] : {std::pair{media, 301}, {manager, 111}, {forms, 501}, {urgent, 7}})
      ASSERT_TRUE(queue->post(-1, id, i, {}));
  }
  std::vector<std::pair<int32_t, int32_t>> order;
  for (const Event& event : drain(list))
    order.emplace_back(event.id, event.subCode);
  EXPECT_EQ(order, (std::vector<std::pair<int32_t, int32_t>>{
                       {7, 0}, {7, 1}, {501, 0}, {501, 1}, {111, 0}, {111, 1}, {301, 0}, {301, 1}}));

  // Taking one queue out must leave the others linked and still able to deliver.
  list.destroyQueue(forms);
  ASSERT_TRUE(manager->post(-1, 111, 3, {}));
  EXPECT_TRUE(list.pending());
  EXPECT_EQ(drain(list).size(), 1u);
  EXPECT_FALSE(list.pending());
}

TEST_F(UpcallQueueTest, AnEventTheClassSideCannotTakeStaysAtTheHead) {
  UpcallQueue* first = list.createQueue(64, 0);
  UpcallQueue* second = list.createQueue(64, 1);
  ASSERT_TRUE(first->post(-1, 111, 0, std::vector{UpcallArgument::units(u"a"),
                                                  UpcallArgument::units(u"b")}));
  ASSERT_TRUE(first->post(-1, 111, 1, {}));
  ASSERT_TRUE(second->post(-1, 301, 0, {}));

  int calls = 0;
  // Runs out of memory halfway through the first event's arguments.
  EXPECT_FALSE(list.dispatchAll([&](UpcallEventReader& reader) {
    ++calls;
    // Reads the first of two arguments and then refuses the event. One unit of buffer is enough
    // because the string is u"a".
    reader.nextArgument();
    char16_t unit;
    reader.readUnits(&unit);
    return false;
  }));
  EXPECT_EQ(calls, 1) << "draining stops at the failure";
  // The read position moves only once the consumer has accepted the event, so the partial read
  // leaves no trace and the next drain starts again at the first argument.
  EXPECT_EQ(first->readPosition(), 0);

  std::vector<Event> events = drain(list);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0], (Event{-1, 111, 0, {string(u"a"), string(u"b")}}));
  EXPECT_EQ(events[2].id, 301);
}

// The consumer runs class code, during which class threads may make and destroy queues on
// the same OS thread: the list must not be locked then, and a queue destroyed while its
// event is being handed over stays usable until the drain ends.
TEST_F(UpcallQueueTest, QueuesMadeAndDestroyedDuringTheDrain) {
  UpcallQueue* manager = list.createQueue(64, 0);
  UpcallQueue* media = list.createQueue(64, 1);
  ASSERT_TRUE(manager->post(-1, 111, 0, {}));
  ASSERT_TRUE(manager->post(-1, 111, 1, {}));
  ASSERT_TRUE(media->post(-1, 301, 0, {}));
  UpcallQueue* made = nullptr;
  std::vector<int32_t> seen;
  EXPECT_TRUE(list.dispatchAll([&](UpcallEventReader& reader) {
    // Packs id and subcode into one number: event 111 with subcode 0 becomes 1110.
    seen.push_back(reader.eventId() * 10 + reader.subCode());
    if (reader.eventId() == 111 && reader.subCode() == 0) {
      list.destroyQueue(manager);
      // Priority 2 comes after the media queue's 1, so the running drain still has this queue
      // ahead of it and delivers its event in the same pass.
      made = list.createQueue(64, 2);
      EXPECT_TRUE(made->post(-1, 501, 0, {}));
    }
    return true;
  }));
  EXPECT_EQ(seen, (std::vector<int32_t>{1110, 3010, 5010}))
      << "the destroyed queue's other event is dropped, the new queue drained";
  EXPECT_FALSE(list.pending());
}

// A queue that keeps its overflow (the keys' queue) takes every event in order whatever the
// ring holds, and of the events posted with a coalescing key, the latest replaces the one
// waiting last in the overflow, and only that one.
TEST_F(UpcallQueueTest, AQueueThatKeepsItsOverflowLosesNothingAndCoalescesOnlyTheLast) {
  UpcallQueue* queue = list.createQueue(48, 0);
  queue->keepOverflow();
  // A coalescing value of 0 means no key: such an event is appended and replaces nothing.
  const auto key = [&](int32_t i, uint64_t coalescing = 0) {
    return queue->post(-1, 501, i, std::vector{UpcallArgument::integer(i)}, coalescing);
  };
  // Each event takes 6 words and needs 7 free, so the ring is full for them at 42 of 48 words and
  // the other 13 go to the overflow.
  for (int32_t i = 0; i < 20; ++i) ASSERT_TRUE(key(i)) << i;  // 7 fit into the ring
  ASSERT_TRUE(key(20, 7));
  ASSERT_TRUE(key(21, 7)) << "replaces 20";
  ASSERT_TRUE(key(22));
  ASSERT_TRUE(key(23, 7)) << "22 waits after 21: kept";
  // The last one waiting is 23 with key 7; a different key does not replace it.
  ASSERT_TRUE(key(24, 8));
  // 4 + 1 + 44 makes 49 words against a ring of 48, so waiting in the overflow could not help it.
  EXPECT_FALSE(queue->post(-1, 501, 0, std::vector{UpcallArgument::integers(std::vector<int32_t>(44))}))
      << "an event larger than the ring never fits";
  std::vector<int32_t> order;
  for (const Event& event : drain(list)) order.push_back(event.subCode);
  std::vector<int32_t> expected;
  for (int32_t i = 0; i < 20; ++i) expected.push_back(i);
  expected.insert(expected.end(), {21, 22, 23, 24});
  EXPECT_EQ(order, expected);
  EXPECT_TRUE(queue->empty());

  // The overflow has a limit: past it a post fails, and draining makes room again.
  int32_t taken = 0;
  while (key(taken) && taken < UpcallQueue::kOverflowLimit + 100) ++taken;
  // Seven events sit in the ring and the rest fill the overflow to its limit. The extra 100 in the
  // loop's condition only ends the loop if no post fails.
  EXPECT_EQ(taken, UpcallQueue::kOverflowLimit + 7);
  EXPECT_EQ(drain(list).size(), static_cast<size_t>(taken));
  EXPECT_TRUE(key(0));
}

// Two OS threads post events of different sizes into one queue while the VM thread drains
// it; every event must arrive whole, in each poster's order, or be dropped whole (never,
// when the queue keeps its overflow).
class UpcallQueuePostersTest : public UpcallQueueTest, public ::testing::WithParamInterface<bool> {};

TEST_P(UpcallQueuePostersTest, PostsFromTwoThreadsNeverCorruptTheQueue) {
  constexpr int kPostsPerThread = 100000;
  UpcallQueue* queue = list.createQueue(2048, 0);
  if (GetParam()) queue->keepOverflow();
  std::atomic<int> posted[2] = {0, 0};
  std::atomic<int> running{2};
  std::atomic<bool> go{false};

  auto poster = [&](int thread) {
    // Both threads spin until the flag is set, so that their posts overlap from the start.
    while (!go) {
    }
    std::vector<int32_t> payload;
    for (int i = 0; i < kPostsPerThread; ++i) {
      // Sizes cycle with periods 61 and 37, which share no factor, so the combinations repeat only
      // after 2257 posts. The largest event takes 4 + 61 + 19 = 84 words. The fill value names
      // thread and post, and 100000 posts stay below the 1000000 between the threads.
      payload.assign(static_cast<size_t>(i % 61), thread * 1000000 + i);
      std::u16string text(static_cast<size_t>(i % 37), static_cast<char16_t>(u'a' + thread));
      if (queue->post(thread, 111, i,
                      std::vector{UpcallArgument::integers(payload), UpcallArgument::units(text)}))
        ++posted[thread];
    }
    // Comes after the last post, so once the count is zero nothing more can arrive.
    --running;
  };
  std::thread a(poster, 0), b(poster, 1);
  go = true;

  int delivered[2] = {0, 0};
  int last[2] = {-1, -1};
  int corrupt = 0;
  auto check = [&](UpcallEventReader& reader) {
    Event event = read(reader);
    const int thread = event.sender;
    const int i = event.subCode;
    // The thread number is checked first because it indexes last. Subcodes must rise but may leave
    // gaps, since a full ring drops events; a repeated or reordered event fails.
    bool whole = (thread == 0 || thread == 1) && event.id == 111 && i > last[thread] &&
                 event.arguments.size() == 2 &&
                 event.arguments[0] ==
                     ints(std::vector<int32_t>(static_cast<size_t>(i % 61), thread * 1000000 + i)) &&
                 event.arguments[1] ==
                     string(std::u16string(static_cast<size_t>(i % 37),
                                           static_cast<char16_t>(u'a' + thread)));
    if (!whole) {
      ++corrupt;
      // Accepts the bad event so that the drain goes on and counts further damage instead of
      // stopping at it.
      return true;
    }
    last[thread] = i;
    ++delivered[thread];
    return true;
  };
  while (running > 0 || list.pending()) {
    if (!list.dispatchAll(check))
      break;
    // The wait is bounded because a poster that finishes sends no signal of its own; the loop has
    // to look at the running count again.
    wakeup.wait_for(1);
  }
  a.join();
  b.join();
  list.dispatchAll(check);

  EXPECT_EQ(corrupt, 0);
  // Holds with drops as well, since posted counts only the posts that were accepted.
  EXPECT_EQ(delivered[0], posted[0].load());
  EXPECT_EQ(delivered[1], posted[1].load());
  // Without this, a queue that refused every post would pass the two comparisons with zeros.
  EXPECT_GT(posted[0] + posted[1], 0);
}

// Runs the test with false, where a full ring drops events, and with true, where the overflow is
// kept.
INSTANTIATE_TEST_SUITE_P(RingOnlyAndOverflow, UpcallQueuePostersTest, ::testing::Bool());

}  // namespace
}  // namespace brevanic::upcall
