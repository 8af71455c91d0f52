// Marking of reachable objects by pointer reversal: no mark stack, so a list of any length
// is marked in constant C++ stack.
//
// While an object is scanned its class word holds the position in its VTable's reference
// map (the map's terminator, minus twice the number of entries, leads back to the VTable),
// and an array of references holds (length × 2 + 1) in its length word and is scanned from
// its last element down to that odd word. On the way down, the field that led to a child
// holds the back-pointer to the parent (tagged with bit 0 when the parent is an array, whose
// back-pointer is then the element's address); on the way back each field is restored.
//
// Visiting an object sets status bit 0 and also marks its class record and the object its
// lock word names (a thread or a lock record), each by a nested marking of its own. Image
// objects and segment records carry status bits 0-1 = 3 and so read as marked; anything
// outside the heap's bounds is left alone. A subclass of java.lang.ref.Reference lists its
// referent first in its map; marking skips it.
//
// The marker writes down the objects it marks, up to a limit, so that a sweep can visit the
// live objects alone instead of walking every dead one; past the limit it stops writing
// and `allRecorded()` is false.
#pragma once

#include <vector>

#include "kernel/heap/heap.h"

namespace brevanic::kernel {

class HeapMarker {
 public:
  // `referenceClass`: the class record of java.lang.ref.Reference, or 0. `marked` (emptied
  // here) receives the objects marked, at most `limit` of them.
  HeapMarker(const Heap& heap, Address referenceClass, std::vector<Address>& marked,
             std::size_t limit);

  // Marks the object at `reference` (a value of an exact root or field) and everything
  // reachable from it; values outside the heap, 0 and marked objects are ignored.
  void mark(Address reference) {
    if (isUnmarkedHeapObject(reference)) trace(reference);
  }

  // Whether `marked` holds every object this marker marked.
  bool allRecorded() const { return allRecorded_; }

  bool isUnmarkedHeapObject(Address value) const {
    return value >= low_ && value < high_ && (value & 3) == 0 &&
           (at<ObjectHeader>(value)->status & kStatusMark) == 0;
  }

 private:
  void trace(Address root);
  bool begin(Address object, Address& cursor, bool& inArray);
  bool isReference(Address record);
  void remember(Address object) {
    if (marked_.size() < limit_) {
      marked_.push_back(object);
    } else {
      allRecorded_ = false;
    }
  }

  Address low_;
  Address high_;
  Address referenceClass_;
  std::vector<Address>& marked_;
  std::size_t limit_;
  bool allRecorded_ = true;
  // The class record last asked about and whether it is a Reference: objects of one class
  // tend to be marked together.
  Address lastRecord_ = 0;
  bool lastIsReference_ = false;
};

}  // namespace brevanic::kernel
