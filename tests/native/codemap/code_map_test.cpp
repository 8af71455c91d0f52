#include "codemap/code_map.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <map>
#include <random>
#include <vector>

#include "codemap/code_map_builder.h"
#include "codemap/code_map_check.h"
#include "codemap/code_map_format.h"
#include "codemap/reference_mask.h"

namespace brevanic::codemap {
namespace {

using Words = std::vector<uint32_t>;

// Mask words as the lookup answers them through maskWord: until a word without bit 31.
Words maskWords(CodeMap& maps, uint32_t pc) {
  Words words;
  for (uint32_t j = 0;; ++j) {
    uint32_t word = maps.maskWord(pc, j);
    words.push_back(word & kMaskWordValue);
    if (!(word & kMoreWords)) return words;
  }
}

Words normalised(Words mask) {
  while (mask.size() > 1 && mask.back() == 0) mask.pop_back();
  if (mask.empty()) mask.push_back(0);
  return mask;
}

// A map written byte by byte from the format's description, read in place.
TEST(CodeMapFormat, DecodesHandAssembledBytes) {
  // Code at 0x00200000, 0x100 bytes, four entries, mask words up to 2; entries:
  //   return offset 2, plain, mask 0x005 (r4, r6)          -> 0x01400002
  //   return offset 3, plain, mask 0x001 (r4)              -> 0x00400003
  //   return offset 5, delta, group 0b00001 at mask bit 7  -> 0x1C200005
  //   return offset 9, extension from word 0               -> 0x00100009
  // extension words: 0xC0000001 (bits 0 and 30, more follow), 0x40000000 (mask bit 61).
  static const uint8_t bytes[] = {
      0x00, 0x00, 0x20, 0x00,  0x00, 0x00, 0x00, 0x00,  0x00, 0x01, 0x00, 0x00,
      0x04, 0x00, 0x00, 0x00,  0x02, 0x00, 0x00, 0x00,
      0x02, 0x00, 0x40, 0x01,  0x03, 0x00, 0x40, 0x00,  0x05, 0x00, 0x20, 0x1C,
      0x09, 0x00, 0x10, 0x00,
      0x01, 0x00, 0x00, 0xC0,  0x00, 0x00, 0x00, 0x40,
  };
  Words map(sizeof bytes / 4);
  std::memcpy(map.data(), bytes, sizeof bytes);
  CodeMap maps;
  ASSERT_EQ(maps.newRegion(map.data(), map.size(), 1), nullptr);

  struct Case { uint32_t pc; Words words; };
  const Case cases[] = {
      {0x00200008, {0x005}},                   // r4 and r6
      {0x0020000C, {0x001}},                   // r4
      {0x00200014, {0x081}},                   // r4 and stack word 1
      {0x00200018, {0x081}},                   // between sites: the entry below
      {0x00200024, {0x40000001, 0x40000000}},  // mask bits 0, 30 and 61
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pc);
    EXPECT_EQ(maskWords(maps, c.pc), c.words);
  }
  EXPECT_EQ(maps.maskWord(0x00200024, 0), 0xC0000001u);
  EXPECT_EQ(maps.maskWord(0x00200024, 1), 0x40000000u);
  EXPECT_EQ(maps.maskWord(0x00200024, 2), 0u);
}

TEST(CodeMapFormat, ReferenceMaskNumbersRegistersThenStackWords) {
  ReferenceMask mask;
  EXPECT_TRUE(mask.words().empty());
  mask.setRegister(4);
  mask.setRegister(9);
  mask.setStackWord(4);   // bit 10: no longer plain
  mask.setStackWord(25);  // bit 31: bit 0 of the second word
  EXPECT_EQ(Words(mask.words().begin(), mask.words().end()), (Words{0x421, 0x1}));
  EXPECT_TRUE(mask.test(stackWordBit(25)));
  EXPECT_FALSE(mask.test(stackWordBit(24)));
}

struct Site {
  uint32_t returnAddress;
  Words mask;
};

// Builds a map over [start, end) from the sites, keeping the words alive.
struct BuiltMap {
  Words words;
  BuiltMap(uint32_t start, uint32_t end, const std::vector<Site>& sites,
           CodeMapBuilder::Options options = {}) {
    CodeMapBuilder builder(start, options);
    for (const Site& site : sites) EXPECT_TRUE(builder.addCallSite(site.returnAddress, site.mask));
    words = builder.finish(end);
  }
};

std::vector<EntryKind> kindsOf(const Words& map) {
  std::vector<EntryKind> kinds;
  for (uint32_t i = 0; i < map[kEntryCountWord]; ++i) kinds.push_back(entryKind(map[kHeaderWords + i]));
  return kinds;
}

TEST(CodeMapRoundTrip, EveryEntryKindAndBoundary) {
  const uint32_t start = 0x00400000, end = start + 4 * (kOffsetMask + 1);
  const std::vector<Site> sites = {
      {start + 4, {}},                         // empty mask, first word of the region
      {start + 8, {0x3FF}},                    // widest plain mask
      {start + 12, {0x400}},                   // bit 10: one extension word
      {start + 16, {0x7FFFFFFF, 0x7FFFFFFF}},  // mask bits 0-61
      {start + 20, {0, 0, 1}},                 // a third word
      {start + 24, {0x400}},                   // shares the sequence of the third site
      {start + 28, {0x400}},                   // equal to the previous site: merged
      {start + 4 * kOffsetMask, {0x1}},        // largest return offset, at the region's end
  };
  BuiltMap built(start, end, sites);
  const Words& map = built.words;
  ASSERT_EQ(map[kEntryCountWord], 7u);
  EXPECT_EQ(map[kMaskWordsWord], 3u);
  EXPECT_EQ(map[kCodeLengthWord], end - start);
  EXPECT_EQ(map.size(), kHeaderWords + 7 + 1 + 2 + 3);

  CodeMap maps;
  ASSERT_EQ(maps.newRegion(map.data(), map.size(), 1), nullptr);
  for (const Site& site : sites) {
    SCOPED_TRACE(site.returnAddress);
    EXPECT_EQ(maskWords(maps, site.returnAddress), normalised(site.mask));
  }
  EXPECT_EQ(maskWords(maps, start + 0x1000), (Words{0x400}));  // after site 7, before the last
  EXPECT_EQ(maps.maskWord(start + 16, 0), 0xFFFFFFFFu);
  EXPECT_EQ(maps.maskWord(start + 16, 1), 0x7FFFFFFFu);

  for (uint32_t pc : {start, start - 4, end + 4, start + 6, 0u, 0xFFFFFFFCu}) {
    SCOPED_TRACE(pc);
    EXPECT_FALSE(maps.mask(pc).has_value());
    EXPECT_EQ(maps.maskWord(pc, 0), 0u);
  }
}

TEST(CodeMapRoundTrip, SparseSitesAndAddressesBeforeTheFirst) {
  const uint32_t start = 0x00300000;
  BuiltMap built(start, start + 0x2000, {{start + 0x800, {0x3}}, {start + 0x1FFC, {0x0}}});
  CodeMap maps;
  ASSERT_EQ(maps.newRegion(built.words.data(), built.words.size(), 1), nullptr);
  EXPECT_FALSE(maps.mask(start + 4).has_value());
  EXPECT_FALSE(maps.mask(start + 0x7FC).has_value());
  EXPECT_EQ(maskWords(maps, start + 0x800), (Words{0x3}));
  EXPECT_EQ(maskWords(maps, start + 0x1FF8), (Words{0x3}));
  EXPECT_EQ(maskWords(maps, start + 0x2000), (Words{0x0}));  // a call in the last word
  EXPECT_FALSE(maps.mask(start + 0x2004).has_value());
}

TEST(CodeMapRoundTrip, DeltasCoverNeighbouringWideMasks) {
  const uint32_t start = 0x00500000;
  std::vector<Site> sites = {
      {start + 4, {0x400, 0x1}},           // extension
      {start + 8, {0x400 | 0x800, 0x1}},   // one more bit at 11: delta
      {start + 12, {0x400, 0x1}},          // back to the first: its sequence is shared
      {start + 16, {0x400, 0x1F}},         // bits 32-35 added: delta
      {start + 20, {0x60000400, 0x1E}},    // bits 29-31 flipped: a group crossing into word 1
      {start + 24, {0x5}},                 // plain even with deltas allowed
      {start + 28, {0x5, 0, 0x1}},         // bit 62 added to a plain mask: delta into word 2
  };
  BuiltMap built(start, start + 64, sites, {.deltas = true});
  EXPECT_EQ(kindsOf(built.words),
            (std::vector<EntryKind>{EntryKind::Extension, EntryKind::Delta, EntryKind::Extension,
                                    EntryKind::Delta, EntryKind::Delta, EntryKind::Plain,
                                    EntryKind::Delta}));
  CodeMap maps;
  ASSERT_EQ(maps.newRegion(built.words.data(), built.words.size(), 1), nullptr);
  for (const Site& site : sites) {
    SCOPED_TRACE(site.returnAddress);
    EXPECT_EQ(maskWords(maps, site.returnAddress), normalised(site.mask));
  }
}

TEST(CodeMapBuilder, RefusesWhatTheFormatCannotHold) {
  const uint32_t start = 0x00100000;
  {
    CodeMapBuilder builder(start);
    EXPECT_FALSE(builder.addCallSite(start + 4 * (kOffsetMask + 1), Words{1}));
    EXPECT_EQ(builder.entryCount(), 0u);
  }
  {
    CodeMapBuilder builder(start);
    for (uint32_t i = 0; i < kExtensionIndexLimit; ++i) {
      ASSERT_TRUE(builder.addCallSite(start + 4 + 4 * i, Words{0x400 + i}));
    }
    EXPECT_FALSE(builder.addCallSite(start + 0x10000, Words{0x400000}));
    EXPECT_TRUE(builder.addCallSite(start + 0x10000, Words{0x400}));  // shared: still fits
  }
  {
    // 64 bytes hold the header and 11 words.
    CodeMapBuilder builder(start, {.sizeLimit = 64});
    for (uint32_t i = 0; i < 9; ++i) ASSERT_TRUE(builder.addCallSite(start + 4 + 4 * i, Words{i}));
    EXPECT_FALSE(builder.addCallSite(start + 100, Words{0x400, 1}));
    EXPECT_TRUE(builder.addCallSite(start + 100, Words{0x400}));
    EXPECT_FALSE(builder.addCallSite(start + 104, Words{1}));
    EXPECT_TRUE(builder.addCallSite(start + 104, Words{0x400}));  // merged with the previous
    EXPECT_EQ(builder.finish(start + 108).size(), 16u);
  }
  CodeMapBuilder builder(start);
  EXPECT_TRUE(builder.addCallSite(start + 8, Words{1}));
  EXPECT_THROW(builder.addCallSite(start + 8, Words{2}), CodeMapUsageError);
  EXPECT_THROW(builder.addCallSite(start + 6 + 8, Words{2}), CodeMapUsageError);
  EXPECT_THROW(builder.addCallSite(start + 12, Words{0x80000000}), CodeMapUsageError);
  EXPECT_THROW(CodeMapBuilder(start).addCallSite(start, Words{}), CodeMapUsageError);
  EXPECT_THROW(builder.finish(start + 4), CodeMapUsageError);
  EXPECT_TRUE(CodeMapBuilder(start).finish(start + 64).empty());
}

TEST(CodeMapRegions, SortedLookupRemovalAndOverlap) {
  const uint32_t a = 0x00800000, b = 0x00600000, c = 0x00700000;
  BuiltMap first(a, a + 0x100, {{a + 8, {0x1}}});
  BuiltMap second(b, b + 0x100, {{b + 8, {0x2}}});
  BuiltMap third(c, c + 0x100, {{c + 8, {0x4}}});
  BuiltMap overlapping(b + 0x80, b + 0x200, {{b + 0x88, {0x8}}});
  CodeMap maps;
  EXPECT_EQ(maps.newRegion(first.words.data(), first.words.size(), CodeMap::kImageRegion), nullptr);
  EXPECT_EQ(maps.newRegion(second.words.data(), second.words.size(), 7), nullptr);
  EXPECT_EQ(maskWords(maps, a + 8), (Words{0x1}));  // cached, then a new region
  EXPECT_EQ(maps.newRegion(third.words.data(), third.words.size(), 7), nullptr);
  EXPECT_STREQ(maps.newRegion(overlapping.words.data(), overlapping.words.size(), 8),
               "code map overlaps a registered region");
  EXPECT_EQ(maskWords(maps, a + 8), (Words{0x1}));
  EXPECT_EQ(maskWords(maps, b + 8), (Words{0x2}));
  EXPECT_EQ(maskWords(maps, c + 8), (Words{0x4}));
  EXPECT_FALSE(maps.mask(c + 0x104).has_value());  // between two regions

  maps.removeRegions(7);
  EXPECT_FALSE(maps.mask(b + 8).has_value());
  EXPECT_FALSE(maps.mask(c + 8).has_value());
  EXPECT_EQ(maskWords(maps, a + 8), (Words{0x1}));
  EXPECT_EQ(maps.nextRegionNumber(), 1u);
  EXPECT_EQ(maps.nextRegionNumber(), 2u);
}

TEST(CodeMapRegions, ChainFollowsTheNextMapWord) {
  const uint32_t a = 0x00100000, b = 0x00200000;
  BuiltMap first(a, a + 0x40, {{a + 8, {0x1}}});
  BuiltMap second(b, b + 0x40, {{b + 8, {0x400, 0x1}}});
  Words chain = first.words;
  chain[kNextMapWord] = uint32_t(chain.size() * 4);
  chain.insert(chain.end(), second.words.begin(), second.words.end());
  CodeMap maps;
  ASSERT_EQ(maps.registerChain(chain.data()), nullptr);
  EXPECT_EQ(maps.regions().size(), 2u);
  EXPECT_EQ(maskWords(maps, b + 8), (Words{0x400, 0x1}));
  EXPECT_EQ(maskWords(maps, a + 8), (Words{0x1}));
}

TEST(CodeMapCheck, RefusesUnsoundMaps) {
  const uint32_t start = 0x00100000;
  BuiltMap built(start, start + 0x40, {{start + 4, {0x1}}, {start + 8, {0x400, 0x1}}, {start + 12, {0x3}}});
  const Words good = built.words;  // header, 3 entries, 2 extension words
  ASSERT_EQ(checkMap(good.data(), good.size()).error, nullptr);
  EXPECT_EQ(checkMap(good.data(), good.size()).shape.totalWords, good.size());

  struct Case {
    const char* name;
    void (*change)(Words&);
    size_t cut;  // words taken away at the end
    const char* error;
  };
  const Case cases[] = {
      {"header", [](Words&) {}, good.size() - 4, "code map header cut short"},
      {"entries", [](Words& m) { m[kEntryCountWord] = 100; }, 0, "code map entries cut short"},
      {"extension", [](Words&) {}, 1, "code map extension words cut short"},
      {"wrap", [](Words& m) { m[kCodeStartWord] = 0xFFFFFFF0; }, 0, "code map range wraps"},
      {"order", [](Words& m) { m[6] = plainEntry(1, 0); }, 0, "code map entries out of order"},
      {"offset zero", [](Words& m) { m[5] = plainEntry(0, 1); }, 0, "code map entry outside its code"},
      {"past end", [](Words& m) { m[7] = plainEntry(0x11, 3); }, 0, "code map entry outside its code"},
      {"delta first", [](Words& m) { m[5] = deltaEntry(1, 1, 0); }, 0, "code map starts with a delta entry"},
      {"index", [](Words& m) { m[6] = extensionEntry(2, 5); }, 0, "code map extension words cut short"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Words map = good;
    c.change(map);
    EXPECT_STREQ(checkMap(map.data(), map.size() - c.cut).error, c.error);
    CodeMap maps;
    EXPECT_STREQ(maps.newRegion(map.data(), map.size() - c.cut, 1), c.error);
    EXPECT_TRUE(maps.regions().empty());
  }
}

// Random sites against a plain model: the mask of the last site at or below an address.
TEST(CodeMapRoundTrip, RandomSitesAgreeWithAModel) {
  std::mt19937 random(20261214);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    const uint32_t start = 0x01000000 + 0x10000 * uint32_t(round);
    const bool deltas = round % 2 == 1;
    std::vector<Words> recent = {{}};
    std::map<uint32_t, Words> model;
    CodeMapBuilder builder(start, {.deltas = deltas});
    uint32_t pc = start;
    int sites = 1 + int(random() % 300);
    for (int i = 0; i < sites; ++i) {
      pc += 4 * (1 + (random() % 4 == 0 ? random() % 64 : 0));
      Words mask;
      switch (random() % 5) {
        case 0: mask = recent[random() % recent.size()]; break;  // repeats and shared sequences
        case 1: mask = {uint32_t(random() % 1024)}; break;        // plain
        case 2: {                                                 // a neighbour of the last
          mask = recent.back();
          uint32_t bit = random() % 70;
          if (mask.size() <= bit / 31) mask.resize(bit / 31 + 1, 0);
          mask[bit / 31] ^= (random() % 32) << (bit % 31) & kMaskWordValue;
          break;
        }
        default: {                                                // wide
          mask.resize(1 + random() % 4);
          for (uint32_t& word : mask) word = random() & kMaskWordValue & (random() % 2 ? 0x7FFFFFFF : 0x7);
          break;
        }
      }
      ASSERT_TRUE(builder.addCallSite(pc, mask));
      model[pc] = normalised(mask);
      recent.push_back(mask);
    }
    const uint32_t end = pc + 4 * (random() % 3);
    Words map = builder.finish(end);
    CodeMap maps;
    ASSERT_EQ(maps.newRegion(map.data(), map.size(), 1), nullptr);
    for (uint32_t address = start - 8; address <= end + 8; address += 4) {
      auto expected = model.upper_bound(address);
      bool inside = address > start && address <= end && expected != model.begin();
      auto got = maps.mask(address);
      ASSERT_EQ(got.has_value(), inside) << std::hex << address;
      if (inside) {
        ASSERT_EQ(maskWords(maps, address), std::prev(expected)->second) << std::hex << address;
      }
    }
  }
}

}  // namespace
}  // namespace brevanic::codemap
