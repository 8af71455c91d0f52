/*
 * Keeps the registered code maps as sorted, disjoint regions and turns a return address into the
 * reference mask of its call site. A lookup finds the region, then the entry inside it by binary
 * search, and decodes that entry into scratch_, which also serves as the cache for the last
 * address. Registering or removing regions therefore drops the cached answer.
 */
#include "codemap/code_map.h"

#include <algorithm>
#include <cstdint>

#include "codemap/code_map_check.h"
#include "codemap/code_map_format.h"

namespace brevanic::codemap {

const char* CodeMap::registerChain(const uint32_t* first, uint32_t number) {
  for (const uint32_t* map = first;;) {
    // The extent of a chained map is unknown, so the limit passed is the largest word count a
    // size_t of bytes can express.
    if (const char* error = newRegion(map, SIZE_MAX / sizeof(uint32_t), number)) return error;
    // The link is a distance in bytes from this map's own start: 12 moves on 3 words, and 0 ends
    // the chain.
    uint32_t distance = map[kNextMapWord];
    if (distance == 0) return nullptr;
    if (distance % 4 != 0) return "code map chain link not word aligned";
    map += distance / 4;
  }
}

const char* CodeMap::newRegion(const uint32_t* map, size_t availableWords, uint32_t number) {
  MapCheck check = checkMap(map, availableWords);
  if (check.error) return check.error;
  const MapShape& shape = check.shape;
  // Since the regions are sorted and disjoint, only the two neighbours of the insertion point need
  // testing for overlap.
  auto next = std::upper_bound(regions_.begin(), regions_.end(), shape.codeStart,
                               [](uint32_t start, const CodeRegion& r) { return start < r.codeStart; });
  bool overlapsNext = next != regions_.end() && next->codeStart < shape.codeEnd;
  bool overlapsPrevious = next != regions_.begin() && std::prev(next)->codeEnd > shape.codeStart;
  if (overlapsNext || overlapsPrevious) return "code map overlaps a registered region";
  regions_.insert(next, CodeRegion{shape.codeStart, shape.codeEnd, map, map + kHeaderWords,
                                   shape.entryCount, map + kHeaderWords + shape.entryCount,
                                   shape.maskWords, number});
  if (scratch_.size() < shape.maskWords) scratch_.resize(shape.maskWords);
  forget();
  return nullptr;
}

void CodeMap::removeRegions(uint32_t number) {
  std::erase_if(regions_, [&](const CodeRegion& r) { return r.number == number; });
  forget();
}

const CodeRegion* CodeMap::regionFor(uint32_t returnAddress) const {
  if (returnAddress < 4) return nullptr;
  // Looking up the call, 4 bytes back, gives a return address equal to codeEnd to the region that
  // ends there, not to one starting there.
  uint32_t call = returnAddress - 4;
  auto next = std::upper_bound(regions_.begin(), regions_.end(), call,
                               [](uint32_t a, const CodeRegion& r) { return a < r.codeStart; });
  if (next == regions_.begin()) return nullptr;
  const CodeRegion& region = *std::prev(next);
  return call < region.codeEnd ? &region : nullptr;
}

// Starts from zero and XORs in each delta entry while stepping back, until a plain or extension
// entry supplies the base mask; with XOR the order does not matter.
void CodeMap::decode(const CodeRegion& region, uint32_t index) {
  std::fill(scratch_.begin(), scratch_.begin() + region.maskWords, 0);
  for (;;) {
    uint32_t entry = region.entries[index];
    switch (entryKind(entry)) {
      case EntryKind::Delta: {
        uint32_t group = deltaGroup(entry), position = deltaPosition(entry);
        for (uint32_t i = 0; i < kDeltaGroupBits; ++i) {
          uint32_t bit = position + i;
          // Placed bit by bit, so a group can cross from one mask word into the next.
          scratch_[bit / kMaskWordBits] ^= (group >> i & 1) << (bit % kMaskWordBits);
        }
        --index;  // a map never starts with a delta entry (checked)
        continue;
      }
      case EntryKind::Plain:
        scratch_[0] ^= plainMask(entry);
        break;
      case EntryKind::Extension: {
        const uint32_t* word = region.extension + extensionIndex(entry);
        for (uint32_t j = 0;; ++j, ++word) {
          scratch_[j] ^= *word & kMaskWordValue;
          if (!(*word & kMoreWords)) break;
        }
        break;
      }
    }
    break;
  }
  wordsInUse_ = region.maskWords;
  while (wordsInUse_ > 1 && scratch_[wordsInUse_ - 1] == 0) --wordsInUse_;
}

std::optional<std::span<const uint32_t>> CodeMap::mask(uint32_t returnAddress) {
  if (!cacheValid_ || cachedAddress_ != returnAddress) {
    // Set before the search so that a miss is remembered too.
    cacheValid_ = true;
    cachedAddress_ = returnAddress;
    cachedFound_ = false;
    const CodeRegion* region = regionFor(returnAddress);
    if (region && returnAddress % 4 == 0) {
      uint32_t target = (returnAddress - region->codeStart) / 4;
      // The last entry whose offset is at or below the target.
      uint32_t lo = 0, hi = region->entryCount;
      // With offsets 3, 7 and 12 and target 9, lo ends at 2 and entry 1 is decoded; lo 0 means the
      // address precedes the first entry.
      while (lo < hi) {
        uint32_t mid = lo + (hi - lo) / 2;
        if (returnOffset(region->entries[mid]) <= target) {
          lo = mid + 1;
        } else {
          hi = mid;
        }
      }
      if (lo > 0) {
        decode(*region, lo - 1);
        cachedFound_ = true;
      }
    }
  }
  if (!cachedFound_) return std::nullopt;
  return std::span<const uint32_t>(scratch_.data(), wordsInUse_);
}

uint32_t CodeMap::maskWord(uint32_t returnAddress, uint32_t j) {
  auto words = mask(returnAddress);
  if (!words || j >= words->size()) return 0;
  return (*words)[j] | (j + 1 < words->size() ? kMoreWords : 0);
}

}  // namespace brevanic::codemap
