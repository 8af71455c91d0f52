/*
 * Checks how names and method signatures become 16-bit values and back. ImageTableBuilder gives
 * names values below 0x8000, NameTable answers from such an image and adds further names between
 * 0x8000 and 0xEFFF, and packSignature puts short signatures straight into values from 0xF000 and
 * longer ones into a NameTable. Zero means not found. A table over an image is given a pointer to
 * it, so each test declares the image first.
 */
#include "compiler/names/name_table.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "compiler/names/signature.h"
#include "test_indexer.h"

namespace brevanic::compiler::names {
namespace {

std::vector<std::uint8_t> bytes(std::string_view s) { return {s.begin(), s.end()}; }

// Bytes above 0x7F must count as unsigned: 0xC3, 0xA9 gives 31 * 195 + 169 = 6214, where signed
// chars would give a negative sum.
TEST(NameTable, HashIsThirtyOneTimesPlusUnsignedByte) {
  EXPECT_EQ(nameHash(bytesOf("hello")), 99162322u);  // as String.hashCode
  EXPECT_EQ(nameHash(bytesOf("")), 0u);
  const std::uint8_t high[] = {0xC3, 0xA9};
  EXPECT_EQ(nameHash(high), 31u * 0xC3 + 0xA9);
}

// The low 12 bits of the hash pick the bucket and the low three bits of the value hold the
// position, counted from 1. "run" hashes to 113291, so its bucket is 2699 and its value 2699 << 3
// | 1 = 0x5459. The largest such value is 0x7FFF, which keeps image values apart from run-time
// ones.
TEST(NameTable, ImageValuesAreBucketShiftedPlusPosition) {
  ImageTableBuilder image("method name", kNameShape);
  Result<NameValue> run = image.add(bytesOf("run"));
  ASSERT_TRUE(run.ok());
  EXPECT_EQ(*run, (nameHash(bytesOf("run")) & 4095) << 3 | 1);
  EXPECT_EQ(*image.add(bytesOf("run")), *run);

  NameTable table(kNameShape, &image);
  EXPECT_EQ(table.find(bytesOf("run")), *run);
  EXPECT_EQ(table.find(bytesOf("walk")), 0);
  NameValue walk = table.findOrAdd("walk", true);
  EXPECT_GE(walk, 0x8000);
  EXPECT_LT(walk, 0xF000);
  // The image part answers the same before and after a run-time addition.
  EXPECT_EQ(table.findOrAdd("run", true), *run);
  // With false the call may find a name but not add one, so this proves that "walk" was stored
  // above.
  EXPECT_EQ(table.findOrAdd("walk", false), walk);
}

TEST(NameTable, LongNamesTakeATwoByteLengthPrefix) {
  ImageTableBuilder image("field name", kNameShape);
  std::string name(200, 'x');
  NameValue v = *image.add(bytesOf(name));
  auto bucket = image.bucket(nameHash(bytesOf(name)) & 4095);
  // Two prefix bytes, 200 name bytes and the closing zero make 203.
  ASSERT_EQ(bucket.size(), 2 + 200 + 1u);
  EXPECT_EQ(bucket[0], 0x01);
  EXPECT_EQ(bucket[1], 0xC8);
  EXPECT_EQ(bucket.back(), 0);
  NameTable table(kNameShape, &image);
  EXPECT_EQ(table.find(bytesOf(name)), v);
  NameValue rt = NameTable(kNameShape, nullptr).findOrAdd(name, true);
  EXPECT_GE(rt, 0x8000);

  NameTable runtime(kNameShape, nullptr);
  NameValue added = runtime.findOrAdd(name, true);
  std::vector<std::uint8_t> out(200);
  EXPECT_EQ(runtime.nameBytes(added, out), 200);
  EXPECT_EQ(out, bytes(name));
  std::vector<std::uint8_t> small(10, 0);
  EXPECT_EQ(runtime.nameBytes(added, small), 200);
  EXPECT_EQ(small, std::vector<std::uint8_t>(10, 0));  // too short: nothing copied
}

TEST(NameTable, RunTimeValuesAndReset) {
  NameTable table(kSignatureShape, nullptr);
  std::vector<NameValue> values;
  for (int i = 0; i < 2000; ++i) {
    NameValue v = table.findOrAdd("name" + std::to_string(i), true);
    ASSERT_GE(v, 0x8000);
    ASSERT_LT(v, 0xF000);
    // The high byte without its top bit stays below 112 because 0xEFFF is the last run-time value:
    // 0xEF & 0x7F is 111.
    ASSERT_LT((v >> 8) & 0x7F, 112);
    values.push_back(v);
  }
  // Reading back only after all 2000 additions shows that later names do not disturb values handed
  // out earlier.
  for (int i = 0; i < 2000; ++i) {
    auto name = table.name(values[i]);
    ASSERT_TRUE(name);
    EXPECT_EQ(std::string(name->begin(), name->end()), "name" + std::to_string(i));
  }
  table.reset();
  EXPECT_EQ(table.nameBytes(values[0], {}), -1);
  EXPECT_FALSE(table.name(values[0]));
  EXPECT_EQ(table.findOrAdd("name0", false), 0);
}

TEST(NameTable, ValuesThatNameNothing) {
  ImageTableBuilder image("method name", kNameShape);
  NameValue v = *image.add(bytesOf("x"));
  NameTable table(kNameShape, &image);
  // "x" hashes to 120, so v is 961. 962 is an unused second position, 960 is position 0, which no
  // entry has, 0x8001 is a run-time value in a table without additions, and 0xF123 lies in the
  // inline signature range.
  for (NameValue bad : {NameValue(0), NameValue(v + 1), NameValue(v & ~7), NameValue(0x8001),
                        NameValue(0xF123)})
    EXPECT_EQ(table.nameBytes(bad, {}), -1) << bad;
}

TEST(NameTable, ImageBucketOverflowNamesTheBucket) {
  ImageTableBuilder image("method name", kNameShape);
  // Eight names of one bucket: the eighth does not fit.
  std::map<std::uint32_t, std::vector<std::string>> byBucket;
  // The search must end: 4096 buckets with seven names each hold 28672 names, so one more forces
  // an eighth into some bucket.
  for (int i = 0;; ++i) {
    std::string n = "m" + std::to_string(i);
    auto& list = byBucket[nameHash(bytesOf(n)) & 4095];
    list.push_back(n);
    if (list.size() == 8) break;
  }
  for (auto& [bucket, list] : byBucket) {
    // The search stopped at the first list to reach eight, so exactly one bucket passes this
    // check.
    if (list.size() < 8) continue;
    for (int i = 0; i < 7; ++i) ASSERT_TRUE(image.add(bytesOf(list[i])).ok());
    Result<NameValue> r = image.add(bytesOf(list[7]));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().message, "image method name table: bucket " + std::to_string(bucket) +
                                     " would hold more than 7 entries");
  }
}

// Each type takes one nibble from the lowest up, parameters first and the return type last. Three
// nibbles fit below 0xF000, so two parameters plus the return type is the longest inline form.
TEST(Signature, ShortSignaturesAreInline) {
  testing::TestIndexer classes;
  NameTable sigs(kSignatureShape, nullptr);
  struct Case {
    const char* descriptor;
    NameValue value;
  } cases[] = {
      {"()V", 0xF000 | kVoid},
      {"(I)I", 0xF000 | kInt | kInt << 4},
      {"(Ljava/lang/String;J)V", 0xF000 | kString | kLong << 4 | kVoid << 8},
      {"()[C", 0xF000 | kCharArray},
  };
  for (auto& c : cases) EXPECT_EQ(packSignature(c.descriptor, classes, sigs), c.value) << c.descriptor;
  // Four parameters and a return type need five nibbles, so this signature goes into the table,
  // and packing it again must find the same entry.
  NameValue four = packSignature("(IIII)V", classes, sigs);
  EXPECT_GE(four, 0x8000);
  EXPECT_LT(four, 0xF000);
  EXPECT_EQ(packSignature("(IIII)V", classes, sigs), four);
}

TEST(Signature, DescriptorsSurviveTheRoundTrip) {
  testing::TestIndexer classes;
  NameTable sigs(kSignatureShape, nullptr);
  for (int i = 0; i < 0xF00; ++i) classes.classIndex("p.C" + std::to_string(i));
  // p.Late has index 0xF10, past the three-nibble form.
  for (int i = 0xF00; i < 0xF10; ++i) classes.classIndex("p.C" + std::to_string(i));
  // 3856 classes were registered before this one, and the expected index is 3856 + 16 = 0xF20.
  ASSERT_EQ(classes.classIndex("p.Late"), 0xF10 + 16);
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"()V", "()V"},
      {"(ZBCSIJFD)V", "(ZBCSIJFD)V"},
      {"(Ljava/lang/Object;[B[I)Ljava/lang/String;", "(Ljava.lang.Object;[B[I)Ljava.lang.String;"},
      {"(Lp/C7;[Lp/C7;[[J)Lp/Late;", "(Lp.C7;[Lp.C7;[[J)Lp.Late;"},
      {"(J)J", "(J)J"},
  };
  // Class names go in with slashes and come out with dots, so the expected text differs from the
  // input there.
  for (auto& c : cases) {
    NameValue v = packSignature(c.in, classes, sigs);
    EXPECT_EQ(descriptorOf(v, sigs, classes), c.out) << c.in;
  }
}

TEST(Signature, UnknownAndBadClassIndexes) {
  testing::TestIndexer classes;
  NameTable sigs(kSignatureShape, nullptr);
  // An escape with index 0x123 (names nothing) and one with -32768, each returning void.
  std::vector<std::uint8_t> unknown = {kEscape, 1, 2, 3, kVoid};
  // The doubled escape takes four nibbles, 8 0 0 0, which is 0x8000 or -32768 as a signed 16-bit
  // index. The kInt after it is the return type.
  std::vector<std::uint8_t> bad = {kEscape, kEscape, 8, 0, 0, 0, kInt, kEnd};
  EXPECT_EQ(descriptorOf(signatureValue(unknown, sigs, true), sigs, classes),
            "(Lcom.vorx.UNKNOWN_CLASS;)V");
  EXPECT_EQ(descriptorOf(signatureValue(bad, sigs, true), sigs, classes),
            "(Lcom.vorx.BAD_CLASS;)I");
}

}  // namespace
}  // namespace brevanic::compiler::names
