// The class tables: the image's Class[] (index = position + 16) and the run-time Class[]
// of loaded classes (index k < 0 in slot ~k), and the loader bit set that hides the classes
// of loaders that are not active.
#pragma once

#include <cstdint>

#include "kernel/heap/heap.h"
#include "layout/memory_words.h"

namespace brevanic::kernel {

class ClassTables {
 public:
  // `classArrayClass` is the ClassRecord of Class[], the class of the run-time table.
  ClassTables(Heap& heap, Address imageClassTable, Address classArrayClass)
      : heap_(heap), imageTable_(imageClassTable), classArrayClass_(classArrayClass) {}

  // java.lang.Class.registerClass: names the record, gives it the next run-time index
  // (creating or doubling the table), marks it registered but not linked and answers -3.
  // Throws Error when the indices are exhausted.
  std::int32_t registerClass(Address record, Address name);

  // java.lang.Class.classAtIndex: the class of an index, or 0 for none.
  Address classAtIndex(std::int32_t index) const;

  // The word holding the run-time table (a heap object, or 0): a root for the collector,
  // updated when a compaction moves the table.
  Address& runtimeTableRoot() { return runtimeTable_; }

 private:
  Heap& heap_;
  Address imageTable_;
  Address classArrayClass_;
  Address runtimeTable_ = 0;
  std::int32_t nextIndex_ = -1;
};

// A class whose loader number n is not 0 is visible to lookups only while bit (n & 31) of
// word (n >> 5) - baseWord of the loader bit set (an int[]) is set.
bool loaderVisible(Address record, Address loaderBits, std::int32_t baseWord);

}  // namespace brevanic::kernel
