#include "image_code.h"

#include <algorithm>
#include <cstdio>
#include <memory>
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

}  // namespace

ImageCode::ImageCode(std::uint32_t maxRegionBytes)
    : generator_(sink_), compiler_(generator_, sink_), maxRegionBytes_(maxRegionBytes) {
  errorTrap_ = generator_.trapEntry(codegen::RuntimeEntry::ErrorTrap);
}

const MethodRange& ImageCode::compile(const compiler::link::LinkClass& owner,
                                      const compiler::link::MethodDesc& method,
                                      const compiler::verify::MethodFacts& facts,
                                      compiler::translate::Environment& environment, bool program) {
  compiler_.pollOnEntry(program);
  compiler::translate::CompiledMethod code =
      compiler_.translate(*owner.file, *method.method, facts.flags, environment);
  MethodRange range;
  range.symbol = methodSymbol(owner.name, method.name, method.descriptor);
  range.javaName = owner.name + "." + std::string(method.name) + std::string(method.descriptor);
  range.entry = code.entry;
  range.body = code.body != 0 ? code.body : code.entry;
  range.end = code.entry + 4;
  for (const auto& [start, end] : generator_.codeRanges()) range.end = std::max(range.end, end);
  if (code.failure) range.failure = code.failure->message;
  methods_.push_back(std::move(range));
  return methods_.back();
}

const MethodRange& ImageCode::failed(const compiler::link::LinkClass& owner,
                                     const compiler::link::MethodDesc& method,
                                     const compiler::Error& error) {
  MethodRange range;
  range.symbol = methodSymbol(owner.name, method.name, method.descriptor);
  range.javaName = owner.name + "." + std::string(method.name) + std::string(method.descriptor);
  range.entry = range.body = generator_.trapEntry(error.kind == compiler::ErrorKind::NoClassDefFoundError
                                                      ? codegen::RuntimeEntry::NoClassDefTrap
                                                      : codegen::RuntimeEntry::ErrorTrap);
  range.end = range.entry + 4;
  range.failure = error.message;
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

std::size_t ImageCode::regionOf(std::uint32_t virtualAddress) const {
  std::size_t r = regions_.size();
  while (r > 1 && virtualAddress < regions_[r - 1].start) --r;
  return r - 1;
}

Word ImageCode::codeWord(std::uint32_t virtualAddress) const {
  if (regions_.empty()) throw std::runtime_error("code address asked for before the regions");
  std::size_t r = regionOf(virtualAddress);
  return Word::address(regionSymbol(r), std::int64_t(virtualAddress) - regions_[r].start);
}

Word ImageCode::targetWord(const Target& target) const {
  switch (target.kind) {
    case TargetKind::Absolute:
      return Word::constant(target.id + std::uint32_t(target.offset));
    case TargetKind::CodeAddress: {
      Word w = codeWord(target.id);
      w.value += target.offset;
      return w;
    }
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

std::uint32_t ImageCode::codeEnd() const {
  std::size_t blocks = sink_.blockCount();
  if (blocks == 0) return kCodeBase;
  return codegen::codeAddress(std::uint32_t(blocks - 1), sink_.usedBytes(std::uint32_t(blocks - 1)));
}

std::vector<std::uint32_t> ImageCode::regionMap(std::uint32_t start, std::uint32_t end) const {
  codemap::CodeMapBuilder builder(start, codemap::CodeMapBuilder::Options{0, true});
  for (const codegen::CallSiteEntry& site : sink_.callSites()) {
    if (site.returnAddress <= start || site.returnAddress > end) continue;
    if (!builder.addCallSite(site.returnAddress, site.maskWords)) {
      throw std::runtime_error("the code map of a method does not fit a region of its own");
    }
  }
  std::vector<std::uint32_t> map = builder.finish(end);
  if (map.empty()) map = {start, 0, end - start, 0, 0};
  return map;
}

void ImageCode::finish() {
  // Region starts: a method begins a new region when its code would pass the size limit or
  // its call sites no longer fit the current region's map.
  const std::uint32_t end = codeEnd();
  std::vector<std::uint32_t> starts = {kCodeBase};
  auto builder = std::make_unique<codemap::CodeMapBuilder>(
      kCodeBase, codemap::CodeMapBuilder::Options{0, true});
  const auto& sites = sink_.callSites();
  std::size_t site = 0;
  for (std::size_t i = 0; i < methods_.size(); ++i) {
    const MethodRange& m = methods_[i];
    const std::uint32_t next = i + 1 < methods_.size() ? methods_[i + 1].entry : end;
    std::size_t first = site;
    while (site < sites.size() && sites[site].returnAddress <= next) ++site;
    auto fits = [&] {
      if (next - starts.back() > maxRegionBytes_) return false;
      for (std::size_t k = first; k < site; ++k) {
        if (!builder->addCallSite(sites[k].returnAddress, sites[k].maskWords)) return false;
      }
      return true;
    };
    if (!fits() && m.entry > starts.back()) {
      starts.push_back(m.entry);
      builder = std::make_unique<codemap::CodeMapBuilder>(
          m.entry, codemap::CodeMapBuilder::Options{0, true});
      for (std::size_t k = first; k < site; ++k) builder->addCallSite(sites[k].returnAddress, sites[k].maskWords);
    }
  }
  regions_.clear();
  for (std::size_t r = 0; r < starts.size(); ++r) {
    Region region;
    region.start = starts[r];
    region.end = r + 1 < starts.size() ? starts[r + 1] : end;
    region.map = regionMap(region.start, region.end);
    regions_.push_back(std::move(region));
  }
}

void ImageCode::write(AsmWriter& out) const {
  std::multimap<std::uint32_t, const MethodRange*> starts;
  for (const MethodRange& m : methods_) starts.emplace(m.entry, &m);

  out.section(".text");
  for (std::size_t r = 0; r < regions_.size(); ++r) {
    const Region& region = regions_[r];
    // The code lands where it lies against a page as its virtual address does, so that the
    // compiler keeps a short loop inside one page (codegen::kPageSize).
    out.align(codegen::kPageSize);
    out.space(region.start % codegen::kPageSize);
    out.label(regionSymbol(r), true);
    for (std::uint32_t location = region.start; location < region.end; location += 4) {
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
    // The region's code map lies right after its code; word 0 is the code's start.
    out.label(mapSymbol(r), true);
    out.word(Word::address(regionSymbol(r)));
    for (std::size_t i = 1; i < region.map.size(); ++i) out.word(region.map[i]);
  }
  // The runtime's own code after the image then lies against the pages where it lay before,
  // whatever the image's size: a change of the image moves no native loop across a page.
  out.align(codegen::kPageSize);
}

std::string ImageCode::listing() const {
  std::string text;
  for (const MethodRange& m : methods_) {
    std::size_t r = regionOf(m.entry);
    char line[64];
    std::snprintf(line, sizeof line, " %08x %6u ", m.entry - regions_[r].start, m.end - m.entry);
    text += regionSymbol(r) + line + m.symbol + " " + m.javaName + "\n";
  }
  return text;
}

}  // namespace brevanic::tools::image
