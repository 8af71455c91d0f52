// The root set of the collector and the compactor: every place outside the heap that may
// hold a reference into it, filled by the kernel.
//
// Roots come in two kinds. Exact slots are words known to hold a reference or 0: the
// kernel's table of C++ globals, the image's reference statics, registered handles and the
// reference words of Java frames that the stack walker finds through the code maps. The
// collector marks what they name and the compactor rewrites them when objects move.
// Conservative ranges are runs of words that may hold references among other data: kernel
// stacks from their saved stack pointer, and the words saved in anchors. Any word in one
// that points into an object (its first byte or any byte inside) keeps that object alive
// and in place until the next collection.
//
// Slots and ranges are host pointers, since C++ globals and kernel stacks may lie anywhere
// on the host; the values they hold are target addresses.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "layout/memory_words.h"

namespace brevanic::kernel {

class RootVisitor {
 public:
  virtual ~RootVisitor() = default;
  virtual void exactSlot(Address* slot) = 0;
  // The words [low, high), word-aligned.
  virtual void conservativeRange(const Address* low, const Address* high) = 0;

  // Where the running thread's kernel stack begins for this scan: everything below is the
  // collector's own frames. The callee-saved registers of the running thread are stored at
  // or above it, so a source that scans the running kernel stack starts here.
  const void* runningStackPosition() const { return runningStackPosition_; }
  void setRunningStackPosition(const void* position) { runningStackPosition_ = position; }

 private:
  const void* runningStackPosition_ = nullptr;
};

// Something that knows roots of its own and enumerates them on request: the stack walker
// (Java frames through the code maps), the thread table (kernel stacks and anchors), the
// collector (objects waiting for their native-resource clean-up).
class RootSource {
 public:
  virtual ~RootSource() = default;
  virtual void enumerateRoots(RootVisitor& visitor) = 0;
};

class Handle;

class RootSet {
 public:
  RootSet() = default;
  RootSet(const RootSet&) = delete;
  RootSet& operator=(const RootSet&) = delete;

  // A run of exact slots, such as the kernel root table or the image's reference statics.
  // Registering the same run twice has no further effect.
  void addExactSlots(std::span<Address> slots);
  void removeExactSlots(std::span<Address> slots);

  void addSource(RootSource& source);
  void removeSource(RootSource& source);

  // Visits the exact slot runs in registration order, then the handles, then the sources.
  void enumerate(RootVisitor& visitor) const;

 private:
  friend class Handle;

  std::vector<std::span<Address>> slotRuns_;
  std::vector<RootSource*> sources_;
  Handle* handles_ = nullptr;  // newest first
};

// A reference held by a long-lived C++ structure: a root for as long as the handle exists.
// The compactor may change its value; read it again after anything that can allocate.
class Handle {
 public:
  explicit Handle(RootSet& roots, Address value = 0);
  ~Handle();
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  Address get() const { return value_; }
  void set(Address value) { value_ = value; }

 private:
  friend class RootSet;

  RootSet& roots_;
  Handle* previous_ = nullptr;
  Handle* next_ = nullptr;
  Address value_;
};

}  // namespace brevanic::kernel
