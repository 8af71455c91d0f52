// Layout of objects and arrays, in the class image and in the heap.
//
// Every structure here is made of 32-bit target words, so the same definitions serve the
// ARM runtime and the host image builder. Addresses inside these records are target
// addresses (uint32_t), never host pointers.
#pragma once

// Words of the object header and sizes the allocation and monitor entries (arm/entries.S)
// read; the structures below are checked against them.
#define BREVANIC_OBJECT_LOCK_OFFSET 8
#define BREVANIC_ARRAY_LENGTH_OFFSET 12
#define BREVANIC_ARRAY_ELEMENTS_OFFSET 16
#define BREVANIC_GRANULE 32

#ifndef __ASSEMBLER__
#include <cstddef>
#include <cstdint>

namespace brevanic::kernel {

// The three words at the start of every object.
struct ObjectHeader {
  std::uint32_t classWord;  // address of the class's VTable (a free chunk: its own address + 16)
  std::uint32_t status;     // see the status constants below
  std::uint32_t lock;       // 0, 2k+1 (LockSideTable slot k), owning VMThread, or LockRecord
};

// An array: the object header, the length, then the elements packed at the element size.
struct ArrayHeader {
  ObjectHeader header;
  std::int32_t length;  // never negative
};

static_assert(sizeof(ObjectHeader) == 12);
static_assert(offsetof(ObjectHeader, status) == 4 &&
              offsetof(ObjectHeader, lock) == BREVANIC_OBJECT_LOCK_OFFSET);
static_assert(offsetof(ArrayHeader, length) == BREVANIC_ARRAY_LENGTH_OFFSET &&
              sizeof(ArrayHeader) == BREVANIC_ARRAY_ELEMENTS_OFFSET);

inline constexpr std::uint32_t kArrayLengthOffset = offsetof(ArrayHeader, length);
inline constexpr std::uint32_t kArrayElementsOffset = sizeof(ArrayHeader);

// Status word.
inline constexpr std::uint32_t kStatusImageBits = 3;  // bits 0-1 both set: image object
inline constexpr std::uint32_t kStatusMark = 1;       // collector's mark; compactor's "live"
inline constexpr std::uint32_t kStatusKeepInPlace = 2;
inline constexpr unsigned kPinCountShift = 4;
inline constexpr std::uint32_t kPinCountMask = 0xF0;
inline constexpr std::uint32_t kMaxPinCount = 15;
inline constexpr unsigned kHashShift = 8;
inline constexpr std::uint32_t kHashMask = 0xFFFFFF00;

constexpr bool isImageStatus(std::uint32_t status) {
  return (status & kStatusImageBits) == kStatusImageBits;
}
constexpr std::uint32_t pinCount(std::uint32_t status) {
  return (status & kPinCountMask) >> kPinCountShift;
}

// Allocation granule: every object occupies its size rounded up to a multiple of this.
inline constexpr std::uint32_t kGranule = BREVANIC_GRANULE;

constexpr std::uint32_t roundToGranule(std::uint32_t bytes) {
  return (bytes + kGranule - 1) & ~(kGranule - 1);
}

// Largest array length for an element size of 2^shift bytes (exclusive bound).
constexpr std::int32_t arrayLengthLimit(unsigned shift) {
  return static_cast<std::int32_t>(0x7fff0000u >> shift);
}

// Every array of a running system is shorter than this, since all of its memory is far
// smaller than 2^30 bytes (runtime/heap_area.h holds it to that): compiled code adds two
// indexes below an array's length without the sum wrapping.
inline constexpr std::uint32_t kArrayLengthBound = 1u << 30;

// Bytes an array of `length` elements of 2^shift bytes needs before rounding.
constexpr std::uint32_t arrayBytes(std::int32_t length, unsigned shift) {
  return kArrayElementsOffset + (static_cast<std::uint32_t>(length) << shift);
}

}  // namespace brevanic::kernel
#endif
