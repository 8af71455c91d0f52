#include "kernel/heap/garbage_collector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "codemap/code_map_builder.h"
#include "codemap/reference_mask.h"
#include "collector_fixture.h"
#include "kernel/classes/class_records.h"
#include "kernel/heap/collector_start.h"
#include "kernel/heap/context_roots.h"
#include "kernel/heap/gc_roots.h"
#include "kernel/heap/gc_torture.h"
#include "kernel/heap/heap_verifier.h"
#include "kernel/heap/interior_pointers.h"
#include "kernel/heap/kernel_roots.h"
#include "kernel/heap/memory_entries.h"
#include "kernel/threads/execution_context.h"
#include "layout/image_header.h"
#include "test_world.h"

namespace brevanic::kernel {
namespace {

using namespace testing;

TEST_F(CollectorTest, UnreachableObjectsAndCyclesAreFreedReachableOnesKept) {
  Handle kept(roots);
  // A reachable cycle and unreachable ones: a three-node ring, a self loop, and a ring
  // through an array.
  Address a = newNode(0, 0), b = newNode(a, 1), c = newNode(b, 2);
  wordAt(a + kNext) = c;
  kept.set(a);
  Address x = newNode(0, 0), y = newNode(x, 1), z = newNode(y, 2);
  wordAt(x + kNext) = z;
  Address self = newNode(0, 3);
  wordAt(self + kNext) = self;
  Address array = heap.newArray(3, objectArray);
  Address inArray = newNode(array, 4);
  wordAt(array + kArrayElementsOffset + 8) = inArray;
  heap.newArray(100, intArray);

  heap.runCollector();
  EXPECT_EQ(live(), 3 * 32u);
  EXPECT_EQ(wordAt(wordAt(wordAt(a + kNext) + kNext) + kNext), a);
  EXPECT_EQ(wordAt(wordAt(wordAt(a + kNext) + kNext) + kValue), 1u);
  EXPECT_EQ(collector->collections(), 1u);

  kept.set(0);
  heap.runCollector();
  EXPECT_EQ(live(), 0u);
  // The whole segment is one free chunk again behind the preallocated error.
  EXPECT_EQ(heap.freeListHead(), segment().usableBase + 32);
  EXPECT_EQ(at<FreeChunk>(heap.freeListHead())->next, heap.sentinel());
}

class BudgetTest : public CollectorTest {
 protected:
  BudgetTest() : CollectorTest(8 * 1024 * 1024) {}
  static constexpr std::uint32_t kFloor = Heap::kBudgetFloor;
  // An int array that takes `bytes` (a multiple of 32) with its header.
  Address newArrayOf(std::uint32_t bytes) {
    return heap.newArray(static_cast<std::int32_t>(bytes / 4 - 4), intArray);
  }
};

// A program whose live data are few collects once its budget is spent and reuses the
// memory below it: two and a half floors of dropped 4 KB arrays never reach above the
// floor, since each collection's free list hands out the lowest chunks first.
TEST_F(BudgetTest, FewLiveDataKeepAllocationBelowTheFloor) {
  const Address base = segment().usableBase;
  Address highest = 0;
  for (std::uint32_t n = 0; n < kFloor / 4096 * 5 / 2; ++n) {
    highest = std::max(highest, newArrayOf(4096) + 4096);
  }
  EXPECT_EQ(collector->collections(), 2u);
  EXPECT_LE(highest, base + kFloor + 32);
}

// No storm: with 3 MB live (a few objects, so the sweep visits them alone) a hundred
// megabytes of dropped arrays collect once per 3 MB allocated: each sweep counts the live
// bytes whole, so the budget stays theirs.
TEST_F(BudgetTest, ALargeLiveSetCollectsOncePerItsSizeOfGarbage) {
  Handle kept(roots, newArrayOf(3 * 1024 * 1024));
  heap.runCollector();
  const std::uint32_t live = heap.allocatedBytes();
  EXPECT_TRUE(collector->lastSweepVisitedLiveObjectsAlone());
  const std::uint32_t before = collector->collections();
  const std::uint32_t garbage = 100u * 1024 * 1024;
  for (std::uint32_t spent = 0; spent < garbage; spent += 4096) newArrayOf(4096);
  EXPECT_EQ(collector->collections() - before, garbage / live);
}

// The budget is at least the floor, else as many bytes as the collection left live; the
// request that would pass it collects first, and one larger than a whole fresh budget is
// still met (spending it, so the next creation collects).
TEST_F(BudgetTest, BudgetFollowsTheLiveBytesAndLargeRequestsAreMet) {
  Handle kept(roots, newArrayOf(kFloor + kFloor / 2));  // live data past the floor
  heap.runCollector();
  const std::uint32_t live = heap.allocatedBytes();
  EXPECT_EQ(heap.budgetLeft(), static_cast<std::int32_t>(live));
  std::uint32_t before = collector->collections();
  for (std::uint32_t spent = 0; spent + 4096 <= live; spent += 4096) newArrayOf(4096);
  EXPECT_EQ(collector->collections(), before);
  newArrayOf(4096);
  EXPECT_EQ(collector->collections(), before + 1);

  kept.set(0);
  heap.runCollector();
  EXPECT_EQ(heap.budgetLeft(), static_cast<std::int32_t>(kFloor));
  before = collector->collections();
  Address large = newArrayOf(kFloor + kFloor / 4);  // past a fresh budget
  EXPECT_EQ(collector->collections(), before + 1);
  EXPECT_NE(large, 0u);
  EXPECT_LT(heap.budgetLeft(), 0);
  heap.newObject(node);
  EXPECT_EQ(collector->collections(), before + 2);
}

// Two segments, a shrunk array's dead tail, and a conservative word into the second
// segment: each segment is swept on its own, the free list follows the segment order.
TEST_F(CollectorTest, SegmentsAreSweptInTheirOrder) {
  ASSERT_TRUE(heap.addSegment(world.spare(), 16 * 1024, true));
  ConservativeWords stack;
  roots.addSource(stack);
  Handle first(roots, newNode(0, 1));  // the new segment's chunk heads the free list
  ASSERT_EQ(heap.segmentContaining(first.get())->usableBase, first.get());
  Handle shrunk(roots, heap.newArray(100, intArray));  // 416 bytes
  for (int i = 0; i < 6; ++i) newNode(0, 9);
  stack.words = {heap.newArray(3, intArray) + 20};
  Address inSecond = stack.words[0] - 20;
  newNode(0, 9);
  ASSERT_EQ(heap.shrinkArray(shrunk.get(), 20), shrunk.get());  // leaves a dead 320-byte tail
  // Fill the rest of the new segment so that the next objects land in the initial one.
  while (heap.segmentContaining(heap.freeListHead()) == heap.segmentContaining(first.get())) {
    newNode(0, 9);
  }
  Handle inInitial(roots, newNode(0, 2));
  newNode(0, 9);

  heap.runCollector();
  EXPECT_EQ(live(), 32u + 96 + 32 + 32);
  EXPECT_EQ(collector->keptInPlace(), std::vector<Address>{inSecond});
  EXPECT_EQ(heap.freeListHead(), shrunk.get() + 96);  // tail and nodes behind it, merged
  EXPECT_EQ(at<FreeChunk>(heap.freeListHead())->size, 320u + 6 * 32);
  roots.removeSource(stack);
}

TEST_F(CollectorTest, EveryKindOfExactRootKeepsItsObject) {
  Address table[2] = {0, 0};  // a table of C++ globals
  roots.addExactSlots(table);
  FrameSlots frames;
  roots.addSource(frames);
  auto handle = std::make_unique<Handle>(roots);
  const ImageHeader& header = *at<ImageHeader>(world.header());

  table[1] = newNode(0, 1);
  frames.slots = {0, newNode(0, 2)};
  handle->set(newNode(0, 3));
  wordAt(header.referenceStaticsStart + 4) = newNode(0, 4);
  Address error = heap.outOfMemoryError();
  newNode(0, 5);
  heap.runCollector();
  EXPECT_EQ(live(), 4 * 32u);
  EXPECT_EQ(heap.outOfMemoryError(), error);
  EXPECT_EQ(classOf(error), world.outOfMemoryErrorClass());

  roots.removeExactSlots(table);
  roots.removeSource(frames);
  handle.reset();
  heap.runCollector();
  EXPECT_EQ(live(), 32u);  // the static
}

TEST_F(CollectorTest, TreesArraysOfArraysClassRecordsAndLockWords) {
  // A complete binary tree of depth 10 whose leaves are int arrays.
  Handle tree(roots, buildTree(10));
  const std::uint32_t treeBytes = 1023 * 32 + 1024 * 64;

  // An array of arrays of nodes, of which only the odd rows stay.
  Address outerClass = world.makeArrayClass(objectArray, ElementShift::kWord);
  Handle rows(roots, heap.newArray(8, outerClass));
  for (std::uint32_t r = 0; r < 8; ++r) {
    Address row = heap.newArray(4, objectArray);  // 32 bytes
    wordAt(rows.get() + kArrayElementsOffset + 4 * r) = row;
    for (std::uint32_t i = 0; i < 4; ++i) {
      wordAt(row + kArrayElementsOffset + 4 * i) = newNode(0, r * 4 + i);
    }
  }
  for (std::uint32_t r = 0; r < 8; r += 2) wordAt(rows.get() + kArrayElementsOffset + 4 * r) = 0;

  // A class record in the heap, reachable only as the class of an instance, and an object
  // reachable only through an instance's lock word.
  Address classClass = world.makeClass(kState, 64, world.objectClass());
  Address imageRecord = world.makeClass(kState, 20, world.objectClass(), {}, {kNext});
  Address vtable = classRecordAt(imageRecord).vtable;
  Handle instance(roots);
  {
    Address heapRecord = heap.newObject(classClass);
    ClassRecord& r = classRecordAt(heapRecord);
    const ClassRecord& image = classRecordAt(imageRecord);
    r.flags = image.flags;
    r.superclass = image.superclass;
    r.instanceSize = image.instanceSize;
    r.depthAndSlots = image.depthAndSlots;
    r.vtable = vtable;
    at<VTable>(vtable)->classRecord = heapRecord;
    instance.set(heap.newObject(heapRecord));
    at<ObjectHeader>(instance.get())->lock = newNode(0, 7);
  }

  heap.runCollector();
  const std::uint32_t rowsBytes = 64 + 4 * 32 + 4 * 4 * 32;
  EXPECT_EQ(live(), treeBytes + rowsBytes + 2 * 32 + 64);
  for (std::uint32_t r = 1; r < 8; r += 2) {
    Address row = wordAt(rows.get() + kArrayElementsOffset + 4 * r);
    EXPECT_EQ(at<ArrayHeader>(row)->length, 4);
    for (std::uint32_t i = 0; i < 4; ++i) {
      EXPECT_EQ(wordAt(wordAt(row + kArrayElementsOffset + 4 * i) + kValue), r * 4 + i);
    }
  }
  EXPECT_EQ(wordAt(at<ObjectHeader>(instance.get())->lock + kValue), 7u);

  instance.set(0);
  tree.set(wordAt(tree.get() + kLeft));
  heap.runCollector();
  EXPECT_EQ(live(), (511 * 32 + 512 * 64) + rowsBytes);
}

class LongListTest : public CollectorTest {
 protected:
  LongListTest() : CollectorTest(4 * 1024 * 1024) {}
};

// A list of 100 000 nodes takes 3.2 MB of the 4 MB heap: each round's build can only
// succeed by collecting the previous round's list, and marking a whole list must not
// need a stack as deep as the list.
TEST_F(LongListTest, ListsBuiltAndDroppedRepeatedlyKeepTheHeapBounded) {
  constexpr std::uint32_t kNodes = 100000;
  collector->setVerifyEachCollection(false);
  Handle head(roots);
  for (int round = 0; round < 4; ++round) {
    buildList(head, kNodes);
    EXPECT_EQ(listLength(head.get()), kNodes);
    EXPECT_LE(live(), kNodes * 32 + 32 * 1024u);
    head.set(0);
  }
  EXPECT_GE(collector->collections(), 3u);

  buildList(head, kNodes);
  heap.runCollector();
  EXPECT_EQ(live(), kNodes * 32);
  EXPECT_EQ(listLength(head.get()), kNodes);
  EXPECT_EQ(verifyHeap(heap, &roots), "");
  head.set(0);
  heap.runCollector();
  EXPECT_EQ(live(), 0u);
}

TEST_F(CollectorTest, ConservativeWordsKeepObjectsInPlaceAndAcceptInteriorPointers) {
  ConservativeWords stack;
  roots.addSource(stack);
  heap.pinNextAllocation();  // keeps the segment a pin area
  Handle pinned(roots, heap.newObject(node));
  Address start = newNode(newNode(0, 1), 0);       // named at its first byte; has a child
  Address inner = heap.newArray(8, intArray);      // named at an element (48 bytes: 64)
  Address last = newNode(0, 2);                    // named at the last byte of its granule
  Address dead = newNode(0, 3);
  Address child = wordAt(start + kNext);
  heap.newArray(10, intArray);  // freed, leaving a chunk behind `dead`
  newNode(0, 4);
  stack.words = {4, start, inner + kArrayElementsOffset + 20, last + 31, 7};
  Handle exact(roots, newNode(0, 5));

  heap.runCollector();
  EXPECT_EQ(live(), 5 * 32u + 64);
  EXPECT_EQ(collector->keptInPlace(), (std::vector<Address>{start, inner, last}));
  for (Address object : {start, inner, last}) {
    EXPECT_EQ(at<ObjectHeader>(object)->status & 3, kStatusKeepInPlace) << object;
    EXPECT_TRUE(Heap::isPinned(object));
  }
  EXPECT_EQ(at<ObjectHeader>(child)->status & 3, 0u);
  EXPECT_EQ(at<ObjectHeader>(exact.get())->status & 3, 0u);
  EXPECT_EQ(wordAt(child + kValue), 1u);
  // A native may still pin an object the scan kept in place.
  EXPECT_EQ(pinCount(heap.pinObject(start)), 1u);

  // A word into a free chunk keeps nothing; once no word names them, the objects lose the
  // flag, and those without another root die.
  Address chunk = heap.freeListHead();
  ASSERT_TRUE(isFreeChunk(chunk, wordAt(chunk)));
  stack.words = {chunk + 8, dead};
  heap.runCollector();
  EXPECT_EQ(collector->keptInPlace(), std::vector<Address>{});
  EXPECT_EQ(live(), 2 * 32u);
  EXPECT_EQ(at<ObjectHeader>(exact.get())->status & 3, 0u);
  roots.removeSource(stack);
}

// Every word of a stretch of objects of several sizes and of the chunks between them, and
// words outside the segment, resolve as a search from the segment's start for each word
// alone would resolve them.
TEST_F(CollectorTest, ConservativeWordsResolveAsAWalkForEachWordAlone) {
  std::vector<Address> kept;
  for (std::int32_t i = 0; i < 24; ++i) {
    Address object = i % 3 == 0 ? heap.newArray(i * 5, intArray) : newNode(0, i);
    if (i % 4 != 1) kept.push_back(object);
  }
  Handle survivors(roots, heap.newArray(static_cast<std::int32_t>(kept.size()), objectArray));
  for (std::size_t i = 0; i < kept.size(); ++i) {
    wordAt(survivors.get() + kArrayElementsOffset + 4 * i) = kept[i];
  }
  heap.runCollector();  // the others leave chunks behind
  const HeapSegment& segment = *at<HeapSegment>(heap.firstSegment());
  const Address base = segment.usableBase;
  // Every word, and words a stride apart that land at starts, inside and at last bytes.
  for (std::uint32_t stride : {4u, 32u, 36u, 60u, 100u, 252u}) {
    SCOPED_TRACE(stride);
    std::vector<Address> words = {0, 4, base - 4, segment.usableBase + segment.usableSize};
    for (Address word = base; word < survivors.get() + 64; word += stride) words.push_back(word);

    std::vector<Address> expected;
    for (Address word : words) {
      if (word < base || word >= base + segment.usableSize) continue;
      Address p = base;
      while (p + objectFootprint(p) <= word) p += objectFootprint(p);
      if (!isFreeChunk(p, wordAt(p)) && (expected.empty() || expected.back() != p)) {
        expected.push_back(p);
      }
    }
    std::vector<Address> shuffled(words.rbegin(), words.rend());
    EXPECT_EQ(objectsHitBy(heap, shuffled), expected);
    if (stride == 4) EXPECT_GT(expected.size(), kept.size());
  }
}

// Heaps whose objects all die, all live, alternate, or end or start in a dead run, with
// pinned objects among them and conservative words at objects' first and last words and
// one past their ends: every run of dead objects and chunks becomes one chunk, the
// survivors keep their contents, and the heap verifies. Without garbage before them the
// survivors are too many for the list of marked objects and the sweep walks the heap;
// behind a large dead array it visits the survivors alone.
TEST_F(CollectorTest, SweepMergesEveryRunOfDeadObjectsAndChunks) {
  struct Pattern {
    const char* name;
    bool (*keep)(int);
  };
  const Pattern patterns[] = {{"all dead", [](int) { return false; }},
                              {"all live", [](int) { return true; }},
                              {"alternating", [](int i) { return i % 2 == 0; }},
                              {"alternating, ending dead", [](int i) { return i % 2 == 1; }},
                              {"ending in a dead run", [](int i) { return i < 20; }},
                              {"starting with a dead run", [](int i) { return i >= 10; }},
                              {"pairs", [](int i) { return i % 4 < 2; }}};
  for (const Pattern& pattern : patterns) {
    for (int variant = 0; variant < 4; ++variant) {
      const bool pin = variant % 2 == 1;
      const bool garbageFirst = variant >= 2;
      SCOPED_TRACE(::testing::Message() << pattern.name << (pin ? ", pinned" : "")
                                        << (garbageFirst ? ", behind garbage" : ""));
      ConservativeWords stack;
      roots.addSource(stack);
      if (garbageFirst) heap.newArray(16 * 1024, intArray);
      Handle survivors(roots, heap.newArray(40, objectArray));
      std::vector<Address> all;
      for (std::int32_t i = 0; i < 40; ++i) {
        if (pin && i % 7 == 3) heap.pinNextAllocation();
        Address object = i % 3 == 0 ? heap.newArray(i * 5 + 1, intArray) : newNode(0, i);
        all.push_back(object);
        if (pattern.keep(i)) wordAt(survivors.get() + kArrayElementsOffset + 4 * i) = object;
      }
      for (std::size_t i = 0; i < all.size(); i += 5) {
        const std::uint32_t size = objectFootprint(all[i]);
        stack.words.insert(stack.words.end(), {all[i], all[i] + size - 4, all[i] + size});
      }
      for (int collection = 0; collection < 2; ++collection) {
        heap.runCollector();
        // (A pinned creation may collect first, taking the garbage along.)
        if (collection == 0 && !pin && std::string(pattern.name) != "all dead") {
          EXPECT_EQ(collector->lastSweepVisitedLiveObjectsAlone(), garbageFirst);
        }
        EXPECT_EQ(verifyHeap(heap, &roots), "");
        bool lastFree = false;
        for (Address p = segment().usableBase; p < segment().usableBase + segment().usableSize;
             p += objectFootprint(p)) {
          const bool free = isFreeChunk(p, wordAt(p));
          EXPECT_FALSE(free && lastFree) << "two chunks in a row at " << p;
          lastFree = free;
        }
        for (std::int32_t i = 0; i < 40; ++i) {
          if (pattern.keep(i) && i % 3 != 0) {
            EXPECT_EQ(wordAt(all[i] + kValue), static_cast<std::uint32_t>(i));
          }
        }
      }
      survivors.set(0);
      roots.removeSource(stack);
      heap.runCollector();
      EXPECT_EQ(verifyHeap(heap, &roots), "");
      EXPECT_EQ(live(), 0u);
    }
  }
}

TEST_F(CollectorTest, WeakReferencesAreClearedExactlyWhenTheReferentDies) {
  ConservativeWords stack;
  roots.addSource(stack);
  Handle strong(roots, newNode(0, 1));
  Handle chain(roots, newNode(newNode(0, 2), 0));
  struct Case {
    const char* name;
    Address referent;
    Address weak = 0;
  };
  Address imageObject = world.objectClass();  // outside the heap
  stack.words = {newNode(0, 3)};
  Address viaOtherWeak = newNode(0, 4);
  std::vector<Case> cases = {
      {"strong", strong.get()},
      {"through a chain", wordAt(chain.get() + kNext)},
      {"conservative", stack.words[0]},
      {"outside the heap", imageObject},
      {"only weakly", viaOtherWeak},
  };
  Handle references(roots, heap.newArray(static_cast<std::int32_t>(cases.size() + 1),
                                         objectArray));
  for (std::size_t i = 0; i < cases.size(); ++i) {
    cases[i].weak = newWeakReference(cases[i].referent);
    wordAt(references.get() + kArrayElementsOffset + 4 * i) = cases[i].weak;
  }
  // A second weak reference to the weakly reachable object, itself held only weakly.
  newWeakReference(viaOtherWeak);

  for (int round = 0; round < 3; ++round) {
    heap.runCollector();
    for (std::size_t i = 0; i + 1 < cases.size(); ++i) {
      EXPECT_EQ(wordAt(cases[i].weak + 12), cases[i].referent) << cases[i].name;
      EXPECT_TRUE(listedReference(cases[i].weak)) << cases[i].name;
    }
    const Case& weakly = cases.back();
    EXPECT_EQ(wordAt(weakly.weak + 12), 0u) << weakly.name;
    EXPECT_FALSE(listedReference(weakly.weak)) << weakly.name;
  }

  // Each referent dies in turn; its reference is cleared in that collection, not before.
  strong.set(0);
  wordAt(chain.get() + kNext) = 0;
  heap.runCollector();
  EXPECT_EQ(wordAt(cases[0].weak + 12), 0u);
  EXPECT_EQ(wordAt(cases[1].weak + 12), 0u);
  EXPECT_EQ(wordAt(cases[2].weak + 12), cases[2].referent);
  stack.words.clear();
  heap.runCollector();
  EXPECT_EQ(wordAt(cases[2].weak + 12), 0u);
  EXPECT_EQ(wordAt(cases[3].weak + 12), imageObject);
  EXPECT_FALSE(listedReference(cases[2].weak));
  EXPECT_TRUE(listedReference(cases[3].weak));
  roots.removeSource(stack);
}

// Records each clean-up with what the heap looked like then, and may collect from inside
// one, as class code that allocates would.
class RecordingCleaner : public NativeResourceCleaner {
 public:
  RecordingCleaner(Heap& heap, RootSet& roots) : heap_(heap), roots_(roots) {}
  void cleanUp(Address object) noexcept override {
    cleaned.push_back(object);
    markedDuringCleanUp += at<ObjectHeader>(object)->status & kStatusMark;
    heapFaults += verifyHeap(heap_, &roots_);
    if (collectInside) heap_.runCollector();
  }
  std::vector<Address> cleaned;
  std::uint32_t markedDuringCleanUp = 0;
  std::string heapFaults;
  bool collectInside = false;

 private:
  Heap& heap_;
  RootSet& roots_;
};

// A collection that a pinned creation runs first (its budget spent) cleans up a resource
// whose clean-up creates an object: the pin stays with the creation that asked for it.
TEST_F(BudgetTest, TheCollectionBeforeAPinnedCreationLeavesItThePin) {
  class CreatingCleaner : public NativeResourceCleaner {
   public:
    CreatingCleaner(Heap& heap, Address type) : heap_(heap), type_(type) {}
    void cleanUp(Address) noexcept override { made.push_back(heap_.newObject(type_)); }
    std::vector<Address> made;

   private:
    Heap& heap_;
    Address type_;
  } cleaner(heap, node);
  collector->setCleaner(&cleaner);
  heap.newObject(world.makeClass(kState | class_flags::kNativeResource, 24, world.objectClass(),
                                 {}, {12}));
  while (heap.budgetLeft() >= 4096) newArrayOf(4096);
  while (heap.budgetLeft() >= 32) heap.newObject(node);
  EXPECT_EQ(collector->collections(), 0u);

  heap.pinNextAllocation();
  Address pinned = heap.newObject(node);  // the escalation may collect again for a pin area
  EXPECT_GE(collector->collections(), 1u);
  ASSERT_EQ(cleaner.made.size(), 1u);
  EXPECT_TRUE(Heap::isPinned(pinned));
  EXPECT_FALSE(Heap::isPinned(cleaner.made[0]));
  EXPECT_EQ(heap.pinMode(), Heap::kPinModeNormal);
}

// Pin modes set and cleared thousands of times, by pinned creations, region mode and
// failures, with collections inside region mode and budgets spent while pinned: the
// budget's words move down and back by the same amount each time, so between two
// collections the bytes left and the bytes allocated always sum to the same, and in the
// normal mode the cursor holds the budget itself.
TEST_F(BudgetTest, PinModesLeaveTheBudgetWhereTheyFoundIt) {
  std::mt19937 random(7);
  Handle kept(roots, heap.newArray(64, objectArray));
  std::uint32_t collections = collector->collections();
  std::int64_t sum = std::int64_t{heap.budgetLeft()} + heap.allocatedBytes();
  for (int step = 0; step < 20000; ++step) {
    switch (random() % 6) {
      case 0:
        heap.pinNextAllocation();
        wordAt(kept.get() + kArrayElementsOffset + 4 * (random() % 64)) = heap.newObject(node);
        break;
      case 1: {
        heap.setPinRegionMode(true);
        for (std::uint32_t n = random() % 4; n > 0; --n) heap.newObject(node);
        if (random() % 8 == 0) heap.heapControl(0);  // a collection in region mode
        heap.setPinRegionMode(false);
        break;
      }
      case 2:
        heap.pinNextAllocation();
        try {
          heap.newArray(-1, intArray);
        } catch (const ThrowRequest&) {
        }
        break;
      default:
        newArrayOf(32 * (1 + random() % 128));
        break;
    }
    ASSERT_EQ(heap.pinMode(), Heap::kPinModeNormal);
    ASSERT_EQ(brevanic_allocationCursor->budgetLeft, heap.budgetLeft()) << step;
    if (collector->collections() != collections) {
      collections = collector->collections();
      sum = std::int64_t{heap.budgetLeft()} + heap.allocatedBytes();
    }
    ASSERT_EQ(std::int64_t{heap.budgetLeft()} + heap.allocatedBytes(), sum) << step;
  }
  EXPECT_GT(collector->collections(), 5u);
}

TEST_F(CollectorTest, NativeResourcesAreCleanedExactlyOnceAfterTheCollection) {
  // A native-resource class whose link word is its last word; a dead resource reaches a
  // node, which must outlive its clean-up.
  Address resource = world.makeClass(kState | class_flags::kNativeResource, 24,
                                     world.objectClass(), {}, {12});
  RecordingCleaner cleaner(heap, roots);
  collector->setCleaner(&cleaner);
  Handle kept(roots, heap.newObject(resource));
  Address dead1 = heap.newObject(resource);
  wordAt(dead1 + 12) = newNode(0, 9);
  Address dead2 = heap.newObject(resource);
  wordAt(dead2 + 12) = dead1;  // one dead resource reaches another
  cleaner.collectInside = true;

  heap.runCollector();
  EXPECT_EQ(cleaner.cleaned, (std::vector<Address>{dead2, dead1}));
  EXPECT_EQ(cleaner.markedDuringCleanUp, 0u);
  EXPECT_EQ(cleaner.heapFaults, "");
  EXPECT_EQ(heap.nativeResourceHead(), kept.get());
  // Still there after their clean-ups (the collections inside them kept them), gone at the
  // next collection, and never cleaned again.
  EXPECT_EQ(wordAt(wordAt(dead1 + 12) + kValue), 9u);
  cleaner.collectInside = false;
  cleaner.cleaned.clear();
  heap.runCollector();
  EXPECT_EQ(cleaner.cleaned, std::vector<Address>{});
  EXPECT_EQ(live(), 32u);

  // The pass alone cleans every listed object, once.
  collector->finish();
  EXPECT_EQ(cleaner.cleaned, std::vector<Address>{kept.get()});
  EXPECT_EQ(heap.nativeResourceHead(), 0u);
  collector->finish();
  heap.runCollector();
  EXPECT_EQ(cleaner.cleaned.size(), 1u);
}

TEST_F(CollectorTest, PinAreaFollowsThePinnedObjects) {
  EXPECT_TRUE(segment().pinArea);
  heap.pinNextAllocation();
  Handle pinned(roots, heap.newObject(node));
  heap.runCollector();
  EXPECT_TRUE(segment().pinArea);
  EXPECT_EQ(pinCount(at<ObjectHeader>(pinned.get())->status), 1u);
  pinned.set(0);
  heap.runCollector();
  EXPECT_FALSE(segment().pinArea);
}

TEST_F(CollectorTest, OutOfMemoryIsReachedAndRecoveredFromThroughTheEscalation) {
  Handle head(roots);
  std::uint32_t built = 0;
  try {
    for (;;) {
      head.set(newNode(head.get(), built));
      ++built;
    }
  } catch (const ThrowRequest& request) {
    EXPECT_EQ(request.kind, ThrowableKind::kPreallocatedOutOfMemoryError);
  }
  EXPECT_GE(collector->collections(), 1u);  // the escalation collected before giving up
  EXPECT_EQ(static_cast<std::uint32_t>(heap.freeBytes()), 0u);
  std::uint32_t count = 0;
  for (Address p = head.get(); p != 0; p = wordAt(p + kNext)) ++count;
  EXPECT_EQ(count, built);

  head.set(0);
  const std::uint32_t before = collector->collections();
  buildList(head, built);
  EXPECT_EQ(collector->collections(), before + 1);
  EXPECT_EQ(listLength(head.get()), built);
  EXPECT_EQ(runtimeFreeMemory(heap), 0);
  EXPECT_EQ(runtimeTotalMemory(heap), heap.totalBytes());
  head.set(0);
  systemGc(heap);
  EXPECT_EQ(runtimeFreeMemory(heap), runtimeTotalMemory(heap) - 32);
}

TEST_F(CollectorTest, TortureCollectsAtEveryNthAllocationWithACleanHeap) {
  Compactor unregistered(heap, roots);
  applyGcTorture(heap, *collector, unregistered, parseGcTorture("collect:3"));
  Address resource = world.makeClass(kState | class_flags::kNativeResource, 24,
                                     world.objectClass(), {}, {12});
  RecordingCleaner cleaner(heap, roots);
  collector->setCleaner(&cleaner);
  Handle list(roots), tree(roots), weak(roots, heap.newArray(40, objectArray));
  std::uint32_t allocations = 1;
  for (std::uint32_t round = 0; round < 40; ++round) {
    buildList(list, 20);
    allocations += 20;
    Address pairs = heap.newObject(pair);
    wordAt(pairs + kLeft) = tree.get();
    tree.set(pairs);
    wordAt(tree.get() + kRight) = heap.newArray(static_cast<std::int32_t>(round), intArray);
    wordAt(weak.get() + kArrayElementsOffset + 4 * round) = newWeakReference(list.get());
    heap.newObject(resource);
    allocations += 4;
  }
  EXPECT_EQ(collector->collections(), allocations / 3);
  EXPECT_EQ(listLength(list.get()), 20u);
  EXPECT_EQ(cleaner.heapFaults, "");
  EXPECT_GE(cleaner.cleaned.size(), 38u);
}

// A thread stopped in C++: two Java frames on its Java stack, the anchor through which the
// inner one called the kernel, and the call-in record that started the stretch.
//   A (innermost) saves no register and has no frame words; its map names r5.
//   B (outermost) saves all six registers and has two frame words; its map names r5 (still
//   in the anchor, since A did not save it) and frame word 1.
class ContextRootsTest : public CollectorTest {
 protected:
  static constexpr Address kCode = 0x00100000, kPcA = kCode + 0x10, kPcB = kCode + 0x20;

  class Source : public RootSource {
   public:
    Source(ExecutionContext& context, codemap::CodeMap& maps) : context_(context), maps_(maps) {}
    void enumerateRoots(RootVisitor& visitor) override {
      enumerateContextRoots(context_, maps_, context_.kernelPosition, visitor);
    }

   private:
    ExecutionContext& context_;
    codemap::CodeMap& maps_;
  };

  class Recorder : public RootVisitor {
   public:
    void exactSlot(Address* slot) override { exact.push_back(slot); }
    void conservativeRange(const Address* low, const Address* high) override {
      ranges.push_back({low, high});
    }
    std::vector<Address*> exact;
    std::vector<std::pair<const Address*, const Address*>> ranges;
  };

  void SetUp() override {
    CollectorTest::SetUp();
    codemap::CodeMapBuilder builder(kCode);
    codemap::ReferenceMask a, b;
    a.setRegister(5);
    b.setRegister(5);
    b.setStackWord(1);
    ASSERT_TRUE(builder.addCallSite(kPcA, {a.words().begin(), a.words().end()}));
    ASSERT_TRUE(builder.addCallSite(kPcB, {b.words().begin(), b.words().end()}));
    map = builder.finish(kCode + 0x40);
    ASSERT_EQ(maps.newRegion(map.data(), map.size(), 1), nullptr);

    fB = world.spare() + 1024;
    fA = fB - 12 - 24 - 8;
    wordAt(fB - 12) = 0;
    wordAt(fA - 4) = kPcB;
    wordAt(fA - 12) = fB;

    kernelStack.attach(context);
    callIn = context.kernelStackHigh - sizeof(ChainRecord);
    anchor = callIn - 64 - sizeof(ChainRecord);
    chainRecordAt(callIn) = {};
    chainRecordAt(callIn).kind = kChainCallIn;
    ChainRecord& r = chainRecordAt(anchor);
    r = {};
    r.regs[11] = fA;
    r.pc = kPcA;
    r.sp = fA - 12;
    r.link = callIn;
    r.kind = kChainAnchor;
    context.chain = anchor;
    context.kernelPosition = anchor;
  }

  std::vector<std::uint32_t> map;
  codemap::CodeMap maps;
  KernelStack kernelStack{4096};
  ExecutionContext context;
  Address fA = 0, fB = 0, anchor = 0, callIn = 0;
};

TEST_F(ContextRootsTest, FramesAnchorsAndTheKernelStack) {
  Recorder recorder;
  enumerateContextRoots(context, maps, anchor, recorder);
  ChainRecord& r = chainRecordAt(anchor);
  EXPECT_EQ(recorder.exact, (std::vector<Address*>{&context.pendingException, &context.thread,
                                                   &r.regs[5], at<Address>(fA + 4)}));
  ASSERT_EQ(recorder.ranges.size(), 1u);
  EXPECT_EQ(recorder.ranges[0].first, at<Address>(anchor));
  EXPECT_EQ(recorder.ranges[0].second, at<Address>(context.kernelStackHigh));

  Source source(context, maps);
  roots.addSource(source);
  context.pendingException = newNode(0, 1);
  context.thread = newNode(0, 2);
  r.regs[5] = newNode(0, 3);
  wordAt(fA + 4) = newNode(0, 4);
  wordAt(fA) = newNode(0, 5);         // a frame word no map names: dead
  r.regs[0] = newNode(0, 6);          // r0, which no map describes: kept in place
  wordAt(anchor - 8) = newNode(0, 7);  // below the stack in use: dead
  const Address inR0 = r.regs[0];
  heap.runCollector();
  EXPECT_EQ(live(), 5 * 32u);
  EXPECT_EQ(wordAt(wordAt(fA + 4) + kValue), 4u);
  EXPECT_NE(at<ObjectHeader>(inR0)->status & kStatusKeepInPlace, 0u);
  roots.removeSource(source);
  wordAt(fA) = 0;
}

// What the VM start gets: the kernel root table as roots, the kernel's root set for handles,
// the collector registered, and the torture mode of the environment.
TEST(CollectorServices, StartWithTheKernelsRootsAndTheTortureMode) {
  TestWorld world;
  TestBlocks blocks(world.heapBlock(), world.heapBlockSize());
  Heap heap(blocks);
  heap.initialize(world.heapImage());
  Address node = world.makeClass(kState, 20, world.objectClass(), {}, {kNext});
  Kernel& k = kernel();
  k.heap = &heap;
  setenv(kGcTortureVariable, "collect:2", 1);
  {
    CollectorServices services(k, {});
    unsetenv(kGcTortureVariable);
    EXPECT_EQ(services.torture().mode, GcTortureMode::kCollect);
    EXPECT_EQ(services.torture().interval, 2u);
    EXPECT_EQ(k.roots, &services.roots());
    kernelRoot(KernelRoot::kLockSideTable) = heap.newObject(node);
    Handle handle(*k.roots, heap.newObject(node));  // the second allocation collects
    EXPECT_EQ(services.collector().collections(), 1u);
    heap.newObject(node);
    heap.newObject(node);
    EXPECT_EQ(services.collector().collections(), 2u);
    EXPECT_EQ(heap.totalBytes() - heap.freeBytes(), 4 * 32);
    EXPECT_EQ(verifyHeap(heap, k.roots), "");
    kernelRoot(KernelRoot::kLockSideTable) = 0;
  }
  k.heap = nullptr;
  k.roots = nullptr;
}

TEST(GcTorture, ModeAndIntervalFromTheVariable) {
  using enum GcTortureMode;
  struct Case {
    const char* value;
    GcTortureMode mode;
    std::uint32_t interval;
  };
  const Case cases[] = {
      {nullptr, kOff, 0},          {"", kOff, 0},
      {"collect", kCollect, 1},    {"collect:1", kCollect, 1},
      {"collect:250", kCollect, 250}, {"collect:0", kOff, 0},
      {"collect:", kOff, 0},       {"collect:2x", kOff, 0},
      {"collectx", kOff, 0},       {"collect:99999999999", kOff, 0},
      {"compact", kCompact, 1},    {"compact:7", kCompact, 7},
      {"move", kMove, 1},          {"move:3", kMove, 3},
      {"moves", kOff, 0},          {"Compact", kOff, 0}};
  for (const Case& c : cases) {
    GcTorture torture = parseGcTorture(c.value);
    EXPECT_EQ(torture.mode, c.mode) << (c.value ? c.value : "null");
    EXPECT_EQ(torture.interval, c.interval) << (c.value ? c.value : "null");
  }
}

TEST_F(CollectorTest, VerifierReportsDanglingReferences) {
  struct Case {
    const char* expected;
    void (*corrupt)(Address array, Address freed, Address* root);
  };
  const Case cases[] = {
      {"array element names no object",
       [](Address array, Address freed, Address*) {
         wordAt(array + kArrayElementsOffset) = freed;
       }},
      {"field names no object",
       [](Address array, Address, Address*) {
         Address n = wordAt(array + kArrayElementsOffset + 4);
         wordAt(n + kNext) = n + 4;
       }},
      {"lock word names no object",
       [](Address array, Address freed, Address*) { at<ObjectHeader>(array)->lock = freed; }},
      {"root names no object", [](Address, Address freed, Address* root) { *root = freed; }},
  };
  for (const Case& c : cases) {
    Handle array(roots, heap.newArray(2, objectArray));
    wordAt(array.get() + kArrayElementsOffset + 4) = newNode(0, 0);
    Address freed = newNode(0, 0);
    Address root = 0;
    roots.addExactSlots({&root, 1});
    heap.runCollector();
    ASSERT_EQ(verifyHeap(heap, &roots), "");
    c.corrupt(array.get(), freed, &root);
    EXPECT_NE(verifyHeap(heap, &roots).find(c.expected), std::string::npos)
        << c.expected << ": " << verifyHeap(heap, &roots);
    roots.removeExactSlots({&root, 1});
    wordAt(array.get() + kArrayElementsOffset) = 0;
    wordAt(wordAt(array.get() + kArrayElementsOffset + 4) + kNext) = 0;
    at<ObjectHeader>(array.get())->lock = 0;
    array.set(0);
    heap.runCollector();
  }
}

}  // namespace
}  // namespace brevanic::kernel
