// Resolution of words that may point into objects (conservative stack words, class words
// of heap classes) to the starts of the objects they point into.
#pragma once

#include <initializer_list>
#include <vector>

#include "kernel/heap/heap.h"

namespace brevanic::kernel {

// Sorts and de-duplicates `words` and answers, in ascending order, the start of every
// object that one of them points into (its first byte or any byte of its granules), by
// one walk of the segments that hold any. Words in free chunks, in segment records or
// outside every segment hit nothing. `starts` are ascending lists of addresses known to be
// starts of objects or chunks, from which the walk may resume instead of walking there.
std::vector<Address> objectsHitBy(const Heap& heap, std::vector<Address>& words,
                                  std::initializer_list<const std::vector<Address>*> starts = {});

}  // namespace brevanic::kernel
