/*
 * Checks that a deep copy duplicates an object graph with its shape intact: shared objects are
 * copied once, cycles close on the copies, and null, image objects and the startup object come
 * back as they are. A fixture builds classes whose reference maps say which words are references,
 * then its helpers allocate nodes and strings from them. Each test wires a small graph by raw
 * offsets, copies its root and walks the result, comparing addresses to prove separation and
 * contents to prove fidelity.
 */
#include "kernel/heap/deep_copy.h"

#include <gtest/gtest.h>

#include "exception_world.h"
#include "kernel/classes/class_records.h"
#include "layout/reference_map.h"
#include "layout/string_layout.h"
#include "layout/throwable_layout.h"

namespace brevanic::kernel::testing {
namespace {

// Gives the class a VTable whose reference map lists `offsets`.
void setReferenceMap(TestWorld& world, Address classRecord, const std::vector<std::int16_t>& offsets) {
  std::vector<std::uint32_t> map = referenceMapWords(offsets);
  // Map words sit at descending indexes, so the block needs extra room under word 0. A one-word
  // map gives 4 * (5 + 1) = 24 bytes below and 20 above, so the VTable address is 24 bytes into a
  // 44-byte block.
  const std::uint32_t below = 4 * (5 + static_cast<std::uint32_t>(map.size()));
  Address vtable = world.take(below + 5 * 4) + below;
  Address old = classRecordAt(classRecord).vtable;
  // Carries over the old words -5 to 4, so the class keeps its identity and only the map differs.
  for (int word = -5; word < 5; ++word) vtableWord(vtable, word) = vtableWord(old, word);
  for (std::size_t i = 0; i < map.size(); ++i) {
    vtableWord(vtable, kVTableReferenceMapWord - static_cast<int>(i)) = map[i];
  }
  // An object takes its class word from the record when it is allocated, so instances made before
  // this line would still use the old map.
  classRecordAt(classRecord).vtable = vtable;
}

struct CopyWorld {
  ExceptionWorld w;
  Address node;  // fields: next (12), payload (16), number (20)
  Address objects;

  // The maps are installed here, before any test allocates an instance of these classes.
  CopyWorld() {
    TestWorld& world = w.world;
    node = world.makeClass(class_flags::kImageClassState, 24, world.objectClass());
    setReferenceMap(world, node, {12, 16});
    setReferenceMap(world, w.classes.arithmeticException, {12, 16});
    setReferenceMap(world, w.classes.stackTraceRecord, {28});
    w.classes.string = world.makeClass(class_flags::kImageClassState, sizeof(StringObject),
                                       world.objectClass());
    setReferenceMap(world, w.classes.string, {12, 24});
    w.classes.charArray = world.makeArrayClass(world.makePrimitiveClass(ElementShift::kShort),
                                               ElementShift::kShort);
    w.classes.vmStartup = world.makeClass(class_flags::kImageClassState, 16, world.objectClass());
    objects = world.makeArrayClass(world.objectClass(), ElementShift::kWord);
  }

  Address newNode(Address next, Address payload, std::uint32_t number) {
    Address n = w.heap.newObject(node);
    wordAt(n + 12) = next;
    wordAt(n + 16) = payload;
    wordAt(n + 20) = number;
    return n;
  }

  // Places the text `skip` characters into its array, so the string does not start at the first
  // element. With count 5 and skip 2 the array holds 7 characters.
  Address newString(const char16_t* text, std::int32_t count, std::int32_t skip) {
    Address chars = w.heap.newArray(count + skip, w.classes.charArray);
    for (std::int32_t i = 0; i < count; ++i) {
      *at<char16_t>(chars + kArrayElementsOffset + 2 * (skip + i)) = text[i];
    }
    Address s = w.heap.newObject(w.classes.string);
    at<StringObject>(s)->value = chars;
    // The offset counts bytes from the start of the array object, not characters: a skip of 2 adds
    // 4.
    at<StringObject>(s)->offset = static_cast<std::int32_t>(kArrayElementsOffset + 2 * skip);
    at<StringObject>(s)->count = count;
    at<StringObject>(s)->internNext = s;  // anything: the copy is interned nowhere
    at<StringObject>(s)->interned = 1;
    return s;
  }
};

TEST(DeepCopyTest, CopiesTheGraphKeepingSharingAndCycles) {
  CopyWorld c;
  // Raw memory with no class word set; only the status bits mark it as an image object.
  Address image = c.w.world.take(16);
  at<ObjectHeader>(image)->status = kStatusImageBits;
  Address startup = c.w.heap.newObject(c.w.classes.vmStartup);
  Address text = c.newString(u"Hello", 5, 2);
  Address array = c.w.heap.newArray(4, c.objects);
  Address ints = c.w.world.makeArrayClass(c.w.world.makePrimitiveClass(ElementShift::kWord),
                                          ElementShift::kWord);
  Address numbers = c.w.heap.newArray(3, ints);
  // Element 2 of the int array: 16 bytes of header, then 2 * 4.
  wordAt(numbers + 16 + 8) = 0x12345678;
  Address second = c.newNode(0, array, 2);
  Address first = c.newNode(second, text, 1);
  wordAt(second + 12) = first;  // a cycle
  // Slot 3 points back to the node that owns this array, so `second` is reachable both from here
  // and from `first`.
  for (auto [i, v] : {std::pair{0, image}, {1, startup}, {2, numbers}, {3, second}}) {
    wordAt(array + 16 + 4 * i) = v;
  }
  // A held lock on the source lets the test show that the copy starts unlocked.
  at<ObjectHeader>(first)->lock = c.w.thread;

  Address copy = deepCopy(first);
  ASSERT_NE(copy, first);
  EXPECT_EQ(classOf(copy), c.node);
  EXPECT_EQ(wordAt(copy + 20), 1u);
  EXPECT_EQ(at<ObjectHeader>(copy)->lock, 0u);
  Address copiedSecond = wordAt(copy + 12);
  EXPECT_NE(copiedSecond, second);
  EXPECT_EQ(wordAt(copiedSecond + 12), copy);  // the cycle closes on the copy
  Address copiedArray = wordAt(copiedSecond + 16);
  EXPECT_NE(copiedArray, array);
  EXPECT_EQ(wordAt(copiedArray + 16), image);
  EXPECT_EQ(wordAt(copiedArray + 20), startup);
  Address copiedNumbers = wordAt(copiedArray + 24);
  EXPECT_NE(copiedNumbers, numbers);
  EXPECT_EQ(wordAt(copiedNumbers + 16 + 8), 0x12345678u);
  EXPECT_EQ(wordAt(copiedArray + 28), copiedSecond);  // shared, copied once

  Address copiedText = wordAt(copy + 16);
  ASSERT_NE(copiedText, text);
  const StringObject& s = *at<StringObject>(copiedText);
  EXPECT_NE(s.value, at<StringObject>(text)->value);
  // The source array has 7 characters; the copy keeps just the 5 in use.
  EXPECT_EQ(at<ArrayHeader>(s.value)->length, 5);
  EXPECT_EQ(s.count, 5);
  EXPECT_EQ(s.internNext, 0u);
  EXPECT_EQ(s.interned, 0);
  // The length is passed explicitly because the characters have no terminator.
  EXPECT_EQ(std::u16string(at<char16_t>(firstCharacter(s)), 5), u"Hello");

  EXPECT_EQ(deepCopy(0), 0u);
  EXPECT_EQ(deepCopy(image), image);
  EXPECT_EQ(deepCopy(startup), startup);
}

TEST(DeepCopyTest, ThrowableTakesItsTraceAndMessage) {
  CopyWorld c;
  Address thrown = c.w.heap.newObject(c.w.classes.arithmeticException);
  Address first = c.w.heap.newObject(c.w.classes.stackTraceRecord);
  Address second = c.w.heap.newObject(c.w.classes.stackTraceRecord);
  at<StackTraceRecord>(first)->codeAddress[0] = 0x1000;
  // Chains two records, with marks in different slots, so copying the first record alone would not
  // pass.
  at<StackTraceRecord>(first)->next = second;
  at<StackTraceRecord>(second)->codeAddress[3] = 0x2000;
  at<ThrowableObject>(thrown)->backtrace = first;
  at<ThrowableObject>(thrown)->detailMessage = c.newString(u"boom", 4, 0);

  Address copy = deepCopy(thrown);
  const ThrowableObject& t = *at<ThrowableObject>(copy);
  // A shared record would satisfy the content checks below, so the addresses are compared first.
  ASSERT_NE(t.backtrace, first);
  EXPECT_EQ(at<StackTraceRecord>(t.backtrace)->codeAddress[0], 0x1000u);
  Address copiedSecond = at<StackTraceRecord>(t.backtrace)->next;
  ASSERT_NE(copiedSecond, second);
  EXPECT_EQ(at<StackTraceRecord>(copiedSecond)->codeAddress[3], 0x2000u);
  const StringObject& message = *at<StringObject>(t.detailMessage);
  EXPECT_EQ(std::u16string(at<char16_t>(firstCharacter(message)), 4), u"boom");
}

}  // namespace
}  // namespace brevanic::kernel::testing
