#include "kernel/heap/compactor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "collector_fixture.h"
#include "kernel/heap/gc_torture.h"
#include "kernel/heap/hole_table.h"

namespace brevanic::kernel {
namespace {

using namespace testing;

TEST(HoleTable, KeepsTheSixLargestGapsAndTakesTheBestFit) {
  HoleTable table;
  EXPECT_EQ(table.take(32), 0u);
  // Six gaps enter; a seventh smaller than all of them is given back at once.
  for (std::uint32_t i = 0; i < 6; ++i) {
    EXPECT_FALSE(table.offer({0x1000 * (i + 1), 64 * (i + 1), i}).has_value());
  }
  EXPECT_EQ(table.largest(), 384u);
  auto rejected = table.offer({0x9000, 64, 6});
  ASSERT_TRUE(rejected.has_value());
  EXPECT_EQ(rejected->start, 0x9000u);
  // A larger one evicts the smallest (64 bytes at 0x1000), which comes back.
  auto evicted = table.offer({0xA000, 512, 7});
  ASSERT_TRUE(evicted.has_value());
  EXPECT_EQ(evicted->start, 0x1000u);
  EXPECT_EQ(evicted->sequence, 0u);
  EXPECT_EQ(table.largest(), 512u);
  // Best fit: 96 bytes come from the 128-byte hole's front; the largest stays.
  EXPECT_EQ(table.take(96), 0x2000u);
  EXPECT_EQ(table.take(32), 0x2000u + 96);
  EXPECT_EQ(table.take(512), 0xA000u);
  EXPECT_EQ(table.largest(), 384u);
  EXPECT_EQ(table.take(400), 0u);
  // A used-up hole is an empty entry: the next gap enters without evicting anything.
  EXPECT_FALSE(table.offer({0xB000, 32, 8}).has_value());
  std::vector<Address> left;
  table.forEachHole([&](const Gap& gap) { left.push_back(gap.start); });
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<Address>{0x3000, 0x4000, 0x5000, 0x6000, 0xB000}));
}

class CompactorTest : public CollectorTest {
 protected:
  void SetUp() override {
    CollectorTest::SetUp();
    compactor = std::make_unique<Compactor>(heap, roots);
    heap.registerCompactor(compactor.get());
    compactor->setVerifyEachCompaction(true);
    compactor->setFaultHandler(recordFault);
  }
  // Collection, then compaction, as the heap runs them when memory is short.
  void collectAndCompact() { heap.collectIfNeeded(100); }

  // The free chunks of the heap, in list order.
  std::vector<Address> freeChunks() const {
    std::vector<Address> chunks;
    for (Address c = heap.freeListHead(); c != heap.sentinel(); c = at<FreeChunk>(c)->next) {
      chunks.push_back(c);
    }
    return chunks;
  }
  // Every word of the given old object places that lies in a free chunk now, past the
  // chunk's header, holds the poison.
  bool vacatedMemoryPoisoned(const std::vector<Address>& oldPlaces) const {
    for (Address c : freeChunks()) {
      const Address end = c + at<FreeChunk>(c)->size;
      for (Address old : oldPlaces) {
        for (Address w = std::max(old, c + static_cast<Address>(sizeof(FreeChunk)));
             w < std::min(end, old + 32); w += 4) {
          if (wordAt(w) != Compactor::kPoison) return false;
        }
      }
    }
    return true;
  }
  Address newIntArray(std::int32_t length, std::uint32_t fill) {
    Address a = heap.newArray(length, intArray);
    for (std::int32_t i = 0; i < length; ++i) wordAt(a + kArrayElementsOffset + 4 * i) = fill + i;
    return a;
  }
  static bool intArrayHolds(Address a, std::uint32_t fill) {
    for (std::int32_t i = 0; i < at<ArrayHeader>(a)->length; ++i) {
      if (wordAt(a + kArrayElementsOffset + 4 * i) != fill + i) return false;
    }
    return true;
  }

  std::unique_ptr<Compactor> compactor;
};

// Live objects of every kind interleaved with garbage: after the compaction the live
// objects lie back to back from the segment's base, one free chunk follows them, and every
// kind of reference names the moved objects: handles, exact slots of frames, reference
// statics, fields pointing forwards and backwards, self references, array elements naming
// one object many times, lock words, weak referents, the native-resource list and a link
// word that is no reference field.
TEST_F(CompactorTest, SlidingUpdatesEveryKindOfReference) {
  Address resource = world.makeClass(kState | class_flags::kNativeResource, 24,
                                     world.objectClass(), {}, {12});
  FrameSlots frame;
  frame.slots.resize(2);
  roots.addSource(frame);
  Address& staticSlot = wordAt(at<ImageHeader>(world.header())->referenceStaticsStart);
  Handle list(roots), array(roots), weak(roots), resources(roots);
  // Two runs of exact slots that share a slot: it is updated once, not chained twice.
  Address shared[2] = {};
  roots.addExactSlots({&shared[0], 2});
  roots.addExactSlots({&shared[1], 1});

  newIntArray(20, 0);  // garbage in front of everything
  for (std::uint32_t i = 30; i-- > 0;) {  // nodes with garbage between them
    list.set(newNode(list.get(), i));
    heap.newArray(3, intArray);
  }
  Handle forward(roots, heap.newObject(pair));  // names objects made after it
  newIntArray(7, 0);
  Address later = newNode(0, 77);
  wordAt(forward.get() + kLeft) = later;
  wordAt(forward.get() + kRight) = forward.get();  // itself
  array.set(heap.newArray(5, objectArray));
  for (int i = 0; i < 5; ++i) wordAt(array.get() + kArrayElementsOffset + 4 * i) = later;
  at<ObjectHeader>(later)->lock = newNode(forward.get(), 88);  // a lock record, backwards
  frame.slots[0] = newIntArray(9, 900);
  newNode(0, 0);
  staticSlot = newIntArray(4, 400);
  weak.set(newWeakReference(newNode(0, 55)));
  Handle referent(roots, wordAt(weak.get() + 12));
  resources.set(heap.newObject(resource));
  wordAt(resources.get() + 12) = newNode(0, 66);
  newIntArray(11, 0);
  frame.slots[1] = heap.newObject(resource);
  shared[1] = newIntArray(3, 300);
  shared[0] = shared[1];

  collectAndCompact();
  EXPECT_EQ(compactor->compactions(), 1u);
  EXPECT_GT(compactor->objectsMoved(), 30u);
  ASSERT_EQ(freeChunks().size(), 1u);
  EXPECT_EQ(freeChunks()[0], segment().usableBase + heap.allocatedBytes());

  EXPECT_EQ(listLength(list.get()), 30u);
  EXPECT_EQ(wordAt(forward.get() + kRight), forward.get());
  later = wordAt(forward.get() + kLeft);
  EXPECT_EQ(wordAt(later + kValue), 77u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(wordAt(array.get() + kArrayElementsOffset + 4 * i), later);
  const Address lock = at<ObjectHeader>(later)->lock;
  EXPECT_EQ(wordAt(lock + kValue), 88u);
  EXPECT_EQ(wordAt(lock + kNext), forward.get());
  EXPECT_TRUE(intArrayHolds(frame.slots[0], 900));
  EXPECT_TRUE(intArrayHolds(staticSlot, 400));
  EXPECT_EQ(wordAt(weak.get() + 12), referent.get());
  EXPECT_EQ(wordAt(referent.get() + kValue), 55u);
  EXPECT_EQ(heap.nativeResourceHead(), frame.slots[1]);
  EXPECT_EQ(wordAt(frame.slots[1] + 20), resources.get());
  EXPECT_EQ(wordAt(wordAt(resources.get() + 12) + kValue), 66u);
  EXPECT_TRUE(intArrayHolds(shared[1], 300));
  EXPECT_EQ(shared[0], shared[1]);
  roots.removeSource(frame);
  roots.removeExactSlots({&shared[0], 2});
  roots.removeExactSlots({&shared[1], 1});
  staticSlot = 0;
}

// A pinned object keeps its address; objects smaller than the gap in front of it move
// into that gap, larger ones slide on behind it.
TEST_F(CompactorTest, PinnedObjectsStayAndSmallObjectsFillTheGapBeforeThem) {
  newIntArray(56, 0);  // 256 bytes of garbage
  Handle pinned(roots, newNode(0, 1));
  heap.pinObject(pinned.get());
  Handle large(roots, newIntArray(56, 100));
  Handle small1(roots, newNode(0, 2));
  Handle small2(roots, newNode(small1.get(), 3));
  const Address pinnedAt = pinned.get();

  collectAndCompact();
  EXPECT_EQ(pinned.get(), pinnedAt);
  EXPECT_EQ(pinCount(at<ObjectHeader>(pinnedAt)->status), 1u);
  EXPECT_LT(small1.get(), pinnedAt);
  EXPECT_LT(small2.get(), pinnedAt);
  EXPECT_EQ(wordAt(small2.get() + kNext), small1.get());
  EXPECT_EQ(large.get(), pinnedAt + 32);
  EXPECT_TRUE(intArrayHolds(large.get(), 100));
  EXPECT_EQ(compactor->objectsMoved(), 2u);
}

// Words of a conservative range keep what they point into in place, at its start or
// inside (a derived pointer into a byte array stays valid). The compaction scans the
// ranges itself: an object the collection found there but that no word names any more
// moves, and no keep-in-place bit survives the compaction.
TEST_F(CompactorTest, ConservativeWordsKeepObjectsInPlaceForThisCompaction) {
  ConservativeWords stack;
  roots.addSource(stack);
  newIntArray(30, 0);
  Handle first(roots, newIntArray(10, 10));
  newIntArray(30, 0);
  Handle second(roots, newIntArray(10, 20));
  const Address firstAt = first.get(), secondAt = second.get();
  stack.words = {firstAt + kArrayElementsOffset + 12};  // a derived pointer to element 3
  heap.runCollector();
  EXPECT_NE(at<ObjectHeader>(firstAt)->status & kStatusKeepInPlace, 0u);

  stack.words = {secondAt + 8};
  compactor->compact();
  EXPECT_NE(first.get(), firstAt);
  EXPECT_EQ(second.get(), secondAt);
  EXPECT_EQ(wordAt(stack.words[0] - 8 + kArrayElementsOffset), 20u);
  EXPECT_EQ(compactor->objectsKeptInPlace(), 1u);
  EXPECT_TRUE(intArrayHolds(first.get(), 10));
  EXPECT_EQ(at<ObjectHeader>(secondAt)->status & kStatusKeepInPlace, 0u);
  EXPECT_FALSE(Heap::isPinned(secondAt));
  roots.removeSource(stack);
}

// Sparse conservative words over live and dead objects created into the last collection's
// chunks (split, some taken whole), once after a compaction moved objects: the walk that
// resumes at the objects the exact roots reached resolves each word as a walk from the
// segment's start would.
TEST_F(CompactorTest, ConservativeWordsResolveAfterCreationsAndCompactions) {
  ConservativeWords stack;
  roots.addSource(stack);
  Handle first(roots, heap.newArray(48, objectArray));
  Handle second(roots, heap.newArray(48, objectArray));
  // Objects of several sizes; those `keep` names are stored in `into`, the others die.
  Address top = 0;  // the end of the highest object created
  auto fill = [&](Address into, std::int32_t salt, bool (*keep)(std::int32_t)) {
    for (std::int32_t i = 0; i < 48; ++i) {
      Address object = (i + salt) % 3 == 0 ? heap.newArray((i * 7 + salt) % 40, intArray)
                                           : newNode(0, static_cast<std::uint32_t>(i));
      wordAt(into + kArrayElementsOffset + 4 * i) = keep(i + salt) ? object : 0;
      top = std::max(top, object + objectFootprint(object));
    }
  };
  const Address base = segment().usableBase;
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    fill(first.get(), round, [](std::int32_t i) { return i % 4 != 1; });
    fill(second.get(), round, [](std::int32_t) { return false; });
    heap.runCollector();  // chunks left behind
    if (round == 2) heap.heapControl(1);  // collection and compaction: objects move
    fill(second.get(), round + 5, [](std::int32_t i) { return i % 6 == 0; });
    stack.words.clear();
    std::vector<Address> expected;
    for (Address word = base + 28; word < top; word += 476) {
      stack.words.push_back(word);
      Address p = base;
      while (p + objectFootprint(p) <= word) p += objectFootprint(p);
      if (!isFreeChunk(p, wordAt(p)) && (expected.empty() || expected.back() != p)) {
        expected.push_back(p);
      }
    }
    heap.runCollector();
    EXPECT_EQ(collector->keptInPlace(), expected);
    EXPECT_EQ(verifyHeap(heap, &roots), "");
  }
  roots.removeSource(stack);
}

// A class made at run time lives in the heap: its record is an object, its VTable lies in
// another (here an int array). Objects name the VTable by their class words, which the
// compaction does not rewrite, so both stay where they are; the instances move.
TEST_F(CompactorTest, HeapClassRecordsAndVTablesStayInPlace) {
  constexpr std::uint32_t kNegativeWords = 6;  // reference map, display, size word
  constexpr std::uint32_t kVTableWords = kNegativeWords + 2;
  const Address classClass = world.makeClass(kState, sizeof(ClassRecord), world.objectClass());
  newIntArray(40, 0);
  Handle holder(roots, newIntArray(kVTableWords, 0));
  newIntArray(40, 0);
  Handle record(roots, heap.newObject(classClass));
  newIntArray(40, 0);
  const Address vtable = holder.get() + kArrayElementsOffset + 4 * kNegativeWords;
  const Address nodeVTable = classRecordAt(node).vtable;
  for (std::uint32_t i = 0; i < kVTableWords; ++i) {
    wordAt(vtable - 4 * kNegativeWords + 4 * i) = wordAt(nodeVTable - 4 * kNegativeWords + 4 * i);
  }
  for (std::uint32_t w = 3; w < sizeof(ClassRecord) / 4; ++w) wordAt(record.get() + 4 * w) = wordAt(node + 4 * w);
  at<VTable>(vtable)->classRecord = record.get();
  classRecordAt(record.get()).vtable = vtable;
  Handle instance(roots, heap.newObject(node));
  at<ObjectHeader>(instance.get())->classWord = vtable;
  wordAt(instance.get() + kValue) = 42;
  const Address holderAt = holder.get(), recordAt = record.get(), instanceAt = instance.get();

  collectAndCompact();
  EXPECT_EQ(holder.get(), holderAt);
  EXPECT_EQ(record.get(), recordAt);
  EXPECT_NE(instance.get(), instanceAt);
  EXPECT_EQ(at<ObjectHeader>(instance.get())->classWord, vtable);
  EXPECT_EQ(wordAt(instance.get() + kValue), 42u);
}

// A request that no free chunk holds although the free bytes would: the escalation's
// collection frees the garbage between live objects, its compaction joins the gaps, and
// the retry succeeds. A request beyond the free bytes throws the preallocated error, and
// memory dropped afterwards serves it.
TEST_F(CompactorTest, EscalationCompactsAFragmentedHeapAndRecoversFromOutOfMemory) {
  Handle live(roots, heap.newArray(4000, objectArray));
  std::int32_t count = 0;
  while (heap.freeBytes() >= 128) {  // 64-byte arrays, kept and dropped alternately
    Address kept = newIntArray(7, static_cast<std::uint32_t>(count));
    heap.newArray(7, intArray);
    wordAt(live.get() + kArrayElementsOffset + 4 * count++) = kept;
  }
  ASSERT_EQ(collector->collections(), 0u);
  Handle big(roots, heap.newArray(1000, intArray));  // 4 KB
  EXPECT_EQ(collector->collections(), 1u);
  EXPECT_EQ(compactor->compactions(), 1u);
  for (std::int32_t i = 0; i < count; ++i) {
    ASSERT_TRUE(intArrayHolds(wordAt(live.get() + kArrayElementsOffset + 4 * i),
                              static_cast<std::uint32_t>(i)));
  }

  bool thrown = false;
  try {
    heap.newArray(heap.freeBytes(), intArray);
  } catch (const ThrowRequest& request) {
    thrown = request.kind == ThrowableKind::kPreallocatedOutOfMemoryError;
  }
  EXPECT_TRUE(thrown);
  live.set(0);
  Handle bigger(roots, heap.newArray(30000, intArray));
  EXPECT_NE(bigger.get(), 0u);
}

// Forced release, replacement and shrinking move a segment's objects out into the other
// segment's free end.
TEST_F(CompactorTest, SegmentsAreEvacuatedAndReplacedThroughTheCompaction) {
  const Address spare = world.spare();
  ASSERT_TRUE(heap.addSegment(spare, 64 * 1024, true));
  Handle list(roots);
  buildList(list, 100);  // in the new segment, which heads the free list
  ASSERT_EQ(heap.segmentContaining(list.get())->rawBlock, spare);
  Handle array(roots, newIntArray(100, 5));

  ASSERT_TRUE(heap.releaseSegmentAt(spare));
  EXPECT_EQ(heap.segmentContaining(list.get()), &segment());
  EXPECT_EQ(listLength(list.get()), 100u);
  EXPECT_TRUE(intArrayHolds(array.get(), 5));
  EXPECT_EQ(blocks.released, std::vector<Address>{spare});

  // Replace a segment that holds objects with a larger block.
  ASSERT_TRUE(heap.addSegment(spare, 32 * 1024, true));
  buildList(list, 100);
  const Address replacement = spare + 64 * 1024;
  ASSERT_TRUE(heap.replaceSegment(spare, replacement, 48 * 1024, true));
  EXPECT_NE(heap.segmentContaining(list.get())->rawBlock, spare);
  EXPECT_EQ(listLength(list.get()), 100u);
  EXPECT_EQ(heap.segmentContaining(spare + 64), nullptr);

  // Shrinking slides the objects of the segment that is no pin area into the pin area's
  // holes and gives the emptied block back.
  ASSERT_NE(heap.segmentContaining(list.get()), &segment());
  heap.shrink();
  EXPECT_EQ(heap.segmentContaining(list.get()), &segment());
  EXPECT_EQ(heap.segmentContaining(replacement + 64), nullptr);
  EXPECT_EQ(blocks.released.back(), replacement);
  EXPECT_EQ(listLength(list.get()), 100u);
}

// A segment stops being a pin area once its last pinned object died; the next pinned
// request makes it one again through the escalation's pin-area stage, after a collection
// and a compaction, and lands at the segment's end.
TEST_F(CompactorTest, APinnedRequestRestoresThePinArea) {
  heap.pinNextAllocation();
  Handle pinned(roots, newNode(0, 1));
  pinned.set(0);
  heap.runCollector();
  ASSERT_FALSE(segment().pinArea);
  Handle other(roots, newNode(0, 2));
  heap.pinNextAllocation();
  pinned.set(newNode(0, 3));
  EXPECT_TRUE(segment().pinArea);
  EXPECT_EQ(compactor->compactions(), 1u);
  EXPECT_EQ(pinned.get(), segment().usableBase + segment().usableSize - 32);
  EXPECT_EQ(pinCount(at<ObjectHeader>(pinned.get())->status), 1u);
  EXPECT_EQ(wordAt(other.get() + kValue), 2u);
}

// The move mode with a second segment as large as the first: every compaction moves every
// unpinned object into the other segment, the pinned one stays, and what they left is
// poisoned.
TEST_F(CompactorTest, MoveModeMovesEveryUnpinnedObjectEveryTime) {
  ASSERT_TRUE(heap.addSegment(world.spare(), world.heapBlockSize(), false));
  applyGcTorture(heap, *collector, *compactor, parseGcTorture("move:100000"));
  FrameSlots frame;
  roots.addSource(frame);
  Handle list(roots);
  buildList(list, 50);
  for (int i = 0; i < 20; ++i) frame.slots.push_back(newIntArray(i, 1000 * i));
  // The pinned node must lie in a pin area: the initial segment.
  heap.pinNextAllocation();
  Handle pinned(roots, newNode(0, 9));
  ASSERT_TRUE(segment().pinArea);

  for (int cycle = 0; cycle < 3; ++cycle) {
    std::vector<Address> before;
    for (Address p = list.get(); p != 0; p = wordAt(p + kNext)) before.push_back(p);
    before.insert(before.end(), frame.slots.begin(), frame.slots.end());
    const Address pinnedAt = pinned.get();
    const HeapSegment* from = heap.segmentContaining(list.get());

    collectAndCompact();
    std::vector<Address> after;
    for (Address p = list.get(); p != 0; p = wordAt(p + kNext)) after.push_back(p);
    after.insert(after.end(), frame.slots.begin(), frame.slots.end());
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
      EXPECT_NE(after[i], before[i]) << "cycle " << cycle << " object " << i;
      EXPECT_NE(heap.segmentContaining(after[i]), from);
    }
    EXPECT_EQ(pinned.get(), pinnedAt);
    EXPECT_EQ(listLength(list.get()), 50u);
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(intArrayHolds(frame.slots[i], 1000 * i));
    EXPECT_TRUE(vacatedMemoryPoisoned(before));
  }
  roots.removeSource(frame);
}

// The compact torture mode over lists, trees, weak references and native resources that
// are cleaned up while the heap keeps compacting: the heap stays sound after every cycle.
TEST_F(CompactorTest, CompactTortureKeepsTheHeapSound) {
  applyGcTorture(heap, *collector, *compactor, parseGcTorture("compact:2"));
  Address resource = world.makeClass(kState | class_flags::kNativeResource, 24,
                                     world.objectClass(), {}, {12});
  Handle list(roots), tree(roots), weak(roots, heap.newArray(40, objectArray));
  // Every allocation may move everything: no address is kept across one.
  for (std::uint32_t round = 0; round < 40; ++round) {
    buildList(list, 20);
    Address pairs = heap.newObject(pair);
    wordAt(pairs + kLeft) = tree.get();
    tree.set(pairs);
    wordAt(tree.get() + kRight) = newIntArray(static_cast<std::int32_t>(round), round);
    Address reference = heap.newObject(weakReference);
    wordAt(reference + 12) = list.get();
    wordAt(reference + 16) = wordAt(referenceList);
    wordAt(referenceList) = reference;
    wordAt(weak.get() + kArrayElementsOffset + 4 * round) = reference;
    Address resourceObject = heap.newObject(resource);
    wordAt(resourceObject + 12) = list.get();
  }
  EXPECT_GT(compactor->compactions(), 100u);
  EXPECT_EQ(listLength(list.get()), 20u);
  std::uint32_t depth = 0;
  for (Address p = tree.get(); p != 0; p = wordAt(p + kLeft)) {
    EXPECT_TRUE(intArrayHolds(wordAt(p + kRight), 39 - depth));
    ++depth;
  }
  EXPECT_EQ(depth, 40u);
  // Only the last list is still reachable; the older weak references were cleared.
  EXPECT_EQ(wordAt(wordAt(weak.get() + kArrayElementsOffset + 4 * 39) + 12), list.get());
  EXPECT_EQ(wordAt(wordAt(weak.get() + kArrayElementsOffset) + 12), 0u);
}

// A long random program of creations, drops, links, pinned creations, weak references,
// native resources, dropped ballast, compactions and collections with conservative words
// anywhere in the segments (objects' insides, dead objects, chunks, past the last object),
// over two segments. At each collection the words resolve as a walk from the segment's
// start would, every kept object holds its contents, a weak reference is cleared exactly
// when its referent was neither reachable nor hit, pinned objects stay, and at the end each
// dropped resource was cleaned once with its payload whole. Sweeps over the live objects
// alone and walks both occur.
TEST_F(CompactorTest, RandomProgramKeepsContentsWeakReferencesAndCleanUps) {
  constexpr std::int32_t kSlots = 64;
  const Address resource = world.makeClass(kState | class_flags::kNativeResource, 24,
                                           world.objectClass(), {}, {12});
  class PayloadCleaner : public NativeResourceCleaner {
   public:
    void cleanUp(Address object) noexcept override {
      Address payload = wordAt(object + 12);
      std::uint32_t id = wordAt(payload + kArrayElementsOffset);
      cleaned.push_back(id);
      if (wordAt(payload + kArrayLengthOffset) != 3 || wordAt(payload + kArrayElementsOffset + 8) != id) {
        ++spoilt;
      }
    }
    std::vector<std::uint32_t> cleaned;
    int spoilt = 0;
  } cleaner;
  collector->setCleaner(&cleaner);
  ASSERT_TRUE(heap.addSegment(world.spare(), 64 * 1024, true));
  ConservativeWords stack;
  roots.addSource(stack);

  for (std::uint32_t seed = 1; seed <= 3; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    auto below = [&](std::uint32_t n) { return static_cast<std::uint32_t>(random() % n); };
    Handle table(roots, heap.newArray(kSlots, objectArray));
    auto slot = [&](std::uint32_t i) -> Address& {
      return wordAt(table.get() + kArrayElementsOffset + 4 * i);
    };
    std::vector<std::uint32_t> ids(kSlots, 0), targets(kSlots, 0);
    std::vector<Address> pinnedAt(kSlots, 0);
    std::vector<std::uint32_t> resources, droppedResources;
    std::vector<Address> dropped;  // objects dropped since the last collection
    std::uint32_t seenCollections = collector->collections();
    std::uint32_t nextId = seed * 100000;
    int listSweeps = 0, walks = 0;
    auto store = [&](std::uint32_t i, Address object, std::uint32_t id) {
      if (slot(i) != 0) {
        dropped.push_back(slot(i));
        if (classOf(slot(i)) == resource) droppedResources.push_back(ids[i]);
      }
      slot(i) = object;
      ids[i] = id;
      targets[i] = 0;
      pinnedAt[i] = 0;
    };
    // Nodes reachable from the table (by their ids), through next fields.
    auto reachableIds = [&]() {
      std::vector<std::uint32_t> reached;
      for (std::uint32_t i = 0; i < kSlots; ++i) {
        for (Address n = slot(i); n != 0 && classOf(n) == node; n = wordAt(n + kNext)) {
          if (std::find(reached.begin(), reached.end(), wordAt(n + kValue)) != reached.end()) break;
          reached.push_back(wordAt(n + kValue));
        }
      }
      return reached;
    };

    for (int step = 0; step < 2500; ++step) {
      if (collector->collections() != seenCollections) dropped.clear();
      seenCollections = collector->collections();
      const std::uint32_t i = below(kSlots);
      const std::uint32_t op = below(100);
      const std::uint32_t id = ++nextId;
      if (op < 30) {
        Address n = newNode(0, id);
        std::uint32_t j = below(kSlots);
        if (slot(j) != 0 && classOf(slot(j)) == node) wordAt(n + kNext) = slot(j);
        store(i, n, id);
      } else if (op < 45) {
        std::int32_t length = static_cast<std::int32_t>(below(60));
        Address a = heap.newArray(length, intArray);
        for (std::int32_t k = 0; k < length; ++k) wordAt(a + kArrayElementsOffset + 4 * k) = id;
        store(i, a, id);
      } else if (op < 55) {
        store(i, 0, 0);
      } else if (op < 63) {
        std::uint32_t j = below(kSlots);
        if (slot(j) == 0 || classOf(slot(j)) != node) continue;
        const std::uint32_t target = ids[j];
        Address w = newWeakReference(slot(j));
        store(i, w, id);
        targets[i] = target;
      } else if (op < 67) {
        Address payload = heap.newArray(3, intArray);
        for (int k = 0; k < 3; ++k) wordAt(payload + kArrayElementsOffset + 4 * k) = id;
        Handle held(roots, payload);
        Address r = heap.newObject(resource);
        wordAt(r + 12) = held.get();
        store(i, r, id);
        resources.push_back(id);
      } else if (op < 80) {
        heap.newArray(static_cast<std::int32_t>(256 + below(2048)), intArray);  // ballast
      } else if (op < 83) {
        heap.pinNextAllocation();
        Address n = newNode(0, id);
        store(i, n, id);
        pinnedAt[i] = n;
      } else if (op < 85) {
        heap.heapControl(1);  // collection and compaction
      } else if (op < 90) {
        // Conservative words: insides of live and dropped objects, and anywhere in a segment.
        std::vector<Address> words;
        for (int k = 0; k < 12; ++k) {
          const std::uint32_t kind = below(3);
          Address object = kind == 0 ? slot(below(kSlots))
                           : kind == 1 && !dropped.empty() ? dropped[below(dropped.size())] : 0;
          if (object != 0) {
            words.push_back(object + below(objectFootprint(object)));
          } else {
            const HeapSegment& s = *heap.segmentContaining(below(2) == 0 ? world.spare() + 64
                                                                         : segment().usableBase);
            words.push_back(s.usableBase + below(s.usableSize));
          }
        }
        std::vector<Address> expected;
        std::vector<std::uint32_t> reached = reachableIds();
        for (Address word : words) {
          const HeapSegment& s = *heap.segmentContaining(word);
          Address p = s.usableBase;
          while (p + objectFootprint(p) <= word) p += objectFootprint(p);
          if (isFreeChunk(p, wordAt(p))) continue;
          expected.push_back(p);
          for (Address n = p; n != 0 && classOf(n) == node; n = wordAt(n + kNext)) {
            reached.push_back(wordAt(n + kValue));
          }
        }
        std::sort(expected.begin(), expected.end());
        expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
        std::vector<std::uint32_t> referents(kSlots, 0);
        for (std::uint32_t k = 0; k < kSlots; ++k) {
          if (targets[k] != 0) {
            Address r = wordAt(slot(k) + 12);
            referents[k] = r == 0 ? 0 : wordAt(r + kValue);
          }
        }
        stack.words = words;
        heap.runCollector();
        stack.words.clear();
        (collector->lastSweepVisitedLiveObjectsAlone() ? listSweeps : walks) += 1;
        ASSERT_EQ(collector->keptInPlace(), expected) << "step " << step;
        for (std::uint32_t k = 0; k < kSlots; ++k) {
          if (targets[k] == 0) continue;
          const bool kept = referents[k] != 0 &&
                            std::find(reached.begin(), reached.end(), targets[k]) != reached.end();
          Address r = wordAt(slot(k) + 12);
          ASSERT_EQ(r == 0 ? 0u : wordAt(r + kValue), kept ? targets[k] : 0u) << "step " << step;
        }
      } else {
        // The budget's collections and the escalation's compactions come by themselves.
        for (int k = 0; k < 8; ++k) heap.newArray(static_cast<std::int32_t>(below(1024)), intArray);
      }
      // Everything the table holds is whole; pinned objects stay; a weak reference whose
      // referent the table reaches still names it.
      std::vector<std::uint32_t> reached = reachableIds();
      for (std::uint32_t k = 0; k < kSlots; ++k) {
        Address o = slot(k);
        if (o == 0) continue;
        if (pinnedAt[k] != 0) ASSERT_EQ(o, pinnedAt[k]) << "step " << step;
        if (classOf(o) == node) {
          ASSERT_EQ(wordAt(o + kValue), ids[k]) << "step " << step;
        } else if (classOf(o) == intArray) {
          for (std::int32_t e = 0; e < at<ArrayHeader>(o)->length; ++e) {
            ASSERT_EQ(wordAt(o + kArrayElementsOffset + 4 * e), ids[k]) << "step " << step;
          }
        } else if (classOf(o) == weakReference && wordAt(o + 12) != 0) {
          ASSERT_EQ(wordAt(wordAt(o + 12) + kValue), targets[k]) << "step " << step;
        } else if (classOf(o) == weakReference &&
                   std::find(reached.begin(), reached.end(), targets[k]) != reached.end()) {
          ADD_FAILURE() << "step " << step << ": a reachable referent cleared";
          return;
        }
      }
    }
    for (std::uint32_t k = 0; k < kSlots; ++k) store(k, 0, 0);
    table.set(0);
    heap.runCollector();
    heap.runCollector();  // the resources cleaned up in the last one go now
    EXPECT_GT(listSweeps, 0);
    EXPECT_GT(walks, 0);
    std::sort(droppedResources.begin(), droppedResources.end());
    std::vector<std::uint32_t> cleaned = cleaner.cleaned;
    std::sort(cleaned.begin(), cleaned.end());
    EXPECT_EQ(cleaned, droppedResources);
    EXPECT_EQ(cleaner.spoilt, 0);
    cleaner.cleaned.clear();
    EXPECT_EQ(heap.allocatedBytes(), baseline);
  }
  roots.removeSource(stack);
}

}  // namespace
}  // namespace brevanic::kernel
