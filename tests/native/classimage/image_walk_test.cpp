// The linked class image read back through the kernel's layout structs: the header and
// descriptor, every class record with its name, superclass and VTable, the intern table and
// the name tables.
#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <string>
#include <string_view>

#include "classimage/first_use_classes.h"
#include "compiler/names/name_table.h"
#include "image_layout.h"
#include "layout/class_layout.h"
#include "layout/image_header.h"
#include "layout/lock_side_table.h"
#include "layout/memory_words.h"

namespace {

using namespace brevanic;
using kernel::Address;
using kernel::at;
using kernel::wordAt;

// The generated layout agrees with the kernel's structs.
static_assert(image::kClassRecordBytes == sizeof(kernel::ClassRecord));
// Methods and fields share one record size, so a single generated constant has to match both
// structs.
static_assert(image::kMemberRecordBytes == sizeof(kernel::MethodRecord));
static_assert(image::kMemberRecordBytes == sizeof(kernel::FieldRecord));
static_assert(image::kImageHeaderBytes == sizeof(kernel::ImageHeader));
// The generated offset is in bytes and the kernel's constant is a word number, hence the factor of
// four.
static_assert(image::kVTableFirstSlotOffset == kernel::kVTableFirstSlotWord * 4);
static_assert(image::java_lang_Object::kSlot_hashCode___7_8I == kernel::kSlotHashCode);
static_assert(image::java_lang_Object::kSlot_equals___7Ljava_lang_Object_4_8Z == kernel::kSlotEquals);
static_assert(image::java_lang_Object::kSlot_toString___7_8Ljava_lang_String_4 ==
              kernel::kSlotToString);
// An image string may take more room than its fields need, but never less.
static_assert(image::java_lang_String::kInstanceSize <= image::kStringObjectBytes);
static_assert(image::java_lang_Object::kInstanceSize == sizeof(kernel::ObjectHeader));
// java.lang.Class instances are run-time class records.
static_assert(image::java_lang_Class::kInstanceSize == sizeof(kernel::RuntimeClassRecord));
// The fields of java.lang.Class must fall on the same offsets as the kernel's struct members,
// since both describe the same memory. A field moved on one side alone stops the build here.
static_assert(image::java_lang_Class::kField_flags == offsetof(kernel::ClassRecord, flags));
static_assert(image::java_lang_Class::kField_name == offsetof(kernel::ClassRecord, name));
static_assert(image::java_lang_Class::kField_superclass ==
              offsetof(kernel::ClassRecord, superclass));
static_assert(image::java_lang_Class::kField_interfaces ==
              offsetof(kernel::ClassRecord, interfaces));
static_assert(image::java_lang_Class::kField_instanceSize ==
              offsetof(kernel::ClassRecord, instanceSize));
static_assert(image::java_lang_Class::kField_depthAndSlots ==
              offsetof(kernel::ClassRecord, depthAndSlots));
static_assert(image::java_lang_Class::kField_vtable == offsetof(kernel::ClassRecord, vtable));
static_assert(image::java_lang_Class::kField_constructor ==
              offsetof(kernel::ClassRecord, constructor));
static_assert(image::java_lang_Class::kField_staticInitializer ==
              offsetof(kernel::ClassRecord, staticInitializer));
static_assert(image::java_lang_Class::kField_indexAndLoader ==
              offsetof(kernel::ClassRecord, indexAndLoader));
static_assert(image::java_lang_Class::kField_initState == offsetof(kernel::ClassRecord, initState));
static_assert(image::java_lang_Class::kField_memberCounts ==
              offsetof(kernel::ClassRecord, memberCounts));
// This field is matched against a word number, not a struct member, so the offset is again four
// times the constant.
static_assert(image::java_lang_Class::kField_pendingInterfacesOrError ==
              kernel::kLoadErrorWord * 4);

// Refers to the linked header itself, not a copy, so its address can be compared with the image
// start it records.
const kernel::ImageHeader& header() { return ci_header; }

// Reads a string of the image. Its offset field holds the address of the first character rather
// than an index, and its value field is zero, so this does not suit a string backed by a character
// array.
std::u16string stringText(Address string) {
  const Address chars = wordAt(string + image::java_lang_String::kField_offset);
  const auto count = std::int32_t(wordAt(string + image::java_lang_String::kField_count));
  std::u16string text;
  for (std::int32_t i = 0; i < count; ++i) text += *at<char16_t>(chars + 2 * Address(i));
  return text;
}

// Keeps only the low byte of each unit, which is enough for ASCII class names and for failure
// messages.
std::string ascii(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// The length is the word at byte 12 and the elements start at byte 16, so element 2 lies at 16 + 4
// * 2 = 24. Neither helper checks its argument: callers keep the index below the length.
std::uint32_t arrayLength(Address array) { return wordAt(array + 12); }
Address element(Address array, std::uint32_t i) { return wordAt(array + 16 + 4 * i); }

TEST(ClassImage, HeaderDescribesTheImage) {
  const kernel::ImageHeader& h = header();
  EXPECT_EQ(h.imageStart, kernel::addressOf(&ci_header));
  // These three checks together place the reference statics inside the static data, and either
  // range may be empty.
  EXPECT_LE(h.staticDataStart, h.referenceStaticsStart);
  EXPECT_LE(h.referenceStaticsStart, h.referenceStaticsEnd);
  EXPECT_LE(h.referenceStaticsEnd, h.staticDataEnd);
  EXPECT_EQ(h.staticDataEnd - h.staticDataStart, image::kStaticDataBytes);
  EXPECT_EQ(h.sentinelNext, 0u);
  EXPECT_EQ(h.sentinelSize, kernel::kSentinelSize);
  EXPECT_EQ(h.threadStackSize, 22000u);
  EXPECT_EQ(h.timeSliceMicros, 10000u);
  // Code regions in ascending order, each map right after its region's code.
  const Address trailer = h.codeRegionTrailer;
  // The trailer is a count, then one map address per region, then the image start. With three
  // regions the maps are listed at bytes 4, 8 and 12 and the image start at byte 16.
  const std::uint32_t regions = wordAt(trailer);
  ASSERT_GE(regions, 1u);
  Address previousEnd = 0;
  for (std::uint32_t r = 0; r < regions; ++r) {
    const Address map = wordAt(trailer + 4 + 4 * r);
    // A map's first word is the start of its region's code and its third the length, so their sum
    // must be the address of the map itself.
    EXPECT_EQ(wordAt(map) + wordAt(map + 8), map);
    EXPECT_GE(wordAt(map), previousEnd);
    // The map's address is also the end of its region's code, which the next region's start may
    // not precede.
    previousEnd = map;
  }
  EXPECT_EQ(wordAt(trailer + 4 + 4 * regions), h.imageStart);
}

TEST(ClassImage, ClassRecordsAreConsistent) {
  const Address table = header().classTable;
  ASSERT_EQ(arrayLength(table), image::kImageClassCount);
  // Class indices start at 16 in this table: entry 0 is class 16, and an index has to be lowered
  // by 16 before use.
  const Address classClass = wordAt(table + 16 + 4 * (image::java_lang_Class::kClassIndex - 16));
  std::set<std::string> names, onUse;
  std::uint32_t largestLock = 0;
  for (std::uint32_t i = 0; i < arrayLength(table); ++i) {
    const Address record = element(table, i);
    // A zero entry is an unused index and has no record to check.
    if (record == 0) continue;
    const auto& c = *at<kernel::ClassRecord>(record);
    SCOPED_TRACE(i);
    EXPECT_EQ(kernel::classIndex(c), std::int16_t(i + 16));
    EXPECT_EQ(c.header.status & 3, 3u);
    // Class records are themselves Java objects: the class word of each leads to the VTable of
    // java.lang.Class.
    EXPECT_EQ(at<kernel::VTable>(c.header.classWord)->classRecord, classClass);
    largestLock = std::max(largestLock, c.header.lock);
    ASSERT_NE(c.name, 0u);
    const std::string name = ascii(stringText(c.name));
    names.insert(name);
    // Initialised at start-up, or (the internals the builder lists, none visible by name)
    // loaded and initialised on first use, with the check that asks.
    namespace f = kernel::class_flags;
    const std::uint32_t state = c.flags & (f::kImageClassState | f::kNoInitCheck);
    // The masked state has just two accepted forms. Either every bit of the mask is set, or
    // exactly the three bits below are; a class with, say, only the no-check bit missing fails.
    if (state != (f::kImageClassState | f::kNoInitCheck)) {
      onUse.insert(name);
      EXPECT_EQ(state, f::kStateImage16 | f::kInitNotFailed | f::kLoaded) << name;
      EXPECT_FALSE(c.flags & f::kVisibleByName) << name;
      EXPECT_TRUE(classimage::initialisedOnFirstUse(name)) << name;
    }
    if (c.vtable) {
      EXPECT_EQ(at<kernel::VTable>(c.vtable)->classRecord, record);
      EXPECT_GE(kernel::virtualSlotCount(c), 3u);
      const std::uint32_t depth = kernel::classDepth(c);
      // The VTable holds the class's own record in the word for its depth, for depths 1 to 4 only.
      // Arrays are left out, as are depth 0 and anything deeper than 4.
      if (depth >= 1 && depth <= 4 && !(c.flags & kernel::class_flags::kArray)) {
        EXPECT_EQ(wordAt(c.vtable + 4 * kernel::vtableDisplayWord(depth)), record);
      }
    }
    // Depth grows by one from superclass to subclass; arrays and interfaces are not held to that
    // rule.
    if (c.superclass && !(c.flags & (kernel::class_flags::kArray | kernel::class_flags::kInterface))) {
      EXPECT_EQ(kernel::classDepth(*at<kernel::ClassRecord>(c.superclass)) + 1, kernel::classDepth(c));
    }
  }
  for (const char* name : {"java.lang.Object", "java.lang.String", "java.lang.Class", "[I",
                           "[Ljava.lang.String;"}) {
    EXPECT_TRUE(names.count(name)) << name;
  }
  // Each single internal listed is a class of the image that waits for its first use: a name
  // left behind by a renamed class, or a class made visible by name since, would go back to
  // start-up unseen.
  for (std::string_view name : classimage::kOnUseClasses)
    EXPECT_TRUE(onUse.count(std::string(name))) << name;
  const auto& object = *at<kernel::ClassRecord>(element(table, image::java_lang_Object::kClassIndex - 16));
  EXPECT_EQ(object.superclass, 0u);
  // Class records only have to stay within the side table; the string test below pins its exact
  // size.
  EXPECT_LT(kernel::sideTableSlot(largestLock), header().lockSideTableSlots);
}

// Walks all the bucket chains, which link strings through their internNext field and end at zero.
// A string in the wrong bucket would be missed by a lookup that starts from its hash.
TEST(ClassImage, EveryStringLiesInItsInternBucket) {
  const Address table = header().internTable;
  ASSERT_EQ(arrayLength(table), 2048u);
  std::uint32_t strings = 0;
  std::uint32_t largestLock = 0;
  for (std::uint32_t bucket = 0; bucket < 2048; ++bucket) {
    for (Address s = element(table, bucket); s != 0;
         s = wordAt(s + image::java_lang_String::kField_internNext)) {
      // This is Java's String.hashCode, computed unsigned so that overflow wraps. For "int" it
      // gives (105 * 31 + 110) * 31 + 116 = 104431, and its low eleven bits select bucket 2031.
      std::uint32_t h = 0;
      for (char16_t c : stringText(s)) h = 31 * h + c;
      EXPECT_EQ(h & 2047, bucket) << ascii(stringText(s));
      EXPECT_EQ(*at<std::uint8_t>(s + image::java_lang_String::kField_interned), 1);
      EXPECT_EQ(*at<std::uint8_t>(s + image::java_lang_String::kField_imageFlag), 1);
      // Image strings have no character array; their characters are reached through the offset
      // field alone.
      EXPECT_EQ(wordAt(s + image::java_lang_String::kField_value), 0u);
      largestLock = std::max(largestLock, wordAt(s + 8));
      ++strings;
    }
  }
  // A string that is in no chain would leave this total short of the builder's count.
  EXPECT_EQ(strings, image::kImageStringCount);
  // The table is sized exactly by the highest lock word among the strings, so class records may
  // not need a higher slot.
  EXPECT_EQ(kernel::sideTableSlots(largestLock), header().lockSideTableSlots);

  // Each class name is the string its bucket holds for that text.
  const Address classes = header().classTable;
  for (std::uint32_t i = 0; i < arrayLength(classes); ++i) {
    const Address record = element(classes, i);
    if (record == 0) continue;
    const Address name = at<kernel::ClassRecord>(record)->name;
    std::uint32_t h = 0;
    for (char16_t c : stringText(name)) h = 31 * h + c;
    bool found = false;
    for (Address s = element(table, h & 2047); s != 0 && !found;
         s = wordAt(s + image::java_lang_String::kField_internNext)) {
      // Compares addresses, not text: an equal string elsewhere would not do, because the class
      // name must be the interned object itself.
      found = s == name;
    }
    EXPECT_TRUE(found) << ascii(stringText(name));
  }
}

// Searches the table from its start by text. An unknown name records a failure but does not stop
// the test; the caller gets a zeroed record it can still read.
const kernel::ClassRecord& classNamed(const std::string& name) {
  const Address table = header().classTable;
  for (std::uint32_t i = 0; i < arrayLength(table); ++i) {
    const Address record = element(table, i);
    if (record && ascii(stringText(at<kernel::ClassRecord>(record)->name)) == name) {
      return *at<kernel::ClassRecord>(record);
    }
  }
  ADD_FAILURE() << "no class " << name;
  static kernel::ClassRecord none{};
  return none;
}

TEST(ClassImage, FlagsFollowTheKindOfClass) {
  namespace f = kernel::class_flags;
  struct Case {
    const char* name;
    // Flags that must be present and flags that must be absent. A flag in neither mask is not
    // checked, so the case for java.lang.Exception says nothing about whether it is public.
    std::uint32_t set, clear;
    bool memberRecords;
  };
  const Case cases[] = {
      // API class: named with member records; public class, public constructor.
      {"java.lang.String", f::kNamed | f::kNoInitCheck | f::kNewInstanceAnyPackage | f::kPublic,
       f::kThrowable, true},
      {"java.lang.Exception", f::kNamed | f::kThrowable, 0, true},
      {"java.lang.Runnable", f::kNamed | f::kInterface, f::kNewInstanceAnyPackage, true},
      // Package class of the API packages: named, its constructor not for other packages.
      {"java.lang.ConsoleOutputStream", f::kNamed, f::kNewInstanceAnyPackage | f::kPublic, true},
      // Platform internal: no member records, not visible by name.
      {"com.vorx.vm.StackOverflowMemoryError", f::kThrowable, f::kNamed | f::kVisibleByName, false},
      {"int", f::kPrimitive, f::kNamed | f::kArray, false},
      {"[I", f::kArray | f::kArrayAccess, f::kNamed | f::kPrimitive, false},
  };
  for (const Case& c : cases) {
    const kernel::ClassRecord& record = classNamed(c.name);
    // One comparison covers both masks: what remains after masking must be the required flags and
    // none of the forbidden ones.
    EXPECT_EQ(record.flags & (c.set | c.clear), c.set) << c.name;
    EXPECT_EQ(record.flags & f::kImageClassState, f::kImageClassState) << c.name;
    if (c.memberRecords) {
      EXPECT_NE(record.memberCounts, 0u) << c.name;
    } else {
      EXPECT_EQ(record.memberCounts, 0u) << c.name;
    }
  }
}

// The image part of a name table as the runtime reads it: int[] {shift, bucket pointers}.
class ImageTableView final : public compiler::names::ImageBuckets {
 public:
  explicit ImageTableView(Address table) : table_(table) {}
  // Finds where a bucket ends by stepping over its entries. Each starts with a length in groups of
  // seven bits, highest first, the last byte marked by its top bit: 01 C8 gives 1 * 128 + 72 =
  // 200. That many bytes follow, and a zero byte in place of a length closes the bucket.
  std::span<const std::uint8_t> bucket(std::uint32_t index) const override {
    // Element 0 is the shift, so bucket 0 is element 1.
    const auto* bytes = at<const std::uint8_t>(element(table_, index + 1));
    std::size_t n = 0;
    while (bytes[n] != 0) {
      std::uint32_t length = 0;
      do length = length << 7 | (bytes[n] & 0x7F);
      while ((bytes[n++] & 0x80) == 0);
      n += length;
    }
    if (n == 0) return {};
    // The closing zero byte is part of the span, hence the extra one; a bucket without entries
    // returns an empty span instead.
    return {bytes, n + 1};
  }

 private:
  Address table_;
};

TEST(ClassImage, NameTablesNameTheMemberRecords) {
  // The two tables use different shifts, kept in their first elements.
  EXPECT_EQ(element(header().methodNameTable, 0), 3u);
  EXPECT_EQ(element(header().signatureTable, 0), 4u);
  ImageTableView methodBuckets(header().methodNameTable);
  // The table keeps a pointer to the buckets, so the view is declared first and outlives it.
  compiler::names::NameTable methodNames(compiler::names::kNameShape, &methodBuckets);
  const Address record = element(header().classTable, image::java_lang_String::kClassIndex - 16);
  const auto& c = *at<kernel::ClassRecord>(record);
  for (const char* name : {"length", "valueOf", "<init>"}) {
    const compiler::names::NameValue value = methodNames.find(compiler::names::bytesOf(name));
    ASSERT_NE(value, 0) << name;
    ASSERT_LT(value, compiler::names::kRunTimeBase) << name;
    bool found = false;
    for (std::uint32_t m = 0; m < kernel::methodRecordCount(c); ++m) {
      // Method records follow the class record directly, 16 bytes apart.
      const auto& method = *at<kernel::MethodRecord>(record + sizeof(kernel::ClassRecord) + 16 * m);
      EXPECT_NE(method.flags & kernel::method_flags::kAlways, 0u);
      // The low half of the key is the name's value. Overloads such as those of valueOf share it,
      // so one match is enough.
      found |= (method.key & 0xFFFF) == value;
    }
    EXPECT_TRUE(found) << name;
  }
}

}  // namespace
