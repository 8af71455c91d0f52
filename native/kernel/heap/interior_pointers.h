// Resolution of words that may point into objects (conservative stack words, class words
// of heap classes) to the starts of the objects they point into.
#pragma once

#include <vector>

#include "kernel/heap/heap.h"

namespace brevanic::kernel {

// Sorts and de-duplicates `words` and answers, in ascending order, the start of every
// object that one of them points into (its first byte or any byte of its granules), by
// one walk of the segments that hold any. Words in free chunks, in segment records or
// outside every segment hit nothing. `starts`, when given, is an ascending list of object
// starts from which the walk may resume instead of walking there.
std::vector<Address> objectsHitBy(const Heap& heap, std::vector<Address>& words,
                                  const std::vector<Address>* starts = nullptr);

}  // namespace brevanic::kernel
