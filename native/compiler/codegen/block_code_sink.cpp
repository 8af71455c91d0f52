/*
 * Lays generated code out in zero-filled blocks and keeps, beside the bytes, a map of the words to
 * settle once the final address is known. reserve opens a room, the write methods fill it, and
 * commit closes it and moves the next start on; rewind or another reserve takes unfinished work
 * back. Branches and literal words get a provisional value plus a relocation, which a later plain
 * write to the same word drops. link patches a copy of the blocks, so the sink itself stays
 * relocatable and can be linked again at another base.
 */
#include "compiler/codegen/block_code_sink.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "compiler/codegen/arm_encoding.h"
#include "compiler/codegen/compile_errors.h"

namespace brevanic::codegen {

namespace {

// Words are little-endian and handled byte by byte, so neither host byte order nor alignment
// matters.
uint32_t load32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void store32(uint8_t* p, uint32_t value) {
  p[0] = uint8_t(value);
  p[1] = uint8_t(value >> 8);
  p[2] = uint8_t(value >> 16);
  p[3] = uint8_t(value >> 24);
}

// ARM reads pc as location + 8, so word-aligned distances from -0x1FFFFF8 to 0x2000004 pass. The
// difference wraps in 32 bits before it is taken as signed, which gives backward branches a
// negative distance.
bool inBranchRange(uint32_t location, uint32_t target) {
  return std::llabs(int64_t(int32_t(target - location)) - 7) < 0x2000000;
}

}  // namespace

BlockCodeSink::BlockCodeSink(Resolver resolver, uint32_t maxBlocks,
                             std::optional<uint32_t> plannedBase)
    : resolver_(std::move(resolver)), maxBlocks_(maxBlocks), plannedBase_(plannedBase) {}

uint32_t BlockCodeSink::reserve(uint32_t wanted, uint32_t minimum) {
  if (open_ != 0) {
    relocations_.erase(relocations_.lower_bound(open_), relocations_.end());
    // A return address follows its call, so one equal to open_ belongs to code before the room and
    // stays.
    std::erase_if(callSites_, [&](const CallSiteEntry& e) { return e.returnAddress > open_; });
    nextStart_ = open_;
    open_ = 0;
  }
  uint32_t room;
  for (;;) {
    // With nextStart_ at offset 8000 the rest is 192: wanted 400 and minimum 100 give a room of
    // 192, while minimum 200 moves on to the next block.
    uint32_t rest = kBlockSize - offsetInBlock(nextStart_);
    if (wanted <= rest) {
      room = wanted;
      break;
    }
    if (minimum <= rest) {
      room = rest;
      break;
    }
    // No block could hold such a minimum, so without this check the loop would never end.
    if (minimum > kBlockSize)
      throw CompilerOutOfMemoryError("a piece of code larger than the " + std::to_string(kBlockSize / 1024) +
                                     " KB code block");
    nextStart_ = blockStart(nextStart_) + kBlockSize;
  }
  uint32_t block = blockOf(nextStart_);
  if (block >= maxBlocks_)
    throw CompilerOutOfMemoryError("compiled code larger than " +
                                   std::to_string(maxBlocks_ * (kBlockSize / 1024)) + " KB");
  while (blocks_.size() <= block) {
    blocks_.push_back(std::make_unique<Block>());
    blocks_.back()->fill(0);
    used_.push_back(0);
  }
  open_ = nextStart_;
  limit_ = nextStart_ + room;
  return open_;
}

void BlockCodeSink::commit(uint32_t end) {
  uint32_t block = blockOf(open_);
  // The block comes from open_, not end: a room filled to the last byte ends at the start of the
  // next block, yet counts as 8192 bytes here.
  used_[block] = std::max(used_[block], end - blockStart(open_));
  nextStart_ = (end + 3) & ~3u;
  open_ = 0;
  limit_ = 0;
}

void BlockCodeSink::rewind(uint32_t start) {
  relocations_.erase(relocations_.lower_bound(start), relocations_.end());
  std::erase_if(callSites_, [&](const CallSiteEntry& e) { return e.returnAddress > start; });
  // Code is handed out in address order: whatever lies past start is what is taken back.
  for (uint32_t block = blockOf(start); block < used_.size(); ++block) {
    // The block holding start keeps its bytes below start; later blocks are emptied whole.
    const uint32_t keep = block == blockOf(start) ? offsetInBlock(start) : 0;
    if (used_[block] <= keep) continue;
    std::fill(blocks_[block]->begin() + keep, blocks_[block]->begin() + used_[block], 0);
    used_[block] = keep;
  }
  // Bytes of an open room are not in used_ yet, so the loop above misses them.
  if (open_ != 0 && open_ >= start) {
    std::fill(at(open_, 4), at(open_, 4) + (limit_ - open_), 0);
  }
  nextStart_ = start;
  open_ = 0;
  limit_ = 0;
}

uint8_t* BlockCodeSink::at(uint32_t location, uint32_t size) {
  return const_cast<uint8_t*>(std::as_const(*this).at(location, size));
}

const uint8_t* BlockCodeSink::at(uint32_t location, uint32_t size) const {
  // Since 8192 is a multiple of 1, 2 and 4, an aligned access of those sizes cannot run over the
  // end of a block.
  if (!isVirtualCodeAddress(location) || blockOf(location) >= blocks_.size() || location % size != 0) {
    throw CodeGenerationError("code location outside the code blocks: " + std::to_string(location));
  }
  return blocks_[blockOf(location)]->data() + offsetInBlock(location);
}

uint32_t BlockCodeSink::allocate(uint32_t size) {
  if (open_ != 0) throw CodeGenerationError("allocate while a room is open");
  if (size > kBlockSize) return 0;
  // Equal wanted and minimum rule out a shortened room: the piece fits whole or starts the next
  // block.
  uint32_t start = reserve(size, size);
  commit(start + size);
  return start;
}

void BlockCodeSink::writeWord(uint32_t location, uint32_t value) {
  store32(at(location), value);
  // A relocation left here would make link overwrite the plain value.
  forgetRelocation(location);
}

void BlockCodeSink::writeHalf(uint32_t location, uint16_t value) {
  uint8_t* p = at(location, 2);
  p[0] = uint8_t(value);
  p[1] = uint8_t(value >> 8);
  // Relocations are keyed by word address: a half written at 0x40000006 drops the one at
  // 0x40000004.
  forgetRelocation(location & ~3u);
}

void BlockCodeSink::writeByte(uint32_t location, uint8_t value) {
  *at(location, 1) = value;
  forgetRelocation(location & ~3u);
}

void BlockCodeSink::forgetRelocation(uint32_t word) {
  // Code is laid out forwards: most words written lie past every relocation so far.
  if (relocations_.empty() || word > relocations_.rbegin()->first) return;
  relocations_.erase(word);
}

uint32_t BlockCodeSink::readWord(uint32_t location) const { return load32(at(location)); }

// Writing a location again replaces its earlier relocation, so link settles just the latest
// target.
void BlockCodeSink::record(uint32_t location, WordUse use, uint8_t branchCode,
                           const Target& target) {
  // Mostly past every relocation so far: the hint makes that insertion constant time.
  relocations_.insert_or_assign(relocations_.end(), location,
                                Relocation{location, use, branchCode, target});
}

// What readWord sees until link: code addresses are still virtual, and targets not known yet read
// as 0.
uint32_t BlockCodeSink::provisionalValue(const Target& target) const {
  switch (target.kind) {
    case TargetKind::CodeAddress:
    case TargetKind::DataAddress:
    case TargetKind::Absolute:
      return target.id + uint32_t(target.offset);
    case TargetKind::Symbol:
      if (auto value = symbolValue(target.id)) return *value + uint32_t(target.offset);
      return 0;
    case TargetKind::RuntimeEntry:
      return 0;
  }
  return 0;
}

void BlockCodeSink::writeBranch(uint32_t location, uint8_t branchCode, const Target& target) {
  // The field counts words from pc, which is 8 bytes ahead: -2 words cancels that.
  uint32_t word = branchWithField(branchCode, -2);  // a branch to itself until settled
  // Both ends are virtual code addresses here, so their distance stays the same at any base. Other
  // kinds of target do not move with the code and have to wait for link.
  if (target.kind == TargetKind::CodeAddress && inBranchRange(location, target.id + target.offset)) {
    word = encodeBranch(location, target.id + uint32_t(target.offset), branchCode);
  }
  store32(at(location), word);
  record(location, WordUse::Branch, branchCode, target);
}

void BlockCodeSink::writeCodeAddress(uint32_t location, const Target& target) {
  store32(at(location), provisionalValue(target));
  record(location, WordUse::CodeAddress, 0, target);
}

void BlockCodeSink::writeDataAddress(uint32_t location, const Target& target) {
  store32(at(location), provisionalValue(target));
  record(location, WordUse::DataAddress, 0, target);
}

void BlockCodeSink::writeReference(uint32_t location, const Target& target) {
  store32(at(location), provisionalValue(target));
  record(location, WordUse::Reference, 0, target);
}

std::optional<uint32_t> BlockCodeSink::resolve(const Target& target, uint32_t baseAddress) const {
  // With baseAddress 0x10000, virtual address 0x40002010 becomes 0x12010.
  auto codeToReal = [&](uint32_t virtualAddress) { return baseAddress + (virtualAddress - kCodeBase); };
  switch (target.kind) {
    case TargetKind::Absolute:
      return target.id + uint32_t(target.offset);
    case TargetKind::CodeAddress:
      return codeToReal(target.id) + uint32_t(target.offset);
    case TargetKind::DataAddress:
      // The sink does not know where the data areas lie, so data references go to the resolver, as
      // do symbols without a value.
      if (!isDataReference(target.id)) return target.id + uint32_t(target.offset);
      break;
    case TargetKind::Symbol:
      if (auto value = symbolValue(target.id)) {
        if (isVirtualCodeAddress(*value) && !isDataReference(*value)) {
          return codeToReal(*value) + uint32_t(target.offset);
        }
        if (!isDataReference(*value)) return *value + uint32_t(target.offset);
      }
      break;
    case TargetKind::RuntimeEntry:
      break;
  }
  // Calling an empty std::function would throw, so a missing resolver counts as an unknown target.
  if (!resolver_) return std::nullopt;
  return resolver_(target);
}

bool BlockCodeSink::reaches(uint32_t location, const Target& target) const {
  // Without a planned base, or with a target still unknown, the distance cannot be measured and
  // the branch counts as reaching.
  if (!plannedBase_) return true;
  auto value = resolve(target, *plannedBase_);
  if (!value) return true;
  return inBranchRange(*plannedBase_ + (location - kCodeBase), *value);
}

void BlockCodeSink::addCallSite(uint32_t returnAddress, const uint32_t* maskWords, size_t count) {
  // The mask words are copied, so the caller may reuse its buffer.
  callSites_.push_back({returnAddress, std::vector<uint32_t>(maskWords, maskWords + count)});
}

uint32_t BlockCodeSink::newSymbol() {
  symbols_.emplace_back();
  // The size after the append is the id, so ids start at 1 and 0 stays free.
  return uint32_t(symbols_.size());
}

void BlockCodeSink::setSymbolValue(uint32_t id, uint32_t value) {
  if (id == 0) throw CodeGenerationError("symbol 0 has no value");
  // An id past the end grows the table, leaving the ids between without a value: setting 5 in an
  // empty table makes newSymbol answer 6 next.
  if (symbols_.size() < id) symbols_.resize(id);
  symbols_[id - 1] = value;
}

std::optional<uint32_t> BlockCodeSink::symbolValue(uint32_t id) const {
  if (id == 0 || id > symbols_.size()) return std::nullopt;
  return symbols_[id - 1];
}

void BlockCodeSink::link(uint8_t* base, uint32_t baseAddress) const {
  for (size_t b = 0; b < blocks_.size(); ++b) {
    // The unused tail of a block is not copied; memory there keeps what it held.
    std::memcpy(base + b * kBlockSize, blocks_[b]->data(), used_[b]);
  }
  for (const auto& [location, relocation] : relocations_) {
    auto value = resolve(relocation.target, baseAddress);
    if (!value) {
      throw CodeGenerationError("unresolved target at code location " + std::to_string(location));
    }
    // Branches are encoded again from the real location, since an absolute target's distance
    // depends on the base.
    uint32_t real = baseAddress + (location - kCodeBase);
    uint32_t word = relocation.use == WordUse::Branch
                        ? encodeBranch(real, *value, relocation.branchCode)
                        : *value;
    store32(base + (location - kCodeBase), word);
  }
}

}  // namespace brevanic::codegen
