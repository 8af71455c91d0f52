#include "codemap/code_map_builder.h"

#include <algorithm>
#include <bit>

#include "codemap/code_map_format.h"

namespace brevanic::codemap {

namespace {

std::vector<uint32_t> trimmed(std::span<const uint32_t> words) {
  std::vector<uint32_t> mask(words.begin(), words.end());
  while (!mask.empty() && mask.back() == 0) mask.pop_back();
  return mask;
}

uint32_t bitOf(const std::vector<uint32_t>& mask, uint32_t bit) {
  uint32_t word = bit / kMaskWordBits;
  return word < mask.size() ? mask[word] >> (bit % kMaskWordBits) & 1 : 0;
}

}  // namespace

uint32_t CodeMapBuilder::mapWords() const {
  return kHeaderWords + entryCount() + extensionCount();
}

bool CodeMapBuilder::fits(uint32_t newExtensionWords) const {
  if (options_.sizeLimit == 0) return true;
  return uint64_t(mapWords() + 1 + newExtensionWords) * 4 <= options_.sizeLimit;
}

bool CodeMapBuilder::deltaFromPrevious(const std::vector<uint32_t>& mask, uint32_t& group,
                                       uint32_t& position) const {
  size_t words = std::max(mask.size(), previousMask_.size());
  uint32_t lowest = UINT32_MAX, highest = 0;
  for (size_t w = 0; w < words; ++w) {
    uint32_t diff = (w < mask.size() ? mask[w] : 0) ^ (w < previousMask_.size() ? previousMask_[w] : 0);
    if (diff == 0) continue;
    uint32_t base = uint32_t(w) * kMaskWordBits;
    if (lowest == UINT32_MAX) lowest = base + uint32_t(std::countr_zero(diff));
    highest = base + 31 - uint32_t(std::countl_zero(diff));
  }
  if (lowest == UINT32_MAX || lowest >= kDeltaPositionLimit || highest - lowest >= kDeltaGroupBits) {
    return false;
  }
  group = 0;
  for (uint32_t i = 0; i < kDeltaGroupBits; ++i) {
    group |= (bitOf(mask, lowest + i) ^ bitOf(previousMask_, lowest + i)) << i;
  }
  position = lowest;
  return true;
}

bool CodeMapBuilder::addCallSite(uint32_t returnAddress, std::span<const uint32_t> maskWords) {
  if (returnAddress % 4 != 0 || returnAddress < codeStart_ + 4 ||
      (!entries_.empty() && returnAddress <= lastAddress_)) {
    throw CodeMapUsageError("call sites must come in code order and lie in the region");
  }
  for (uint32_t word : maskWords) {
    if (word & kMoreWords) throw CodeMapUsageError("mask words hold 31 bits");
  }
  uint32_t offset = (returnAddress - codeStart_) / 4;
  if (offset > kOffsetMask) return false;

  std::vector<uint32_t> mask = trimmed(maskWords);
  if (!entries_.empty() && mask == previousMask_) {
    lastAddress_ = returnAddress;
    return true;
  }

  uint32_t entry;
  bool isDelta = false;
  uint32_t group, position;
  if (mask.size() <= 1 && (mask.empty() || mask[0] < kPlainMaskLimit)) {
    if (!fits(0)) return false;
    entry = plainEntry(offset, mask.empty() ? 0 : mask[0]);
  } else if (auto shared = sequences_.find(mask); shared != sequences_.end()) {
    if (!fits(0)) return false;
    entry = extensionEntry(offset, shared->second);
  } else if (options_.deltas && !entries_.empty() && deltaRun_ < kMaxDeltaRun &&
             deltaFromPrevious(mask, group, position)) {
    if (!fits(0)) return false;
    entry = deltaEntry(offset, group, position);
    isDelta = true;
  } else {
    uint32_t index = extensionCount();
    if (index >= kExtensionIndexLimit || !fits(uint32_t(mask.size()))) return false;
    for (size_t i = 0; i < mask.size(); ++i) {
      extension_.push_back(mask[i] | (i + 1 < mask.size() ? kMoreWords : 0));
    }
    sequences_.emplace(mask, index);
    entry = extensionEntry(offset, index);
  }

  entries_.push_back(entry);
  deltaRun_ = isDelta ? deltaRun_ + 1 : 0;
  longestMask_ = std::max(longestMask_, uint32_t(mask.size()));
  previousMask_ = std::move(mask);
  lastAddress_ = returnAddress;
  return true;
}

std::vector<uint32_t> CodeMapBuilder::finish(uint32_t codeEnd) const {
  if (entries_.empty()) return {};
  if (codeEnd < lastAddress_) throw CodeMapUsageError("the code ends before its last call site");
  std::vector<uint32_t> map{codeStart_, 0, codeEnd - codeStart_, entryCount(), longestMask_};
  map.insert(map.end(), entries_.begin(), entries_.end());
  map.insert(map.end(), extension_.begin(), extension_.end());
  return map;
}

}  // namespace brevanic::codemap
