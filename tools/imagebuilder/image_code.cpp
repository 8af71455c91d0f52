#include "image_code.h"

#include <cstdio>
#include <stdexcept>

#include "codemap/code_map_builder.h"
#include "compiler/codegen/code_address.h"
#include "compiler/codegen/runtime_entry.h"
#include "symbols.h"

namespace brevanic::tools::image {

using codegen::kBlockSize;
using codegen::kCodeBase;
using codegen::Target;
using codegen::TargetKind;

namespace {

constexpr const char* kConditionSuffix[] = {"eq", "ne", "cs", "cc", "mi", "pl", "vs", "vc",
                                            "hi", "ls", "ge", "lt", "gt", "le", ""};

struct CompiledMethod {
  std::uint32_t entry, end;  // virtual code addresses
};

// The seam to the method compiler: until it exists every method with code is a branch to
// the shared error trap, so each method still has an entry of its own.
CompiledMethod compileMethod(codegen::BlockCodeSink& sink, codegen::ArmCodeGenerator&,
                             std::uint32_t errorTrap, const compiler::link::LinkClass&,
                             const compiler::link::MethodDesc&, const compiler::verify::MethodFacts&) {
  std::uint32_t entry = sink.allocate(4);
  sink.writeBranch(entry, codegen::branchCode(codegen::Cond::AL, false), Target::code(errorTrap));
  return {entry, entry + 4};
}

}  // namespace

ImageCode::ImageCode() : generator_(sink_) {
  errorTrap_ = generator_.trapEntry(codegen::RuntimeEntry::ErrorTrap);
}

const MethodRange& ImageCode::compile(const compiler::link::LinkClass& owner,
                                      const compiler::link::MethodDesc& method,
                                      const compiler::verify::MethodFacts& facts) {
  CompiledMethod code = compileMethod(sink_, generator_, errorTrap_, owner, method, facts);
  MethodRange range;
  range.symbol = methodSymbol(owner.name, method.name, method.descriptor);
  range.javaName = owner.name + "." + std::string(method.name) + std::string(method.descriptor);
  range.entry = code.entry;
  range.end = code.end;
  methods_.push_back(std::move(range));
  return methods_.back();
}

std::uint32_t ImageCode::symbolId(const std::string& name) {
  auto [it, added] = symbolIds_.emplace(name, 0);
  if (added) {
    it->second = sink_.newSymbol();
    symbolNames_.resize(it->second);
    symbolNames_[it->second - 1] = name;
  }
  return it->second;
}

std::int64_t ImageCode::codeOffset(std::uint32_t virtualAddress) {
  return std::int64_t(virtualAddress) - kCodeBase;
}

std::string ImageCode::codeExpression(std::uint32_t virtualAddress) {
  return std::string(kCodeSymbol) + "+" + std::to_string(codeOffset(virtualAddress));
}

Word ImageCode::targetWord(const Target& target) const {
  switch (target.kind) {
    case TargetKind::Absolute:
      return Word::constant(target.id + std::uint32_t(target.offset));
    case TargetKind::CodeAddress:
      return Word::address(kCodeSymbol, codeOffset(target.id) + target.offset);
    case TargetKind::DataAddress:
      if (!codegen::isDataReference(target.id)) {
        return Word::constant(target.id + std::uint32_t(target.offset));
      }
      if (codegen::dataKindOf(target.id) != codegen::DataKind::ImageStatic) {
        throw std::runtime_error("image code refers to a suite data area");
      }
      return Word::address(kStaticsSymbol, codegen::dataOffsetOf(target.id) + target.offset);
    case TargetKind::RuntimeEntry:
      return Word::address(
          codegen::runtimeEntrySymbol(codegen::RuntimeEntry(target.id)), target.offset);
    case TargetKind::Symbol:
      if (target.id == 0 || target.id > symbolNames_.size()) {
        throw std::runtime_error("image code refers to an unknown symbol");
      }
      return Word::address(symbolNames_[target.id - 1], target.offset);
  }
  throw std::runtime_error("image code refers to an unknown target");
}

std::string ImageCode::branchText(const codegen::Relocation& r) const {
  Word w = targetWord(r.target);
  if (w.symbol.empty()) throw std::runtime_error("branch to an absolute address in image code");
  std::string text = codegen::branchCodeLink(r.branchCode) ? "bl" : "b";
  text += kConditionSuffix[unsigned(codegen::branchCodeCondition(r.branchCode)) % 15];
  text += " " + w.symbol;
  if (w.value > 0) text += "+" + std::to_string(w.value);
  if (w.value < 0) text += std::to_string(w.value);
  return text;
}

std::uint32_t ImageCode::regionBytes() const {
  std::size_t blocks = sink_.blockCount();
  if (blocks == 0) return 0;
  return std::uint32_t((blocks - 1) * kBlockSize + sink_.usedBytes(std::uint32_t(blocks - 1)));
}

void ImageCode::write(AsmWriter& out) const {
  std::multimap<std::uint32_t, const MethodRange*> starts;
  for (const MethodRange& m : methods_) starts.emplace(m.entry, &m);

  out.section(".text");
  out.align(4);
  out.label(kCodeSymbol, true);
  const std::uint32_t bytes = regionBytes();
  for (std::uint32_t offset = 0; offset < bytes; offset += 4) {
    std::uint32_t location = kCodeBase + offset;
    if (codegen::offsetInBlock(location) >= sink_.usedBytes(codegen::blockOf(location))) {
      out.instruction(std::uint32_t(0));
      continue;
    }
    auto [first, last] = starts.equal_range(location);
    for (auto it = first; it != last; ++it) {
      const MethodRange& m = *it->second;
      out.raw("\t.type " + m.symbol + ", %function");
      out.raw("\t.size " + m.symbol + ", " + std::to_string(m.end - m.entry));
      out.label(m.symbol, true);
    }
    auto reloc = sink_.relocations().find(location);
    if (reloc == sink_.relocations().end()) {
      out.instruction(sink_.readWord(location));
    } else if (reloc->second.use == codegen::WordUse::Branch) {
      out.instruction(branchText(reloc->second));
    } else {
      out.word(targetWord(reloc->second.target));
    }
  }

  // The region's code map lies right after its code.
  codemap::CodeMapBuilder maps(kCodeBase, codemap::CodeMapBuilder::Options{0, true});
  for (const codegen::CallSiteEntry& site : sink_.callSites()) {
    if (!maps.addCallSite(site.returnAddress, site.maskWords)) {
      throw std::runtime_error("the image's code map is full");
    }
  }
  std::vector<std::uint32_t> map = maps.finish(kCodeBase + bytes);
  if (map.empty()) map = {kCodeBase, 0, bytes, 0, 0};
  out.align(4);
  out.label("ci_codemap_0", true);
  out.word(Word::address(kCodeSymbol));
  for (std::size_t i = 1; i < map.size(); ++i) out.word(map[i]);
}

std::string ImageCode::listing() const {
  std::string text;
  for (const MethodRange& m : methods_) {
    char line[64];
    std::snprintf(line, sizeof line, "%08llx %6u ", static_cast<unsigned long long>(codeOffset(m.entry)),
                  m.end - m.entry);
    text += line + m.symbol + " " + m.javaName + "\n";
  }
  return text;
}

}  // namespace brevanic::tools::image
