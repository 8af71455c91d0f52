// The compiled-code store: a round trip, the header's reasons, every cut and every damaged
// byte refused with its reason, and suites whose counts, ids or locations lie (with a good
// CRC) refused before anything uses them.
#include "suites/code_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "compiler/codegen/code_address.h"
#include "compiler/codegen/runtime_entry.h"
#include "suites/block_pool.h"

namespace brevanic::suites {
namespace {

using codegen::kCodeBase;

constexpr StoreHeader kHeader{0x8873e4c7, 0x01234560, 0};

// Two blocks: a method that branches to a runtime entry and to the second block, a literal
// word holding a class record, a string and a static; one class with a VTable.
CompiledSuite smallSuite() {
  CompiledSuite s;
  s.blocks = {std::vector<std::uint8_t>(64, 0x11), std::vector<std::uint8_t>(8, 0x22)};
  s.symbols = {{SymbolKind::Code, kCodeBase},
               {SymbolKind::ClassRecord, 0},
               {SymbolKind::String, 0},
               {SymbolKind::ReferenceStatics, 0},
               {SymbolKind::PrimitiveStatics, 0}};
  s.relocations = {
      {kCodeBase + 4, WordKind::Branch, 0x1D, Target::runtime(codegen::RuntimeEntry::MonitorEnter)},
      {kCodeBase + 8, WordKind::Branch, 0x1C, Target::code(codegen::codeAddress(1, 0))},
      {kCodeBase + 12, WordKind::Word, 0, Target::symbol(2)},
      {kCodeBase + 16, WordKind::Word, 0, Target::symbol(3)},
      {kCodeBase + 20, WordKind::Word, 0, Target::symbol(4, 4)},
      {kCodeBase + 24, WordKind::Word, 0, Target::absolute(0x12345678)},
  };
  s.callSites = {{kCodeBase + 8, {0x5}}, {kCodeBase + 12, {0x7FFFFFFF & ~1u, 0x3}}};
  ClassLayout c;
  c.name = "p.C";
  c.flags = 0x21;
  c.instanceSize = 16;
  c.hasVTable = true;
  c.referenceMap = {0xFFFE0000};
  c.slots = {Target::symbol(1), Target::absolute(0x10000)};
  c.groups = {{Target::absolute(0x20000), {Target::symbol(1)}}};
  c.main = Target::symbol(1);
  s.classes = {c};
  s.strings = {u"p.C"};
  s.methods = {{kCodeBase, kCodeBase + 32, "p.C.main"}, {codegen::codeAddress(1, 0), codegen::codeAddress(1, 8), "p.C.x"}};
  s.failed = {{"p.D", FailureKind::NoClassDefFoundError, "class not found: p.E"}};
  s.referenceStaticBytes = 8;
  s.primitiveStaticBytes = 4;
  return s;
}

int reasonOf(const std::vector<std::uint8_t>& file, StoreHeader expected = kHeader) {
  try {
    readStore(file, expected);
    return -1;
  } catch (const StoreError& e) {
    return e.reason();
  }
}

TEST(CodeStore, ASuiteReadsBackAsItWasWritten) {
  const std::vector<std::uint8_t> file = writeStore(smallSuite(), kHeader);
  const CompiledSuite back = readStore(file, kHeader);
  EXPECT_EQ(writeStore(back, kHeader), file);
  ASSERT_EQ(back.classes.size(), 1u);
  EXPECT_EQ(back.classes[0].groups[0].interface, Target::absolute(0x20000));
  EXPECT_EQ(back.strings[0], u"p.C");
  EXPECT_EQ(back.relocations[0].branchCode, 0x1D);
  ASSERT_EQ(back.failed.size(), 1u);
  EXPECT_EQ(back.failed[0].kind, FailureKind::NoClassDefFoundError);
  EXPECT_EQ(back.failed[0].message, "class not found: p.E");
}

TEST(CodeStore, EveryCutAndEveryDamagedByteIsRefusedWithItsReason) {
  const std::vector<std::uint8_t> file = writeStore(smallSuite(), kHeader);
  for (std::size_t length = 0; length < file.size(); ++length) {
    std::vector<std::uint8_t> cut(file.begin(), file.begin() + std::ptrdiff_t(length));
    ASSERT_EQ(reasonOf(cut), 0) << "cut at " << length;
  }
  // Magic: 1; build words: 2; caller: 3; CRC, block size, trailer offset, body and
  // trailer: 0 (read as missing).
  for (std::size_t at = 0; at < file.size(); ++at) {
    std::vector<std::uint8_t> damaged = file;
    damaged[at] ^= 0x5A;
    const int expected = at < 4 ? 1 : at < 12 ? 2 : at < 16 ? 3 : 0;
    ASSERT_EQ(reasonOf(damaged), expected) << "byte " << at;
  }
  EXPECT_EQ(reasonOf(file, {kHeader.buildA + 1, kHeader.buildB, 0}), 2) << "a rebuilt runtime";
  EXPECT_EQ(reasonOf(file, {kHeader.buildA, kHeader.buildB, 7}), 3);
}

TEST(CodeStore, SuitesThatLieAboutThemselvesAreRefused) {
  const std::pair<const char*, std::function<void(CompiledSuite&)>> lies[] = {
      {"a relocation past the used code", [](CompiledSuite& s) { s.relocations[2].location = kCodeBase + 64; }},
      {"a relocation in a block that is not there",
       [](CompiledSuite& s) { s.relocations[2].location = codegen::codeAddress(9, 0); }},
      {"an unaligned relocation", [](CompiledSuite& s) { s.relocations[2].location = kCodeBase + 2; }},
      {"a symbol id past the table", [](CompiledSuite& s) { s.relocations[2].target = Target::symbol(6); }},
      {"symbol 0", [](CompiledSuite& s) { s.relocations[2].target = Target::symbol(0); }},
      {"a static offset past its area", [](CompiledSuite& s) { s.relocations[4].target = Target::symbol(4, 8); }},
      {"a negative offset", [](CompiledSuite& s) { s.relocations[4].target = Target::symbol(4, -4); }},
      {"a runtime entry that does not exist",
       [](CompiledSuite& s) { s.relocations[0].target = Target::runtime(codegen::RuntimeEntry::Count); }},
      {"a suite data reference", [](CompiledSuite& s) { s.relocations[5].target = Target::data(0x55000000); }},
      {"a code address past the code", [](CompiledSuite& s) { s.relocations[1].target = Target::code(kCodeBase + 100); }},
      {"a block over 8192 bytes", [](CompiledSuite& s) { s.blocks[1].resize(8193); }},
      {"more blocks than the arena holds", [](CompiledSuite& s) { s.blocks.resize(kMaxCodeBlocks + 1); }},
      {"a class symbol without its class", [](CompiledSuite& s) { s.symbols[1].value = 1; }},
      {"a string symbol without its string", [](CompiledSuite& s) { s.symbols[2].value = 5; }},
      {"a code symbol outside the code", [](CompiledSuite& s) { s.symbols[0].value = kCodeBase + 64; }},
      {"call sites out of order", [](CompiledSuite& s) { std::swap(s.callSites[0], s.callSites[1]); }},
      {"a call site outside the code", [](CompiledSuite& s) { s.callSites[1].returnAddress = kCodeBase + 72; }},
      {"a mask word with bit 31", [](CompiledSuite& s) { s.callSites[0].maskWords = {0x80000000}; }},
      {"an empty mask", [](CompiledSuite& s) { s.callSites[0].maskWords.clear(); }},
      {"a VTable slot naming nothing", [](CompiledSuite& s) { s.classes[0].slots[0] = Target::symbol(40); }},
      {"an interface method naming nothing",
       [](CompiledSuite& s) { s.classes[0].groups[0].methods[0] = Target::symbol(40); }},
      {"static areas over 4 MB", [](CompiledSuite& s) { s.primitiveStaticBytes = 5u << 20; }},
      {"a method range past the code", [](CompiledSuite& s) { s.methods[1].end = codegen::codeAddress(1, 12); }},
      {"an empty method range", [](CompiledSuite& s) { s.methods[0].end = kCodeBase; }},
      {"a failed class of no kind", [](CompiledSuite& s) { s.failed[0].kind = FailureKind(7); }},
      {"a failed class without name", [](CompiledSuite& s) { s.failed[0].name.clear(); }},
  };
  for (const auto& [what, lie] : lies) {
    CompiledSuite s = smallSuite();
    lie(s);
    EXPECT_TRUE(checkCompiledSuite(s).has_value()) << what;
    EXPECT_EQ(reasonOf(writeStore(s, kHeader)), 0) << what;
  }
}

TEST(CodeStore, AStoreIsWrittenWholeOrNotAtAll) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "code_store_test";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "suite.obj").string();
  EXPECT_EQ(reasonOf(std::vector<std::uint8_t>()), 0);
  EXPECT_THROW(loadStoreFile(path), StoreError);
  const std::vector<std::uint8_t> file = writeStore(smallSuite(), kHeader);
  saveStore(path, file);
  EXPECT_EQ(loadStoreFile(path), file);
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
  EXPECT_THROW(saveStore((dir / "no" / "such.obj").string(), file), StoreError);
  // A named pipe where the store lies is refused at once: no open waits for a writer.
  const std::string pipe = (dir / "pipe.obj").string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  ::alarm(60);  // a test that hangs ends
  try {
    loadStoreFile(pipe);
    ADD_FAILURE() << "a pipe read as a store";
  } catch (const StoreError& e) {
    EXPECT_STREQ(e.what(), "store missing");
  }
  ::alarm(0);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace brevanic::suites
