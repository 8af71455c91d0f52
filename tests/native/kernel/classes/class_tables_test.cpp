/*
 * Checks how class records are found by index and how loader visibility is decided. Image classes
 * are numbered from 16 upwards in a fixed table, run-time classes from -1 downwards in a table on
 * the heap that grows. registerClass writes an index into a record, and classAtIndex must lead
 * from that index back to the same record, or to 0 where no class has it. The fixture builds the
 * heap and records by hand, and each test ends with a heap verification.
 */
#include "kernel/classes/class_tables.h"

#include <gtest/gtest.h>

#include <vector>

#include "kernel/classes/class_records.h"
#include "kernel/heap/heap_verifier.h"
#include "test_world.h"

namespace brevanic::kernel {
namespace {

using testing::TestBlocks;
using testing::TestWorld;

class ClassTablesTest : public ::testing::Test {
 protected:
  ClassTablesTest()
      : world(512 * 1024), blocks(world.heapBlock(), world.heapBlockSize()), heap(blocks) {
    heap.initialize(world.heapImage());
    classClass = world.makeClass(class_flags::kImageClassState, 84, world.objectClass());
    classArray = world.makeArrayClass(classClass, ElementShift::kWord);
  }
  void TearDown() override { EXPECT_EQ(verifyHeap(heap), ""); }

  // A run-time class record: a java.lang.Class instance with the given loader number.
  Address runtimeRecord(std::uint32_t loader = 0) {
    Address record = world.take(sizeof(RuntimeClassRecord));
    at<ObjectHeader>(record)->classWord = classRecordAt(classClass).vtable;
    classRecordAt(record).indexAndLoader = loader << 16;
    return record;
  }
  std::int32_t tableLength(ClassTables& tables) {
    return at<ArrayHeader>(tables.runtimeTableRoot())->length;
  }

  // Members are initialised in the order declared here: blocks takes its memory from world and
  // heap takes blocks, so reordering them would use an object not yet built.
  TestWorld world;
  TestBlocks blocks;
  Heap heap;
  Address classClass = 0, classArray = 0;
};

TEST_F(ClassTablesTest, RunTimeIndicesSkipMinus32AndTheTableDoubles) {
  ClassTables tables(heap, 0, classArray);
  EXPECT_EQ(tables.classAtIndex(-1), 0u);  // no table yet
  std::vector<Address> records;
  for (int i = 1; i <= 33; ++i) {
    Address record = runtimeRecord(7);
    Address name = 0x1000 + i;
    EXPECT_EQ(tables.registerClass(record, name), -3);
    records.push_back(record);
    const ClassRecord& c = classRecordAt(record);
    EXPECT_EQ(c.instanceSize, kInstanceSizeUnlinked);
    EXPECT_EQ(c.name, name);
    EXPECT_EQ(loaderNumber(c), 7u);
    // Indices -1 to -31 fit a table of length 32. The 32nd class skips -32 and gets -33, which
    // needs the doubled table of 64.
    if (i == 31) {
      EXPECT_EQ(tableLength(tables), 32);
    }
  }
  EXPECT_EQ(classIndex(classRecordAt(records[30])), -31);
  EXPECT_EQ(classIndex(classRecordAt(records[31])), -33);
  EXPECT_EQ(classIndex(classRecordAt(records[32])), -34);
  EXPECT_EQ(tableLength(tables), 64);
  for (Address record : records) {
    EXPECT_EQ(tables.classAtIndex(classIndex(classRecordAt(record))), record);
  }
  EXPECT_EQ(tables.classAtIndex(-32), 0u);
  EXPECT_EQ(tables.classAtIndex(-65), 0u);
}

TEST_F(ClassTablesTest, IndexExhaustion) {
  ClassTables tables(heap, 0, classArray);
  Address record = runtimeRecord();
  // Registering one record again overwrites its index, so a single record is enough. The first 31
  // calls give -1 to -31 and the other 32735 give -33 to -32767.
  for (int i = 0; i < 32766; ++i) tables.registerClass(record, 0);
  EXPECT_EQ(classIndex(classRecordAt(record)), -32767);
  try {
    tables.registerClass(runtimeRecord(), 0);
    ADD_FAILURE() << "no Error";
  } catch (const ThrowRequest& request) {
    EXPECT_EQ(request.kind, ThrowableKind::kError);
  }
}

TEST_F(ClassTablesTest, ImageIndicesStartAt16) {
  Address a = world.makeClass(class_flags::kImageClassState, 12, world.objectClass());
  Address b = world.makeClass(class_flags::kImageClassState, 12, world.objectClass());
  Address table = world.take(16 + 8);
  at<ArrayHeader>(table)->length = 2;
  wordAt(table + 16) = a;
  wordAt(table + 20) = b;
  ClassTables tables(heap, table, classArray);
  EXPECT_EQ(tables.classAtIndex(16), a);
  EXPECT_EQ(tables.classAtIndex(17), b);
  EXPECT_EQ(tables.classAtIndex(18), 0u);
  EXPECT_EQ(tables.classAtIndex(15), 0u);
  EXPECT_EQ(tables.classAtIndex(0), 0u);
}

TEST_F(ClassTablesTest, LoaderBitSet) {
  Address bits = world.take(16 + 8);  // words for loaders 32-95 with base word 1
  at<ArrayHeader>(bits)->length = 2;
  wordAt(bits + 16) = 1u << 1;   // loader 33
  wordAt(bits + 20) = 1u << 31;  // loader 95
  struct Case {
    std::uint32_t loader;
    bool visible;
  };
  // Loader 95 is in word 2, less base 1 is array word 1, bit 31. Loader 64 shares that word but
  // its bit is clear; loader 5 lies below the base word, and loader 200, in word 6, past the end.
  // Loader 0 needs no bit.
  for (Case c : {Case{0, true}, Case{33, true}, Case{95, true}, Case{34, false},
                 Case{64, false}, Case{5, false}, Case{200, false}}) {
    EXPECT_EQ(loaderVisible(runtimeRecord(c.loader), bits, 1), c.visible) << c.loader;
  }
  EXPECT_FALSE(loaderVisible(runtimeRecord(33), 0, 0));
}

}  // namespace
}  // namespace brevanic::kernel
