// The mark-and-sweep collector: the heap's registered Collector service. It never moves
// an object.
//
// A collection marks from the root set (exact slots, handles, Java frames, conservative
// ranges), clears the weak references whose referents were not marked, takes the dead
// objects off the native-resource list, and sweeps: marks are cleared, the free list is
// rebuilt in segment and address order, each segment's pin-area byte is recomputed from
// the pinned objects it holds, and the allocated bytes become the live bytes.
//
// The run-time intern table holds its strings weakly: its chains are taken apart before the
// marking and rebuilt, in their order, from the strings that something else kept alive, so
// a string stays interned (and keeps its identity) exactly as long as it is reachable.
//
// Objects that a conservative range points into (at their first byte or inside) are marked
// and keep status bit 1 after the sweep: the following compaction leaves them in place and
// clears the bit; the next collection sets it afresh for what its scan hits.
//
// Native resources: the clean-ups are class code, which must not run while mark bits are
// set or the free list is being rebuilt. So a dead object on the native-resource list is
// moved to a queue and kept alive (with everything it reaches) through this collection;
// once the collection has finished, the queue is drained and each object's clean-up runs
// exactly once. The objects die in a later collection. Weak references to them are cleared
// before they are kept, as for any object found unreachable.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/heap/gc_roots.h"
#include "kernel/heap/heap.h"
#include "kernel/heap/heap_marker.h"

namespace brevanic::kernel {

// What the collector takes from the class image.
struct CollectorImage {
  Address referenceClass = 0;         // ClassRecord of java.lang.ref.Reference, or 0
  Address referenceListHead = 0;      // the static of Reference that heads the list, or 0
  Address referenceStaticsStart = 0;  // image header words 22 and 23: the image's
  Address referenceStaticsEnd = 0;    // reference statics, exact roots
  // Byte offsets of Reference's `referent` and `next` (the class is abstract, so it has no
  // VTable whose reference map could tell them).
  std::uint32_t referentOffset = 0;
  std::uint32_t nextOffset = 0;
  // The static of String that holds the run-time intern table (a string array of bucket
  // heads), or 0, and the byte offset of String's `internNext`, which chains a bucket.
  Address internTableStatic = 0;
  std::uint32_t internNextOffset = 0;
};

// Runs the clean-up of an object whose class holds a native resource (its class has flag
// bit 28). Called on the VM thread after a collection, never during one; it may allocate
// and run class code. Must not let a C++ exception escape.
class NativeResourceCleaner {
 public:
  virtual ~NativeResourceCleaner() = default;
  virtual void cleanUp(Address object) noexcept = 0;
};

class GarbageCollector : public MemoryService, private RootSource {
 public:
  // Registers the heap's preallocated OutOfMemoryError, the image's reference statics and
  // the clean-up queue with `roots`.
  GarbageCollector(Heap& heap, RootSet& roots, const CollectorImage& image);
  ~GarbageCollector() override;
  GarbageCollector(const GarbageCollector&) = delete;
  GarbageCollector& operator=(const GarbageCollector&) = delete;

  // A full collection, then the pending clean-ups (unless clean-ups are already running
  // further up the stack, which then run the new ones too).
  void collect();
  // The native-resource pass alone: outside a collection nothing is marked, so every
  // listed object is taken off the list and cleaned up.
  void cleanupNativeResources();

  void run() override { collect(); }
  void finish() override { cleanupNativeResources(); }

  void setCleaner(NativeResourceCleaner* cleaner) { cleaner_ = cleaner; }

  // Heap verification after every collection (the torture mode). A fault goes to the
  // handler, which by default prints it and aborts.
  void setVerifyEachCollection(bool on) { verify_ = on; }
  void setFaultHandler(void (*handler)(const std::string& fault)) { faultHandler_ = handler; }

  std::uint32_t collections() const { return collections_; }
  // Whether the last sweep visited the live objects alone (few enough of them were marked)
  // rather than walking every object.
  bool lastSweepVisitedLiveObjectsAlone() const { return sweptLiveObjectsAlone_; }
  // Object starts hit by the last collection's conservative scan, in ascending order.
  const std::vector<Address>& keptInPlace() const { return keptInPlace_; }

 private:
  class RootMarker;

  void collectNow(const void* stackPosition);
  void detachInternChains();
  void relinkLiveInternChains(const HeapMarker& marker);
  void clearWeakReferences(const HeapMarker& marker);
  void queueDeadNativeResources(HeapMarker& marker);
  std::size_t recordLimit() const;
  std::uint32_t keepLive(Address p, Address*& kept, bool& pinned);
  void sweep(bool liveObjectsRecorded);
  void drainCleanups();
  void enumerateRoots(RootVisitor& visitor) override;

  Heap& heap_;
  RootSet& roots_;
  CollectorImage image_;
  NativeResourceCleaner* cleaner_ = nullptr;
  bool verify_ = false;
  void (*faultHandler_)(const std::string&);
  bool collecting_ = false;
  bool draining_ = false;
  std::uint32_t collections_ = 0;
  std::vector<Address> candidates_;   // conservative words inside the heap's bounds
  std::vector<Address> keptInPlace_;
  std::vector<Address> pendingCleanups_;  // exact roots until their clean-up has run
  std::size_t nextCleanup_ = 0;
  Address cleanupRunning_ = 0;
  static constexpr std::size_t kMaxRecorded = 16384;
  std::vector<Address> marked_;    // the objects marked, when there were few enough
  std::size_t markedSorted_ = 0;   // how many of them are in ascending order
  std::vector<Address> freeRuns_;  // start and end of each free run of a segment
  bool sweptLiveObjectsAlone_ = false;
  std::vector<Address> internChains_;  // each bucket's strings in order, then a 0
};

}  // namespace brevanic::kernel
