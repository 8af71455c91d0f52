// Prints the pause times of the mark-and-sweep collector and of the compactor over an 8 MB
// heap: for each workload, the number of collections and compactions the allocations
// caused and the longest and median pause of each. ARM only; run it under qemu-arm or on a
// board:
//   qemu-arm -cpu arm926 <arm build>/bench/gc/gc_bench
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "kernel/classes/class_records.h"
#include "kernel/heap/compactor.h"
#include "kernel/heap/garbage_collector.h"
#include "kernel/heap/gc_roots.h"
#include "test_world.h"

namespace k = brevanic::kernel;
using k::Address;
using k::wordAt;

namespace {

constexpr std::uint32_t kHeapBytes = 8 * 1024 * 1024;
constexpr std::uint32_t kState = k::class_flags::kImageClassState;

// Forwards to a memory service and keeps the duration of each run.
class TimedService : public k::MemoryService {
 public:
  explicit TimedService(k::MemoryService& service) : service_(service) {}
  void run() override {
    auto start = std::chrono::steady_clock::now();
    service_.run();
    pauses.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() -
                                                               start)
                         .count());
  }
  void finish() override { service_.finish(); }
  std::vector<double> pauses;

 private:
  k::MemoryService& service_;
};

struct Pauses {
  std::size_t count;
  double max;     // ms
  double median;  // ms
};

Pauses summary(std::vector<double> pauses) {
  std::sort(pauses.begin(), pauses.end());
  if (pauses.empty()) return {0, 0, 0};
  return {pauses.size(), pauses.back() / 1000, pauses[pauses.size() / 2] / 1000};
}

struct Workload {
  const char* name;
  std::uint32_t liveNodes;  // nodes kept in a list for the whole run
  std::uint32_t treeDepth;  // a tree of pairs kept for the whole run (0: none)
  std::uint32_t churnRounds;
  std::uint32_t bufferEvery;  // rounds between requests for a fresh 64-92 KB buffer (0: none)
  std::int32_t survivors;     // how many of the latest churned arrays stay alive (0: none)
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
  k::Compactor compactor(heap, roots);
  TimedService timedCollector(collector), timedCompactor(compactor);
  heap.registerCollector(&timedCollector);
  heap.registerCompactor(&timedCompactor);

  k::Handle list(roots), tree(roots), churn(roots), buffer(roots), ring(roots);
  Address ringClass = world.makeArrayClass(object, k::ElementShift::kWord);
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
  timedCollector.pauses.clear();
  timedCompactor.pauses.clear();

  // Churn: short lists of nodes and int arrays of varying sizes, dropped at once; every
  // eighth array may stay alive for a while in a ring, which scatters survivors over the
  // heap; now and then a large buffer, which a heap fragmented so has to compact for.
  if (w.survivors != 0) ring.set(heap.newArray(w.survivors, ringClass));
  std::uint32_t seed = 12345;
  auto start = std::chrono::steady_clock::now();
  std::uint64_t allocations = 0;
  std::int64_t kept = 0;
  for (std::uint32_t round = 0; round < w.churnRounds; ++round) {
    churn.set(0);
    if (w.bufferEvery != 0 && round % w.bufferEvery == 0) {
      // A little larger each time, and made before the last one is dropped, so its hole
      // never takes the next.
      std::int32_t ints = 16 * 1024 + 1024 * static_cast<std::int32_t>(round / w.bufferEvery % 8);
      Address fresh = heap.newArray(ints, intArray);
      buffer.set(fresh);
      ++allocations;
    }
    for (std::uint32_t i = 0; i < 200; ++i) {
      seed = seed * 1103515245 + 12345;
      Address n = heap.newObject(node);
      wordAt(n + 12) = churn.get();
      churn.set(n);  // the array's allocation may move the node
      wordAt(churn.get() + 16) =
          heap.newArray(static_cast<std::int32_t>((seed >> 16) % 48), intArray);
      allocations += 2;
      if (w.survivors != 0 && i % 8 == 0) {
        std::uint32_t slot = static_cast<std::uint32_t>(kept++ % w.survivors);
        wordAt(ring.get() + 16 + 4 * slot) = wordAt(churn.get() + 16);
      }
    }

  }
  double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  const Pauses collections = summary(timedCollector.pauses);
  const Pauses compactions = summary(timedCompactor.pauses);
  churn.set(0);
  buffer.set(0);
  ring.set(0);
  heap.runCollector();  // for the live set's size; not counted
  std::printf("%-30s live %5u KB  collections %4zu  max %7.2f ms  median %7.2f ms  "
              "compactions %3zu  max %7.2f ms  median %7.2f ms  allocations %4.1f M/s\n",
              w.name, (heap.allocatedBytes() / 1024), collections.count, collections.max,
              collections.median, compactions.count, compactions.max, compactions.median,
              static_cast<double>(allocations) / seconds / 1e6);
}

}  // namespace

int main() {
  std::printf("mark-and-sweep collector and sliding compactor, %u MB heap\n", kHeapBytes >> 20);
  const Workload workloads[] = {
      {"churn, small live set", 1000, 0, 4000, 0, 0},
      {"churn, 2 MB list live", 64000, 0, 4000, 0, 0},
      {"churn, 2.5 MB tree live", 0, 15, 4000, 0, 0},
      {"churn, 5 MB list+tree live", 100000, 15, 4000, 0, 0},
      {"scattered+buffers, small", 1000, 0, 4000, 20, 8000},
      {"scattered+buffers, 2 MB", 64000, 0, 4000, 20, 8000},
      {"scattered+buffers, 5 MB", 100000, 15, 4000, 20, 8000},
  };
  for (const Workload& w : workloads) run(w);
  return 0;
}
