// Records of the heap: the segment record at the start of each memory block, and the free
// chunks between objects. Both are shaped like objects so the heap can be walked object by
// object, in 32-bit target words.
#pragma once

// Words of a free chunk the allocation entries (arm/entries.S) read and write.
#define BREVANIC_FREE_CHUNK_STATUS_OFFSET 4
#define BREVANIC_FREE_CHUNK_NEXT_OFFSET 8
#define BREVANIC_FREE_CHUNK_SIZE_OFFSET 12
#define BREVANIC_FREE_CHUNK_CLASS_OFFSET 16

#ifndef __ASSEMBLER__
#include <cstddef>
#include <cstdint>

#include "layout/object_layout.h"

namespace brevanic::kernel {

// Free memory between objects. Its class word is its own address + 16, so that word -1 of
// that pseudo VTable is the size word: the chunk's footprint reads like an object's.
struct FreeChunk {
  std::uint32_t classWord;  // own address + 16
  std::uint32_t status;     // 0 (the compactor keeps a sequence number here meanwhile)
  std::uint32_t next;       // next chunk of the free list
  std::uint32_t size;       // bytes, a multiple of 32, at least 32
};
static_assert(sizeof(FreeChunk) == 16);
static_assert(offsetof(FreeChunk, status) == BREVANIC_FREE_CHUNK_STATUS_OFFSET);
static_assert(offsetof(FreeChunk, next) == BREVANIC_FREE_CHUNK_NEXT_OFFSET);
static_assert(offsetof(FreeChunk, size) == BREVANIC_FREE_CHUNK_SIZE_OFFSET);

inline constexpr std::uint32_t kFreeChunkClassOffset = BREVANIC_FREE_CHUNK_CLASS_OFFSET;

constexpr bool isFreeChunk(std::uint32_t objectAddress, std::uint32_t classWord) {
  return classWord == objectAddress + kFreeChunkClassOffset;
}

// Record at the start of each heap memory block. Its status word 3 makes it an image-like
// object the collector never looks into.
struct HeapSegment {
  ObjectHeader header;        // class word: the segment class's VTable; status 3; lock 0
  std::uint32_t usableBase;   // first 32-byte boundary after the record
  std::uint32_t rawBlock;     // the block as the block provider handed it over
  std::uint32_t usableSize;   // a multiple of 32
  std::uint32_t next;         // next segment
  std::uint8_t pinArea;       // 1: pinned objects may be placed here; never released
  std::uint8_t releasable;    // 1: the block may be given back
  std::uint8_t padding[2];
};
static_assert(sizeof(HeapSegment) == 32 && offsetof(HeapSegment, pinArea) == 28);

}  // namespace brevanic::kernel
#endif
