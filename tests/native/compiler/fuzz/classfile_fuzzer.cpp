// libFuzzer target: the class-file parser over arbitrary bytes. The expected name is the
// name the input's own this_class entry gives, when it can be found, so mutations reach the
// members and attributes instead of stopping at the name check.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "compiler/classfile/parser.h"
#include "compiler/core/arena.h"
#include "test_indexer.h"

namespace {

using namespace brevanic::compiler;

// Walks the constant pool far enough to read the name of this_class; "A" when it cannot.
std::string declaredName(std::span<const std::uint8_t> d) {
  std::size_t p = 8;
  auto u2 = [&](std::size_t at) -> int { return at + 2 <= d.size() ? d[at] << 8 | d[at + 1] : -1; };
  int count = u2(p);
  if (count < 1 || count > 4096) return "A";
  std::vector<std::size_t> utf8(count, 0), cls(count, 0);
  p += 2;
  for (int i = 1; i < count; ++i) {
    if (p >= d.size()) return "A";
    switch (d[p]) {
      case 1: { int n = u2(p + 1); if (n < 0) return "A"; utf8[i] = p + 1; p += 3 + n; break; }
      case 3: case 4: p += 5; break;
      case 5: case 6: p += 9; ++i; break;
      case 7: { int n = u2(p + 1); if (n < 0) return "A"; cls[i] = n; p += 3; break; }
      case 8: p += 3; break;
      case 9: case 10: case 11: case 12: p += 5; break;
      default: return "A";
    }
  }
  int self = u2(p + 2);
  if (self <= 0 || self >= count || cls[self] == 0 || cls[self] >= std::size_t(count) || !utf8[cls[self]])
    return "A";
  std::size_t at = utf8[cls[self]];
  int n = u2(at);
  if (n < 0 || at + 2 + n > d.size()) return "A";
  std::string name(d.begin() + at + 2, d.begin() + at + 2 + n);
  for (char& c : name)
    if (c == '/') c = '.';
  return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> bytes(data, size);
  names::NameTables tables{names::NameTable(names::kNameShape, nullptr),
                           names::NameTable(names::kNameShape, nullptr),
                           names::NameTable(names::kSignatureShape, nullptr)};
  brevanic::compiler::testing::TestIndexer classes;
  Arena arena(16 << 20);
  std::string name = declaredName(bytes);
  Result<const classfile::ClassFile*> r = classfile::parseClassFile({bytes, name}, tables, classes, arena);
  if (r.ok()) {
    // Touch what the parser handed out, so that a bad span shows up under the sanitizers.
    const classfile::ClassFile& cf = **r;
    std::uint32_t sum = 0;
    for (const classfile::Method& m : cf.methods) {
      for (std::uint8_t b : m.code) sum += b;
      for (const classfile::StackMapFrame& f : m.stackMap)
        for (const classfile::VerificationItem& i : f.locals) sum += i.data;
      for (const classfile::ExceptionHandler& h : m.handlers) sum += cf.pool.className(h.catchType).size();
      sum += names::descriptorOf(m.signatureValue, tables.signatures, classes).size();
    }
    for (std::uint32_t i = 0; i < cf.pool.count(); ++i)
      if (const classfile::MemberRef* ref = cf.pool.memberRef(i)) sum += ref->name.size();
    volatile std::uint32_t sink = sum;
    (void)sink;
  }
  return 0;
}
