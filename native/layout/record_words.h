// The words of the records that classes live in — class records, VTables with their
// interface groups, string objects and array headers — in the order the kernel reads them.
// One writer for every class: the image builder writes these words as assembly, the suite
// installer into the memory of a suite.
//
// W is the caller's word: a number or an address the caller settles (a symbol for the image
// builder, a resolved address for the installer). `constant` makes a W of a number.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "layout/class_layout.h"
#include "layout/object_layout.h"
#include "layout/string_layout.h"

namespace brevanic::kernel {

template <class W>
struct ClassRecordContent {
  W classVTable{};  // java.lang.Class's VTable
  std::uint32_t lockWord = 0;
  std::uint32_t flags = 0;
  W name{}, superclass{}, interfaces{};
  std::int32_t instanceSize = 0;
  std::uint32_t depthAndSlots = 0;
  W vtable{}, constructor{}, staticInitializer{};
  std::uint32_t indexAndLoader = 0;
  W initState{};
  std::uint32_t memberCounts = 0;
};

inline constexpr std::size_t kClassRecordWords = sizeof(ClassRecord) / 4;

template <class W, class Constant>
std::array<W, kClassRecordWords> classRecordWords(const ClassRecordContent<W>& r, Constant constant) {
  std::array<W, kClassRecordWords> w{};
  auto at = [&](std::size_t offset) -> W& { return w[offset / 4]; };
  at(offsetof(ClassRecord, header.classWord)) = r.classVTable;
  at(offsetof(ClassRecord, header.status)) = constant(kStatusImageBits);
  at(offsetof(ClassRecord, header.lock)) = constant(r.lockWord);
  at(offsetof(ClassRecord, flags)) = constant(r.flags);
  at(offsetof(ClassRecord, name)) = r.name;
  at(offsetof(ClassRecord, superclass)) = r.superclass;
  at(offsetof(ClassRecord, interfaces)) = r.interfaces;
  at(offsetof(ClassRecord, instanceSize)) = constant(static_cast<std::uint32_t>(r.instanceSize));
  at(offsetof(ClassRecord, depthAndSlots)) = constant(r.depthAndSlots);
  at(offsetof(ClassRecord, vtable)) = r.vtable;
  at(offsetof(ClassRecord, constructor)) = r.constructor;
  at(offsetof(ClassRecord, staticInitializer)) = r.staticInitializer;
  at(offsetof(ClassRecord, indexAndLoader)) = constant(r.indexAndLoader);
  at(offsetof(ClassRecord, initState)) = r.initState;
  at(offsetof(ClassRecord, memberCounts)) = constant(r.memberCounts);
  return w;
}

// A VTable and the interface groups after its slots.
template <class W>
struct VTableContent {
  std::vector<std::uint32_t> referenceMap;  // as referenceMapWords gives it: word -6 first
  std::array<W, kVTableDisplayDepthMax> display{};  // the ancestors at depths 1 to 4
  std::uint32_t sizeWord = 0;
  W classRecord{};
  std::vector<W> slots;
  struct Group {
    W interfaceClass{};
    std::vector<W> methods;
  };
  std::vector<Group> groups;
};

// Where a VTable's words lie, counted in words from its lowest address: the reference map
// and the display come first, word 0 (which object class words point at) after them, then
// the slots and the groups.
struct VTablePlacement {
  std::size_t words = 0;
  std::size_t vtableWord = 0;
  std::vector<std::size_t> groupWords;
};

template <class W>
VTablePlacement placeVTable(const VTableContent<W>& v) {
  VTablePlacement p;
  p.vtableWord = v.referenceMap.size() + kVTableDisplayDepthMax + 1;
  std::size_t next = p.vtableWord + kVTableFirstSlotWord + v.slots.size();
  for (const auto& g : v.groups) {
    p.groupWords.push_back(next);
    next += kInterfaceGroupFirstMethodWord + g.methods.size();
  }
  p.words = next;
  return p;
}

// The words from the lowest address; groupAddress(g) is the W of group g's address.
template <class W, class Constant, class GroupAddress>
std::vector<W> vtableWords(const VTableContent<W>& v, Constant constant, GroupAddress groupAddress) {
  std::vector<W> w;
  w.reserve(placeVTable(v).words);
  for (std::size_t i = v.referenceMap.size(); i-- > 0;) w.push_back(constant(v.referenceMap[i]));
  for (int depth = kVTableDisplayDepthMax; depth >= 1; --depth) w.push_back(v.display[depth - 1]);
  w.push_back(constant(v.sizeWord));
  w.push_back(v.classRecord);
  w.push_back(v.groups.empty() ? constant(0) : groupAddress(0));
  for (const W& slot : v.slots) w.push_back(slot);
  for (std::size_t g = 0; g < v.groups.size(); ++g) {
    w.push_back(v.groups[g].interfaceClass);
    w.push_back(g + 1 < v.groups.size() ? groupAddress(g + 1) : constant(0));
    for (const W& m : v.groups[g].methods) w.push_back(m);
  }
  return w;
}

// A string object whose characters lie outside the heap (value 0, offset their address),
// interned and marked as an image string.
template <class W>
struct StringContent {
  W stringVTable{};
  std::uint32_t lockWord = 0;
  W characters{};
  std::uint32_t count = 0;
  W internNext{};
};

inline constexpr std::size_t kStringObjectWords = kStringObjectBytes / 4;

template <class W, class Constant>
std::array<W, kStringObjectWords> stringWords(const StringContent<W>& s, Constant constant) {
  static_assert(offsetof(StringObject, interned) / 4 == offsetof(StringObject, imageFlag) / 4);
  std::array<W, kStringObjectWords> w{};
  w.fill(constant(0));
  auto at = [&](std::size_t offset) -> W& { return w[offset / 4]; };
  at(offsetof(StringObject, header.classWord)) = s.stringVTable;
  at(offsetof(StringObject, header.status)) = constant(kStatusImageBits);
  at(offsetof(StringObject, header.lock)) = constant(s.lockWord);
  at(offsetof(StringObject, offset)) = s.characters;
  at(offsetof(StringObject, count)) = constant(s.count);
  at(offsetof(StringObject, internNext)) = s.internNext;
  at(offsetof(StringObject, interned)) =
      constant(1u << 8 * (offsetof(StringObject, interned) % 4) |
               1u << 8 * (offsetof(StringObject, imageFlag) % 4));
  return w;
}

// The header of an array laid out outside the heap; its elements follow.
template <class W, class Constant>
std::array<W, kArrayElementsOffset / 4> arrayHeaderWords(W arrayVTable, std::uint32_t lockWord,
                                                         std::uint32_t length, Constant constant) {
  std::array<W, kArrayElementsOffset / 4> w{};
  w[offsetof(ArrayHeader, header.classWord) / 4] = arrayVTable;
  w[offsetof(ArrayHeader, header.status) / 4] = constant(kStatusImageBits);
  w[offsetof(ArrayHeader, header.lock) / 4] = constant(lockWord);
  w[offsetof(ArrayHeader, length) / 4] = constant(length);
  return w;
}

}  // namespace brevanic::kernel
