/*
 * Builds class files in memory with ClassWriter, runs them through parseClassFile and checks the
 * resulting records or the error. The fixture supplies the name tables, class indexer and arena
 * that a parse needs and shares them between the parses of one test. Valid files check versions,
 * constants, static initialisers and stack maps; a table of small breakages then checks that each
 * gives the same format error. The last tests cover truncation, a wrong class name, a used-up
 * arena and real compiled classes from disk.
 */
#include "compiler/classfile/parser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "class_writer.h"
#include "layout/class_layout.h"
#include "test_indexer.h"

namespace brevanic::compiler::classfile {
namespace {

using testing::Attribute;
using testing::ClassWriter;
using testing::Member;

// GoogleTest makes a fresh fixture for each test, so names and class indexes do not leak from one
// test to the next. Within a test they accumulate over repeated calls to parse.
class ParserTest : public ::testing::Test {
 protected:
  // The name is the dotted name the caller asks for, and it must match the class name inside the
  // file.
  Result<const ClassFile*> parse(const std::vector<std::uint8_t>& bytes, std::string_view name = "A") {
    return parseClassFile({bytes, name}, names, classes, arena);
  }
  // Without an image, each name met while parsing gets a run-time value.
  names::NameTables names{names::NameTable(names::kNameShape, nullptr),
                          names::NameTable(names::kNameShape, nullptr),
                          names::NameTable(names::kSignatureShape, nullptr)};
  testing::TestIndexer classes;
  // The arena is a member, so it outlives the results that a test reads after parse returns.
  Arena arena{1 << 20};
};

// Class files store numbers with the high byte first: 0x1234 becomes 0x12, 0x34.
std::vector<std::uint8_t> u2(unsigned v) { return {std::uint8_t(v >> 8), std::uint8_t(v)}; }

TEST_F(ParserTest, ParsesAMinimalClassOfEveryAcceptedVersion) {
  for (std::uint16_t major : {45, 46, 47, 48}) {
    ClassWriter w("p/A", "java/lang/Object");
    w.major = major;
    w.defaultConstructor();
    Result<const ClassFile*> r = parse(w.bytes(), "p.A");
    ASSERT_TRUE(r.ok()) << major << ": " << r.error().message;
    // The first star unwraps the Result, the second follows the pointer inside it.
    const ClassFile& cf = **r;
    EXPECT_EQ(cf.name, "p.A");
    EXPECT_EQ(cf.superName, "java.lang.Object");
    // 0x21 is public plus super as written in the file; the parser adds the run-time flag itself.
    EXPECT_EQ(cf.flags, 0x21u | kernel::class_flags::kLoadedAtRunTime);
    ASSERT_EQ(cf.methods.size(), 1u);
    const Method& init = cf.methods[0];
    EXPECT_TRUE(init.isConstructor());
    // One byte for aload_0, three for invokespecial and one for return.
    EXPECT_EQ(init.code.size(), 5u);
    EXPECT_EQ(init.signatureValue, 0xF000 | names::kVoid);
    // Looking up with false adds nothing, so the match shows that parsing itself entered the name.
    EXPECT_EQ(names.methodNames.findOrAdd("<init>", false), init.nameValue);
    // Bytes 2 and 3 are the operand of invokespecial, a pool index with the high byte first. It
    // must still lead to the superclass constructor after parsing.
    const MemberRef* ref = cf.pool.memberRef(init.code[2] << 8 | init.code[3]);
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(ref->className, "java.lang.Object");
    EXPECT_EQ(ref->name, "<init>");
  }
}

TEST_F(ParserTest, ConstantPoolKeepsTheInternalForm) {
  ClassWriter w;
  std::uint16_t i = w.integer(-7), f = w.floating(1.5f), l = w.longValue(0x123456789abcdefLL),
                d = w.doubleValue(2.0), s = w.string("hi"),
                fr = w.fieldref("p/B", "count", "[Lp/C;"),
                mr = w.methodref("p/B", "run", "(IJ)Ljava/lang/Object;");
  w.defaultConstructor();
  Result<const ClassFile*> r = parse(w.bytes());
  ASSERT_TRUE(r.ok()) << r.error().message;
  const ConstantPool& cp = (*r)->pool;
  EXPECT_EQ(cp.constantType(i), 10);
  EXPECT_EQ(cp.constantType(f), 6);
  EXPECT_EQ(cp.constantType(l), 11);
  EXPECT_EQ(cp.constantType(d), 7);
  EXPECT_EQ(cp.constantType(s), 2);
  // Zero is the answer both for an entry that is not a plain constant, such as a field reference,
  // and for an index beyond the pool.
  EXPECT_EQ(cp.constantType(fr), 0);
  EXPECT_EQ(cp.constantType(60000), 0);
  // value gives the raw 32 bits unsigned, so -7 comes back only after the cast.
  EXPECT_EQ(std::int32_t(cp.value(i)), -7);
  EXPECT_EQ(cp.longValue(l), 0x123456789abcdefLL);
  // A long takes two pool indexes, and the second must not be usable as an entry.
  EXPECT_EQ(cp.tag(l + 1), CpTag::Invalid);
  EXPECT_EQ(cp.string(s), "hi");
  const MemberRef* field = cp.memberRef(fr);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->className, "p.B");
  // A field's type value is its class index cut to 16 bits. Asking the indexer again returns the
  // index that parsing registered.
  EXPECT_EQ(field->typeValue, std::uint16_t(classes.classIndex("[Lp.C;")));
  // The name-and-type entry is rewritten to hold both values in one word, name in the upper half
  // and type in the lower.
  EXPECT_EQ(cp.value(field->nameAndTypeIndex), std::uint32_t(field->nameValue) << 16 | field->typeValue);
  const MemberRef* method = cp.memberRef(mr);
  ASSERT_NE(method, nullptr);
  // Two parameters and a return type just fit the inline form, so no signature table entry is
  // involved.
  EXPECT_EQ(method->typeValue, 0xF000 | names::kInt | names::kLong << 4 | names::kObject << 8);
  EXPECT_EQ(cp.memberRef(s), nullptr);
}

// A constant on a static final int goes into the field record, while the static non-final int and
// the String are marked for setting by the static initialiser. Flags 0x19 are public static final,
// 0x09 public static and 0x01 public.
TEST_F(ParserTest, StaticConstants) {
  ClassWriter w;
  std::uint16_t seven = w.integer(7);
  w.field(0x19, "FINAL", "I").attributes.push_back(w.attribute("ConstantValue", u2(seven)));
  w.field(0x09, "counted", "I").attributes.push_back(w.attribute("ConstantValue", u2(seven)));
  w.field(0x01, "instance", "I").attributes.push_back(w.attribute("ConstantValue", u2(seven)));
  w.field(0x09, "text", "Ljava/lang/String;").attributes.push_back(
      w.attribute("ConstantValue", u2(w.string("s"))));
  w.defaultConstructor();
  Result<const ClassFile*> r = parse(w.bytes());
  ASSERT_TRUE(r.ok()) << r.error().message;
  const ClassFile& cf = **r;
  EXPECT_EQ(cf.fields[0].flags, 0x19u | acc::kConstantInRecord);
  EXPECT_EQ(cf.fields[0].value, 7u);
  EXPECT_EQ(cf.fields[1].flags, 0x09u | acc::kInitFromConstant);
  EXPECT_EQ(cf.fields[2].flags, 0x01u);  // skipped on an instance field
  EXPECT_EQ(cf.fields[3].flags, 0x09u | acc::kInitFromConstant);
  // No static initialiser of its own: a synthetic one with a single return.
  ASSERT_EQ(cf.methods.size(), 2u);
  // The constructor is method 0, so the added initialiser comes after the methods of the file.
  const Method& clinit = cf.methods[1];
  EXPECT_TRUE(clinit.synthetic);
  EXPECT_EQ(clinit.name, "<clinit>");
  EXPECT_EQ(clinit.flags, acc::kStatic | acc::kStaticInit);
  EXPECT_EQ(std::vector<std::uint8_t>(clinit.code.begin(), clinit.code.end()), std::vector<std::uint8_t>{0xB1});
  // Only "counted" and "text" count here; FINAL already has its value in the record.
  EXPECT_EQ(clinit.staticConstants, 2);

  // A class's own static initialiser receives the count and loses its access flags.
  ClassWriter v;
  v.field(0x08, "counted", "J").attributes.push_back(v.attribute("ConstantValue", u2(v.longValue(1))));
  // Public and synchronized are set here so that the check below can show both being dropped.
  v.method(0x0001 | 0x0020, "<clinit>", "()V", 0, 0, {0xB1});
  r = parse(v.bytes());
  ASSERT_TRUE(r.ok()) << r.error().message;
  ASSERT_EQ((*r)->methods.size(), 1u);
  EXPECT_EQ((*r)->methods[0].flags, acc::kStatic | acc::kStaticInit);
  EXPECT_EQ((*r)->methods[0].staticConstants, 1);
}

// Each frame is an offset, a count of locals with their items, and a count of stack items with
// theirs. Item tag 7 is an object and is followed by a two-byte class index.
TEST_F(ParserTest, StackMapsAndHandlers) {
  ClassWriter w;
  std::uint16_t thr = w.cls("java/lang/Throwable");
  std::uint16_t self = w.thisClass;
  std::vector<std::uint8_t> map = {0, 2,                      // two frames
                                   0, 1, 0, 1, 7, 0, 0, 0, 0,  // pc 1: locals [A], stack []
                                   0, 3, 0, 1, 7, 0, 0, 0, 1, 7, 0, 0};
  // The class indexes are known only at run time, so they are patched in: bytes 7 and 16 start the
  // index of the local in each frame, byte 21 that of the stack item in the second.
  map[7] = self >> 8, map[8] = std::uint8_t(self);
  map[16] = self >> 8, map[17] = std::uint8_t(self);
  map[21] = thr >> 8, map[22] = std::uint8_t(thr);
  // The handler covers pc 0 and 1, as its end of 2 is exclusive, and starts at pc 3. The second
  // frame describes that pc with the caught Throwable as the one stack item.
  w.method(0x1, "m", "()V", 1, 1, {0x00, 0x00, 0x00, 0xB1}, {{0, 2, 3, thr}},
           {w.attribute("StackMap", map)});
  Result<const ClassFile*> r = parse(w.bytes());
  ASSERT_TRUE(r.ok()) << r.error().message;
  const Method& m = (*r)->methods[0];
  EXPECT_TRUE(m.flags & acc::kHasHandlers);
  ASSERT_EQ(m.handlers.size(), 1u);
  EXPECT_EQ(m.handlers[0].catchType, thr);
  ASSERT_TRUE(m.hasStackMap);
  ASSERT_EQ(m.stackMap.size(), 2u);
  EXPECT_EQ(m.stackMap[1].offset, 3);
  ASSERT_EQ(m.stackMap[1].stack.size(), 1u);
  EXPECT_EQ(m.stackMap[1].stack[0].tag, ItemTag::Object);
  EXPECT_EQ(m.stackMap[1].stack[0].data, thr);
  // Identical lists are shared.
  EXPECT_EQ(m.stackMap[0].locals.data(), m.stackMap[1].locals.data());
}

// Members are duplicates only when both name and descriptor agree. The methods are abstract
// (0x400) and so need no code, and the class flags carry the same bit.
TEST_F(ParserTest, SameNameWithAnotherTypeIsAllowed) {
  ClassWriter w;
  w.field(0x1, "x", "I");
  w.field(0x1, "x", "J");
  w.method(0x401, "m", "()V");
  w.method(0x401, "m", "(I)V");
  w.flags = 0x421;
  EXPECT_TRUE(parse(w.bytes()).ok());
}

// One case per format rule: the base class is valid, each case breaks it in one place.
struct FormatCase {
  // Serves only to identify the case when a check fails, since the parser's error does not tell
  // the rules apart.
  const char* rule;
  // Receives a writer that already holds a default constructor as method 0; several cases rely on
  // that.
  std::function<void(ClassWriter&)> breakIt;
};

const std::vector<FormatCase>& formatCases() {
  // Built on the first call and kept for the rest of the run, so the returned reference stays
  // valid. Many cases write an index as a zero byte and one low byte, which requires pool indexes
  // below 256.
  static const std::vector<FormatCase> cases = {
      {"magic", [](ClassWriter& w) { w.magic = 0xCAFEBABF; }},
      {"major 44", [](ClassWriter& w) { w.major = 44; }},
      {"major 49", [](ClassWriter& w) { w.major = 49; }},
      {"unknown pool tag", [](ClassWriter& w) { w.rawEntry({2, 0, 0}); }},
      {"long in the last entry", [](ClassWriter& w) { w.rawEntry({5, 0, 0, 0, 0, 0, 0, 0, 0}, 1); }},
      {"class name index out of range", [](ClassWriter& w) { w.rawEntry({7, 0x7F, 0}); }},
      {"class name not Utf8", [](ClassWriter& w) { w.rawEntry({7, 0, std::uint8_t(w.integer(1))}); }},
      {"bad class name", [](ClassWriter& w) { w.cls("a;b"); }},
      {"string not Utf8", [](ClassWriter& w) { w.rawEntry({8, 0, std::uint8_t(w.thisClass)}); }},
      {"malformed modified UTF-8", [](ClassWriter& w) { w.rawEntry({1, 0, 2, 0xC3, 0x41}); }},
      {"fieldref class not a Class", [](ClassWriter& w) {
         std::uint16_t nat = w.nameAndType("f", "I");
         // After tag 9 come the class index and the name-and-type index. The second is correct, so
         // only the class index is at fault.
         w.rawEntry({9, 0, std::uint8_t(nat), 0, std::uint8_t(nat)});
       }},
      {"methodref name-and-type out of range", [](ClassWriter& w) {
         // The class index is valid; 0x7F00 lies far beyond the end of the pool.
         w.rawEntry({10, 0, std::uint8_t(w.thisClass), 0x7F, 0x00});
       }},
      {"name-and-type used both ways", [](ClassWriter& w) {
         w.fieldref("A", "x", "I");
         w.methodref("A", "x", "I");
       }},
      {"bad field descriptor", [](ClassWriter& w) { w.fieldref("A", "x", "Q"); }},
      {"bad method descriptor", [](ClassWriter& w) { w.methodref("A", "x", "(I"); }},
      {"bad member name", [](ClassWriter& w) { w.fieldref("A", "a.b", "I"); }},
      {"init returning a value", [](ClassWriter& w) { w.methodref("A", "<init>", "()I"); }},
      {"name-and-type name not Utf8", [](ClassWriter& w) {
         // The name index points at a Class entry while the descriptor index is a proper Utf8.
         w.rawEntry({12, 0, std::uint8_t(w.thisClass), 0, std::uint8_t(w.utf8("I"))});
       }},
      {"interface without abstract", [](ClassWriter& w) { w.flags = 0x201; }},
      {"final abstract class", [](ClassWriter& w) { w.flags = 0x411; }},
      {"this class not a Class", [](ClassWriter& w) { w.thisClass = w.utf8("A"); }},
      {"super class out of range", [](ClassWriter& w) { w.superClass = 0x7000; }},
      {"interface not a Class", [](ClassWriter& w) { w.interfaces.push_back(w.utf8("I")); }},
      {"duplicate field", [](ClassWriter& w) {
         // The access flags differ, which does not make the fields distinct.
         w.field(0x1, "x", "I");
         w.field(0x2, "x", "I");
       }},
      {"field name index not Utf8", [](ClassWriter& w) { w.fields.push_back({0, w.thisClass, w.utf8("I"), {}}); }},
      {"public private field", [](ClassWriter& w) { w.field(0x3, "x", "I"); }},
      {"private protected field", [](ClassWriter& w) { w.field(0x6, "x", "I"); }},
      {"public protected field", [](ClassWriter& w) { w.field(0x5, "x", "I"); }},
      {"final volatile field", [](ClassWriter& w) { w.field(0x50, "x", "I"); }},
      {"interface field without static", [](ClassWriter& w) {
         w.flags = 0x601;
         // The default constructor must go, because a non-abstract method would itself break an
         // interface. That leaves the field, public final without static, as the only fault.
         w.methods.clear();
         w.field(0x11, "x", "I");
       }},
      {"duplicate method", [](ClassWriter& w) { w.method(0x1, "<init>", "()V", 1, 1, {0xB1}); }},
      {"interface method not abstract", [](ClassWriter& w) {
         w.flags = 0x601;
         w.methods.clear();
         w.method(0x1, "m", "()V", 1, 1, {0xB1});
       }},
      {"abstract final method", [](ClassWriter& w) { w.method(0x411, "m", "()V"); }},
      {"abstract static method", [](ClassWriter& w) { w.method(0x409, "m", "()V"); }},
      {"static constructor", [](ClassWriter& w) { w.method(0x9, "<init>", "(I)V", 1, 2, {0xB1}); }},
      {"method without code", [](ClassWriter& w) { w.method(0x1, "m", "()V"); }},
      {"code on a native method", [](ClassWriter& w) { w.method(0x101, "m", "()V", 1, 1, {0xB1}); }},
      {"second code", [](ClassWriter& w) {
         // Method 0 is the default constructor, which already has its code.
         w.methods[0].attributes.push_back(w.code(1, 1, {0xB1}));
       }},
      {"empty code", [](ClassWriter& w) { w.method(0x1, "m", "()V", 1, 1, {}); }},
      {"code longer than the file", [](ClassWriter& w) {
         Attribute a = w.code(1, 1, {0xB1});
         // The body starts with two bytes each for max stack and max locals, then a four-byte code
         // length, so index 7 is the low byte of that length.
         a.body[7] = 0x20;  // code length 0x20 with one byte present
         w.method(0x1, "m", "()V").attributes.push_back(a);
       }},
      {"handler start not below end", [](ClassWriter& w) { w.method(0x1, "m", "()V", 1, 1, {0, 0xB1}, {{1, 1, 0, 0}}); }},
      {"handler end past the code", [](ClassWriter& w) { w.method(0x1, "m", "()V", 1, 1, {0, 0xB1}, {{0, 3, 0, 0}}); }},
      {"catch type not a Class", [](ClassWriter& w) {
         // The range and the handler pc are valid here, which leaves the catch type as the fault.
         w.method(0x1, "m", "()V", 1, 1, {0, 0xB1}, {{0, 1, 1, w.utf8("x")}});
       }},
      {"stack map item tag 9", [](ClassWriter& w) {
         // One frame at pc 0 with one local, which fits max locals of 1, so only the tag is wrong.
         w.method(0x1, "m", "()V", 1, 1, {0xB1}, {},
                  {w.attribute("StackMap", {0, 1, 0, 0, 0, 1, 9, 0, 0})});
       }},
      {"stack map object not a Class", [](ClassWriter& w) {
         std::uint16_t s = w.utf8("x");
         w.method(0x1, "m", "()V", 1, 1, {0xB1}, {},
                  {w.attribute("StackMap", {0, 1, 0, 0, 0, 1, 7, std::uint8_t(s >> 8), std::uint8_t(s), 0, 0})});
       }},
      {"stack map locals past max locals", [](ClassWriter& w) {
         // Limits are counted in slots, not items: two items would fit max locals of 2, but the
         // long takes two slots.
         w.method(0x1, "m", "()V", 1, 2, {0xB1}, {},
                  {w.attribute("StackMap", {0, 1, 0, 0, 0, 2, 1, 4, 0, 0})});  // Integer, Long = 3 slots
       }},
      {"stack map stack past max stack", [](ClassWriter& w) {
         w.method(0x1, "m", "()V", 1, 2, {0xB1}, {},
                  {w.attribute("StackMap", {0, 1, 0, 0, 0, 0, 0, 1, 3})});  // Double = 2 slots
       }},
      {"second stack map", [](ClassWriter& w) {
         // Each map has zero frames, so the case turns on the repetition alone.
         Attribute map = w.attribute("StackMap", {0, 0});
         w.method(0x1, "m", "()V", 1, 1, {0xB1}, {}, {map, map});
       }},
      {"stack map on a method", [](ClassWriter& w) {
         // A stack map belongs inside the Code attribute, not beside it on the method.
         w.methods[0].attributes.push_back(w.attribute("StackMap", {0, 0}));
       }},
      {"second Exceptions", [](ClassWriter& w) {
         std::uint16_t e = w.cls("java/lang/Exception");
         Attribute a = w.attribute("Exceptions", {0, 1, std::uint8_t(e >> 8), std::uint8_t(e)});
         w.methods[0].attributes.push_back(a);
         w.methods[0].attributes.push_back(a);
       }},
      {"Exceptions entry not a Class", [](ClassWriter& w) {
         w.methods[0].attributes.push_back(w.attribute("Exceptions", {0, 1, 0, std::uint8_t(w.utf8("E"))}));
       }},
      {"constant of the wrong type", [](ClassWriter& w) {
         w.field(0x8, "x", "I").attributes.push_back(w.attribute("ConstantValue", u2(w.longValue(1))));
       }},
      {"string constant on an Object field", [](ClassWriter& w) {
         // A String could be assigned to an Object field, but a string constant is accepted only
         // where the descriptor is String itself.
         w.field(0x8, "x", "Ljava/lang/Object;").attributes.push_back(
             w.attribute("ConstantValue", u2(w.string("s"))));
       }},
      {"second constant", [](ClassWriter& w) {
         Attribute a = w.attribute("ConstantValue", u2(w.integer(1)));
         Member& f = w.field(0x8, "x", "I");
         f.attributes = {a, a};
       }},
      {"attribute length too long", [](ClassWriter& w) {
         Attribute a = w.attribute("ConstantValue", u2(w.integer(1)));
         // The body grows to three bytes, while a ConstantValue is exactly one two-byte index.
         a.body.push_back(0);
         w.field(0x8, "x", "I").attributes.push_back(a);
       }},
      {"attribute name not Utf8", [](ClassWriter& w) {
         w.classAttributes.push_back({w.thisClass, {}});
       }},
      {"attribute running past the end", [](ClassWriter& w) {
         Attribute a = w.attribute("SourceFile", {0, 1});
         // The declared length exceeds the body by ten. Class attributes end the file, so reading
         // that many bytes would run past its end.
         a.lengthDelta = 10;
         w.classAttributes.push_back(a);
       }},
  };
  return cases;
}

TEST_F(ParserTest, EveryFormatRuleFailsWithTheClassFormatError) {
  ClassWriter base;
  base.defaultConstructor();
  // The unbroken class must parse first; otherwise the failures below would prove nothing about
  // the rules.
  ASSERT_TRUE(parse(base.bytes()).ok());
  for (const FormatCase& c : formatCases()) {
    ClassWriter w;
    w.defaultConstructor();
    c.breakIt(w);
    Result<const ClassFile*> r = parse(w.bytes());
    ASSERT_FALSE(r.ok()) << c.rule;
    EXPECT_EQ(r.error(), (Error{ErrorKind::Error, "class format error in A"})) << c.rule;
  }
}

TEST_F(ParserTest, TruncatedOrPaddedFilesFail) {
  ClassWriter w;
  w.defaultConstructor();
  // The trailing attribute makes some of the cuts below fall inside data at class level, after the
  // last method.
  w.classAttributes.push_back(w.attribute("SourceFile", u2(w.utf8("A.java"))));
  std::vector<std::uint8_t> bytes = w.bytes();
  ASSERT_TRUE(parse(bytes).ok());
  // Tries each proper prefix, from the empty file to one missing a single byte.
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + n);
    Result<const ClassFile*> r = parse(cut);
    ASSERT_FALSE(r.ok()) << n;
    EXPECT_EQ(r.error().message, "class format error in A");
  }
  // One extra byte must fail too, so the parser has to end exactly at the end of the input.
  bytes.push_back(0);
  EXPECT_FALSE(parse(bytes).ok());
}

// The file itself is well formed, so the mismatch is reported as a missing class rather than as a
// format error.
TEST_F(ParserTest, AClassFileOfAnotherNameIsNotFound) {
  ClassWriter w("p/B");
  w.defaultConstructor();
  Result<const ClassFile*> r = parse(w.bytes(), "p.A");
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error(), (Error{ErrorKind::NoClassDefFoundError, "class not found: p.A (used in p.A)"}));
}

TEST_F(ParserTest, ExhaustedBudgetIsOutOfMemory) {
  ClassWriter w;
  w.defaultConstructor();
  // The number at the end keeps the strings distinct, since the letter repeats after 26. Together
  // they exceed 40000 characters against a budget of 4096.
  for (int i = 0; i < 200; ++i) w.string(std::string(200, 'a' + i % 26) + std::to_string(i));
  Arena tiny(4096);
  // Calls the parser directly because the fixture's helper would use the large arena.
  Result<const ClassFile*> r = parseClassFile({w.bytes(), "A"}, names, classes, tiny);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().kind, ErrorKind::OutOfMemory);
}

// Every class file ecj makes of the platform classes and the test corpus parses.
TEST_F(ParserTest, EcjOutputParses) {
  int parsed = 0;
  for (const char* root : {BREVANIC_PLATFORM_CLASSES, BREVANIC_CORPUS_CLASSES}) {
    // A missing directory would otherwise make the iterator throw instead of giving a readable
    // failure.
    ASSERT_TRUE(std::filesystem::is_directory(root)) << root;
    for (auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      if (entry.path().extension() != ".class") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      // Two empty braces stand for a default stream iterator, which marks the end of the input.
      std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
      // The path below the root gives the expected class name: java/lang/Object.class becomes
      // java/lang/Object, and the next line turns the slashes into dots.
      std::string name = std::filesystem::relative(entry.path(), root).replace_extension().string();
      std::replace(name.begin(), name.end(), '/', '.');
      Arena own(1 << 20);  // one class's budget: the platform grows, the budget need not
      // The arena is new for each file, but the name tables and class indexes keep growing over
      // both directories.
      Result<const ClassFile*> r = parseClassFile({bytes, name}, names, classes, own);
      ASSERT_TRUE(r.ok()) << entry.path() << ": " << r.error().message;
      EXPECT_EQ((*r)->majorVersion, 45);
      ++parsed;
    }
  }
  // Without this check, empty directories would let the test pass having parsed nothing.
  EXPECT_GT(parsed, 10);
}

}  // namespace
}  // namespace brevanic::compiler::classfile
