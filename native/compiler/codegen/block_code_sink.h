// A code sink that lays code out in 8192-byte blocks at consecutive virtual code addresses
// and keeps every word whose value depends on where things end up as a relocation. The host
// image back end emits its blocks with those relocations for the linker; a device back end
// links them into real memory (link), settling every relocation at once.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "compiler/codegen/code_address.h"
#include "compiler/codegen/code_sink.h"

namespace brevanic::codegen {

enum class WordUse : uint8_t { Branch, CodeAddress, DataAddress, Reference };

struct Relocation {
  uint32_t location;
  WordUse use;
  uint8_t branchCode;  // for branches
  Target target;
};

struct CallSiteEntry {
  uint32_t returnAddress;
  std::vector<uint32_t> maskWords;
};

class BlockCodeSink : public CodeSink {
 public:
  // The real value of a target that is not code of this sink (runtime entries, absolute
  // values, symbols of other objects), or nothing when it is left to the linker.
  using Resolver = std::function<std::optional<uint32_t>(const Target&)>;

  // maxBlocks bounds the code (CompilerOutOfMemoryError beyond it). With a planned base the
  // blocks will be linked to base + block × 8192, which lets reaches() measure branches.
  explicit BlockCodeSink(Resolver resolver = {}, uint32_t maxBlocks = 512,
                         std::optional<uint32_t> plannedBase = std::nullopt);

  uint32_t reserve(uint32_t wanted, uint32_t minimum) override;
  uint32_t limit() const override { return limit_; }
  void commit(uint32_t end) override;
  void rewind(uint32_t start) override;
  uint32_t allocate(uint32_t size) override;
  void writeWord(uint32_t location, uint32_t value) override;
  void writeHalf(uint32_t location, uint16_t value) override;
  void writeByte(uint32_t location, uint8_t value) override;
  uint32_t readWord(uint32_t location) const override;
  void writeBranch(uint32_t location, uint8_t branchCode, const Target& target) override;
  void writeCodeAddress(uint32_t location, const Target& target) override;
  void writeDataAddress(uint32_t location, const Target& target) override;
  void writeReference(uint32_t location, const Target& target) override;
  bool reaches(uint32_t location, const Target& target) const override;
  void addCallSite(uint32_t returnAddress, const uint32_t* maskWords, size_t count) override;
  uint32_t newSymbol() override;
  void setSymbolValue(uint32_t id, uint32_t value) override;

  std::optional<uint32_t> symbolValue(uint32_t id) const;
  size_t blockCount() const { return blocks_.size(); }
  // Bytes used in a block (committed), and the block's bytes.
  uint32_t usedBytes(uint32_t block) const { return used_[block]; }
  const uint8_t* blockBytes(uint32_t block) const { return blocks_[block]->data(); }
  // Relocations by location.
  const std::map<uint32_t, Relocation>& relocations() const { return relocations_; }
  const std::vector<CallSiteEntry>& callSites() const { return callSites_; }

  // The real value of a target once the blocks live at baseAddress, or nothing.
  std::optional<uint32_t> resolve(const Target& target, uint32_t baseAddress) const;

  // Copies the committed code to memory at base (whose address in the target's address
  // space is baseAddress; block b at baseAddress + b × 8192) and settles every relocation.
  // A target that cannot be resolved raises CodeGenerationError.
  void link(uint8_t* base, uint32_t baseAddress) const;

 private:
  using Block = std::array<uint8_t, kBlockSize>;

  void record(uint32_t location, WordUse use, uint8_t branchCode, const Target& target);
  // A word written with a plain value: the relocation recorded for it, if any, goes.
  void forgetRelocation(uint32_t word);
  // The bytes of an aligned location of the given size inside the blocks.
  uint8_t* at(uint32_t location, uint32_t size = 4);
  const uint8_t* at(uint32_t location, uint32_t size = 4) const;
  uint32_t provisionalValue(const Target& target) const;

  Resolver resolver_;
  uint32_t maxBlocks_;
  std::optional<uint32_t> plannedBase_;
  std::vector<std::unique_ptr<Block>> blocks_;
  std::vector<uint32_t> used_;
  uint32_t nextStart_ = kCodeBase;
  uint32_t open_ = 0;   // start of the open reservation, 0 when none
  uint32_t limit_ = 0;
  std::map<uint32_t, Relocation> relocations_;
  std::vector<CallSiteEntry> callSites_;
  std::vector<std::optional<uint32_t>> symbols_;  // index id - 1
};

}  // namespace brevanic::codegen
