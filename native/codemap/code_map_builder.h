// Collects the call sites of one code region (a block of compiled code, or a region of the
// class image) in code order and lays out its code map.
//
// A mask with bits only below 10 becomes a plain entry; any other mask an extension entry,
// equal extension sequences being shared. With deltas allowed, a mask that differs from the
// preceding entry's only within five consecutive bits starting below bit 64 becomes a delta
// entry instead of a new extension sequence (runs of deltas are kept short so a lookup walks
// back at most kMaxDeltaRun entries). Consecutive call sites with equal masks share the
// first one's entry: the lookup takes the last entry at or below a return address.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <stdexcept>
#include <vector>

namespace brevanic::codemap {

// A call site given out of code order, outside the region, or with a mask word that uses
// bit 31: a fault of the caller.
class CodeMapUsageError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class CodeMapBuilder {
 public:
  static constexpr uint32_t kMaxDeltaRun = 8;

  struct Options {
    uint32_t sizeLimit = 0;  // bytes the finished map may take; 0 for no limit
    bool deltas = false;     // allow delta entries
  };

  explicit CodeMapBuilder(uint32_t codeStart) : CodeMapBuilder(codeStart, Options{}) {}
  CodeMapBuilder(uint32_t codeStart, Options options) : codeStart_(codeStart), options_(options) {}

  // Adds the call whose return address is given (its call instruction lies at returnAddress
  // - 4, at or after the code start), with its mask words of 31 bits. False when the map
  // cannot take it: the return offset needs more than 20 bits, the extension index would
  // reach 2048, or the map would outgrow the size limit. Nothing changes then.
  bool addCallSite(uint32_t returnAddress, std::span<const uint32_t> maskWords);

  // The finished map for code that ends at codeEnd (at or after the last return address);
  // empty when no call site was added.
  std::vector<uint32_t> finish(uint32_t codeEnd) const;

  uint32_t entryCount() const { return uint32_t(entries_.size()); }
  uint32_t extensionCount() const { return uint32_t(extension_.size()); }
  // Words of the finished map as it stands.
  uint32_t mapWords() const;

 private:
  bool fits(uint32_t newExtensionWords) const;
  bool deltaFromPrevious(const std::vector<uint32_t>& mask, uint32_t& group, uint32_t& position) const;

  uint32_t codeStart_;
  Options options_;
  std::vector<uint32_t> entries_;
  std::vector<uint32_t> extension_;
  std::map<std::vector<uint32_t>, uint32_t> sequences_;  // mask words -> index
  std::vector<uint32_t> previousMask_;
  uint32_t lastAddress_ = 0;
  uint32_t longestMask_ = 1;
  uint32_t deltaRun_ = 0;
};

}  // namespace brevanic::codemap
