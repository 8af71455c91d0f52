#include "kernel/heap/interior_pointers.h"

#include <algorithm>

#include "kernel/classes/class_records.h"

namespace brevanic::kernel {

std::vector<Address> objectsHitBy(const Heap& heap, std::vector<Address>& words) {
  std::vector<Address> hits;
  if (words.empty()) return hits;
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());

  for (Address s = heap.firstSegment(); s != 0; s = at<HeapSegment>(s)->next) {
    const HeapSegment& segment = *at<HeapSegment>(s);
    const Address end = segment.usableBase + segment.usableSize;
    auto word = std::lower_bound(words.begin(), words.end(), segment.usableBase);
    for (Address p = segment.usableBase; p < end && word != words.end() && *word < end;) {
      const ObjectHeader& header = *at<ObjectHeader>(p);
      const bool chunk = isFreeChunk(p, header.classWord);
      const std::uint32_t size = chunk ? at<FreeChunk>(p)->size : objectFootprint(p);
      if (*word < p + size) {
        if (!chunk) hits.push_back(p);
        while (word != words.end() && *word < p + size) ++word;
      }
      p += size;
    }
  }
  std::sort(hits.begin(), hits.end());
  return hits;
}

}  // namespace brevanic::kernel
