#include "kernel/heap/interior_pointers.h"

#include <algorithm>

#include "kernel/classes/class_records.h"

namespace brevanic::kernel {

std::vector<Address> objectsHitBy(const Heap& heap, std::vector<Address>& words,
                                  const std::vector<Address>* starts) {
  std::vector<Address> hits;
  if (words.empty()) return hits;
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());

  for (Address s = heap.firstSegment(); s != 0; s = at<HeapSegment>(s)->next) {
    const HeapSegment& segment = *at<HeapSegment>(s);
    const Address end = segment.usableBase + segment.usableSize;
    auto word = std::lower_bound(words.begin(), words.end(), segment.usableBase);
    // Objects and chunks tile the segment, and a chunk's footprint reads like an object's,
    // so the walk to each word's holder asks nothing but the footprint.
    Address p = segment.usableBase;
    while (word != words.end() && *word < end) {
      const Address target = *word;
      if (starts != nullptr) {
        auto after = std::upper_bound(starts->begin(), starts->end(), target);
        if (after != starts->begin() && *(after - 1) > p) p = *(after - 1);
      }
      std::uint32_t size = objectFootprint(p);
      while (p + size <= target) {
        p += size;
        size = objectFootprint(p);
      }
      if (!isFreeChunk(p, at<ObjectHeader>(p)->classWord)) hits.push_back(p);
      p += size;
      while (word != words.end() && *word < p) ++word;
    }
  }
  std::sort(hits.begin(), hits.end());
  return hits;
}

}  // namespace brevanic::kernel
