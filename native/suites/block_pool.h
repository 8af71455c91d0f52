#pragma once
// The executable memory of code compiled on the device: one arena of 1024 slots of 8192 bytes,
// mapped readable, writable and executable, that holds nothing but code (so writes to data
// never touch translated code). Code spaces take blocks from it and give them back when
// their code region dies; free slots are handed out lowest first, so live code collects at
// the front of the arena. VM thread only.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "compiler/codegen/code_address.h"

namespace brevanic::suites {

inline constexpr std::uint32_t kCodeBlockBytes = codegen::kBlockSize;
// 8 MB: the suites of 4 MB of class files that a device takes compile to more than 4 MB of
// code blocks, and the arena's end stays within a BL's 32 MB of the runtime's code.
inline constexpr std::uint32_t kMaxCodeBlocks = 1024;
inline constexpr std::uint32_t kCodeArenaBytes = kCodeBlockBytes * kMaxCodeBlocks;

class BlockPool {
 public:
  // Maps the arena at address (0: wherever the system puts it); nullptr with the reason in
  // error when it cannot be mapped there.
  static std::unique_ptr<BlockPool> map(std::uintptr_t address, std::string& error);
  ~BlockPool();
  BlockPool(const BlockPool&) = delete;
  BlockPool& operator=(const BlockPool&) = delete;

  // A new owner id, never 0.
  std::uint32_t newOwner() { return ++lastOwner_; }

  // n blocks of size bytes for owner, their addresses into addresses: a block of up to 8192
  // bytes takes a slot, a larger one the run of adjacent slots that holds it. False, with
  // nothing taken, when the free slots cannot hold them all.
  bool allocate(std::uint32_t owner, std::uint32_t n, std::uint32_t size,
                std::uintptr_t* addresses);
  // Gives back every block of owner.
  void release(std::uint32_t owner);

  // Copies bytes into the block of owner that holds [address, address + length) and flushes
  // the instruction cache over them; false when no block of owner holds the whole range.
  bool write(std::uint32_t owner, std::uintptr_t address, const std::uint8_t* bytes,
             std::size_t length);

  std::uint32_t slotsInUse() const { return inUse_; }
  std::uintptr_t base() const { return base_; }

 private:
  BlockPool(std::uintptr_t base) : base_(base), owners_(kMaxCodeBlocks, 0), runs_(kMaxCodeBlocks, 0) {}

  std::uintptr_t base_;
  std::vector<std::uint32_t> owners_;  // per slot: 0 when free
  std::vector<std::uint32_t> runs_;    // per first slot of a block: its slot count, else 0
  std::uint32_t inUse_ = 0;
  std::uint32_t lastOwner_ = 0;
};

// The blocks of one code region: what the in-memory and store back ends write compiled code
// into, given back at once when the region dies.
class CodeSpace {
 public:
  explicit CodeSpace(BlockPool& pool) : pool_(pool), id_(pool.newOwner()) {}
  ~CodeSpace() { releaseRegion(); }
  CodeSpace(const CodeSpace&) = delete;
  CodeSpace& operator=(const CodeSpace&) = delete;

  std::uint32_t id() const { return id_; }
  bool allocateBlocks(std::uint32_t n, std::uintptr_t* addresses, std::uint32_t size) {
    return pool_.allocate(id_, n, size, addresses);
  }
  // A block's address, or 0 when the pool has no room.
  std::uintptr_t allocateBlock(std::uint32_t size);
  // Throws std::logic_error when no block of this space holds the range.
  void write(std::uintptr_t address, const std::uint8_t* bytes, std::size_t length);
  void releaseRegion() { pool_.release(id_); }

 private:
  BlockPool& pool_;
  std::uint32_t id_;
};

}  // namespace brevanic::suites
