// Prints the pause times of the mark-and-sweep collector over an 8 MB heap: for each
// workload, the number of collections the allocations caused and the longest and median
// pause. ARM only; run it under qemu-arm or on a board:
//   qemu-arm -cpu arm926 <arm build>/bench/gc/gc_bench
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "kernel/class_records.h"
#include "kernel/garbage_collector.h"
#include "kernel/gc_roots.h"
#include "test_world.h"

namespace k = brevanic::kernel;
using k::Address;
using k::wordAt;

namespace {

constexpr std::uint32_t kHeapBytes = 8 * 1024 * 1024;
constexpr std::uint32_t kState = k::class_flags::kImageClassState;

// Forwards to the collector and keeps the duration of each collection.
class TimedCollector : public k::MemoryService {
 public:
  explicit TimedCollector(k::GarbageCollector& collector) : collector_(collector) {}
  void run() override {
    auto start = std::chrono::steady_clock::now();
    collector_.collect();
    pauses.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() -
                                                               start)
                         .count());
  }
  void finish() override { collector_.finish(); }
  std::vector<double> pauses;

 private:
  k::GarbageCollector& collector_;
};

struct Workload {
  const char* name;
  std::uint32_t liveNodes;  // nodes kept in a list for the whole run
  std::uint32_t treeDepth;  // a tree of pairs kept for the whole run (0: none)
  std::uint32_t churnRounds;
};

void run(const Workload& w) {
  k::testing::TestWorld world(kHeapBytes);
  k::testing::TestBlocks blocks(world.heapBlock(), world.heapBlockSize());
  k::Heap heap(blocks);
  heap.initialize(world.heapImage());
  Address object = world.objectClass();
  Address node = world.makeClass(kState, 20, object, {}, {12});
  Address pair = world.makeClass(kState, 20, object, {}, {12, 16});
  Address intArray = world.makeArrayClass(world.makePrimitiveClass(k::ElementShift::kWord),
                                          k::ElementShift::kWord);
  k::RootSet roots;
  k::GarbageCollector collector(heap, roots, {});
  TimedCollector timed(collector);
  heap.registerCollector(&timed);

  k::Handle list(roots), tree(roots), churn(roots);
  for (std::uint32_t i = 0; i < w.liveNodes; ++i) {
    Address n = heap.newObject(node);
    wordAt(n + 12) = list.get();
    list.set(n);
  }
  // A tree built level by level from the leaves, so no C++ local holds an unrooted node.
  if (w.treeDepth != 0) {
    Address levelClass = world.makeArrayClass(object, k::ElementShift::kWord);
    std::int32_t width = 1 << w.treeDepth;
    tree.set(heap.newArray(width, levelClass));
    for (std::int32_t i = 0; i < width; ++i) {
      Address leaf = heap.newArray(3, intArray);
      wordAt(tree.get() + 16 + 4 * i) = leaf;
    }
    for (; width > 1; width /= 2) {
      for (std::int32_t i = 0; i < width / 2; ++i) {
        Address p = heap.newObject(pair);
        wordAt(p + 12) = wordAt(tree.get() + 16 + 8 * i);
        wordAt(p + 16) = wordAt(tree.get() + 16 + 8 * i + 4);
        wordAt(tree.get() + 16 + 4 * i) = p;
      }
    }
  }
  timed.pauses.clear();

  // Churn: short lists of nodes and int arrays of varying sizes, dropped at once.
  std::uint32_t seed = 12345;
  auto start = std::chrono::steady_clock::now();
  std::uint64_t allocations = 0;
  for (std::uint32_t round = 0; round < w.churnRounds; ++round) {
    churn.set(0);
    for (std::uint32_t i = 0; i < 200; ++i) {
      seed = seed * 1103515245 + 12345;
      Address n = heap.newObject(node);
      wordAt(n + 12) = churn.get();
      wordAt(n + 16) = heap.newArray(static_cast<std::int32_t>((seed >> 16) % 48), intArray);
      churn.set(n);
      allocations += 2;
    }
  }
  double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::vector<double> pauses = timed.pauses;
  churn.set(0);
  heap.runCollector();  // for the live set's size; not counted
  std::sort(pauses.begin(), pauses.end());
  double median = pauses.empty() ? 0 : pauses[pauses.size() / 2];
  double max = pauses.empty() ? 0 : pauses.back();
  std::printf("%-28s live %5u KB  collections %4zu  pause max %8.2f ms  median %8.2f ms"
              "  allocations %4.1f M/s\n",
              w.name, (heap.allocatedBytes() / 1024), pauses.size(), max / 1000, median / 1000,
              static_cast<double>(allocations) / seconds / 1e6);
}

}  // namespace

int main() {
  std::printf("mark-and-sweep collector, %u MB heap\n", kHeapBytes >> 20);
  const Workload workloads[] = {
      {"churn, small live set", 1000, 0, 4000},
      {"churn, 2 MB list live", 64000, 0, 4000},
      {"churn, 2.5 MB tree live", 0, 15, 4000},
      {"churn, 5 MB list+tree live", 100000, 15, 4000},
  };
  for (const Workload& w : workloads) run(w);
  return 0;
}
