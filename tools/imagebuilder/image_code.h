#pragma once
// The compiled code of the image: every method laid out in one block code sink at virtual
// code addresses, then written as the image's code region with one symbol per method, its
// code map and the listing of method ranges. Words whose value depends on where things end
// up stay symbolic for the linker.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "asm_writer.h"
#include "symbols.h"
#include "compiler/codegen/arm_code_generator.h"
#include "compiler/codegen/block_code_sink.h"
#include "compiler/link/class_model.h"
#include "compiler/translate/method_compiler.h"
#include "compiler/verify/verifier.h"

namespace brevanic::tools::image {

struct MethodRange {
  std::string symbol;
  std::string failure;    // why the method got a trap entry instead of its code
  std::string javaName;   // "java.lang.Object.toString()Ljava/lang/String;"
  std::uint32_t entry = 0, end = 0;  // virtual code addresses
  std::uint32_t body = 0;            // past a static initialiser's guard (else the entry)
};

// Most code one region may hold: its code map counts return offsets in 20 bits of words.
inline constexpr std::uint32_t kMaxRegionBytes = 4u << 20;

class ImageCode {
 public:
  explicit ImageCode(std::uint32_t maxRegionBytes = kMaxRegionBytes);

  // Compiles a verified method with code (not abstract, not native) and gives it its symbol.
  // A program's methods that make calls poll at their entry; the platform's do not: its
  // code ends by itself, and the program code it calls polls.
  const MethodRange& compile(const compiler::link::LinkClass& owner,
                             const compiler::link::MethodDesc& method,
                             const compiler::verify::MethodFacts& facts,
                             compiler::translate::Environment& environment, bool program);
  // A method of a class that failed verification: its entry is the trap of the error's kind.
  const MethodRange& failed(const compiler::link::LinkClass& owner,
                            const compiler::link::MethodDesc& method, const compiler::Error& error);
  const compiler::translate::TranslationStats& stats() const { return compiler_.stats(); }

  // The entry of methods without code (abstract methods, empty slots): the error trap stub.
  std::uint32_t errorTrap() const { return errorTrap_; }

  // A symbol of the sink standing for an image object or a static, by its assembly name.
  std::uint32_t symbolId(const std::string& name);

  // Once every method is compiled: divides the code into regions, each at most the maximum
  // size and with a code map that holds all its call sites, split only between methods.
  void finish();
  std::size_t regionCount() const { return regions_.size(); }
  static std::string regionSymbol(std::size_t region) {
    return region == 0 ? std::string(kCodeSymbol) : "ci_code_" + std::to_string(region);
  }
  static std::string mapSymbol(std::size_t region) { return "ci_codemap_" + std::to_string(region); }

  // A code address as a data word: its region's symbol plus the offset.
  Word codeWord(std::uint32_t virtualAddress) const;

  // Writes each region's code followed by its code map.
  void write(AsmWriter& out) const;
  // "regionSymbol offset size symbol javaName" per method.
  std::string listing() const;

 private:
  struct Region {
    std::uint32_t start = 0, end = 0;  // virtual code addresses
    std::vector<std::uint32_t> map;
  };

  Word targetWord(const codegen::Target& target) const;
  std::string branchText(const codegen::Relocation& r) const;
  std::size_t regionOf(std::uint32_t virtualAddress) const;
  std::uint32_t codeEnd() const;
  std::vector<std::uint32_t> regionMap(std::uint32_t start, std::uint32_t end) const;

  codegen::BlockCodeSink sink_;
  codegen::ArmCodeGenerator generator_;
  compiler::translate::MethodCompiler compiler_;
  std::uint32_t maxRegionBytes_;
  std::uint32_t errorTrap_ = 0;
  std::vector<Region> regions_;
  std::vector<MethodRange> methods_;
  std::map<std::string, std::uint32_t> symbolIds_;
  std::vector<std::string> symbolNames_;  // by id - 1
};

}  // namespace brevanic::tools::image
