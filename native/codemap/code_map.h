// The kernel's table of code regions and the lookup of a call site's reference mask by its
// return address.
//
// Every registered map becomes a CodeRegion; regions are kept sorted by code start and never
// overlap. A region holds a call whose call instruction lies in [code start, code end), so a
// return address pc belongs to the region when start < pc <= end. Within the region the
// entry used is the last one whose return offset is at or below (pc - start) / 4 (call sites
// with equal masks share the first one's entry); a pc before the first entry, or in no
// region, has no mask.
//
// The last looked-up return address and its decoded mask are cached, so asking for the words
// of one call site one after another decodes once. VM thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace brevanic::codemap {

struct CodeRegion {
  uint32_t codeStart;
  uint32_t codeEnd;
  const uint32_t* map;
  const uint32_t* entries;
  uint32_t entryCount;
  const uint32_t* extension;
  uint32_t maskWords;  // the most mask words an entry decodes to
  uint32_t number;     // region number: kImageRegion, or the number of a loaded suite
};

class CodeMap {
 public:
  static constexpr uint32_t kImageRegion = 0;

  // Registers the map at first and every map chained after it through word 1. For maps of
  // the class image, whose extent is not recorded; each is still checked. Answers the
  // reason the first unsound map was refused, or nullptr; maps before it stay registered.
  const char* registerChain(const uint32_t* first, uint32_t number = kImageRegion);

  // Checks and registers one map of which availableWords can be read (word 1 is ignored).
  // Refused with the reason when the map is unsound or its code overlaps a registered
  // region. The map's words must stay in place, unchanged, until its region is removed.
  const char* newRegion(const uint32_t* map, size_t availableWords, uint32_t number);

  // Removes every region registered with the number (a suite's code released).
  void removeRegions(uint32_t number);

  // Region numbers for suites, counting from 1.
  uint32_t nextRegionNumber() { return nextNumber_++; }

  const CodeRegion* regionFor(uint32_t returnAddress) const;

  // The mask of the call site: its words (bits 0-30 each) up to the highest that holds a
  // bit, at least one. Nothing when no region maps the address. The span stays valid until
  // the next lookup or registration.
  std::optional<std::span<const uint32_t>> mask(uint32_t returnAddress);

  // Mask word j of the call site: bits 0-30, bit 31 set when further words follow; 0 beyond
  // the last word and for an address that no region maps.
  uint32_t maskWord(uint32_t returnAddress, uint32_t j);

  std::span<const CodeRegion> regions() const { return regions_; }

 private:
  void decode(const CodeRegion& region, uint32_t index);
  void forget() { cacheValid_ = false; }

  std::vector<CodeRegion> regions_;  // ascending code start
  uint32_t nextNumber_ = 1;
  std::vector<uint32_t> scratch_;
  uint32_t wordsInUse_ = 0;
  bool cacheValid_ = false;
  bool cachedFound_ = false;
  uint32_t cachedAddress_ = 0;
};

}  // namespace brevanic::codemap
