#include "suites/compiled_suite.h"

#include "compiler/codegen/code_address.h"
#include "compiler/codegen/runtime_entry.h"
#include "layout/class_layout.h"
#include "layout/string_layout.h"
#include "suites/block_pool.h"

namespace brevanic::suites {

namespace {

constexpr std::uint32_t kMaxBlocks = kMaxCodeBlocks;
constexpr std::uint32_t kRecordBytes = sizeof(kernel::RuntimeClassRecord);
using kernel::kStringObjectBytes;
constexpr std::uint32_t kAreaLimit = codegen::kDataAreaLimit;
constexpr std::size_t kMaxMaskWords = 4096;
constexpr std::size_t kMaxStringLength = 1u << 20;
constexpr std::size_t kMaxListLength = 1u << 16;

class Checker {
 public:
  explicit Checker(const CompiledSuite& s) : s_(s) {}

  std::optional<std::string> run() {
    if (s_.blocks.size() > kMaxBlocks) return "more than " + std::to_string(kMaxBlocks) + " code blocks";
    for (const auto& b : s_.blocks)
      if (b.size() > codegen::kBlockSize) return "a code block over 8192 bytes";
    if (s_.referenceStaticBytes > kAreaLimit || s_.primitiveStaticBytes > kAreaLimit ||
        s_.referenceStaticBytes % 4 != 0)
      return "static areas out of bounds";
    for (const std::u16string& text : s_.strings)
      if (text.size() > kMaxStringLength) return "a string too long";
    for (const MethodRange& m : s_.methods)
      if (m.start >= m.end || !inCode(m.start, m.end - m.start) || m.name.size() > kMaxListLength)
        return "a method range outside the code";
    for (const FailedClass& f : s_.failed)
      if (f.name.empty() || f.name.size() > kMaxListLength || f.message.size() > kMaxListLength ||
          (f.kind != FailureKind::Error && f.kind != FailureKind::NoClassDefFoundError))
        return "a failed class out of bounds";
    for (const SuiteSymbol& sym : s_.symbols) {
      switch (sym.kind) {
        case SymbolKind::Code:
          if (!inCode(sym.value, 4)) return "a code symbol outside the code";
          break;
        case SymbolKind::ClassRecord:
          if (sym.value >= s_.classes.size()) return "a class symbol without its class";
          break;
        case SymbolKind::String:
          if (sym.value >= s_.strings.size()) return "a string symbol without its string";
          break;
        case SymbolKind::ReferenceStatics:
        case SymbolKind::PrimitiveStatics:
          break;
        default:
          return "a symbol of no kind";
      }
    }
    for (const SuiteRelocation& r : s_.relocations) {
      if (r.location % 4 != 0 || !inCode(r.location, 4)) return "a relocation outside the code";
      if (r.kind != WordKind::Word && r.kind != WordKind::Branch) return "a relocation of no kind";
      if (r.branchCode >= 32) return "a branch code out of range";
      if (!target(r.target)) return "a relocation to nothing";
    }
    std::uint32_t previous = 0;
    for (const SuiteCallSite& site : s_.callSites) {
      if (site.returnAddress <= previous || site.returnAddress % 4 != 0 ||
          !inCode(site.returnAddress - 4, 4))
        return "a call site out of order or outside the code";
      previous = site.returnAddress;
      if (site.maskWords.empty() || site.maskWords.size() > kMaxMaskWords)
        return "a call site mask of no size";
      for (std::uint32_t w : site.maskWords)
        if (w >> 31) return "a call site mask word with bit 31";
    }
    for (const ClassLayout& c : s_.classes) {
      if (c.name.empty() || c.interfaces.size() > kMaxListLength || c.slots.size() > kMaxListLength ||
          c.groups.size() > kMaxListLength || c.referenceMap.size() > kMaxListLength)
        return "a class layout out of bounds";
      if (!target(c.superclass) || !target(c.constructor) || !target(c.staticInitializer) ||
          !target(c.main))
        return "a class layout naming nothing";
      for (const Target& t : c.interfaces)
        if (!target(t)) return "a class layout naming nothing";
      for (const Target& t : c.display)
        if (!target(t)) return "a class layout naming nothing";
      for (const Target& t : c.slots)
        if (!target(t)) return "a class layout naming nothing";
      for (const InterfaceGroupLayout& g : c.groups) {
        if (!target(g.interface) || g.methods.size() > kMaxListLength) return "a class layout naming nothing";
        for (const Target& t : g.methods)
          if (!target(t)) return "a class layout naming nothing";
      }
    }
    return std::nullopt;
  }

 private:
  // [address, address + size) lies in the used bytes of a block.
  bool inCode(std::uint32_t address, std::uint32_t size) const {
    if (!codegen::isVirtualCodeAddress(address)) return false;
    const std::uint32_t block = codegen::blockOf(address);
    return block < s_.blocks.size() &&
           codegen::offsetInBlock(address) + std::uint64_t{size} <= s_.blocks[block].size();
  }

  // The bytes a symbol's object has, for the offsets targets may add.
  std::uint64_t objectBytes(const SuiteSymbol& sym) const {
    switch (sym.kind) {
      case SymbolKind::ClassRecord: return kRecordBytes;
      case SymbolKind::String: return kStringObjectBytes + 2 * std::uint64_t(s_.strings[sym.value].size());
      case SymbolKind::ReferenceStatics: return s_.referenceStaticBytes;
      case SymbolKind::PrimitiveStatics: return s_.primitiveStaticBytes;
      default: return 1;
    }
  }

  bool target(const Target& t) const {
    switch (t.kind) {
      case codegen::TargetKind::Absolute:
        return true;  // checked against the image by the installer
      case codegen::TargetKind::CodeAddress:
        // A method word is its exception table's address with tag bits 0-1.
        return t.offset >= 0 && t.offset < 4 && inCode(t.id, 0);
      case codegen::TargetKind::RuntimeEntry:
        return t.id < std::uint32_t(codegen::RuntimeEntry::Count) && t.offset == 0;
      case codegen::TargetKind::Symbol: {
        if (t.id == 0 || t.id > s_.symbols.size() || t.offset < 0) return false;
        return std::uint64_t(t.offset) < objectBytes(s_.symbols[t.id - 1]) ||
               (t.offset == 0 && s_.symbols[t.id - 1].kind != SymbolKind::Code);
      }
      case codegen::TargetKind::DataAddress:
        return false;
    }
    return false;
  }

  const CompiledSuite& s_;
};

}  // namespace

std::optional<std::string> checkCompiledSuite(const CompiledSuite& suite) { return Checker(suite).run(); }

}  // namespace brevanic::suites
