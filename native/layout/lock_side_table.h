// Lock words of image objects. Image objects are read-only, so their monitors live in the
// LockSideTable (an Object[]): an image object whose lock word is 2k+1 uses slot k, which
// holds 0 (unlocked), the owning VMThread (thin) or a LockRecord.
//
// The image builder numbers the image objects: class records 3, 5, 7, ... in the order they
// lie in the image; string objects downwards from the top number in their order, ending
// just above the class records; every other image object 1, so they all share slot 0.
#pragma once

#include <cstdint>

namespace brevanic::kernel {

constexpr bool isSideTableLockWord(std::uint32_t lockWord) { return (lockWord & 1) != 0; }
constexpr std::uint32_t sideTableSlot(std::uint32_t lockWord) { return lockWord >> 1; }
constexpr std::uint32_t sideTableLockWord(std::uint32_t slot) { return slot * 2 + 1; }

inline constexpr std::uint32_t kSharedImageLockWord = 1;

// Lock word of the i-th class record of the image (i from 0).
constexpr std::uint32_t imageClassLockWord(std::uint32_t i) { return 3 + 2 * i; }

// Lock word of the i-th string object of the image (i from 0), for an image of `classes`
// class records and `strings` string objects.
constexpr std::uint32_t imageStringLockWord(std::uint32_t i, std::uint32_t classes,
                                            std::uint32_t strings) {
  return imageClassLockWord(classes) + 2 * (strings - 1 - i);
}

// Slots the side table needs for the largest lock word handed out.
constexpr std::uint32_t sideTableSlots(std::uint32_t largestLockWord) {
  return sideTableSlot(largestLockWord) + 1;
}

}  // namespace brevanic::kernel
