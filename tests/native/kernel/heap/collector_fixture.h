// The fixture of the collector and compactor tests: a 256 KB heap (or as given) over a
// test world with a few classes (list nodes, pairs, object and int arrays, weak
// references), a root set, and the collector registered with verification after every
// collection; faults are recorded, not fatal.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kernel/classes/class_records.h"
#include "kernel/heap/garbage_collector.h"
#include "kernel/heap/gc_roots.h"
#include "kernel/heap/heap_verifier.h"
#include "layout/image_header.h"
#include "test_world.h"

namespace brevanic::kernel::testing {

inline constexpr std::uint32_t kState = class_flags::kImageClassState;
inline constexpr std::uint32_t kNext = 12;   // node: next, value
inline constexpr std::uint32_t kValue = 16;
inline constexpr std::uint32_t kLeft = 12;   // pair: left, right
inline constexpr std::uint32_t kRight = 16;

inline std::vector<std::string> faults;
inline void recordFault(const std::string& fault) { faults.push_back(fault); }

// Runs of words that may hold references, standing in for kernel stacks.
class ConservativeWords : public RootSource {
 public:
  void enumerateRoots(RootVisitor& visitor) override {
    visitor.conservativeRange(words.data(), words.data() + words.size());
  }
  std::vector<Address> words;
};

// Exact slots a source reports, standing in for the reference words of Java frames.
class FrameSlots : public RootSource {
 public:
  void enumerateRoots(RootVisitor& visitor) override {
    for (Address& slot : slots) visitor.exactSlot(&slot);
  }
  std::vector<Address> slots;
};

class CollectorTest : public ::testing::Test {
 protected:
  explicit CollectorTest(std::uint32_t heapBytes = 256 * 1024)
      : world(heapBytes), blocks(world.heapBlock(), world.heapBlockSize()), heap(blocks) {}

  void SetUp() override {
    faults.clear();
    const Address object = world.objectClass();
    node = world.makeClass(kState, 20, object, {}, {kNext});
    pair = world.makeClass(kState, 20, object, {}, {kLeft, kRight});
    objectArray = world.makeArrayClass(object, ElementShift::kWord);
    intArray = world.makeArrayClass(world.makePrimitiveClass(ElementShift::kWord),
                                    ElementShift::kWord);
    reference = world.makeClass(kState, 20, object, {}, {12, 16});  // referent, next
    weakReference = world.makeClass(kState, 20, reference, {}, {12, 16});
    referenceList = world.take(4);

    // Two words of reference statics in the image's static area.
    ImageHeader& header = *at<ImageHeader>(world.header());
    header.referenceStaticsStart = header.staticDataStart;
    header.referenceStaticsEnd = header.staticDataStart + 8;

    heap.initialize(world.heapImage());
    baseline = heap.allocatedBytes();
    collector = std::make_unique<GarbageCollector>(
        heap, roots,
        CollectorImage{reference, referenceList, header.referenceStaticsStart,
                       header.referenceStaticsEnd, 12, 16});
    heap.registerCollector(collector.get());
    collector->setVerifyEachCollection(true);
    collector->setFaultHandler(recordFault);
  }

  void TearDown() override {
    EXPECT_EQ(verifyHeap(heap, &roots), "");
    EXPECT_EQ(faults, std::vector<std::string>{});
  }

  Address newNode(Address next, std::uint32_t value) {
    Address n = heap.newObject(node);
    wordAt(n + kNext) = next;
    wordAt(n + kValue) = value;
    return n;
  }
  // A list of `length` nodes with values 0 .. length-1 from the head, held by `head`
  // throughout so that any collection or compaction on the way keeps and updates it.
  void buildList(Handle& head, std::uint32_t length) {
    head.set(0);
    for (std::uint32_t i = length; i-- > 0;) {
      Address n = heap.newObject(node);  // may move what the handle names
      wordAt(n + kNext) = head.get();
      wordAt(n + kValue) = i;
      head.set(n);
    }
  }
  static std::uint32_t listLength(Address head) {
    std::uint32_t n = 0;
    for (Address p = head; p != 0; p = wordAt(p + kNext)) {
      if (wordAt(p + kValue) != n) return ~0u;
      ++n;
    }
    return n;
  }
  // A tree of pairs whose leaves are int arrays of 5 (64 bytes each). No collection may
  // happen while it is built.
  Address buildTree(int depth) {
    if (depth == 0) return heap.newArray(5, intArray);
    Address p = heap.newObject(pair);
    wordAt(p + kLeft) = buildTree(depth - 1);
    wordAt(p + kRight) = buildTree(depth - 1);
    return p;
  }
  Address newWeakReference(Address referent) {
    Address w = heap.newObject(weakReference);
    wordAt(w + 12) = referent;
    wordAt(w + 16) = wordAt(referenceList);
    wordAt(referenceList) = w;
    return w;
  }
  bool listedReference(Address w) const {
    for (Address r = wordAt(referenceList); r != 0; r = wordAt(r + 16)) {
      if (r == w) return true;
    }
    return false;
  }
  std::uint32_t live() const { return heap.allocatedBytes() - baseline; }
  const HeapSegment& segment() const { return *heap.segmentContaining(world.heapBlock() + 64); }

  TestWorld world;
  TestBlocks blocks;
  Heap heap;
  RootSet roots;
  std::unique_ptr<GarbageCollector> collector;
  Address node = 0, pair = 0, objectArray = 0, intArray = 0;
  Address reference = 0, weakReference = 0, referenceList = 0;
  std::uint32_t baseline = 0;
};

}  // namespace brevanic::kernel::testing
