// The sliding compactor: the heap's registered Compactor service. It runs after a
// collection and treats every object that is not a free chunk as live.
//
// Objects slide towards the start of their segment, in segment order and address order;
// objects that must stay where they are (a pin count, a word of a conservative range
// pointing into them, a heap class record whose VTable other objects name) stay, and the
// gap in front of each is offered to a table of the six largest holes, as is the free end
// of each segment. An object smaller than the largest hole goes into the best-fitting hole
// instead of sliding, so small objects fill the gaps before pinned ones, and objects of a
// later segment can move into an earlier one.
//
// References are updated by threading, without a forwarding table: every slot that names a
// movable object is chained through that object's status word (the chain ends at the
// object's own status word, which is odd while the compaction runs), and the chain is
// resolved once the object's new address is known. Two passes over the heap with the same
// placement decisions: the first resolves the chains of the roots and of the fields that
// point forwards, the second those that point backwards and moves the objects. The exact
// roots (kernel root table, handles, the words of Java frames and native handles, the
// image's reference statics), the native-resource list, every object's reference fields
// and its lock word are updated; root slots are host words, so their chain links name an
// index into the compactor's list of root slots rather than an address.
//
// The conservative ranges are scanned afresh: class code (clean-ups) may have run since
// the collection, so the keep-in-place bits the collection left describe stale stacks.
// Afterwards no object carries status bits 0-1, and the free list is rebuilt from the
// gaps in the order they were found.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/heap/gc_roots.h"
#include "kernel/heap/heap.h"
#include "kernel/heap/hole_table.h"

namespace brevanic::kernel {

class Compactor : public MemoryService {
 public:
  // In the torture modes, the memory a moved object left is filled with this word (what
  // another object does not take over).
  static constexpr std::uint32_t kPoison = 0xDEADBEEF;

  Compactor(Heap& heap, RootSet& roots);
  Compactor(const Compactor&) = delete;
  Compactor& operator=(const Compactor&) = delete;

  void compact();

  void run() override { compact(); }
  void finish() override {}

  // The move torture mode: before each compaction the segment holding the most movable
  // bytes goes to the end of the segment list, so that its objects move into the holes of
  // the others (with two segments of equal size, every movable object moves every time).
  void setMoveEverything(bool on) { moveEverything_ = on; }
  // Vacated memory poisoned and the heap verified after every compaction (the torture modes).
  // A fault goes to the handler, which by default prints it and aborts.
  void setVerifyEachCompaction(bool on) { verify_ = on; }
  void setFaultHandler(void (*handler)(const std::string& fault)) { faultHandler_ = handler; }

  std::uint32_t compactions() const { return compactions_; }
  // Of the last compaction: objects that moved, and objects kept in place because a
  // conservative word pointed into them.
  std::uint32_t objectsMoved() const { return moved_; }
  std::uint32_t objectsKeptInPlace() const { return keptInPlace_; }

 private:
  class RootGatherer;
  class Placement;

  void compactNow(const void* stackPosition);
  void gatherRoots(const void* stackPosition);
  void prepare();
  void putFullestSegmentLast();
  void threadRoots();
  void firstPass();
  void secondPass();
  void threadFields(Address object);
  void thread(Address field);
  Address* chainSlot(std::uint32_t link) const;
  std::uint32_t resolveChain(std::uint32_t link, Address target) const;
  bool isHeapReference(Address value) const {
    return value >= low_ && value < high_ && (value & 3) == 0;
  }

  Heap& heap_;
  RootSet& roots_;
  bool moveEverything_ = false;
  bool verify_ = false;
  void (*faultHandler_)(const std::string&);
  std::uint32_t compactions_ = 0;
  std::uint32_t moved_ = 0;
  std::uint32_t keptInPlace_ = 0;
  Address low_ = 0;
  Address high_ = 0;
  std::vector<Address*> rootSlots_;    // exact roots that name heap objects, by address
  std::vector<Address> candidates_;    // conservative words and heap class words
  std::vector<std::uint32_t> movableBytes_;  // per segment, for the move mode
  std::vector<Gap> freed_;
};

}  // namespace brevanic::kernel
