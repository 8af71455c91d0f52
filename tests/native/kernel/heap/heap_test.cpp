#include "kernel/heap/heap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "kernel/classes/class_records.h"
#include "kernel/heap/heap_verifier.h"
#include "layout/image_header.h"
#include "test_world.h"

namespace brevanic::kernel {
namespace {

using testing::TestBlocks;
using testing::TestWorld;

constexpr std::uint32_t kState = class_flags::kImageClassState;

// Counts its runs; optionally runs an action (standing in for memory being reclaimed).
class CountingService : public MemoryService {
 public:
  void run() override {
    ++runs;
    if (action) action();
  }
  void finish() override { ++finishes; }
  int runs = 0;
  int finishes = 0;
  std::function<void()> action;
};
class OtherService : public CountingService {};

ThrowableKind thrownKind(const std::function<void()>& f, std::string* message = nullptr) {
  try {
    f();
  } catch (const ThrowRequest& request) {
    if (message != nullptr) *message = request.message != nullptr ? request.message : "";
    return request.kind;
  }
  ADD_FAILURE() << "nothing thrown";
  return ThrowableKind::kError;
}

class HeapTest : public ::testing::Test {
 protected:
  explicit HeapTest(std::uint32_t heapBytes = 64 * 1024)
      : world(heapBytes), blocks(world.heapBlock(), world.heapBlockSize()), heap(blocks) {}

  void SetUp() override {
    heap.initialize(world.heapImage());
    intClass = world.makePrimitiveClass(ElementShift::kWord);
    intArray = world.makeArrayClass(intClass, ElementShift::kWord);
    longArray = world.makeArrayClass(world.makePrimitiveClass(ElementShift::kLong),
                                     ElementShift::kLong);
    objectArray = world.makeArrayClass(world.objectClass(), ElementShift::kWord);
    intArrayArray = world.makeArrayClass(intArray, ElementShift::kWord);
    plain32 = classOfSize(32);
  }
  void TearDown() override { EXPECT_EQ(verifyHeap(heap), ""); }

  Address classOfSize(std::int32_t size, std::uint32_t extraFlags = 0) {
    return world.makeClass(kState | extraFlags, size, world.objectClass());
  }
  const HeapSegment& initialSegment() const {
    const HeapSegment* s = heap.segmentContaining(world.heapBlock() + 64);
    return *s;
  }
  Address segmentEnd(const HeapSegment& s) const { return s.usableBase + s.usableSize; }
  // Fills the heap with 32-byte objects until fewer than `leave` bytes are free.
  void fillLeaving(std::uint32_t leave) {
    while (static_cast<std::uint32_t>(heap.freeBytes()) >= leave + 32) heap.newObject(plain32);
  }

  TestWorld world;
  TestBlocks blocks;
  Heap heap;
  Address intClass = 0, intArray = 0, longArray = 0, objectArray = 0, intArrayArray = 0;
  Address plain32 = 0;
};

TEST_F(HeapTest, InitializationClearsStaticsAndPreallocatesOutOfMemoryError) {
  const ImageHeader& header = *at<ImageHeader>(world.header());
  for (Address a = header.staticDataStart; a < header.staticDataEnd; a += 4) {
    ASSERT_EQ(wordAt(a), 0u);
  }
  EXPECT_EQ(blocks.requests, std::vector<std::uint32_t>{0});
  EXPECT_TRUE(initialSegment().pinArea);
  EXPECT_EQ(initialSegment().usableBase % kGranule, 0u);
  EXPECT_GT(initialSegment().usableBase, world.heapBlock());
  ASSERT_NE(heap.outOfMemoryError(), 0u);
  EXPECT_EQ(classOf(heap.outOfMemoryError()), world.outOfMemoryErrorClass());
  EXPECT_EQ(heap.totalBytes() - heap.freeBytes(), 32);
}

TEST_F(HeapTest, RequestsTakeWholeGranules) {
  struct Case {
    std::int32_t instanceSize;
    std::uint32_t granules;
  };
  for (Case c : {Case{1, 1}, Case{12, 1}, Case{32, 1}, Case{33, 2}, Case{64, 2}, Case{65, 3},
                 Case{100, 4}}) {
    Address cls = classOfSize(c.instanceSize);
    std::int32_t before = heap.freeBytes();
    Address a = heap.newObject(cls);
    Address b = heap.newObject(plain32);
    EXPECT_EQ(before - heap.freeBytes(), static_cast<std::int32_t>(32 * c.granules + 32))
        << "size " << c.instanceSize;
    EXPECT_EQ(b - a, 32 * c.granules) << "size " << c.instanceSize;
    EXPECT_EQ(at<ObjectHeader>(a)->classWord, classRecordAt(cls).vtable);
  }
  std::int32_t before = heap.freeBytes();
  Address empty = heap.newArray(0, intArray);
  EXPECT_EQ(before - heap.freeBytes(), 32);
  EXPECT_EQ(at<ArrayHeader>(empty)->length, 0);
}

TEST_F(HeapTest, NewMemoryIsZeroed) {
  // Dirty the free memory behind the first chunk's header; its header words land in the
  // new object's status and lock words.
  Address chunk = heap.freeListHead();
  std::memset(at<void>(chunk + 16), 0xFF, 1024);
  Address a = heap.newArray(50, intArray);
  ASSERT_EQ(a, chunk);
  EXPECT_EQ(at<ObjectHeader>(a)->status, 0u);
  EXPECT_EQ(at<ObjectHeader>(a)->lock, 0u);
  for (int i = 0; i < 50; ++i) ASSERT_EQ(wordAt(a + 16 + 4 * i), 0u) << i;
  // The rest of the chunk was not touched beyond its new header.
  EXPECT_EQ(wordAt(a + 224 + 16), 0xFFFFFFFFu);
}

TEST_F(HeapTest, ArrayLengthChecks) {
  EXPECT_EQ(thrownKind([&] { heap.newArray(-1, intArray); }),
            ThrowableKind::kNegativeArraySizeException);
  EXPECT_EQ(thrownKind([&] { heap.newArray(0x0fffe000, longArray); }),
            ThrowableKind::kOutOfMemoryError);
  EXPECT_EQ(thrownKind([&] { heap.newArray(0x0fffdfff, longArray); }),
            ThrowableKind::kPreallocatedOutOfMemoryError);
  EXPECT_EQ(thrownKind([&] { heap.newArray(0x1fffc000, intArray); }),
            ThrowableKind::kOutOfMemoryError);

  // The null-answering form refuses without escalating.
  blocks.requests.clear();
  EXPECT_EQ(heap.newArrayOrNull(-1, intArray), 0u);
  EXPECT_EQ(heap.newArrayOrNull(0x0fffe000, longArray), 0u);
  EXPECT_EQ(heap.newArrayOrNull(heap.totalBytes() / 4, intArray), 0u);
  EXPECT_TRUE(blocks.requests.empty());
  Address a = heap.newArrayOrNull(10, intArray);
  ASSERT_NE(a, 0u);
  EXPECT_EQ(at<ArrayHeader>(a)->length, 10);
}

TEST_F(HeapTest, AbstractAndInterfaceClassesAreRefused) {
  for (std::uint32_t flag : {class_flags::kAbstract, class_flags::kInterface}) {
    heap.pinNextAllocation();
    EXPECT_EQ(thrownKind([&] { heap.newObject(classOfSize(16, flag)); }), ThrowableKind::kError);
    EXPECT_EQ(heap.pinMode(), Heap::kPinModeNormal);
  }
}

TEST_F(HeapTest, ThrowablesAndNativeResources) {
  static std::vector<Address> recorded;
  recorded.clear();
  heap.setThrowPointRecorder([](Address t) { recorded.push_back(t); });
  Address throwable = classOfSize(24, class_flags::kThrowable);
  Address t = heap.newObject(throwable);
  heap.newObjectOrNull(throwable);
  EXPECT_EQ(recorded, std::vector<Address>{t});

  // The link word is the last word of the topmost class that holds native resources.
  Address base = classOfSize(20, class_flags::kNativeResource);
  Address derived = world.makeClass(kState | class_flags::kNativeResource, 40, base);
  EXPECT_EQ(Heap::nativeResourceLinkOffset(derived), 16u);
  Address first = heap.newObject(derived);
  Address second = heap.newObject(base);
  heap.newObjectOrNull(base);
  EXPECT_EQ(heap.nativeResourceHead(), second);
  EXPECT_EQ(wordAt(second + 16), first);
  EXPECT_EQ(wordAt(first + 16), 0u);
}

TEST_F(HeapTest, ShrinkArrayLeavesDeadTail) {
  Address a = heap.newArray(100, intArray);
  Address after = heap.newObject(plain32);
  std::int32_t free = heap.freeBytes();
  EXPECT_EQ(heap.shrinkArray(a, 90), a);
  EXPECT_EQ(at<ArrayHeader>(a)->length, 90);
  const ArrayHeader& tail = *at<ArrayHeader>(a + 384);
  EXPECT_EQ(tail.header.classWord, at<ObjectHeader>(a)->classWord);
  EXPECT_EQ(tail.header.status, 0u);
  EXPECT_EQ(objectFootprint(a + 384), 32u);
  EXPECT_EQ(a + 416, after);
  EXPECT_EQ(heap.freeBytes(), free);  // the tail stays allocated until collected

  // Within the same granules only the length changes.
  EXPECT_EQ(heap.shrinkArray(a, 89), a);
  EXPECT_EQ(at<ArrayHeader>(a)->length, 89);
  EXPECT_EQ(at<ArrayHeader>(a + 384)->length, 4);

  // Reference arrays shrink by their element size, not the element class's.
  Address refs = heap.newArray(40, objectArray);
  EXPECT_EQ(heap.shrinkArray(refs, 1), refs);
  EXPECT_EQ(objectFootprint(refs) + objectFootprint(refs + 32), 192u);

  // Growing answers a fresh array; a non-array is left alone.
  Address grown = heap.shrinkArray(a, 200);
  EXPECT_NE(grown, a);
  EXPECT_EQ(at<ArrayHeader>(grown)->length, 200);
  EXPECT_EQ(heap.shrinkArray(after, 0), after);
  EXPECT_EQ(heap.shrinkArray(a, -1), a);
  EXPECT_EQ(at<ArrayHeader>(a)->length, 89);
}

TEST_F(HeapTest, ArraysOfArrays) {
  Address first = heap.newArray(4, intArray);
  Address outer = heap.newArrayOfArrays(3, first, intArrayArray);
  EXPECT_EQ(at<ArrayHeader>(outer)->length, 3);
  EXPECT_EQ(wordAt(outer + 16), first);
  Address second = wordAt(outer + 20), third = wordAt(outer + 24);
  EXPECT_NE(second, first);
  EXPECT_NE(third, second);
  EXPECT_EQ(classOf(third), intArray);
  EXPECT_EQ(at<ArrayHeader>(third)->length, 4);

  Address copy = heap.copyArrayShape(outer);
  EXPECT_EQ(at<ArrayHeader>(copy)->length, 3);
  for (int i = 0; i < 3; ++i) {
    Address element = wordAt(copy + 16 + 4 * i);
    EXPECT_NE(element, wordAt(outer + 16 + 4 * i));
    EXPECT_EQ(at<ArrayHeader>(element)->length, 4);
  }
  // An array of arrays with a null element 0 copies as nulls.
  Address nulls = heap.newArray(2, intArrayArray);
  Address nullsCopy = heap.copyArrayShape(nulls);
  EXPECT_EQ(wordAt(nullsCopy + 16), 0u);
  EXPECT_EQ(at<ArrayHeader>(heap.newArrayOfArrays(0, first, intArrayArray))->length, 0);
}

TEST_F(HeapTest, PinnedAllocationsGatherAtTheSegmentEnd) {
  const HeapSegment& segment = initialSegment();
  Address normal = heap.newObject(plain32);
  heap.pinNextAllocation();
  Address pinned = heap.newObject(classOfSize(40));
  EXPECT_EQ(pinned, segmentEnd(segment) - 64);
  EXPECT_EQ(at<ObjectHeader>(pinned)->status, 16u);
  EXPECT_TRUE(Heap::isPinned(pinned));
  EXPECT_EQ(heap.pinMode(), Heap::kPinModeNormal);
  EXPECT_FALSE(Heap::isPinned(normal));

  heap.pinNextAllocation();
  Address below = heap.newObject(plain32);
  EXPECT_EQ(below, pinned - 32);
  // Normal allocation continues at the front.
  EXPECT_EQ(heap.newObject(plain32), normal + 32);

  // A segment that is no pin area never takes pinned objects.
  Address extra = world.spare();
  ASSERT_TRUE(heap.addSegment(extra, 4096, false));
  heap.pinNextAllocation();
  EXPECT_EQ(heap.newObject(plain32), below - 32);
}

TEST_F(HeapTest, PinnedRequestsFitBelowAMovableObjectAtThePinAreaEnd) {
  // The compactor may leave a movable object at a pin area's end, above all its free room:
  // a pinned request then takes the end of the room below it instead of failing.
  const HeapSegment& segment = initialSegment();
  heap.newObject(plain32);
  heap.setPinRegionMode(true);
  Address top = heap.newObject(plain32);
  heap.setPinRegionMode(false);
  ASSERT_EQ(top, segmentEnd(segment) - 32);
  ASSERT_FALSE(Heap::isPinned(top));
  heap.pinNextAllocation();
  Address pinned = heap.newObject(plain32);
  EXPECT_EQ(pinned, top - 32);
  EXPECT_TRUE(Heap::isPinned(pinned));
}

TEST_F(HeapTest, PinObject) {
  Address object = heap.newObject(plain32);
  std::string message;
  for (std::uint32_t i = 1; i <= 15; ++i) EXPECT_EQ(heap.pinObject(object), i << 4);
  EXPECT_EQ(thrownKind([&] { heap.pinObject(object); }, &message),
            ThrowableKind::kRuntimeException);
  EXPECT_EQ(message, "Object lock count exceeded");

  ASSERT_TRUE(heap.addSegment(world.spare(), 4096, true));
  // The new segment's chunk comes first in the free list, so the next object lands there.
  Address outside = heap.newObject(plain32);
  ASSERT_FALSE(heap.segmentContaining(outside)->pinArea);
  EXPECT_EQ(thrownKind([&] { heap.pinObject(outside); }, &message),
            ThrowableKind::kRuntimeException);
  EXPECT_EQ(message, "Strict locking rule broken");

  // Image objects are left alone.
  Address image = world.objectClass();
  std::uint32_t status = at<ObjectHeader>(image)->status = kStatusImageBits;
  EXPECT_EQ(heap.pinObject(image), status);
  EXPECT_TRUE(Heap::isImageObject(image));
  EXPECT_TRUE(Heap::isPinned(image));
}

TEST_F(HeapTest, PinRegionMode) {
  EXPECT_FALSE(heap.setPinRegionMode(true));
  Address a = heap.newObject(plain32);
  EXPECT_EQ(a, segmentEnd(initialSegment()) - 32);
  EXPECT_EQ(at<ObjectHeader>(a)->status, 0u);
  EXPECT_EQ(heap.pinMode(), Heap::kPinModeRegion);
  EXPECT_TRUE(heap.setPinRegionMode(false));
}

TEST_F(HeapTest, SearchResumesOnlyForRequestsNotSmallerThanTheLast) {
  // A 64-byte segment in front of the big one: its chunk heads the free list.
  ASSERT_TRUE(heap.addSegment(world.spare(), 32 + 64, true));
  const HeapSegment* small = heap.segmentContaining(heap.freeListHead());
  ASSERT_EQ(small->usableSize, 64u);
  Address big1 = heap.newObject(classOfSize(96));
  Address big2 = heap.newObject(classOfSize(96));
  EXPECT_EQ(big2, big1 + 96);
  EXPECT_EQ(heap.segmentContaining(big1), &initialSegment());
  Address little = heap.newObject(plain32);
  EXPECT_EQ(heap.segmentContaining(little), small);
  Address exact = heap.newObject(plain32);
  EXPECT_EQ(exact, little + 32);
  EXPECT_EQ(heap.newObject(plain32), big2 + 96);
}

TEST_F(HeapTest, MemoryServiceRegistration) {
  CountingService first, second;
  OtherService other;
  EXPECT_EQ(heap.registerCollector(&first), nullptr);
  EXPECT_EQ(heap.registerCollector(&second), &first);
  std::string message;
  EXPECT_EQ(thrownKind([&] { heap.registerCollector(&other); }, &message),
            ThrowableKind::kRuntimeException);
  EXPECT_EQ(message, "Collector already registered");
  EXPECT_EQ(heap.registerCompactor(&other), nullptr);
  EXPECT_EQ(thrownKind([&] { heap.registerCompactor(&first); }, &message),
            ThrowableKind::kRuntimeException);
  EXPECT_EQ(message, "Compactor already registered");

  heap.runCollector();
  heap.finishCollector();
  EXPECT_EQ(second.runs, 1);
  EXPECT_EQ(second.finishes, 1);
  heap.collectIfNeeded(50);  // the heap is almost all free
  EXPECT_EQ(second.runs, 1);
  heap.collectIfNeeded(100);
  EXPECT_EQ(second.runs, 2);
  EXPECT_EQ(other.runs, 1);

  heap.setCollectionInProgress(true);
  EXPECT_EQ(heap.heapControl(0), 1);
  EXPECT_EQ(second.runs, 2);
  heap.setCollectionInProgress(false);
  EXPECT_EQ(heap.heapControl(0), 0);
  EXPECT_EQ(second.runs, 3);
  EXPECT_EQ(first.runs, 0);
}

TEST_F(HeapTest, RebuiltFreeListServesTheNextRequests) {
  // A sweep by hand: b and c die; their space and the tail become the new free list.
  Address a = heap.newObject(plain32);
  Address b = heap.newObject(plain32);
  heap.newObject(plain32);
  Address d = heap.newObject(plain32);
  std::uint32_t allocated = heap.allocatedBytes();
  const HeapSegment& segment = initialSegment();
  heap.resetFreeList();
  heap.appendFreeChunk(b, 64);
  heap.appendFreeChunk(d + 32, segmentEnd(segment) - (d + 32));
  heap.setAllocatedBytes(allocated - 64);
  EXPECT_EQ(verifyHeap(heap), "");
  EXPECT_EQ(heap.newObject(classOfSize(64)), b);
  EXPECT_EQ(heap.newObject(plain32), d + 32);
  EXPECT_EQ(a + 32, b);
}

class SmallHeapTest : public HeapTest {
 protected:
  SmallHeapTest() : HeapTest(4096) {}
};

TEST_F(SmallHeapTest, OutOfMemoryAfterTheLastStage) {
  fillLeaving(0);
  ASSERT_LT(heap.freeBytes(), 32);
  blocks.requests.clear();
  heap.pinNextAllocation();
  EXPECT_EQ(thrownKind([&] { heap.newObject(classOfSize(100)); }),
            ThrowableKind::kPreallocatedOutOfMemoryError);
  EXPECT_EQ(heap.pinMode(), Heap::kPinModeNormal);
  // Stages 0-2 found nothing to run; stage 3 asked for the request plus a segment record
  // and a granule of slack.
  EXPECT_EQ(blocks.requests, std::vector<std::uint32_t>{128 + 32 + 32});
  EXPECT_EQ(heap.newObjectOrNull(plain32), 0u);
  EXPECT_EQ(heap.newArrayOrNull(1, intArray), 0u);
}

TEST_F(SmallHeapTest, EscalationRunsTheServicesAndRetries) {
  fillLeaving(0);
  CountingService collector, compactor;
  heap.registerCollector(&collector);
  heap.registerCompactor(&compactor);

  // Stage 0: the collector "reclaims" by handing the heap another block; the retry uses it.
  collector.action = [&] { heap.addSegment(world.spare(), 1024, true); };
  Address a = heap.newObject(plain32);
  EXPECT_EQ(collector.runs, 1);
  EXPECT_EQ(compactor.runs, 0);
  const HeapSegment* spare = heap.segmentContaining(a);
  ASSERT_NE(spare, nullptr);
  EXPECT_EQ(spare->rawBlock, world.spare());
  collector.action = nullptr;

  // A pinned request with free memory outside the pin areas: the compactor runs (stage 1),
  // then the releasable segment becomes a pin area at the end of the list (stage 2).
  heap.pinNextAllocation();
  Address pinned = heap.newObject(classOfSize(64));
  EXPECT_EQ(collector.runs, 2);
  EXPECT_EQ(compactor.runs, 1);
  EXPECT_EQ(heap.segmentContaining(pinned), spare);
  EXPECT_TRUE(spare->pinArea);
  EXPECT_EQ(spare->next, 0u);
  EXPECT_EQ(pinned, segmentEnd(*spare) - 64);
  EXPECT_EQ(at<ObjectHeader>(pinned)->status, 16u);

  // Stage 3: growth from the block provider; a pinned request makes the new block a pin area.
  fillLeaving(0);
  Address growth = world.spare() + 4096;
  blocks.addGrowthBlock(growth, 4096);
  heap.pinNextAllocation();
  Address grownPinned = heap.newObject(plain32);
  EXPECT_EQ(collector.runs, 3);
  EXPECT_EQ(compactor.runs, 1);
  const HeapSegment* grown = heap.segmentContaining(grownPinned);
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(grown->rawBlock, growth);
  EXPECT_TRUE(grown->pinArea);
  EXPECT_EQ(grownPinned, segmentEnd(*grown) - 32);
}

TEST_F(HeapTest, Segments) {
  std::int32_t total = heap.totalBytes();
  EXPECT_FALSE(heap.addSegment(0, 4096, true));
  EXPECT_FALSE(heap.addSegment(world.spare() + 1, 40, true));  // no usable granule
  EXPECT_EQ(heap.totalBytes(), total);

  Address block = world.spare() + 3;
  ASSERT_TRUE(heap.addSegment(block, 4096, true));
  const HeapSegment* added = heap.segmentContaining(heap.freeListHead());
  EXPECT_EQ(addressOf(added), block + 1);
  EXPECT_EQ(added->usableBase, (block + 1 + 32 + 31) & ~31u);
  EXPECT_EQ(added->usableBase + added->usableSize, (block + 4096) & ~31u);
  EXPECT_EQ(heap.totalBytes(), total + static_cast<std::int32_t>(added->usableSize));
  EXPECT_EQ(heap.firstSegment(), addressOf(added));
  EXPECT_EQ(heap.highestSegmentEnd(), added->usableBase + added->usableSize);

  // Release refuses pin areas and unknown blocks, gives empty segments back.
  EXPECT_FALSE(heap.releaseSegmentAt(world.heapBlock()));
  EXPECT_FALSE(heap.releaseSegmentAt(world.spare() + 8192));
  Address second = world.spare() + 8192;
  ASSERT_TRUE(heap.addSegment(second, 4096, true));
  EXPECT_TRUE(heap.releaseSegmentAt(block));
  EXPECT_EQ(blocks.released, std::vector<Address>{block});
  EXPECT_EQ(heap.segmentContaining(added->usableBase), nullptr);

  // A segment in use cannot be evacuated without a compactor; the order is restored.
  Address inUse = heap.newObject(plain32);
  ASSERT_EQ(heap.segmentContaining(inUse)->rawBlock, second);
  EXPECT_FALSE(heap.releaseSegmentAt(second));
  EXPECT_FALSE(at<HeapSegment>(heap.firstSegment())->pinArea);

  // Shrinking gives back every empty releasable segment that is no pin area.
  Address third = world.spare() + 16384;
  ASSERT_TRUE(heap.addSegment(third, 4096, true));
  heap.shrink();
  EXPECT_EQ(blocks.released, (std::vector<Address>{block, third}));
  EXPECT_NE(heap.segmentContaining(inUse), nullptr);

  // Replacement refuses unknown blocks, pin areas and smaller blocks.
  Address fourth = world.spare() + 24576;
  EXPECT_FALSE(heap.replaceSegment(world.spare() + 40000, fourth, 8192, true));
  EXPECT_FALSE(heap.replaceSegment(world.heapBlock(), fourth, 1 << 20, true));
  EXPECT_FALSE(heap.replaceSegment(second, fourth, 1024, true));
}

TEST_F(HeapTest, ForcedReleaseEvacuatesThroughTheCollector) {
  Address block = world.spare();
  ASSERT_TRUE(heap.addSegment(block, 4096, true));
  Address doomed = heap.newObject(plain32);
  ASSERT_EQ(heap.segmentContaining(doomed)->rawBlock, block);
  // A collector that finds everything but the preallocated error dead.
  CountingService collector;
  collector.action = [&] {
    heap.resetFreeList();
    for (Address s = heap.firstSegment(); s != 0; s = at<HeapSegment>(s)->next) {
      const HeapSegment& segment = *at<HeapSegment>(s);
      Address start = segment.pinArea ? segment.usableBase + 32 : segment.usableBase;
      heap.appendFreeChunk(start, segmentEnd(segment) - start);
    }
    heap.setAllocatedBytes(32);
  };
  heap.registerCollector(&collector);
  EXPECT_TRUE(heap.releaseSegmentAt(block));
  EXPECT_EQ(collector.runs, 1);
  EXPECT_EQ(blocks.released, std::vector<Address>{block});
  EXPECT_EQ(heap.segmentContaining(doomed), nullptr);
}

TEST_F(HeapTest, ReplaceAnEmptySegment) {
  Address old = world.spare();
  Address replacement = world.spare() + 8192;
  ASSERT_TRUE(heap.addSegment(old, 4096, true));
  std::int32_t total = heap.totalBytes();
  EXPECT_TRUE(heap.replaceSegment(old, replacement, 8192, true));
  EXPECT_EQ(blocks.released, std::vector<Address>{old});
  EXPECT_GT(heap.totalBytes(), total);
  EXPECT_NE(heap.segmentContaining(replacement + 4096), nullptr);
}

TEST_F(HeapTest, ReleaseAllSegments) {
  ASSERT_TRUE(heap.addSegment(world.spare(), 4096, true));
  heap.releaseAllSegments();
  EXPECT_EQ(blocks.released, (std::vector<Address>{world.spare(), world.heapBlock()}));
  EXPECT_EQ(heap.totalBytes(), 0);
  EXPECT_EQ(heap.firstSegment(), 0u);
}

}  // namespace
}  // namespace brevanic::kernel

namespace brevanic::kernel {
namespace {

// The verifier every test relies on must itself see the faults it is there for. Each case
// corrupts a heap holding an int array at the start of a segment that is no pin area, the
// rest of that segment as a free chunk, and the initial segment's chunk behind it.
TEST(HeapVerifier, ReportsCorruption) {
  struct Case {
    const char* expected;
    void (*corrupt)(Address array, Address rest, Address initialChunk);
  };
  const Case cases[] = {
      {"runs past its segment",
       [](Address, Address rest, Address) { at<FreeChunk>(rest)->size += 1 << 20; }},
      {"missing from the free list",
       [](Address, Address rest, Address initial) {
         at<FreeChunk>(rest)->next = at<FreeChunk>(initial)->next;
       }},
      {"free list names no free chunk",
       [](Address array, Address rest, Address) { at<FreeChunk>(rest)->next = array; }},
      {"class word names no VTable",
       [](Address array, Address, Address) { at<ObjectHeader>(array)->classWord = array + 64; }},
      {"mark bit left set",
       [](Address array, Address, Address) { at<ObjectHeader>(array)->status |= 1; }},
      {"pinned object outside a pin area",
       [](Address array, Address, Address) { at<ObjectHeader>(array)->status = 0x10; }},
      {"visits a chunk twice",
       [](Address, Address rest, Address initial) { at<FreeChunk>(initial)->next = rest; }},
  };
  for (const Case& c : cases) {
    TestWorld world;
    TestBlocks blocks(world.heapBlock(), world.heapBlockSize());
    Heap heap(blocks);
    heap.initialize(world.heapImage());
    Address intArray = world.makeArrayClass(world.makePrimitiveClass(ElementShift::kWord),
                                            ElementShift::kWord);
    ASSERT_TRUE(heap.addSegment(world.spare(), 4096, true));
    Address array = heap.newArray(10, intArray);
    Address rest = heap.freeListHead();
    ASSERT_EQ(rest, array + 64);
    Address initialChunk = at<FreeChunk>(rest)->next;
    ASSERT_EQ(verifyHeap(heap), "");
    c.corrupt(array, rest, initialChunk);
    EXPECT_NE(verifyHeap(heap).find(c.expected), std::string::npos)
        << c.expected << ": " << verifyHeap(heap);
  }
}

}  // namespace
}  // namespace brevanic::kernel
