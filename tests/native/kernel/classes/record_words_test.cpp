// The record writer lays every word where the kernel's structures read it, and leaves the
// words nobody gave a value at 0.
#include "layout/record_words.h"

#include <gtest/gtest.h>

#include <cstring>

#include "layout/lock_side_table.h"

namespace brevanic::kernel {
namespace {

// The writers pass each content value through a mapping to get the word to store. The values here
// are already plain words, so it returns them unchanged.
std::uint32_t constant(std::uint32_t v) { return v; }

template <class T, class Words>
T as(const Words& words) {
  // The check is meaningful only when Words holds its words inline, as std::array does; for a
  // std::vector, sizeof would measure the vector object and not its elements.
  static_assert(sizeof(T) <= sizeof(words));
  T t;
  std::memcpy(&t, words.data(), sizeof(T));
  return t;
}

TEST(RecordWords, ClassRecordFieldsLandWhereTheKernelReadsThem) {
  ClassRecordContent<std::uint32_t> r;
  r.classVTable = 0x1000;
  r.lockWord = 7;
  r.flags = class_flags::kPublic | class_flags::kVisibleByName;
  r.name = 0x2000;
  r.superclass = 0x3000;
  r.instanceSize = 24;
  // Depth goes in the lower half and the slot count in the upper, giving 0x000E0002.
  r.depthAndSlots = 2 | 14 << 16;
  r.vtable = 0x4000;
  r.constructor = 0x5000;
  // The lower half is a signed index, so 0xFFF0 reads back as -16, with loader number 0 above it.
  r.indexAndLoader = 0xFFF0;
  const ClassRecord c = as<ClassRecord>(classRecordWords(r, constant));
  EXPECT_EQ(c.header.classWord, 0x1000u);
  EXPECT_EQ(c.header.status, kStatusImageBits);
  EXPECT_EQ(c.header.lock, 7u);
  EXPECT_EQ(c.flags, r.flags);
  EXPECT_EQ(c.name, 0x2000u);
  EXPECT_EQ(c.superclass, 0x3000u);
  EXPECT_EQ(c.instanceSize, 24);
  EXPECT_EQ(classDepth(c), 2u);
  EXPECT_EQ(virtualSlotCount(c), 14u);
  EXPECT_EQ(c.vtable, 0x4000u);
  EXPECT_EQ(c.constructor, 0x5000u);
  EXPECT_EQ(classIndex(c), -16);
  // Not given: no interfaces, no initialiser, no state byte, no member records.
  EXPECT_EQ(c.interfaces | c.staticInitializer | c.initState | c.memberCounts, 0u);
}

TEST(RecordWords, VTableWordsAndGroupsAtTheirPlaces) {
  VTableContent<std::uint32_t> v;
  v.referenceMap = {0x000CFFFE};  // one reference at offset 12
  v.display = {0x100, 0x200, 0, 0};
  v.sizeWord = 16;
  v.classRecord = 0x300;
  v.slots = {0xA0, 0xA4, 0xA8};
  v.groups = {{0x400, {0xB0}}, {0x500, {0xC0, 0xC4}}};
  const VTablePlacement place = placeVTable(v);
  constexpr std::uint32_t kBase = 0x10000;
  // Groups refer to each other by address, so positions are fixed by placeVTable before any word
  // is written. This turns a group's word position into an address, taking kBase as the address of
  // w[0].
  auto group = [&](std::size_t g) { return kBase + 4 * std::uint32_t(place.groupWords[g]); };
  const std::vector<std::uint32_t> w = vtableWords(v, constant, group);
  ASSERT_EQ(w.size(), place.words);
  const std::size_t vt = place.vtableWord;
  // Indices count from the VTable's word 0 and may be negative, hence the signed arithmetic before
  // the conversion back to an index.
  auto word = [&](int index) { return w[std::size_t(std::ptrdiff_t(vt) + index)]; };
  EXPECT_EQ(word(kVTableSizeWord), 16u);
  EXPECT_EQ(word(vtableDisplayWord(1)), 0x100u);
  EXPECT_EQ(word(vtableDisplayWord(2)), 0x200u);
  EXPECT_EQ(word(vtableDisplayWord(4)), 0u);
  EXPECT_EQ(word(kVTableReferenceMapWord), 0x000CFFFEu);
  // The six words are one map word, four display words and the size word.
  EXPECT_EQ(place.vtableWord, 6u) << "map and display below word 0, nothing more";
  EXPECT_EQ(word(0), 0x300u);
  EXPECT_EQ(word(int(kVTableFirstSlotWord) + 2), 0xA8u);
  // Word 1 leads to the first group, each group to the next, the last to 0.
  ASSERT_EQ(word(1), group(0));
  // The chain holds addresses, while w is indexed by word, so the groups are read through their
  // positions.
  const std::size_t g0 = place.groupWords[0], g1 = place.groupWords[1];
  EXPECT_EQ(w[g0], 0x400u);
  EXPECT_EQ(w[g0 + 1], group(1));
  EXPECT_EQ(w[g0 + kInterfaceGroupFirstMethodWord], 0xB0u);
  EXPECT_EQ(w[g1], 0x500u);
  EXPECT_EQ(w[g1 + 1], 0u);
  EXPECT_EQ(w[g1 + kInterfaceGroupFirstMethodWord + 1], 0xC4u);
}

TEST(RecordWords, StringsAndArrayHeaders) {
  StringContent<std::uint32_t> s;
  s.stringVTable = 0x600;
  s.characters = 0x7000;
  s.count = 5;
  const StringObject o = as<StringObject>(stringWords(s, constant));
  EXPECT_EQ(o.header.classWord, 0x600u);
  EXPECT_EQ(o.header.status, kStatusImageBits);
  // The value field stays 0 although the string has text: its characters are found through
  // firstCharacter.
  EXPECT_EQ(o.value, 0u);
  EXPECT_EQ(firstCharacter(o), 0x7000u);
  EXPECT_EQ(o.count, 5);
  EXPECT_EQ(o.internNext, 0u);
  EXPECT_EQ(o.interned, 1);
  EXPECT_EQ(o.imageFlag, 1);

  const ArrayHeader a = as<ArrayHeader>(arrayHeaderWords(0x800u, kSharedImageLockWord, 3, constant));
  EXPECT_EQ(a.header.classWord, 0x800u);
  EXPECT_EQ(a.header.lock, kSharedImageLockWord);
  EXPECT_EQ(a.length, 3);
}

}  // namespace
}  // namespace brevanic::kernel
