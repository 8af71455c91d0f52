/*
 * Keeps three registries, of slot runs, handles and sources, and hands a visitor the address of
 * each slot rather than its value, so that a moving collection can rewrite the word in place.
 */
#include "kernel/heap/gc_roots.h"

#include <algorithm>

namespace brevanic::kernel {
namespace {

// Compares position and length, not contents: a run must be removed with the same bounds it was
// added with, and overlapping runs count as different.
bool sameRun(std::span<Address> a, std::span<Address> b) {
  return a.data() == b.data() && a.size() == b.size();
}

}  // namespace

void RootSet::addExactSlots(std::span<Address> slots) {
  for (std::span<Address> run : slotRuns_) {
    if (sameRun(run, slots)) return;
  }
  slotRuns_.push_back(slots);
}

void RootSet::removeExactSlots(std::span<Address> slots) {
  std::erase_if(slotRuns_, [&](std::span<Address> run) { return sameRun(run, slots); });
}

void RootSet::addSource(RootSource& source) {
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) {
    sources_.push_back(&source);
  }
}

void RootSet::removeSource(RootSource& source) { std::erase(sources_, &source); }

void RootSet::enumerate(RootVisitor& visitor) const {
  for (std::span<Address> run : slotRuns_) {
    for (Address& slot : run) visitor.exactSlot(&slot);
  }
  for (Handle* handle = handles_; handle != nullptr; handle = handle->next_) {
    visitor.exactSlot(&handle->value_);
  }
  // A source must not add or remove sources from its enumerateRoots, since that would invalidate
  // this loop's iterators.
  for (RootSource* source : sources_) source->enumerateRoots(visitor);
}

Handle::Handle(RootSet& roots, Address value) : roots_(roots), value_(value) {
  next_ = roots.handles_;
  if (next_ != nullptr) next_->previous_ = this;
  roots.handles_ = this;
}

// Unlinks in constant time, so handles may die in any order; a null previous_ marks the newest
// handle, whose removal moves the list head.
Handle::~Handle() {
  if (previous_ != nullptr) {
    previous_->next_ = next_;
  } else {
    roots_.handles_ = next_;
  }
  if (next_ != nullptr) next_->previous_ = previous_;
}

}  // namespace brevanic::kernel
