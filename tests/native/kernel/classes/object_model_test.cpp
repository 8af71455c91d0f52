/*
 * Pins down the object model in numbers: identity hashes, object footprints, reference maps, lock
 * words of image objects, and the subtype and visibility rules over class records. The layout
 * tests compare pure functions with values worked out by hand, or write words into a TestWorld and
 * read them back through the kernel's own accessors. The class record tests build small
 * hierarchies from a shared fixture and query them, since an instance leads to its class only
 * through the VTable address in its header.
 */
#include <gtest/gtest.h>

#include "kernel/classes/class_records.h"
#include "kernel/heap/identity_hash.h"
#include "layout/class_layout.h"
#include "layout/heap_layout.h"
#include "layout/lock_side_table.h"
#include "layout/reference_map.h"
#include "test_world.h"

namespace brevanic::kernel {
namespace {

using testing::TestWorld;

// A hash is the low 24 bits of the generator's state, read as a signed number. After the sixth
// step the state is 0xC48D15BD, whose low bits 0x8D15BD give -7531075. The objects share one
// generator, so the order of the calls decides which object gets which value.
TEST(IdentityHash, FirstValuesFromTheSeed) {
  IdentityHashGenerator generator;
  ObjectHeader objects[6] = {};
  const std::int32_t expected[6] = {2386093, 4772187, -7232841, 2311535, 4623070, -7531075};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(identityHashCode(objects[i], generator), expected[i]);
  EXPECT_EQ(generator.state(), 0xC48D15BDu);
}

TEST(IdentityHash, AssignedOnceAndKeepsTheOtherStatusBits) {
  IdentityHashGenerator generator;
  // The hash lives in the upper 24 bits of the status word, which are 0 here, so none has been
  // assigned yet. The low byte belongs to other users and must survive the assignment.
  ObjectHeader object{0, 0x31, 0};  // mark bit and a pin count
  std::int32_t first = identityHashCode(object, generator);
  EXPECT_EQ(identityHashCode(object, generator), first);
  EXPECT_EQ(object.status & 0xFF, 0x31u);
  EXPECT_EQ(generator.state(), 0x1E2468ADu);  // stepped once only

  // 0xFFFFFE03 shifted right by 8 with its sign is -2. A hash already present is returned as it
  // is, and the generator is not stepped.
  ObjectHeader preassigned{0, 0xFFFFFE03, 0};  // image object with hash -2
  EXPECT_EQ(identityHashCode(preassigned, generator), -2);
  EXPECT_EQ(generator.state(), 0x1E2468ADu);
}

TEST(ObjectLayout, FootprintsAndArrayCodes) {
  struct Case {
    std::uint32_t sizeWord;
    std::int32_t length;
    std::uint32_t footprint;
  };
  const std::uint32_t intCode = arrayClassCode(ElementShift::kWord, false);
  const std::uint32_t refCode = arrayClassCode(ElementShift::kWord, true);
  const std::uint32_t longCode = arrayClassCode(ElementShift::kLong, false);
  const std::uint32_t byteCode = arrayClassCode(ElementShift::kByte, false);
  // Footprints round up to a multiple of 32, and an array adds a 16-byte header to its elements.
  // An int array of 4 takes 16 + 16 = 32 bytes, one of 5 takes 36 and so 64, and one of 90 takes
  // 376 and so 384. A plain instance ignores the length.
  for (Case c : {Case{12, 0, 32}, Case{32, 0, 32}, Case{33, 0, 64}, Case{intCode, 0, 32},
                 Case{intCode, 4, 32}, Case{intCode, 5, 64}, Case{intCode, 100, 416},
                 Case{intCode, 90, 384}, Case{refCode, 4, 32}, Case{longCode, 2, 32},
                 Case{longCode, 3, 64}, Case{byteCode, 16, 32}, Case{byteCode, 17, 64}}) {
    EXPECT_EQ(footprint(c.sizeWord, c.length), c.footprint)
        << std::hex << c.sizeWord << " " << std::dec << c.length;
  }
  EXPECT_EQ(intCode, 0x80000002u);
  EXPECT_EQ(refCode, 0x80000102u);
  EXPECT_EQ(longCode, 0x80000003u);
  // The limit is 0x7fff0000 bytes shifted right by the element shift, so 8-byte elements give
  // 0x0fffe000.
  EXPECT_EQ(arrayLengthLimit(3), 0x0fffe000);
  EXPECT_EQ(arrayLengthLimit(0), 0x7fff0000);

  // A free chunk's class word makes its size word read as an instance size.
  TestWorld world;
  // The class word points at chunk + 16, so the word just below that address, where a VTable keeps
  // its size word, is the chunk's own last field, 64.
  Address chunk = world.take(64);
  *at<FreeChunk>(chunk) = {chunk + 16, 0, 0, 64};
  EXPECT_TRUE(isFreeChunk(chunk, at<ObjectHeader>(chunk)->classWord));
  EXPECT_EQ(objectFootprint(chunk), 64u);
}

TEST(ObjectLayout, ReferenceMapsReadBackAsWritten) {
  TestWorld world;
  for (const std::vector<std::int16_t>& offsets :
       {std::vector<std::int16_t>{}, {12}, {12, 20}, {28, 12, 16}, {12, 16, 20, 24, 0x7ff0}}) {
    // Two offsets are packed into each word, upper half first, and an end marker of -2 times their
    // number follows. An even count therefore needs one more word for the marker, and an odd count
    // puts it in the free lower half.
    std::vector<std::uint32_t> words = referenceMapWords(offsets);
    ASSERT_EQ(words.size(), offsets.size() / 2 + 1);
    // Lay the words out below a VTable (word -6 first, then downwards).
    Address area = world.take(64);
    Address vtable = area + 4 * (6 + static_cast<std::uint32_t>(words.size()));
    for (std::size_t k = 0; k < words.size(); ++k) {
      wordAt(vtable - 4 * (6 + static_cast<std::uint32_t>(k))) = words[k];
    }
    std::vector<std::int16_t> read;
    forEachReferenceOffset(
        vtable, [&](std::uint32_t o) { read.push_back(static_cast<std::int16_t>(o)); });
    EXPECT_EQ(read, offsets);
    // The halfword after the last offset is the marker. It is zero or negative, so a positive
    // offset can't be mistaken for it.
    std::int16_t end = *at<std::int16_t>(
        referenceMapHalfword(vtable, static_cast<std::uint32_t>(offsets.size())));
    EXPECT_EQ(end, -2 * static_cast<int>(offsets.size()));
  }
  // 12 and 20 fill the first word; the marker -4 is 0xFFFC in the upper half of the second, whose
  // lower half stays 0.
  EXPECT_EQ(referenceMapWords({12, 20}), (std::vector<std::uint32_t>{0x000C0014, 0xFFFC0000}));
}

TEST(ObjectLayout, SideTableNumbering) {
  // 710 class records numbered 3 ... 1421, 2183 strings numbered 5787 down to 1423.
  EXPECT_EQ(imageClassLockWord(0), 3u);
  // Class record i has lock word 3 + 2i, so 709 gives 1421. Strings count down by 2 from 2 * (710
  // + 2183) + 1 = 5787, and the last one, 5787 - 2 * 2182 = 1423, comes right after the classes.
  // Each number halved is its slot, so 5787 needs slots 0 to 2893.
  EXPECT_EQ(imageClassLockWord(709), 1421u);
  EXPECT_EQ(imageStringLockWord(0, 710, 2183), 5787u);
  EXPECT_EQ(imageStringLockWord(2182, 710, 2183), 1423u);
  EXPECT_EQ(sideTableSlots(5787), 2894u);
  EXPECT_EQ(sideTableSlot(kSharedImageLockWord), 0u);
  EXPECT_TRUE(isSideTableLockWord(1421));
  EXPECT_FALSE(isSideTableLockWord(0x01000000));  // a VMThread or LockRecord address
}

class ClassRecordsTest : public ::testing::Test {
 protected:
  static constexpr std::uint32_t kState = class_flags::kImageClassState;
  static constexpr std::uint32_t kInterfaceFlags =
      kState | class_flags::kInterface | class_flags::kAbstract;

  Address subclass(Address super, const std::vector<Address>& interfaces = {}) {
    return world.makeClass(kState, 16, super, interfaces);
  }
  Address interface(const std::vector<Address>& superinterfaces = {}) {
    return world.makeClass(kInterfaceFlags, 12, world.objectClass(), superinterfaces);
  }

  TestWorld world;
  Address object = world.objectClass();
};

TEST_F(ClassRecordsTest, Assignability) {
  Address string = subclass(object);
  Address intClass = world.makePrimitiveClass(ElementShift::kWord);
  Address objectArray = world.makeArrayClass(object, ElementShift::kWord);
  Address stringArray = world.makeArrayClass(string, ElementShift::kWord);
  Address intArray = world.makeArrayClass(intClass, ElementShift::kWord);
  Address intArray2 = world.makeArrayClass(intArray, ElementShift::kWord);
  Address objectArray2 = world.makeArrayClass(objectArray, ElementShift::kWord);
  Address base = interface();
  Address derivedInterface = interface({base});
  Address implementor = subclass(object, {derivedInterface});
  Address inheritor = subclass(subclass(implementor));
  Address unrelated = subclass(object);

  struct Case {
    Address target, other;
    bool expected;
    const char* what;
  };
  // Array cases compare element classes in turn. int[][] passes as Object[] because its elements,
  // int[], are objects, but not as Object[][], because int is not an Object.
  for (Case c : {
           Case{objectArray, stringArray, true, "Object[] from String[]"},
           Case{stringArray, objectArray, false, "String[] from Object[]"},
           Case{intArray, objectArray, false, "int[] from Object[]"},
           Case{objectArray, intArray, false, "Object[] from int[]"},
           Case{object, intArray, true, "Object from int[]"},
           Case{objectArray, intArray2, true, "Object[] from int[][]"},
           Case{objectArray2, intArray2, false, "Object[][] from int[][]"},
           Case{intClass, intClass, true, "int from int"},
           Case{object, intClass, false, "Object from int"},
           Case{base, implementor, true, "interface from a class implementing a subinterface"},
           Case{base, inheritor, true, "interface from a subclass of an implementor"},
           Case{implementor, inheritor, true, "class from its grandchild"},
           Case{inheritor, implementor, false, "class from its ancestor"},
           Case{base, unrelated, false, "interface from an unrelated class"},
           Case{base, derivedInterface, true, "interface from its subinterface"},
           Case{string, stringArray, false, "String from String[]"},
       }) {
    EXPECT_EQ(isAssignableFrom(c.target, c.other), c.expected) << c.what;
  }
}

TEST_F(ClassRecordsTest, SubclassTestThroughDisplayAndChain) {
  // A chain of depth 7: the display covers depths 1-4, deeper superclasses need the chain.
  std::vector<Address> chain{object};
  for (int d = 1; d <= 7; ++d) chain.push_back(subclass(chain.back()));
  // The sibling has the same depth as chain[6] and shares its superclass chain[5], so a test that
  // compared depths alone would wrongly accept it.
  Address sibling = subclass(chain[5]);
  for (int sub = 0; sub <= 7; ++sub) {
    for (int super = 0; super <= 7; ++super) {
      EXPECT_EQ(isSubclassOf(chain[sub], chain[super]), super <= sub) << sub << " " << super;
    }
  }
  EXPECT_TRUE(isSubclassOf(sibling, chain[5]));
  EXPECT_TRUE(isSubclassOf(sibling, chain[3]));
  EXPECT_FALSE(isSubclassOf(sibling, chain[6]));
  EXPECT_FALSE(isSubclassOf(chain[6], sibling));
}

TEST_F(ClassRecordsTest, InstancesAndVisibility) {
  Address string = subclass(object);
  Address instance = world.take(16);
  // The header holds the address of the class's VTable, not of its record.
  at<ObjectHeader>(instance)->classWord = classRecordAt(string).vtable;
  EXPECT_TRUE(isInstance(string, instance));
  EXPECT_TRUE(isInstance(object, instance));
  EXPECT_FALSE(isInstance(string, 0));
  EXPECT_FALSE(isInstance(subclass(object), instance));

  Address hidden = subclass(object);
  Address named = world.makeClass(kState | class_flags::kNamed, 12, object);
  Address byName = world.makeClass(kState | class_flags::kVisibleByName, 12, object);
  Address runtime = subclass(object);
  classRecordAt(runtime).indexAndLoader = 0x0003FFFF;  // index -1, loader 3
  // An image class with neither flag is hidden, while a negative index makes a run-time class
  // visible without flags. An array class follows its element class.
  EXPECT_FALSE(isVisible(hidden));
  EXPECT_TRUE(isVisible(named));
  EXPECT_TRUE(isVisible(byName));
  EXPECT_TRUE(isVisible(runtime));
  EXPECT_FALSE(isVisible(world.makeArrayClass(hidden, ElementShift::kWord)));
  EXPECT_TRUE(isVisible(world.makeArrayClass(named, ElementShift::kWord)));
}

}  // namespace
}  // namespace brevanic::kernel
