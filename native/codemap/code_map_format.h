// The code-map format: for every call site of a block of compiled code, the return offset
// and the mask of the callee-saved registers and frame words that hold object references
// while the call is in progress.
//
// A map is a block of little-endian 32-bit words:
//   0        start address of the code it describes
//   1        byte distance to the next map of a chain (0 = last)
//   2        length of the code in bytes
//   3        number of entries N
//   4        the largest number of mask words any entry needs
//   5..5+N-1 entries, one per call site, ascending return offsets
//   then     extension words
//
// Entry word:
//   bits 0-19   return offset: (return address - code start) / 4
//   bit 20      1 = extension entry: bits 21-31 index of its first extension word
//   bit 21      (bit 20 clear) 1 = delta entry: bits 21-25 a 5-bit group (its lowest bit is
//               bit 21, so always 1), bits 26-31 the mask bit p where the group lands
//   bits 22-31  (bits 20 and 21 clear) plain entry: mask bits 0-9
//
// A mask is a bit string held in words of 31 bits: mask bit i is bit (i mod 31) of word
// (i div 31); bit 31 of a stored word says that more words follow. Mask bits 0-5 are r4-r9,
// mask bit 6 + n is the n-th word upwards from the calling method's stack pointer at the
// call.
//
// Plain: mask word 0 is the entry's bits 22-31. Extension: the extension words from the
// index, up to and including the first without bit 31, are mask words 0, 1, 2, ...
// Delta: the mask of the preceding entry with the group XORed in at mask bits p..p+4.
#pragma once

#include <cstdint>

namespace brevanic::codemap {

inline constexpr uint32_t kHeaderWords = 5;
inline constexpr uint32_t kCodeStartWord = 0;
inline constexpr uint32_t kNextMapWord = 1;
inline constexpr uint32_t kCodeLengthWord = 2;
inline constexpr uint32_t kEntryCountWord = 3;
inline constexpr uint32_t kMaskWordsWord = 4;

inline constexpr uint32_t kOffsetMask = 0xFFFFF;  // 20 bits of words: regions up to 4 MB
inline constexpr uint32_t kExtensionFlag = 1u << 20;
inline constexpr uint32_t kDeltaFlag = 1u << 21;
inline constexpr uint32_t kPlainShift = 22;
inline constexpr uint32_t kPlainMaskLimit = 1u << 10;     // plain masks hold bits 0-9
inline constexpr uint32_t kExtensionIndexShift = 21;
inline constexpr uint32_t kExtensionIndexLimit = 2048;    // 11-bit index
inline constexpr uint32_t kDeltaGroupShift = 21;
inline constexpr uint32_t kDeltaGroupBits = 5;
inline constexpr uint32_t kDeltaPositionShift = 26;
inline constexpr uint32_t kDeltaPositionLimit = 64;

inline constexpr uint32_t kMaskWordBits = 31;
inline constexpr uint32_t kMoreWords = 1u << 31;
inline constexpr uint32_t kMaskWordValue = kMoreWords - 1;

inline constexpr uint32_t kRegisterBits = 6;     // mask bits 0-5: r4-r9
inline constexpr uint32_t kFirstRegister = 4;
inline constexpr uint32_t kFirstStackBit = 6;

enum class EntryKind : uint8_t { Plain, Extension, Delta };

constexpr EntryKind entryKind(uint32_t entry) {
  if (entry & kExtensionFlag) return EntryKind::Extension;
  return (entry & kDeltaFlag) ? EntryKind::Delta : EntryKind::Plain;
}
constexpr uint32_t returnOffset(uint32_t entry) { return entry & kOffsetMask; }
constexpr uint32_t plainMask(uint32_t entry) { return entry >> kPlainShift; }
constexpr uint32_t extensionIndex(uint32_t entry) { return entry >> kExtensionIndexShift; }
constexpr uint32_t deltaGroup(uint32_t entry) { return (entry >> kDeltaGroupShift) & 0x1F; }
constexpr uint32_t deltaPosition(uint32_t entry) { return entry >> kDeltaPositionShift; }

constexpr uint32_t plainEntry(uint32_t offset, uint32_t mask) {
  return offset | mask << kPlainShift;
}
constexpr uint32_t extensionEntry(uint32_t offset, uint32_t index) {
  return offset | kExtensionFlag | index << kExtensionIndexShift;
}
// group's lowest bit must be set: it is the delta flag.
constexpr uint32_t deltaEntry(uint32_t offset, uint32_t group, uint32_t position) {
  return offset | group << kDeltaGroupShift | position << kDeltaPositionShift;
}

// Mask bit of register r4-r9 and of the n-th stack word above the stack pointer at the call.
constexpr uint32_t registerBit(uint32_t reg) { return reg - kFirstRegister; }
constexpr uint32_t stackWordBit(uint32_t n) { return kFirstStackBit + n; }

}  // namespace brevanic::codemap
