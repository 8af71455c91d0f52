// The 64-word header at the start of the class image. Words 4 to 34 are the image
// descriptor, which heap initialisation copies into the kernel's globals; words 32 to 35
// double as the free list's sentinel chunk. Words not named here are build constants the
// image builder places for the loader and the code-map reader.
#pragma once

#include <cstddef>
#include <cstdint>

namespace brevanic::kernel {

struct ImageHeader {
  std::uint32_t reserved0[4];           // words 0-3
  std::uint32_t staticDataStart;        // word 4: image statics (cleared at start)
  std::uint32_t staticDataEnd;          // word 5
  std::uint32_t imageStart;             // word 6: the header's own address
  std::uint32_t staticInitializers;     // word 7: zero-terminated code addresses, start-up order
  std::uint32_t methodNameTable;        // word 8: int[] {shift, bucket byte strings ...}
  std::uint32_t fieldNameTable;         // word 9: the same for field names
  std::uint32_t signatureTable;         // word 10: the same for packed signatures
  std::uint32_t reserved11;             // word 11
  std::uint32_t internTable;            // word 12
  std::uint32_t classTable;             // word 13: Class[] of the image classes in index order
  std::uint32_t reserved14;             // word 14
  std::uint32_t buildConstant;          // word 15
  std::uint32_t reserved16[3];          // words 16-18
  std::uint32_t threadStackSize;        // word 19
  std::uint32_t maxThreadStackSize;     // word 20
  std::uint32_t reserved21;             // word 21
  std::uint32_t referenceStaticsStart;  // word 22: collector roots from here ...
  std::uint32_t referenceStaticsEnd;    // word 23: ... to here
  std::uint32_t reserved24[3];          // words 24-26
  std::uint32_t lockSideTableSlots;     // word 27
  std::uint32_t nativeStackHeadroom;    // word 28
  std::uint32_t reserved29[2];          // words 29-30
  std::uint32_t threadTableSize;        // word 31
  std::uint32_t timeSliceMicros;        // word 32; also the sentinel chunk's class word
  std::uint32_t codeRegionTrailer;      // word 33; also the sentinel chunk's status word
  std::uint32_t sentinelNext;           // word 34: 0
  std::uint32_t sentinelSize;           // word 35: kSentinelSize
  std::uint32_t codeNameTable;          // word 36: the names of methods without member records
  std::uint32_t reserved37[27];         // words 37-63
};

inline constexpr unsigned kImageHeaderWords = 64;
inline constexpr unsigned kImageDescriptorFirstWord = 4;
inline constexpr unsigned kImageDescriptorLastWord = 34;
inline constexpr unsigned kSentinelChunkWord = 32;
inline constexpr std::uint32_t kSentinelSize = 0x7fffffff;

static_assert(sizeof(ImageHeader) == kImageHeaderWords * 4);
static_assert(offsetof(ImageHeader, staticDataStart) == 4 * 4);
static_assert(offsetof(ImageHeader, imageStart) == 6 * 4);
static_assert(offsetof(ImageHeader, staticInitializers) == 7 * 4);
static_assert(offsetof(ImageHeader, signatureTable) == 10 * 4);
static_assert(offsetof(ImageHeader, internTable) == 12 * 4);
static_assert(offsetof(ImageHeader, classTable) == 13 * 4);
static_assert(offsetof(ImageHeader, buildConstant) == 15 * 4);
static_assert(offsetof(ImageHeader, referenceStaticsStart) == 22 * 4);
static_assert(offsetof(ImageHeader, lockSideTableSlots) == 27 * 4);
static_assert(offsetof(ImageHeader, threadTableSize) == 31 * 4);
static_assert(offsetof(ImageHeader, timeSliceMicros) == kSentinelChunkWord * 4);
static_assert(offsetof(ImageHeader, codeRegionTrailer) == 33 * 4);
static_assert(offsetof(ImageHeader, sentinelNext) == 34 * 4);
static_assert(offsetof(ImageHeader, sentinelSize) == 35 * 4);
static_assert(offsetof(ImageHeader, codeNameTable) == 36 * 4);

// The code-name table (read-only words): the number of groups, then per image class with
// compiled methods that have no member record, the word (class table index << 16) | n and n
// pairs {code address, (code size in bytes << 16) | method name value}. Stack traces and
// crash reports name such methods by it.

}  // namespace brevanic::kernel
