// Collections and compactions while class-level threads are suspended: what their kernel
// stacks, thread records and lock records hold stays alive, and is found where it moved.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "kernel/classes/class_records.h"
#include "kernel/classes/kernel_classes.h"
#include "kernel/heap/compactor.h"
#include "kernel/heap/context_roots.h"
#include "kernel/heap/garbage_collector.h"
#include "kernel/heap/heap_verifier.h"
#include "kernel/heap/kernel_roots.h"
#include "kernel/threads/monitor.h"
#include "layout/lock_record.h"
#include "platform/clock.h"
#include "thread_world.h"

namespace brevanic::kernel {
namespace {

using testing::ThreadWorld;

using testing::kMs;

class ThreadCollectionTest : public ThreadWorld {
 protected:
  void SetUp() override {
    kernel().roots = &roots;
    roots.addExactSlots(kernelRootSlots());
    roots.addSource(running);
    collector = std::make_unique<GarbageCollector>(w.heap, roots, CollectorImage{});
    w.heap.registerCollector(collector.get());
    compactor = std::make_unique<Compactor>(w.heap, roots);
    w.heap.registerCompactor(compactor.get());
    ThreadWorld::SetUp();
  }
  void TearDown() override {
    ThreadWorld::TearDown();
    roots.removeSource(running);
    roots.removeExactSlots(kernelRootSlots());
    kernel().roots = nullptr;
  }

  bool isPlainObject(Address object) { return classOf(object) == w.world.objectClass(); }

  RootSet roots;
  RunningContextRoots running{kernel().codeMaps};
  std::unique_ptr<GarbageCollector> collector;
  std::unique_ptr<Compactor> compactor;

  // Three threads suspended while holding an object (sleeping, or waiting on it); then a
  // collection, or a collection and a compaction, with garbage among their objects.
  void reclaimWhileSuspended(bool compact);
};

void ThreadCollectionTest::reclaimWhileSuspended(bool compact) {
  std::vector<bool> survived(3, false);
  std::vector<Address> threadsMade;
  for (int n = 0; n < 3; ++n) {
    newObject();  // garbage between the threads' lock records, so they move
    threadsMade.push_back(spawn(5, [&, n] {
      // Held only in this frame (a register or a stack slot) while the thread sleeps, and
      // for the waiter in its lock record and thread record too.
      Address held = newObject();
      monitorEnter(context(), held);
      if (n == 2) {
        monitorWait(context(), lockRecordOf(held, true), 10 * kMs, true);
      } else {
        threads().sleep(10 * kMs);
      }
      survived[n] = isPlainObject(held) && isHeldByCurrentThread(context(), held);
      monitorExit(context(), held);
    }));
  }
  EXPECT_EQ(threads().runSlice(0), 10);
  std::int32_t before = w.heap.freeBytes();
  newObject();  // garbage, so the collection has something to take
  if (compact) {
    w.heap.collectIfNeeded(100);
    EXPECT_GT(compactor->objectsMoved(), 0u);
  } else {
    collector->collect();
  }
  EXPECT_GE(w.heap.freeBytes(), before);
  EXPECT_EQ(verifyHeap(w.heap, &roots), "");
  for (Address thread : threadsMade) {
    EXPECT_EQ(classOf(vmThreadAt(thread).stackArray), w.classes.byteArray);
    EXPECT_EQ(classOf(vmThreadAt(thread).joinLock), w.classes.lockRecord);
  }
  platform::advance_time_us(10 * kMs);
  runUntilIdle();
  EXPECT_EQ(survived, (std::vector<bool>{true, true, true}));
}

TEST_F(ThreadCollectionTest, SuspendedThreadsKeepWhatTheyHold) { reclaimWhileSuspended(false); }

TEST_F(ThreadCollectionTest, SuspendedThreadsFindWhatTheyHoldAfterACompaction) {
  reclaimWhileSuspended(true);
}

}  // namespace
}  // namespace brevanic::kernel
