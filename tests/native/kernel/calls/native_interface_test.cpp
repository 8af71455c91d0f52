#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <map>
#include <string>

#include "exception_world.h"
#include "kernel/calls/exception_support.h"
#include "kernel/calls/native_call.h"
#include "kernel/calls/native_checks.h"
#include "kernel/calls/native_frame.h"
#include "kernel/calls/native_throw.h"
#include "kernel/classes/class_records.h"
#include "kernel/classes/code_owner.h"
#include "kernel/classes/field_offsets.h"
#include "kernel/heap/context_roots.h"
#include "kernel/heap/garbage_collector.h"
#include "kernel/heap/gc_roots.h"
#include "kernel/heap/kernel_roots.h"
#include "kernel/heap/memory_services.h"
#include "kernel/strings/interned_strings.h"
#include "kernel/strings/native_strings.h"
#include "layout/image_header.h"
#include "layout/string_layout.h"
#include "layout/throwable_layout.h"

namespace brevanic::kernel {
namespace {

constexpr std::uint32_t kState = class_flags::kImageClassState;
constexpr std::uint32_t kThrowableFlags = kState | class_flags::kThrowable;

std::map<std::u16string, Address> classesByName;
Address lookupByName(std::u16string_view name) {
  auto found = classesByName.find(std::u16string(name));
  return found == classesByName.end() ? 0 : found->second;
}

// The exception world with strings, the natives' error classes and a class lookup.
class NativeInterfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::TestWorld& world = w.world;
    KernelClasses& c = w.classes;
    c.charArray = world.makeArrayClass(world.makePrimitiveClass(ElementShift::kShort),
                                       ElementShift::kShort);
    c.string = world.makeClass(kState, sizeof(StringObject), world.objectClass(), {},
                               {12, 24});
    auto exceptionClass = [&](Address superclass) {
      return world.makeClass(kThrowableFlags, sizeof(ThrowableObject), superclass);
    };
    c.indexOutOfBoundsException = exceptionClass(w.runtimeException);
    c.stringIndexOutOfBoundsException = exceptionClass(c.indexOutOfBoundsException);
    c.ioException = exceptionClass(w.exception);
    intArray = world.makeArrayClass(world.makePrimitiveClass(ElementShift::kWord),
                                    ElementShift::kWord);
    objectArray = world.makeArrayClass(world.objectClass(), ElementShift::kWord);
    classesByName = {{u"java.io.IOException", c.ioException},
                     {u"java.lang.Object", world.objectClass()}};
    kernel().lookupClass = lookupByName;
  }
  void TearDown() override { kernel().lookupClass = nullptr; }

  Address classOf(Address object) {
    return at<VTable>(at<ObjectHeader>(object)->classWord)->classRecord;
  }
  std::u16string messageOf(Address throwable) {
    Address message = at<ThrowableObject>(throwable)->detailMessage;
    return message == 0 ? u"(none)" : stringCharacters(message);
  }
  // Runs `body` as a native's wrapper does and answers the pending exception.
  template <class Body>
  Address pendingAfter(Body body) {
    w.context.pendingException = 0;
    guardedEntry(w.context, [&] { body(); return 0; });
    return w.context.pendingException;
  }

  testing::ExceptionWorld w;
  Address intArray = 0;
  Address objectArray = 0;
};

TEST_F(NativeInterfaceTest, ErrorCodesThrowTheirClassesAtOnce) {
  const KernelClasses& c = w.classes;
  const std::pair<std::int32_t, Address> cases[] = {
      {0, c.nullPointerException},
      {1, c.arrayIndexOutOfBoundsException},
      {16, c.stringIndexOutOfBoundsException},
      {17, c.illegalArgumentException},
      {19, c.ioException},
      {20, c.indexOutOfBoundsException},
      {5, c.error},  // a code no native uses still throws
  };
  for (const auto& [code, expected] : cases) {
    const std::int32_t thrownCode = code;
    Address thrown = pendingAfter([&] { throwByCode(thrownCode); });
    ASSERT_NE(thrown, 0u) << code;
    EXPECT_EQ(classOf(thrown), expected) << code;
  }
  EXPECT_EQ(pendingAfter([] { throwByCode(18); }), w.heap.outOfMemoryError());
}

TEST_F(NativeInterfaceTest, ThrowsByNameNeverPassSilently) {
  Address thrown = pendingAfter([] { throwNew("java/io/IOException", "disk full"); });
  EXPECT_EQ(classOf(thrown), w.classes.ioException);
  EXPECT_EQ(messageOf(thrown), u"disk full");

  thrown = pendingAfter([] { throwNew("com/example/Missing", "disk full"); });
  EXPECT_EQ(classOf(thrown), w.runtimeException);
  EXPECT_EQ(messageOf(thrown), u"com.example.Missing: disk full");

  thrown = pendingAfter([] { throwNew("java/lang/Object", nullptr); });  // not a Throwable
  EXPECT_EQ(classOf(thrown), w.runtimeException);
  EXPECT_EQ(messageOf(thrown), u"java.lang.Object");

  // The pending form answers -1 for a missing class and still leaves an exception.
  Address name = newString(u"com.example.Missing");
  EXPECT_EQ(throwNewByName(name, 0), -1);
  EXPECT_EQ(classOf(w.context.pendingException), w.runtimeException);
  name = newString(u"java.io.IOException");
  EXPECT_EQ(throwNewByName(name, newString(u"gone")), 0);
  EXPECT_EQ(classOf(w.context.pendingException), w.classes.ioException);
  EXPECT_EQ(messageOf(w.context.pendingException), u"gone");
}

// Native messages are host text: a path with a four-byte character arrives as its pair,
// bytes that are not UTF-8 as U+FFFD, by every way a native throws with a message.
TEST_F(NativeInterfaceTest, NativeMessagesArriveAsHostText) {
  const char* const message = "swap file /h/\xF0\x9F\x98\x80/caf\xE9: cannot open";
  const std::u16string expected = u"swap file /h/\xD83D\xDE00/caf\uFFFD: cannot open";
  EXPECT_EQ(messageOf(pendingAfter([&] { throwNew("java/io/IOException", message); })), expected);
  EXPECT_EQ(messageOf(pendingAfter([&] { throwNew("com/example/Missing", message); })),
            u"com.example.Missing: " + expected);
  EXPECT_EQ(messageOf(pendingAfter([&] {
              throw ThrowRequest{ThrowableKind::kRuntimeException, message};
            })),
            expected);
}

// What the heap refuses reaches class code with the heap's own text.
TEST_F(NativeInterfaceTest, HeapRefusalsCarryTheirTexts) {
  Heap& heap = w.heap;
  Address pinned = heap.newObject(w.classes.error);  // the first segment is a pin area
  for (int i = 1; i < 16; ++i) ASSERT_EQ(pendingAfter([&] { heap.pinObject(pinned); }), 0u) << i;
  Address thrown = pendingAfter([&] { heap.pinObject(pinned); });
  EXPECT_EQ(classOf(thrown), w.runtimeException);
  EXPECT_EQ(messageOf(thrown), u"Object lock count exceeded");

  // A new segment's chunk comes first in the free list: the next object lands there.
  ASSERT_TRUE(heap.addSegment(w.world.spare(), 4096, true));
  Address loose = heap.newObject(w.classes.error);
  ASSERT_FALSE(heap.segmentContaining(loose)->pinArea);
  EXPECT_EQ(messageOf(pendingAfter([&] { heap.pinObject(loose); })),
            u"Strict locking rule broken");

  struct First : MemoryService {
    void run() override {}
    void finish() override {}
  };
  struct Second : First {};
  static First first;  // the heap keeps it past the test's end
  static Second second;
  ASSERT_EQ(heap.registerCollector(&first), nullptr);
  ASSERT_EQ(heap.registerCompactor(&first), nullptr);
  EXPECT_EQ(messageOf(pendingAfter([&] { heap.registerCollector(&second); })),
            u"Collector already registered");
  EXPECT_EQ(messageOf(pendingAfter([&] { heap.registerCompactor(&second); })),
            u"Compactor already registered");
}

TEST_F(NativeInterfaceTest, StringsInAndOut) {
  const std::uint8_t name[] = "java/lang/String";
  EXPECT_EQ(stringCharacters(newStringFromUtf8(name, -1, true)), u"java.lang.String");
  EXPECT_EQ(stringCharacters(newStringFromUtf8(name, 4, false)), u"java");
  EXPECT_EQ(stringCharacters(newStringOfLength(2)), std::u16string(2, u'\0'));

  Address s = newString(u"xa\u20AC");
  std::uint8_t buffer[8];
  EXPECT_EQ(getStringUtf8(s, 1, 2, buffer, 4), -1);
  EXPECT_EQ(getStringUtf8(s, 1, 2, buffer, 5), 5);
  EXPECT_EQ(getStringUtf8(s, 0, 1, nullptr, 0), 2);
  char latin[4];
  EXPECT_EQ(getStringLatin1(s, latin, 4), 4);
  EXPECT_STREQ(latin, "xa?");

  EXPECT_EQ(classOf(pendingAfter([] { newStringFromUtf16(nullptr, 1); })),
            w.classes.nullPointerException);
  EXPECT_EQ(classOf(pendingAfter([] { newStringFromUtf16(u"a", -1); })),
            w.classes.negativeArraySizeException);
}

// A suite's text crosses as standard UTF-8 (Python's codecs give the same bytes): a pair as
// its four bytes; an unpaired surrogate, alone, at the end or the wrong way round, and a
// null string have no form and are refused.
TEST_F(NativeInterfaceTest, SuiteTextsCrossOnlyAsWellFormedUtf8) {
  EXPECT_EQ(suiteText(newString(u"a\u00e9\u20ac")), "a\xC3\xA9\xE2\x82\xAC");
  EXPECT_EQ(suiteText(newString(u"s\xD83D\xDE00x")), "s\xF0\x9F\x98\x80x");
  EXPECT_EQ(suiteText(newString(std::u16string(u"a\0b", 3))), std::string("a\0b", 3));
  for (const std::u16string& lone : {std::u16string(u"s\xD800x"), std::u16string(u"s\xDC00x"),
                                     std::u16string(u"s\xD83D"), std::u16string(u"\xDE00\xD83D")})
    EXPECT_EQ(suiteText(newString(lone)), std::nullopt);
  EXPECT_EQ(suiteText(0), std::nullopt);
}

TEST_F(NativeInterfaceTest, CheckedAccessesStopTheVm) {
  Address s = newString(u"abc");
  Address plain = w.newPlainObject();
  Address ints = w.heap.newArray(4, intArray);
  Address objects = w.heap.newArray(4, objectArray);
  verifyStringRange(s, 3, 0);
  verifyObject(0, 's');
  verifyObject(s, 'S');
  EXPECT_EQ(verifyArrayRegion(ints, 4, 12), ints + 16 + 4);
  EXPECT_DEATH(verifyStringRange(s, 1, INT_MAX), "Bad offset/index of string");
  EXPECT_DEATH(verifyStringRange(s, -1, 1), "Bad offset/index of string");
  EXPECT_DEATH(verifyArrayRegion(ints, 4, INT_MAX), "Invalid array range");
  EXPECT_DEATH(verifyArrayRegion(ints, 0, 17), "Invalid array range");
  EXPECT_DEATH(verifyArrayRegion(objects, 0, 4), "raw array access is only for primitive types");
  EXPECT_DEATH(verifyArrayIndex(ints, 4), "Array index out of bounds\\.");
  EXPECT_DEATH(verifyObject(0, 'S'), "Invalid NULL pointer");
  EXPECT_DEATH(verifyObject(plain, 'S'), "Object not of type java.lang.String");
  EXPECT_DEATH(verifyObject(plain, 'A'), "Object not an array");
  EXPECT_DEATH(nativeFatalError("no peer"), "KNI_FatalError called: no peer");
}

TEST_F(NativeInterfaceTest, ObjectArrayElementsMustFitTheElementClass) {
  Address strings = w.heap.newArray(2, w.world.makeArrayClass(w.classes.string,
                                                               ElementShift::kWord));
  Address s = newString(u"x");
  setObjectArrayElement(strings, 1, s);
  EXPECT_EQ(wordAt(strings + 16 + 4), s);
  setObjectArrayElement(strings, 1, 0);
  verifyObjectArrayElements(strings);
  Address plain = w.newPlainObject();
  EXPECT_DEATH(setObjectArrayElement(strings, 0, plain),
               "Attempt to set array element to wrong type");
  EXPECT_DEATH(setObjectArrayElement(strings, 2, s), "Array index out of bounds\\.");
  wordAt(strings + 16) = plain;  // as a native writing the element directly
  EXPECT_DEATH(verifyObjectArrayElements(strings), "Invalid object type in array");
}

// The running context's handles, without its kernel stack (which would keep everything).
class HandleRoots : public RootSource {
 public:
  explicit HandleRoots(ExecutionContext& context) : context_(context) {}
  void enumerateRoots(RootVisitor& visitor) override {
    enumerateContextRoots(context_, kernel().codeMaps, context_.kernelStackHigh, visitor);
  }

 private:
  ExecutionContext& context_;
};

TEST_F(NativeInterfaceTest, HandlesKeepObjectsThroughACollection) {
  RootSet roots;
  roots.addExactSlots(kernelRootSlots());
  HandleRoots handleRoots(w.context);
  roots.addSource(handleRoots);
  GarbageCollector collector(w.heap, roots, {});
  w.heap.registerCollector(&collector);
  w.heap.runCollector();
  const std::uint32_t baseline = w.heap.allocatedBytes();
  {
    NativeHandles handles(w.context);
    Address kept = newString(u"kept");  // its char[] was held while the String was made
    handles.hold(kept);
    newString(u"dropped");
    w.heap.runCollector();
    EXPECT_EQ(w.heap.allocatedBytes(), baseline + 64);
    EXPECT_EQ(stringCharacters(kept), u"kept");
  }
  EXPECT_EQ(w.context.nativeCalls.depth(), 0u);
  w.heap.runCollector();
  EXPECT_EQ(w.heap.allocatedBytes(), baseline);
}

TEST_F(NativeInterfaceTest, FrameCopiesRegisterAndStackWords) {
  // An anchor whose Java sp holds argument words 4 and 5.
  Address javaWords = w.world.take(16);
  wordAt(javaWords) = 0x55667788;
  wordAt(javaWords + 4) = 0x11223344;
  Address anchor = w.world.take(sizeof(ChainRecord));
  chainRecordAt(anchor).sp = javaWords;
  w.context.chain = anchor;
  NativeFrame<6> frame(w.context, 1, 2, 3, 0xFFFFFFFF);
  w.context.chain = 0;
  wordAt(javaWords) = 0;  // the copy no longer depends on the stack
  EXPECT_EQ(frame.word(0), 1u);
  EXPECT_EQ(frame.intAt(3), -1);
  EXPECT_EQ(frame.longAt(4), 0x1122334455667788);
}

// The array ranges natives touch: inside the array or nothing, checked without overflow; the
// checked form throws NullPointerException for null and the caller's code for the rest.
TEST_F(NativeInterfaceTest, ArrayRangesLieInsideTheirArray) {
  Address ints = w.heap.newArray(4, intArray);
  const struct {
    std::int32_t offset, count;
    bool inside;
  } cases[] = {
      {0, 4, true},  {1, 3, true},         {4, 0, true},        {0, 0, true},
      {-1, 1, false}, {1, -1, false},      {2, 3, false},       {5, 0, false},
      {1, INT_MAX, false}, {INT_MAX, 1, false},
  };
  for (const auto& c : cases) {
    const auto range = arrayRange<std::int32_t>(ints, c.offset, c.count);
    ASSERT_EQ(range.has_value(), c.inside) << c.offset << "," << c.count;
    if (range) {
      EXPECT_EQ(range->data(), arrayElements<std::int32_t>(ints).data() + c.offset);
      EXPECT_EQ(range->size(), static_cast<std::size_t>(c.count));
    }
  }
  EXPECT_FALSE(arrayRange<std::int32_t>(0, 0, 0));
  EXPECT_EQ(arrayElements<std::int32_t>(ints).size(), 4u);

  const KernelClasses& k = w.classes;
  EXPECT_EQ(classOf(pendingAfter([&] { checkedArrayRange<std::int32_t>(0, 0, 0); })),
            k.nullPointerException);
  EXPECT_EQ(classOf(pendingAfter([&] { checkedArrayRange<std::int32_t>(ints, 3, 2); })),
            k.arrayIndexOutOfBoundsException);
  EXPECT_EQ(classOf(pendingAfter([&] {
              checkedArrayRange<std::int32_t>(ints, -1, 1, kErrorIndexOutOfBounds);
            })),
            k.indexOutOfBoundsException);
  EXPECT_EQ(pendingAfter([&] { checkedArrayRange<std::int32_t>(ints, 0, 4); }), 0u);
}

// A native's arguments and answer as words: booleans by their low byte, floats and doubles
// by their bits, ints sign-extended, nothing for void, 0 when the body throws.
TEST_F(NativeInterfaceTest, NativeCallsReadAndAnswerWords) {
  const NativeWords words{{0x3FC00000, 0x00000000, 0x3FF80000, 0x00000100}};
  float f = 0;
  double d = 0;
  bool b = true;
  nativeCall<4>(words, [&](const auto& args) {
    f = args.floatAt(0);
    d = args.doubleAt(1);
    b = args.booleanAt(3);
  });
  EXPECT_EQ(f, 1.5f);
  EXPECT_EQ(d, 1.5);
  EXPECT_FALSE(b);  // only the low byte counts

  EXPECT_EQ(nativeCall<0>(words, [](const auto&) { return true; }), 1u);
  EXPECT_EQ(nativeCall<0>(words, [](const auto&) { return 1.5f; }), 0x3FC00000u);
  EXPECT_EQ(nativeCall<0>(words, [](const auto&) { return 1.5; }), 0x3FF8000000000000u);
  EXPECT_EQ(static_cast<std::uint32_t>(nativeCall<0>(words, [](const auto&) { return -2; })),
            0xFFFFFFFEu);
  EXPECT_EQ(nativeCall<0>(words, [](const auto&) { return std::int64_t{-2}; }),
            0xFFFFFFFFFFFFFFFEu);

  w.context.pendingException = 0;
  EXPECT_EQ(nativeCall<0>(words, [](const auto&) -> std::int32_t {
              throwByCode(kErrorIO);
            }),
            0u);
  EXPECT_EQ(classOf(w.context.pendingException), w.classes.ioException);
  w.context.pendingException = 0;
}

}  // namespace
}  // namespace brevanic::kernel

namespace brevanic::kernel {
namespace {

// Fields found by name and type value through hand-made image class records.
TEST_F(NativeInterfaceTest, FieldOffsetsMatchNameTypeAndKind) {
  auto indexed = [](Address record, std::int16_t index) {
    at<ClassRecord>(record)->indexAndLoader = static_cast<std::uint16_t>(index);
  };
  indexed(w.world.objectClass(), 16);
  indexed(w.classes.string, 40);
  classesByName[u"java.lang.String"] = w.classes.string;
  const std::uint16_t kInt = fieldTypeValue(u"I");
  const std::uint16_t kString = fieldTypeValue(u"Ljava/lang/String;");
  const std::uint16_t kObject = fieldTypeValue(u"Ljava/lang/Object;");
  EXPECT_EQ(kInt, 10);
  EXPECT_EQ(fieldTypeValue(u"J"), 11);
  EXPECT_EQ(kString, 40);
  EXPECT_EQ(fieldTypeValue(u"Lno/Such;"), 0);

  // A record with `methods` MethodRecords and the fields after them.
  auto makeRecord = [&](Address superclass, std::uint32_t methods,
                        std::vector<FieldRecord> fields) {
    Address record = w.world.take(sizeof(ClassRecord) + 16 * (methods + fields.size()));
    ClassRecord& c = *at<ClassRecord>(record);
    c.flags = kState;
    c.superclass = superclass;
    c.memberCounts = static_cast<std::uint32_t>(fields.size()) << 16 | methods;
    auto* f = at<FieldRecord>(record + sizeof(ClassRecord) + 16 * methods);
    for (const FieldRecord& field : fields) *f++ = field;
    return record;
  };
  const std::uint32_t kStatic = field_flags::kStatic;
  Address parent = makeRecord(0, 0, {{0, memberKey(kInt, 7), 12, 0},
                                     {kStatic, memberKey(kInt, 8), 0x2000, 0}});
  Address child = makeRecord(parent, 2, {{0, memberKey(kString, 7), 20, 0},
                                         {kStatic, memberKey(kInt, 9), 0x1234, 0},
                                         {kStatic | field_flags::kConstant,
                                          memberKey(kInt, 10), 99, 0}});
  struct Case {
    std::uint16_t name, type;
    bool isStatic;
    Address expected;
  };
  const Case cases[] = {
      {7, kInt, false, 12},       // found in the superclass
      {7, kString, false, 20},
      {7, kObject, false, 0},     // the declared class must match exactly
      {9, kInt, true, 0x1234},
      {9, kInt, false, 0},        // a static field is no instance field
      {8, kInt, true, 0},         // statics of superclasses are not searched
      {10, kInt, true, 0},        // a constant has no storage
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fieldOffset(child, c.name, c.type, c.isStatic), c.expected)
        << c.name << " " << c.type;
  }
}

}  // namespace
}  // namespace brevanic::kernel

namespace brevanic::kernel {
namespace {

// Checked field accesses against hand-made FieldRecords: a holder class with an int at 12,
// a String at 16 and a static String, whose declared class the image's class table names.
TEST_F(NativeInterfaceTest, FieldAccessesFollowTheDeclaredTypes) {
  testing::TestWorld& world = w.world;
  const Address object = world.objectClass();
  at<ClassRecord>(object)->indexAndLoader = 16;
  at<ClassRecord>(w.classes.string)->indexAndLoader = 17;
  Address table = w.heap.newArray(2, objectArray);
  wordAt(table + kArrayElementsOffset) = object;
  wordAt(table + kArrayElementsOffset + 4) = w.classes.string;
  Address header = world.take(sizeof(ImageHeader));
  at<ImageHeader>(header)->classTable = table;
  const Address savedHeader = kernel().imageHeader;
  kernel().imageHeader = header;

  const std::uint16_t kInt = 10, kString = 17;
  Address staticSlot = world.take(32);
  Address holderClass = world.makeClass(kState, 20, object, {}, {16});
  // The holder's own record, with its FieldRecords behind it, takes the place of the one
  // makeClass wrote.
  Address record = world.take(sizeof(ClassRecord) + 3 * sizeof(FieldRecord));
  *at<ClassRecord>(record) = *at<ClassRecord>(holderClass);
  at<ClassRecord>(record)->memberCounts = 3u << 16;
  auto* fields = at<FieldRecord>(record + sizeof(ClassRecord));
  fields[0] = {0, memberKey(kInt, 1), 12, 0};
  fields[1] = {0, memberKey(kString, 2), 16, 0};
  fields[2] = {field_flags::kStatic, memberKey(kString, 3), staticSlot, 0};
  Address holder = w.heap.newObject(holderClass);
  at<VTable>(at<ClassRecord>(holderClass)->vtable)->classRecord = record;
  // Class records are objects of java.lang.Class, as in the image.
  Address classClass = world.makeClass(kState, sizeof(ClassRecord), object);
  const Address classVTable = at<ClassRecord>(classClass)->vtable;
  at<ClassRecord>(classClass)->header.classWord = classVTable;
  at<ClassRecord>(record)->header.classWord = classVTable;

  Address s = newString(u"text");
  Address plain = w.newPlainObject();
  verifyField(holder, 12, kInt, 0);
  verifyField(holder, 16, kObjectTypeCode, 0);
  setObjectField(holder, 16, s);
  EXPECT_EQ(wordAt(holder + 16), s);
  setObjectField(record, staticSlot, s);  // a static field through its class
  EXPECT_EQ(wordAt(staticSlot), s);
  EXPECT_DEATH(verifyField(holder, 0, kInt, 0), "Attempt to access field with a NULL KNI jfieldID");
  const std::pair<Address, std::uint16_t> wrongTypes[] = {
      {12, 11},               // an int read as a long
      {16, kInt},             // a reference read as an int
      {12, kObjectTypeCode},  // an int read as a reference
      {20, kInt},             // no field there
      {staticSlot, kObjectTypeCode},  // a static field through an instance
  };
  for (const auto& [field, type] : wrongTypes) {
    EXPECT_DEATH(verifyField(holder, field, type, 0), "Field referenced as invalid primitive")
        << field << " " << type;
  }
  EXPECT_DEATH(setObjectField(holder, 16, plain), "Field being set to Object of invalid type!");
  kernel().imageHeader = savedHeader;
}

}  // namespace
}  // namespace brevanic::kernel

namespace brevanic::kernel {
namespace {

// The lookups natives make by name: interned strings in the image's table and then the
// run-time one, and fields through the image's field-name table.
class NativeLookupsTest : public NativeInterfaceTest {
 protected:
  void SetUp() override {
    NativeInterfaceTest::SetUp();
    header = w.world.take(sizeof(ImageHeader));
    savedHeader = kernel().imageHeader;
    kernel().imageHeader = header;
  }
  void TearDown() override {
    kernel().imageHeader = savedHeader;
    kernel().runtimeInternTableSlot = 0;
    NativeInterfaceTest::TearDown();
  }

  // A String[] of `buckets` heads holding the strings, chained as String.intern does.
  Address internTable(std::uint32_t buckets, std::initializer_list<Address> strings) {
    Address table = w.heap.newArray(static_cast<std::int32_t>(buckets), objectArray);
    for (Address s : strings) {
      Address& head = wordAt(table + kArrayElementsOffset +
                             4 * (stringHash(stringCharacters(s)) & (buckets - 1)));
      at<StringObject>(s)->internNext = head;
      head = s;
    }
    return table;
  }

  Address header = 0;
  Address savedHeader = 0;
};

TEST_F(NativeLookupsTest, InternedStringsComeFromTheImageTableFirst) {
  // "Aa" and "BB" share a hash: one bucket's chain holds both.
  Address imageAa = newString(u"Aa");
  Address imageBb = newString(u"BB");
  Address imageClassName = newString(u"java.lang.X");
  at<ImageHeader>(header)->internTable = internTable(8, {imageAa, imageBb, imageClassName});
  Address runtimeAa = newString(u"Aa");
  Address runtimeOnly = newString(u"r\u00e9");
  Address slot = w.world.take(4);
  wordAt(slot) = internTable(4, {runtimeAa, runtimeOnly});
  kernel().runtimeInternTableSlot = slot;

  EXPECT_EQ(findInterned(u"Aa"), imageAa);
  EXPECT_EQ(findInterned(u"BB"), imageBb);
  EXPECT_EQ(findInterned(u"r\u00e9"), runtimeOnly);
  EXPECT_EQ(findInterned(u"A"), 0u);
  EXPECT_EQ(findInterned(u"Ab"), 0u);
  const std::uint8_t slashed[] = "java/lang/X";
  EXPECT_EQ(findInternedUtf8(slashed, -1, true), imageClassName);
  EXPECT_EQ(findInternedUtf8(slashed, -1, false), 0u);
  const std::uint8_t utf8[] = {'r', 0xC3, 0xA9, 'x'};
  EXPECT_EQ(findInternedUtf8(utf8, 3, false), runtimeOnly);
  kernel().runtimeInternTableSlot = 0;
  EXPECT_EQ(findInterned(u"r\u00e9"), 0u);

  const std::uint8_t a[] = {1, 2, 3}, b[] = {1, 2, 4};
  EXPECT_TRUE(bytesEqual(a, b, 2));
  EXPECT_FALSE(bytesEqual(a, b, 3));
  EXPECT_TRUE(bytesEqual(a, b, 0));
}

TEST_F(NativeLookupsTest, FieldsByNameGoThroughTheFieldNameTable) {
  // A field-name table of 4 buckets with shift 3: each name in the bucket of its hash,
  // "count" and "total" behind a name of the same bucket where they fall together.
  auto nameHash = [](std::string_view name) {
    std::uint32_t h = 0;
    for (unsigned char c : name) h = 31 * h + c;
    return h & 3;
  };
  const std::string_view names[] = {"count", "total", "label"};
  std::vector<std::vector<std::uint8_t>> buckets(4);
  for (std::string_view name : names) {
    auto& bytes = buckets[nameHash(name)];
    bytes.push_back(static_cast<std::uint8_t>(0x80 | name.size()));
    bytes.insert(bytes.end(), name.begin(), name.end());
  }
  Address table = w.heap.newArray(5, intArray);
  wordAt(table + kArrayElementsOffset) = 3;
  for (std::uint32_t i = 0; i < 4; ++i) {
    buckets[i].push_back(0);
    Address bytes = w.world.take(static_cast<std::uint32_t>(buckets[i].size()));
    std::memcpy(at<void>(bytes), buckets[i].data(), buckets[i].size());
    wordAt(table + kArrayElementsOffset + 4 * (i + 1)) = bytes;
  }
  at<ImageHeader>(header)->fieldNameTable = table;
  auto valueOf = [&](std::string_view name) {
    std::uint32_t position = 0;
    for (std::string_view n : names) {
      if (nameHash(n) == nameHash(name)) ++position;
      if (n == name) break;
    }
    return static_cast<std::uint16_t>(nameHash(name) << 3 | position);
  };
  EXPECT_EQ(imageNameValue(table, {reinterpret_cast<const std::uint8_t*>("total"), 5}),
            valueOf("total"));
  EXPECT_EQ(imageNameValue(table, {reinterpret_cast<const std::uint8_t*>("tota"), 4}), 0);

  const std::uint16_t kInt = fieldTypeValue(u"I");
  Address record = w.world.take(sizeof(ClassRecord) + 2 * sizeof(FieldRecord));
  at<ClassRecord>(record)->flags = kState;
  at<ClassRecord>(record)->memberCounts = 2u << 16;
  auto* fields = at<FieldRecord>(record + sizeof(ClassRecord));
  fields[0] = {0, memberKey(kInt, valueOf("count")), 12, 0};
  fields[1] = {field_flags::kStatic, memberKey(kInt, valueOf("total")), 0x3000, 0};
  EXPECT_EQ(fieldOffsetByName(record, "count", u"I", false), 12u);
  EXPECT_EQ(fieldOffsetByName(record, "total", u"I", true), 0x3000u);
  EXPECT_EQ(fieldOffsetByName(record, "count", u"J", false), 0u);
  EXPECT_EQ(fieldOffsetByName(record, "label", u"I", false), 0u);  // no such field
  EXPECT_EQ(fieldOffsetByName(record, "missing", u"I", false), 0u);  // no such name
}

TEST_F(NativeInterfaceTest, ArrayAccessesFollowTheComponentType) {
  at<ClassRecord>(intArray)->name = newString(u"[I");
  Address strings = w.heap.newArray(
      2, w.world.makeArrayClass(w.classes.string, ElementShift::kWord));
  Address ints = w.heap.newArray(2, intArray);
  Address s = newString(u"x");
  const std::uint16_t kInt = 10;
  verifyArray(ints, 1, kInt, 0);
  verifyArray(strings, 0, kObjectTypeCode, s);
  verifyArray(strings, 0, kObjectTypeCode, 0);
  EXPECT_DEATH(verifyArray(ints, 2, kInt, 0), "Array index out of bounds\\.");
  EXPECT_DEATH(verifyArray(ints, 0, 11, 0), "Array referenced with wrong component");
  EXPECT_DEATH(verifyArray(ints, 0, kObjectTypeCode, 0), "Array referenced with wrong component");
  EXPECT_DEATH(verifyArray(strings, 0, kInt, 0),
               "Attempting to store primitive in an object array");
  EXPECT_DEATH(verifyArray(strings, 0, kObjectTypeCode, ints),
               "Array element being set to Object of invalid type!");

  char latin[4];
  Address t = newString(u"xa\u20ACz");
  EXPECT_EQ(getStringLatin1(t, 1, 2, latin, 4), 3);
  EXPECT_STREQ(latin, "a?");
  EXPECT_EQ(getStringLatin1(t, 0, 4, latin, 4), -1);
  EXPECT_STREQ(latin, "xa?");
  EXPECT_DEATH(getStringLatin1(t, 2, 3, latin, 4), "Bad offset/index of string");
}

}  // namespace
}  // namespace brevanic::kernel
