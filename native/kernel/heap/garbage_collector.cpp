#include "kernel/heap/garbage_collector.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "kernel/classes/class_records.h"
#include "kernel/heap/heap_marker.h"
#include "kernel/heap/heap_verifier.h"
#include "kernel/heap/interior_pointers.h"

namespace brevanic::kernel {
namespace {

void abortOnCollectionFault(const std::string& fault) {
  std::fprintf(stderr, "heap verification failed after a collection: %s\n", fault.c_str());
  std::abort();
}

std::span<Address> slotsBetween(Address start, Address end) {
  if (end <= start) return {};
  return {at<Address>(start), (end - start) / 4};
}

}  // namespace

// Marks what the exact roots name at once and gathers the words of the conservative ranges
// that fall inside the heap's bounds.
class GarbageCollector::RootMarker : public RootVisitor {
 public:
  RootMarker(HeapMarker& marker, const Heap& heap, std::vector<Address>& candidates)
      : marker_(marker),
        low_(heap.lowestSegmentBase()),
        high_(heap.highestSegmentEnd()),
        candidates_(candidates) {}

  void exactSlot(Address* slot) override { marker_.mark(*slot); }

  void conservativeRange(const Address* low, const Address* high) override {
    for (const Address* word = low; word < high; ++word) {
      if (*word >= low_ && *word < high_) candidates_.push_back(*word);
    }
  }

 private:
  HeapMarker& marker_;
  Address low_;
  Address high_;
  std::vector<Address>& candidates_;
};

GarbageCollector::GarbageCollector(Heap& heap, RootSet& roots, const CollectorImage& image)
    : heap_(heap), roots_(roots), image_(image), faultHandler_(abortOnCollectionFault) {
  roots.addExactSlots({&heap.outOfMemoryErrorRoot(), 1});
  roots.addExactSlots(slotsBetween(image.referenceStaticsStart, image.referenceStaticsEnd));
  Address head = image.referenceListHead;
  if (head != 0 && (head < image.referenceStaticsStart || head >= image.referenceStaticsEnd)) {
    roots.addExactSlots({at<Address>(head), 1});
  }
  roots.addSource(*this);
}

GarbageCollector::~GarbageCollector() {
  roots_.removeSource(*this);
  roots_.removeExactSlots({&heap_.outOfMemoryErrorRoot(), 1});
  roots_.removeExactSlots(slotsBetween(image_.referenceStaticsStart, image_.referenceStaticsEnd));
  if (image_.referenceListHead != 0) {
    roots_.removeExactSlots({at<Address>(image_.referenceListHead), 1});
  }
}

// Forces the caller's callee-saved registers into this frame, so that the running kernel
// stack, scanned upwards from a local of this frame, holds every reference they carry.
__attribute__((noinline)) void GarbageCollector::collect() {
  if (collecting_) return;
  __builtin_unwind_init();
  volatile std::uint32_t stackPosition = 0;
  collectNow(const_cast<std::uint32_t*>(&stackPosition));
  drainCleanups();
}

void GarbageCollector::collectNow(const void* stackPosition) {
  collecting_ = true;
  heap_.setCollectionInProgress(true);
  ++collections_;

  detachInternChains();
  HeapMarker marker(heap_, image_.referenceClass, marked_, recordLimit());
  candidates_.clear();
  RootMarker rootMarker(marker, heap_, candidates_);
  rootMarker.setRunningStackPosition(stackPosition);
  roots_.enumerate(rootMarker);

  // The walk to a conservative word's object resumes at the nearest object below it that
  // the exact roots reached (sorted, when all were written down).
  markedSorted_ = marker.allRecorded() ? marked_.size() : 0;
  std::sort(marked_.begin(), marked_.begin() + static_cast<std::ptrdiff_t>(markedSorted_));
  keptInPlace_ = markedSorted_ != 0 ? objectsHitBy(heap_, candidates_, &marked_)
                                    : objectsHitBy(heap_, candidates_);
  for (Address object : keptInPlace_) {
    marker.mark(object);
    at<ObjectHeader>(object)->status |= kStatusKeepInPlace;
  }

  clearWeakReferences(marker);
  queueDeadNativeResources(marker);
  relinkLiveInternChains(marker);
  sweep(marker.allRecorded());
  heap_.setCollectionInProgress(false);
  collecting_ = false;

  if (verify_) {
    std::string fault = verifyHeap(heap_, &roots_);
    if (!fault.empty()) faultHandler_(fault);
  }
}

namespace {

// The bucket heads of the run-time intern table held in `staticSlot`: empty while the slot
// is 0 or still null (before String has made its table).
std::span<Address> internBuckets(Address staticSlot) {
  Address table = staticSlot == 0 ? 0 : wordAt(staticSlot);
  if (table == 0) return {};
  return {at<Address>(table + kArrayElementsOffset),
          static_cast<std::size_t>(at<ArrayHeader>(table)->length)};
}

}  // namespace

// Empties every bucket and unlinks every chain, remembering each chain's strings.
void GarbageCollector::detachInternChains() {
  internChains_.clear();
  for (Address& head : internBuckets(image_.internTableStatic)) {
    for (Address string = head; string != 0;) {
      internChains_.push_back(string);
      Address& next = wordAt(string + image_.internNextOffset);
      string = next;
      next = 0;
    }
    head = 0;
    internChains_.push_back(0);
  }
}

// Links each bucket's marked strings (and strings outside the heap) back in their order;
// the others are unreachable and go with the sweep.
void GarbageCollector::relinkLiveInternChains(const HeapMarker& marker) {
  std::span<Address> buckets = internBuckets(image_.internTableStatic);
  std::size_t bucket = 0;
  Address* link = buckets.empty() ? nullptr : &buckets[0];
  for (Address string : internChains_) {
    if (string == 0) {
      *link = 0;
      if (++bucket < buckets.size()) link = &buckets[bucket];
    } else if (!marker.isUnmarkedHeapObject(string)) {
      *link = string;
      link = at<Address>(string + image_.internNextOffset);
    }
  }
}

// A reference whose referent was not marked gets a null referent; it leaves the list then,
// as does one whose referent is already null.
void GarbageCollector::clearWeakReferences(const HeapMarker& marker) {
  if (image_.referenceListHead == 0) return;
  Address* link = at<Address>(image_.referenceListHead);
  while (*link != 0) {
    Address reference = *link;
    Address& referent = wordAt(reference + image_.referentOffset);
    Address& next = wordAt(reference + image_.nextOffset);
    if (referent != 0 && !marker.isUnmarkedHeapObject(referent)) {
      link = &next;
      continue;
    }
    referent = 0;
    *link = next;
    next = 0;
  }
}

// Dead native resources leave the list for the clean-up queue and stay alive until their
// clean-ups have run. Which ones are dead is decided before any of them is kept.
void GarbageCollector::queueDeadNativeResources(HeapMarker& marker) {
  const std::size_t firstQueued = pendingCleanups_.size();
  for (Address* link = &heap_.nativeResourceRoot(); *link != 0;) {
    Address object = *link;
    Address* next = at<Address>(object + Heap::nativeResourceLinkOffset(classOf(object)));
    if (marker.isUnmarkedHeapObject(object)) {
      *link = *next;
      *next = 0;
      pendingCleanups_.push_back(object);
    } else {
      link = next;
    }
  }
  for (std::size_t i = firstQueued; i < pendingCleanups_.size(); ++i) {
    marker.mark(pendingCleanups_[i]);
  }
}

namespace {

// A free chunk, or an object the marking did not reach.
bool isDead(Address p) {
  const ObjectHeader& header = *at<ObjectHeader>(p);
  return isFreeChunk(p, header.classWord) || (header.status & kStatusMark) == 0;
}

}  // namespace

// The marked objects worth writing down: sorting n of them costs about n log n steps, while
// the walk asks every object of the allocated bytes, at least a granule each. Below one live
// object in 256 bytes the sorted live objects are the cheaper sweep (a small live set among
// a budget's garbage); the limit also bounds the list's own memory.
std::size_t GarbageCollector::recordLimit() const {
  return std::min<std::size_t>(kMaxRecorded, heap_.allocatedBytes() / 256);
}

// A live object: its mark (and an old keep-in-place flag) cleared, the flag set again when
// the conservative scan hit it; answers its footprint.
std::uint32_t GarbageCollector::keepLive(Address p, Address*& kept, bool& pinned) {
  ObjectHeader& header = *at<ObjectHeader>(p);
  header.status &= ~(kStatusMark | kStatusKeepInPlace);
  if (kept != keptInPlace_.data() + keptInPlace_.size() && *kept == p) {
    header.status |= kStatusKeepInPlace;
    ++kept;
  }
  if (pinCount(header.status) != 0) pinned = true;
  return objectFootprint(p);
}

// With every marked object written down, the sweep visits them in address order and frees
// the gaps between them; else it walks the segments, alternating a run of dead objects and
// chunks, which asks each only its footprint and whether it is a chunk or unmarked, with a
// run of live ones.
void GarbageCollector::sweep(bool liveObjectsRecorded) {
  if (liveObjectsRecorded) {
    // Those marked after the exact roots' objects were sorted: a short tail, merged in.
    const auto sorted = marked_.begin() + static_cast<std::ptrdiff_t>(markedSorted_);
    std::sort(sorted, marked_.end());
    std::inplace_merge(marked_.begin(), sorted, marked_.end());
  }
  sweptLiveObjectsAlone_ = liveObjectsRecorded;
  heap_.resetFreeList();
  std::uint32_t live = 0;
  for (Address s = heap_.firstSegment(); s != 0; s = at<HeapSegment>(s)->next) {
    HeapSegment& segment = *at<HeapSegment>(s);
    const Address end = segment.usableBase + segment.usableSize;
    Address* kept = std::lower_bound(keptInPlace_.data(),
                                     keptInPlace_.data() + keptInPlace_.size(), segment.usableBase);
    bool pinned = false;
    freeRuns_.clear();
    if (liveObjectsRecorded) {
      Address p = segment.usableBase;
      for (auto next = std::lower_bound(marked_.begin(), marked_.end(), p);
           next != marked_.end() && *next < end; ++next) {
        if (*next != p) {
          freeRuns_.push_back(p);
          freeRuns_.push_back(*next);
        }
        std::uint32_t footprint = keepLive(*next, kept, pinned);
        live += footprint;
        p = *next + footprint;
      }
      if (p != end) {
        freeRuns_.push_back(p);
        freeRuns_.push_back(end);
      }
    } else {
      // Free chunks are written only after the walk: a dead object's class record may lie
      // in the same run, and its size word is still needed. A chunk's footprint reads like
      // an object's.
      for (Address p = segment.usableBase; p < end;) {
        const Address runStart = p;
        while (p < end && isDead(p)) p += objectFootprint(p);
        if (p != runStart) {
          freeRuns_.push_back(runStart);
          freeRuns_.push_back(p);
        }
        for (; p < end && !isDead(p);) {
          std::uint32_t footprint = keepLive(p, kept, pinned);
          live += footprint;
          p += footprint;
        }
      }
    }
    for (std::size_t i = 0; i < freeRuns_.size(); i += 2) {
      heap_.appendFreeChunk(freeRuns_[i], freeRuns_[i + 1] - freeRuns_[i]);
    }
    segment.pinArea = pinned ? 1 : 0;
  }
  heap_.setAllocatedBytes(live);
}

void GarbageCollector::cleanupNativeResources() {
  if (collecting_) return;
  for (Address* link = &heap_.nativeResourceRoot(); *link != 0;) {
    Address object = *link;
    Address* next = at<Address>(object + Heap::nativeResourceLinkOffset(classOf(object)));
    *link = *next;
    *next = 0;
    pendingCleanups_.push_back(object);
  }
  drainCleanups();
}

// Runs the queued clean-ups. A clean-up may allocate and so collect again; objects that
// collection queues are run by this same loop. Each object stays an exact root until its
// clean-up has returned.
void GarbageCollector::drainCleanups() {
  if (draining_) return;
  draining_ = true;
  while (nextCleanup_ < pendingCleanups_.size()) {
    cleanupRunning_ = pendingCleanups_[nextCleanup_++];
    if (cleaner_ != nullptr) cleaner_->cleanUp(cleanupRunning_);
    cleanupRunning_ = 0;
  }
  pendingCleanups_.clear();
  nextCleanup_ = 0;
  draining_ = false;
}

void GarbageCollector::enumerateRoots(RootVisitor& visitor) {
  for (std::size_t i = nextCleanup_; i < pendingCleanups_.size(); ++i) {
    visitor.exactSlot(&pendingCleanups_[i]);
  }
  if (cleanupRunning_ != 0) visitor.exactSlot(&cleanupRunning_);
}

}  // namespace brevanic::kernel
