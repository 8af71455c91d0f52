/*
 * Checks that a parsed class can have its bulky data written to a record, dropped from memory and
 * read back unchanged. The fixture parses class bytes into a ClassFile and counts the bulk against
 * a ClassDataPool. A record must be written while the data is still present; the drop then returns
 * the bytes to the pool, and reading the record fills the same ClassFile again. The tests compare
 * flattened copies taken before and after, spell a record out byte by byte, damage one, and exceed
 * the pool's budget.
 */
#include "compiler/classfile/swap_record.h"

#include <gtest/gtest.h>

#include "class_writer.h"
#include "compiler/classfile/parser.h"
#include "corpus_classes.h"
#include "test_indexer.h"

namespace brevanic::compiler::classfile {
namespace {

using testing::ClassWriter;

// What leaves memory with a class, copied out for comparison.
struct Bulk {
  std::vector<std::uint32_t> values;
  std::vector<std::string> refs;  // every member reference, spelled out
  std::vector<std::vector<std::uint8_t>> code;
  std::vector<std::vector<std::uint16_t>> handlers;
  std::vector<std::vector<std::uint16_t>> maps;
  bool operator==(const Bulk&) const = default;
};

// The copy owns its data, so one taken before the drop is still valid for the comparison after the
// reload.
Bulk bulkOf(const ClassFile& cf) {
  Bulk b;
  for (std::uint32_t i = 0; i < cf.pool.count(); ++i) {
    b.values.push_back(cf.pool.value(i));
    // Pool entries that are not member references answer null here. The index goes in front of the
    // text, so a reference that came back in another slot compares unequal.
    if (const MemberRef* r = cf.pool.memberRef(i))
      b.refs.push_back(std::to_string(i) + " " + std::to_string(r->classIndex) + " " +
                       std::to_string(r->nameAndTypeIndex) + " " + std::string(r->className) + " " +
                       std::string(r->name) + " " + std::string(r->descriptor) + " " +
                       std::to_string(r->nameValue) + " " + std::to_string(r->typeValue));
  }
  for (const Method& m : cf.methods) {
    b.code.emplace_back(m.code.begin(), m.code.end());
    std::vector<std::uint16_t> h, map;
    for (const ExceptionHandler& e : m.handlers) h.insert(h.end(), {e.startPc, e.endPc, e.handlerPc, e.catchType});
    for (const StackMapFrame& f : m.stackMap) {
      map.push_back(f.offset);
      for (auto list : {f.locals, f.stack}) {
        // The length goes in front of each list, so an item cannot pass from the locals to the
        // stack unnoticed: one Integer local flattens to 1, 1, 0, 0 and one Integer on the stack
        // to 0, 1, 1, 0.
        map.push_back(std::uint16_t(list.size()));
        for (const VerificationItem& item : list) map.insert(map.end(), {std::uint16_t(item.tag), item.data});
      }
    }
    b.handlers.push_back(h);
    b.maps.push_back(map);
  }
  return b;
}

class SwapRecordTest : public ::testing::Test {
 protected:
  // The parser hands out a const class, but dropping and reloading change it in place, so the
  // constness is cast away here.
  ClassFile& parse(const std::vector<std::uint8_t>& bytes, std::string_view name) {
    Result<const ClassFile*> r = parseClassFile({bytes, name}, names, classes, arena, &pool);
    EXPECT_TRUE(r.ok()) << name << ": " << r.error().message;
    return const_cast<ClassFile&>(**r);
  }
  names::NameTables names{names::NameTable(names::kNameShape, nullptr),
                          names::NameTable(names::kNameShape, nullptr),
                          names::NameTable(names::kSignatureShape, nullptr)};
  testing::TestIndexer classes;
  Arena arena{256u << 20};
  ClassDataPool pool{64u << 20};
};

// Every class of the platform and the corpus leaves memory and comes back the same, its
// record written again byte for byte, and its pool's memory given back while it is out.
TEST_F(SwapRecordTest, EveryClassComesBackAsItWent) {
  testing::CorpusSource source;
  std::size_t withStackMaps = 0, withHandlers = 0, classCount = 0;
  for (const std::string& name : testing::corpusClassNames()) {
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(source.classBytes(name, bytes));
    ClassFile& cf = parse(bytes, name);
    const Bulk before = bulkOf(cf);
    std::optional<std::vector<std::uint8_t>> record = writeSwapRecord(cf);
    ASSERT_TRUE(record) << name;
    dropSwappedData(cf, pool);
    EXPECT_EQ(pool.used(), 0u) << name;
    EXPECT_EQ(cf.pool.memberRef(cf.pool.count() - 1u), nullptr);
    for (const Method& m : cf.methods) EXPECT_TRUE(m.code.empty() && m.handlers.empty() && m.stackMap.empty());
    ASSERT_TRUE(readSwapRecord(cf, *record, pool)) << name;
    EXPECT_EQ(bulkOf(cf), before) << name;
    // Writing the reloaded class again also covers what the record holds but Bulk leaves out, such
    // as the pool's tags.
    EXPECT_EQ(writeSwapRecord(cf), record) << name;
    for (const Method& m : cf.methods) {
      withStackMaps += !m.stackMap.empty();
      withHandlers += !m.handlers.empty();
    }
    // Without this drop the next class would not find the pool at 0 after its own.
    dropSwappedData(cf, pool);
    ++classCount;
  }
  // The lower bounds keep the test from passing on a corpus that is nearly empty or has hardly a
  // stack map or handler to carry over.
  EXPECT_GT(classCount, 500u);
  EXPECT_GT(withStackMaps, 100u);
  EXPECT_GT(withHandlers, 20u);
}

// The layout, little-endian: the pool's count, tags and values, then for each method its
// bytecode, exception-table words and stack-map values, or a 0 length for none.
TEST_F(SwapRecordTest, RecordLayout) {
  ClassWriter w("A", "java/lang/Object");
  const std::uint16_t big = w.longValue(0x1122334455667788);
  const std::uint16_t thr = w.cls("java/lang/Throwable");
  w.method(0x401, "abstractOne", "()V");
  w.method(0x1, "m", "()V", 1, 1, {0x00, 0x00, 0xB1}, {{0, 2, 2, thr}},
           {w.attribute("StackMap", {0, 1, 0, 2, 0, 1, 1, 0, 1, 7, std::uint8_t(thr >> 8), std::uint8_t(thr)})});
  // 0x421 is public, super and abstract; a class that declares an abstract method must be abstract
  // itself.
  w.flags = 0x421;
  ClassFile& cf = parse(w.bytes(), "A");
  const std::vector<std::uint8_t> record = *writeSwapRecord(cf);
  const std::uint16_t n = cf.pool.count();
  std::vector<std::uint8_t> expected = {std::uint8_t(n), std::uint8_t(n >> 8)};
  for (std::uint16_t i = 0; i < n; ++i) expected.push_back(std::uint8_t(cf.pool.tag(i)));
  for (std::uint16_t i = 0; i < n; ++i) {
    const std::uint32_t v = cf.pool.value(i);
    expected.insert(expected.end(), {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)});
  }
  // A long's first entry holds its high word: 0x11223344 out of 0x1122334455667788.
  EXPECT_EQ(cf.pool.value(big), 0x11223344u);
  // Each length counts its own unit: bytes of code, 32-bit words of handlers (two for each
  // handler) and 16-bit stack-map values.
  const std::vector<std::uint8_t> methods = {
      0, 0,                                              // abstractOne: no code
      3, 0, 0x00, 0x00, 0xB1,                           // m: three bytes of code
      2, 0, 0, 0, 2, 0, 2, 0, std::uint8_t(thr), 0,     // one handler: two words
      7, 0, 2, 0, 1, 0, 1, 0, 0, 0,                     // seven values, a frame: pc 2, locals [Integer]
      1, 0, 7, 0, std::uint8_t(thr), 0};                // stack [Throwable]
  expected.insert(expected.end(), methods.begin(), methods.end());
  EXPECT_EQ(record, expected);
}

// A record that does not fit the class is refused and changes nothing.
TEST_F(SwapRecordTest, DamagedRecordsAreRefused) {
  ClassWriter w("A", "java/lang/Object");
  const std::uint16_t thr = w.cls("java/lang/Throwable");
  w.defaultConstructor();
  w.method(0x1, "m", "()V", 1, 1, {0x00, 0x00, 0xB1}, {{0, 2, 2, thr}},
           {w.attribute("StackMap", {0, 1, 0, 2, 0, 0, 0, 1, 7, std::uint8_t(thr >> 8), std::uint8_t(thr)})});
  ClassFile& cf = parse(w.bytes(), "A");
  const std::vector<std::uint8_t> good = *writeSwapRecord(cf);
  dropSwappedData(cf, pool);
  // Two bytes of count, then one tag byte and four value bytes for each pool entry, hence 5 times
  // the count.
  const std::size_t constructor = 2 + cf.pool.count() * 5u;  // after the tags and values
  // Past the constructor's code length and code lie two more lengths of two bytes each, both 0, as
  // it has neither handlers nor a stack map.
  const std::size_t m = constructor + 2 + (good[constructor] | good[constructor + 1] << 8) + 4;
  const std::size_t handlerWords = m + 2 + 3;
  struct Case {
    const char* what;
    std::size_t at;
    std::uint8_t value;
  };
  // The last two offsets count back from the end of m's stack map, whose values are pc 2, 0
  // locals, 1 stack entry, tag 7 and the class: the tag starts 4 bytes from the end, the stack
  // count 6.
  const Case cases[] = {
      {"another pool count", 0, std::uint8_t(cf.pool.count() + 1)},
      {"another tag", 3, 12},
      {"no code for a method with code", constructor, 0},
      {"an odd number of handler words", handlerWords, 1},
      {"a stack-map item tag past 8", good.size() - 4, 9},
      {"a stack-map count past the values", good.size() - 6, 5},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> record = good;
    // A damaged byte equal to the good one would leave the record valid and the case without
    // meaning.
    ASSERT_NE(record[c.at], c.value) << c.what;
    record[c.at] = c.value;
    EXPECT_FALSE(readSwapRecord(cf, record, pool)) << c.what;
    EXPECT_EQ(pool.used(), 0u) << c.what;
    // Method 1 is m, which has code in the good record, so a reader that filled in methods before
    // it found the damage would show here.
    EXPECT_TRUE(cf.methods[1].code.empty()) << c.what;
  }
  std::vector<std::uint8_t> longer = good;
  longer.push_back(0);
  EXPECT_FALSE(readSwapRecord(cf, longer, pool));
  // Cuts at every length from the empty record to one byte short.
  for (std::size_t cut = 0; cut < good.size(); ++cut)
    EXPECT_FALSE(readSwapRecord(cf, std::span(good).first(cut), pool)) << cut;
  // After all the refusals the same class still takes the good record.
  EXPECT_TRUE(readSwapRecord(cf, good, pool));
}

// The budget counts the bulky data: a class that does not fit fails as out of memory and
// leaves nothing behind; one that fits is counted until it is dropped.
TEST_F(SwapRecordTest, TheBudgetCountsEachClassUntilDropped) {
  ClassWriter w("A", "java/lang/Object");
  w.defaultConstructor();
  w.method(0x9, "m", "()V", 1, 1, std::vector<std::uint8_t>(4000, 0x00));
  const std::vector<std::uint8_t> bytes = w.bytes();
  // The 4000 bytes of code alone exceed this budget of 1000.
  ClassDataPool small(1000);
  Result<const ClassFile*> r = parseClassFile({bytes, "A"}, names, classes, arena, &small);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().kind, ErrorKind::OutOfMemory);
  EXPECT_EQ(small.used(), 0u);
  EXPECT_TRUE(small.owners().empty());

  ClassDataPool enough(8000);
  r = parseClassFile({bytes, "A"}, names, classes, arena, &enough);
  ASSERT_TRUE(r.ok()) << r.error().message;
  EXPECT_GT(enough.used(), 4000u);
  // Asks for one byte more than is left.
  EXPECT_THROW(enough.take(8000 - enough.used() + 1), std::bad_alloc);
  dropSwappedData(const_cast<ClassFile&>(**r), enough);
  EXPECT_EQ(enough.used(), 0u);
}

}  // namespace
}  // namespace brevanic::compiler::classfile
