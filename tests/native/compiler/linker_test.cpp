/*
 * Builds small class files in memory, links them and checks the resulting layouts, slots, dispatch
 * tables and error texts. A test starts a class, finishes it into a map under its dotted name and
 * then asks the linker for it, which fetches the bytes through the class source; a class must
 * therefore be finished before the first lookup that reaches it. The resolution tests add a user
 * class whose constant-pool indexes are kept under labels. Two further tests link the class files
 * in the build's folders and a class whose superclass comes from an image view.
 */
#include "compiler/link/linker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "class_writer.h"

namespace brevanic::compiler::link {
namespace {

using testing::ClassWriter;
namespace acc = classfile::acc;

// Serves class files from memory, keyed by dotted name. Returning false for an unknown name is
// what leads to the "class not found" errors the tests expect.
class MapSource final : public ClassSource {
 public:
  bool classBytes(std::string_view name, std::vector<std::uint8_t>& bytes) override {
    auto it = classes.find(std::string(name));
    if (it == classes.end()) return false;
    bytes = it->second;
    return true;
  }
  std::map<std::string, std::vector<std::uint8_t>> classes;
};

std::string dotted(std::string s) {
  for (char& c : s)
    if (c == '/') c = '.';
  return s;
}

// Gives each test a fresh linker over its own class source. The constructor supplies
// java.lang.Object and java.lang.String, which the written classes name as superclass or in
// descriptors.
class LinkerTest : public ::testing::Test {
 protected:
  LinkerTest() {
    ClassWriter object("java/lang/Object", "");
    // The declaration order fixes the slots the tests rely on: hashCode 0, equals 1 and toString
    // 2. getClass is final and gets none, so the first new virtual method of a direct subclass has
    // slot 3.
    object.method(0x1, "<init>", "()V", 0, 1, {0xB1});
    object.method(0x101, "hashCode", "()I");
    object.method(0x1, "equals", "(Ljava/lang/Object;)Z", 1, 2, {0x03, 0xAC});
    object.method(0x1, "toString", "()Ljava/lang/String;", 1, 1, {0x01, 0xB0});
    object.method(0x111, "getClass", "()Ljava/lang/Class;");
    source.classes["java.lang.Object"] = object.bytes();
    ClassWriter string("java/lang/String");
    string.flags = 0x31;
    source.classes["java.lang.String"] = string.bytes();
  }

  // Starts a class; finish() hands it to the source under its name.
  ClassWriter& start(std::string internalName, std::string super = "java/lang/Object",
                     std::uint16_t flags = 0x21) {
    // The writers are held through unique_ptr so that the references handed out, and the addresses
    // used as keys in names_, stay valid when the vector grows.
    writers_.push_back(std::make_unique<ClassWriter>(internalName, super));
    writers_.back()->flags = flags;
    names_[writers_.back().get()] = dotted(internalName);
    return *writers_.back();
  }
  // Stores the bytes as they are now; changes made to the writer afterwards do not reach the
  // source. The writer has to come from start(), which records its dotted name.
  void finish(ClassWriter& w) { source.classes[names_[&w]] = w.bytes(); }

  // A failed lookup is reported as a test failure and yields null, so callers that go on to use
  // the class need their own ASSERT_TRUE.
  LinkClass* link(std::string_view name) {
    Result<LinkClass*> r = linker.lookupClass(name);
    EXPECT_TRUE(r.ok()) << name << ": " << (r.ok() ? "" : r.error().message);
    return r.ok() ? *r : nullptr;
  }
  // An unexpected success is reported and yields a default Error, so the caller's comparison can
  // still run.
  Error failure(std::string_view name) {
    Result<LinkClass*> r = linker.lookupClass(name);
    EXPECT_FALSE(r.ok()) << name;
    return r.ok() ? Error{} : r.error();
  }
  // Returns the first method of that name whatever its signature, and null when the class itself
  // declares none; inherited methods are not searched.
  const MethodDesc* method(const LinkClass* c, std::string_view name) {
    for (const MethodDesc& m : c->methods)
      if (m.name == name) return &m;
    return nullptr;
  }

  MapSource source;
  names::NameTables names{names::NameTable(names::kNameShape, nullptr),
                          names::NameTable(names::kNameShape, nullptr),
                          names::NameTable(names::kSignatureShape, nullptr)};
  // Has to stay below names and source: members are initialised in declaration order, and the
  // linker is constructed from both.
  Linker linker{names, source};

 private:
  std::map<const ClassWriter*, std::string> names_;
  std::vector<std::unique_ptr<ClassWriter>> writers_;
};

TEST_F(LinkerTest, FieldsAreLaidOutSizeAlignedAfterTheSuperclass) {
  ClassWriter& a = start("p/A");
  a.field(0x1, "b", "B");
  a.field(0x1, "s", "S");
  a.field(0x1, "i", "I");
  a.field(0x1, "j", "J");
  a.field(0x9, "si", "I");
  a.field(0x9, "sr", "Ljava/lang/Object;");
  a.field(0x9, "sb", "B");
  a.field(0x9, "sd", "D");
  // The attribute body is a two-byte pool index written with a zero high byte, so the integer's
  // index must fit in eight bits.
  a.field(0x19, "K", "I").attributes.push_back(a.attribute("ConstantValue", {0, std::uint8_t(a.integer(3))}));
  finish(a);
  LinkClass* c = link("p.A");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->super->instanceSize, 12);
  std::vector<std::int32_t> offsets;
  for (const FieldDesc& f : c->fields) offsets.push_back(f.offset);
  // Instance fields follow the 12 bytes of Object: b at 12, s aligned to 14, i at 16, and j moved
  // from 20 up to 24. Among the statics, sr has offset 0 beside si because references are counted
  // in an area of their own, and the constant K has no storage, shown as -1.
  EXPECT_EQ(offsets, (std::vector<std::int32_t>{12, 14, 16, 24, 0, 0, 4, 8, -1}));
  EXPECT_EQ(c->instanceSize, 32);
  // si takes bytes 0 to 3, sb byte 4, and sd is aligned to 8 and ends at 16. The reference sr is
  // not part of this size.
  EXPECT_EQ(c->staticDataSize, 16u);
  EXPECT_EQ(c->staticReferences, 1u);
  EXPECT_EQ(c->depth, 1);
}

// Implementing the kernel's native-resource interface gives the class the native-resource
// flag and, in the first class of the chain, a last word of its own for the heap's list of
// such objects, after its fields; a subclass's fields come after that word.
TEST_F(LinkerTest, NativeResourceClassesEndWithTheirListLink) {
  ClassWriter& resource = start("com/vorx/vm/NativeResource", "java/lang/Object", 0x601);
  resource.method(0x401, "release", "()V");
  finish(resource);
  ClassWriter& holder = start("p/Holder");
  holder.interfaces.push_back(holder.cls("com/vorx/vm/NativeResource"));
  holder.field(0x1, "handle", "I");
  holder.field(0x1, "flag", "B");
  finish(holder);
  ClassWriter& sub = start("p/Sub", "p/Holder");
  sub.field(0x1, "more", "I");
  finish(sub);
  // A control with the same first field but without the interface: it must get neither the flag
  // nor the extra word, so its size is 12 + 4 = 16.
  ClassWriter& plain = start("p/Plain");
  plain.field(0x1, "handle", "I");
  finish(plain);

  LinkClass* s = link("p.Sub");
  ASSERT_TRUE(s);
  const LinkClass* h = s->super;
  EXPECT_NE(h->flags & cls::kNativeResource, 0u);
  EXPECT_NE(s->flags & cls::kNativeResource, 0u);
  EXPECT_EQ(h->fields[0].offset, 12);
  EXPECT_EQ(h->instanceSize, 24);  // handle 12, flag 16, the link at 20
  EXPECT_EQ(s->fields[0].offset, 24);
  // Only one link word exists per chain: p.Sub adds its int at 24 and ends at 28, with no second
  // link.
  EXPECT_EQ(s->instanceSize, 28);
  LinkClass* p = link("p.Plain");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->flags & cls::kNativeResource, 0u);
  EXPECT_EQ(p->instanceSize, 16);
}

// Checks which methods get a virtual slot. Constructors, private, static and newly declared final
// methods have -1, an override reuses the slot of the method it replaces, and other methods are
// numbered on from the superclass.
TEST_F(LinkerTest, VirtualSlots) {
  ClassWriter& a = start("p/A");
  a.method(0x1, "<init>", "()V", 0, 1, {0xB1});
  a.method(0x1, "toString", "()Ljava/lang/String;", 1, 1, {0x01, 0xB0});
  a.method(0x1, "run", "()V", 0, 1, {0xB1});
  a.method(0x2, "hidden", "()V", 0, 1, {0xB1});
  a.method(0x11, "fixed", "()V", 0, 1, {0xB1});
  a.method(0x9, "util", "()V", 0, 0, {0xB1});
  a.method(0x1, "hashCode", "()I", 1, 1, {0x03, 0xAC});
  finish(a);
  ClassWriter& b = start("p/B", "p/A");
  b.method(0x1, "run", "()V", 0, 1, {0xB1});
  b.method(0x1, "more", "()V", 0, 1, {0xB1});
  finish(b);
  LinkClass* object = link("java.lang.Object");
  ASSERT_TRUE(object);
  EXPECT_EQ(method(object, "hashCode")->slot, 0);
  EXPECT_EQ(method(object, "equals")->slot, 1);
  EXPECT_EQ(method(object, "toString")->slot, 2);
  EXPECT_EQ(method(object, "getClass")->slot, -1);
  EXPECT_EQ(object->virtualSlots, 3);
  LinkClass* ca = link("p.A");
  LinkClass* cb = link("p.B");
  ASSERT_TRUE(ca && cb);
  EXPECT_EQ(method(ca, "<init>")->slot, -1);
  // p.A declares a constructor and p.B does not. Constructors are not inherited, so only p.A is
  // expected to have the flag.
  EXPECT_TRUE(ca->flags & cls::kInstantiable);
  EXPECT_EQ(method(ca, "toString")->slot, 2);
  EXPECT_EQ(method(ca, "run")->slot, 3);
  EXPECT_EQ(method(ca, "hidden")->slot, -1);
  EXPECT_EQ(method(ca, "fixed")->slot, -1);
  EXPECT_EQ(method(ca, "util")->slot, -1);
  // hashCode is declared last in p.A but still gets slot 0, because it overrides the method of
  // Object.
  EXPECT_EQ(method(ca, "hashCode")->slot, 0);
  EXPECT_EQ(method(cb, "run")->slot, 3);
  EXPECT_EQ(method(cb, "more")->slot, 4);
  // Object has three slots, p.A adds run as 3 and p.B adds more as 4; overriding run adds nothing.
  EXPECT_EQ(cb->virtualSlots, 5);
  EXPECT_FALSE(cb->flags & cls::kInstantiable);

  Result<DispatchTables> t = linker.buildDispatch(*cb);
  ASSERT_TRUE(t.ok()) << t.error().message;
  ASSERT_EQ(t->slots.size(), 5u);
  EXPECT_EQ(t->slots[0]->owner, ca);                  // A.hashCode
  EXPECT_EQ(t->slots[1]->owner, object);              // Object.equals
  EXPECT_EQ(t->slots[2]->owner, ca);                  // A.toString
  EXPECT_EQ(t->slots[3]->owner, cb);                  // B.run
  // The display leaves out Object and starts with the class at depth 1, so a class of depth d
  // stands at index d - 1. Entries past the class itself are null.
  EXPECT_EQ(t->display[0], ca);
  EXPECT_EQ(t->display[1], cb);
  EXPECT_EQ(t->display[2], nullptr);
}

// Checks that a class which breaks a rule about its superclass fails with the expected kind and
// text, and that the failure is passed on to the classes below it.
TEST_F(LinkerTest, PreparationErrors) {
  ClassWriter& fin = start("p/Final", "java/lang/Object", 0x31);
  finish(fin);
  finish(start("p/ExtendsFinal", "p/Final"));
  ClassWriter& withFinal = start("p/WithFinal");
  withFinal.method(0x11, "m", "()V", 0, 1, {0xB1});
  finish(withFinal);
  ClassWriter& overrides = start("p/Overrides", "p/WithFinal");
  overrides.method(0x1, "m", "()V", 0, 1, {0xB1});
  finish(overrides);
  finish(start("p/I", "java/lang/Object", 0x601));
  // An interface must name java.lang.Object as its superclass; this one names an ordinary class.
  finish(start("p/BadInterface", "p/WithFinal", 0x601));
  finish(start("p/ExtendsInterface", "p/I"));
  finish(start("p/Orphan", "p/Missing"));
  finish(start("p/Child", "p/Orphan"));
  // The flags lack the public bit, so the class is visible only within package q, and its subclass
  // in package p must fail.
  finish(start("q/Hidden", "java/lang/Object", 0x20));
  finish(start("p/ExtendsHidden", "q/Hidden"));
  finish(start("p/NoSuper", ""));
  // The two classes name each other as superclass, and p.OnCircle hangs below them without being
  // part of the loop.
  finish(start("p/Circle1", "p/Circle2"));
  finish(start("p/Circle2", "p/Circle1"));
  finish(start("p/OnCircle", "p/Circle1"));
  struct Case {
    const char* cls;
    Error error;
  } cases[] = {
      {"p.ExtendsFinal", {ErrorKind::Error, "incompatible class change in p.Final (used in p.ExtendsFinal)"}},
      {"p.Overrides", {ErrorKind::Error, "incompatible class change in p.Overrides (used in p.Overrides)"}},
      {"p.BadInterface", {ErrorKind::Error, "class format error in p.BadInterface"}},
      {"p.ExtendsInterface", {ErrorKind::Error, "incompatible class change in p.I (used in p.ExtendsInterface)"}},
      {"p.ExtendsHidden", {ErrorKind::Error, "incompatible class change in q.Hidden (used in p.ExtendsHidden)"}},
      {"p.Orphan", {ErrorKind::NoClassDefFoundError, "class not found: p.Missing"}},
      {"p.Child", {ErrorKind::NoClassDefFoundError, "class not found: p.Missing"}},
      {"p.NoSuper", {ErrorKind::Error, "no superclass"}},
      {"p.Circle1", {ErrorKind::Error, "circular super class: p.Circle1"}},
      {"p.Circle2", {ErrorKind::Error, "circular super class: p.Circle1"}},
      {"p.OnCircle", {ErrorKind::Error, "circular super class: p.Circle1"}},
      {"p.Absent", {ErrorKind::NoClassDefFoundError, "class not found: p.Absent"}},
  };
  // The order of the cases matters. p.Circle1 is looked up first and the loop is reported under
  // its name; p.Circle2 and p.OnCircle then give that same text.
  for (const Case& c : cases) EXPECT_EQ(failure(c.cls), c.error) << c.cls;
  // The trap number follows the kind of the stored error: 7 for NoClassDefFoundError and 5 for
  // Error.
  EXPECT_EQ(Linker::failedClassTrap(*linker.findClass("p.Orphan")), 7);
  EXPECT_EQ(Linker::failedClassTrap(*linker.findClass("p.Overrides")), 5);
  // A failed class keeps its error; a context names the user of a missing class.
  EXPECT_EQ(failure("p.Circle2").message, "circular super class: p.Circle1");
  linker.setContext("p.User", names.methodNames.findOrAdd("go", true));
  // p.Absent already failed above without a context, yet the text now names the user, so the
  // message is not simply the earlier one repeated.
  EXPECT_EQ(failure("p.Absent").message, "class not found: p.Absent (used in p.User.go)");
  // A verify error names only the class of the context, not its method.
  EXPECT_EQ(linker.verifyError(26), (Error{ErrorKind::NoClassDefFoundError, "verify error 26 in p.User"}));
  linker.clearContext();
  EXPECT_EQ(linker.contextText(), "");
}

// Looking up a class first looks up its superclass, so an unlinked chain nests one level per
// class. The test pins the limit on that nesting and shows that it does not limit the depth of the
// hierarchy.
TEST_F(LinkerTest, OverlyDeepChainsFailInsteadOfExhaustingTheStack) {
  for (const char* chain : {"p/C", "p/D"}) {
    finish(start(std::string(chain) + "0"));
    for (int i = 1; i <= 300; ++i)
      finish(start(chain + std::to_string(i), chain + std::to_string(i - 1)));
  }
  // p.C300 down to p.C45 are 256 nested lookups; p.C44 is the next one and is refused.
  EXPECT_EQ(failure("p.C300").message, "class hierarchy too deep: p.C44");
  // Linked from the bottom up, the same depth is fine.
  ASSERT_TRUE(link("p.D200"));
  // p.D200 is linked by now, so this lookup goes through only the 100 classes above it before it
  // meets a linked one.
  ASSERT_TRUE(link("p.D300"));
  // p.D0 sits directly under Object at depth 1, so p.D300 has depth 301.
  EXPECT_EQ(linker.findClass("p.D300")->depth, 301);
  // Only the first 20 characters are compared: 17 of fixed text and the first three brackets of
  // the name.
  EXPECT_EQ(failure("[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
                    "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
                    "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
                    "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[I")
                .message.substr(0, 20),
            "class not found: [[[");
}

TEST_F(LinkerTest, ArraysAndAssignability) {
  ClassWriter& i = start("p/I", "java/lang/Object", 0x601);
  finish(i);
  ClassWriter& j = start("p/J", "java/lang/Object", 0x601);
  j.interfaces.push_back(j.cls("p/I"));
  finish(j);
  ClassWriter& a = start("p/A");
  a.interfaces.push_back(a.cls("p/J"));
  finish(a);
  finish(start("p/B", "p/A"));
  LinkClass* ints = link("[[I");
  ASSERT_TRUE(ints);
  // Each array class points to the class with one dimension less, and the same LinkClass object is
  // returned for a repeated lookup, so pointers can be compared.
  EXPECT_EQ(ints->element, link("[I"));
  // The depth is 1 however many dimensions there are, since array classes sit directly under
  // Object.
  EXPECT_EQ(ints->depth, 1);
  EXPECT_EQ(ints->flags, cls::kArrayClassFlags | acc::kPublic);
  EXPECT_EQ(link("[I")->element->name, "int");
  // 255 dimensions are the most an array class has.
  EXPECT_TRUE(linker.lookupClass(std::string(255, '[') + "I").ok());
  EXPECT_FALSE(linker.lookupClass(std::string(256, '[') + "I").ok());
  struct Case {
    const char* to;
    const char* from;
    bool assignable;
  } cases[] = {
      {"[Ljava.lang.Object;", "[Ljava.lang.String;", true},
      {"[I", "[Ljava.lang.Object;", false},
      {"[Ljava.lang.Object;", "[I", false},
      {"[Ljava.lang.Object;", "[[I", true},
      {"java.lang.Object", "[I", true},
      {"p.I", "p.B", true},
      {"p.J", "p.A", true},
      {"p.I", "p.J", true},
      {"p.J", "p.I", false},
      {"p.B", "p.A", false},
      {"java.lang.Object", "p.I", true},
      {"[Lp.I;", "[Lp.B;", true},
      {"p.I", "[Lp.B;", false},
  };
  for (const Case& c : cases) {
    Result<bool> r = linker.isAssignable(c.to, c.from);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(*r, c.assignable) << c.to << " <- " << c.from;
  }
  EXPECT_EQ(linker.primitiveArrayClass(names::kTypeChar).value()->name, "[C");
  EXPECT_EQ(linker.primitiveArrayClass(names::kTypeLong).value()->name, "[J");
  EXPECT_FALSE(linker.primitiveArrayClass(3).ok());
  // A malformed descriptor is a format error and not a missing class. With no context set, the
  // text ends without a class name.
  EXPECT_EQ(failure("[Q").message, "class format error in ");
  // The error names the element class that could not be found, not the array.
  EXPECT_EQ(failure("[Lp.Missing;").message, "class not found: p.Missing");
}

TEST_F(LinkerTest, LatticesOfInterfacesAreSearchedInLinearTime) {
  // I<k> and J<k> each extend both I<k-1> and J<k-1>: 2^40 paths lead from the top to I0,
  // and a search that followed every path would never end.
  constexpr int kLevels = 40;
  finish(start("p/I0", "java/lang/Object", 0x601));
  ClassWriter& j0 = start("p/J0", "java/lang/Object", 0x601);
  // Only p.J0 declares this field, so finding it from p.A means that the search got down to the
  // lowest level.
  j0.field(0x19, "MARK", "I");
  finish(j0);
  for (int k = 1; k <= kLevels; ++k) {
    for (const char* n : {"p/I", "p/J"}) {
      ClassWriter& w = start(n + std::to_string(k), "java/lang/Object", 0x601);
      w.interfaces.push_back(w.cls("p/I" + std::to_string(k - 1)));
      w.interfaces.push_back(w.cls("p/J" + std::to_string(k - 1)));
      finish(w);
    }
  }
  finish(start("p/Other", "java/lang/Object", 0x601));
  ClassWriter& a = start("p/A");
  a.interfaces.push_back(a.cls("p/I" + std::to_string(kLevels)));
  finish(a);
  // The levels are linked from the lowest up, so each lookup finds the interfaces it needs already
  // linked.
  for (int k = 0; k <= kLevels; ++k) ASSERT_TRUE(link("p.I" + std::to_string(k)));
  LinkClass* cls = link("p.A");
  ASSERT_TRUE(cls);
  EXPECT_TRUE(linker.isAssignable("p.J0", "p.A").value());
  // A negative answer is the costly one: the search may stop only after it has ruled out every
  // interface that p.A reaches.
  EXPECT_FALSE(linker.isAssignable("p.Other", "p.A").value());
  const FieldDesc& mark = link("p.J0")->fields.at(0);
  const FieldDesc* f = linker.findField(cls, mark.nameValue, mark.typeValue);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->owner->name, "p.J0");
  // Adds a name that no class declares, so findMethod has to exhaust the superclasses and
  // interfaces before it returns null. The signature is borrowed from the constructor of Object.
  const names::NameValue absent = names.methodNames.findOrAdd("absent", true);
  const MethodDesc* init = method(link("java.lang.Object"), "<init>");
  ASSERT_TRUE(init);
  EXPECT_EQ(linker.findMethod(cls, absent, init->signatureValue), nullptr);
}

// In run-time mode classes are numbered downwards from -1, and -32 is left out: the 31st name gets
// -31 and the 32nd gets -33.
TEST_F(LinkerTest, RunTimeIndexesSkipMinus32) {
  Linker runtime(names, source, {IndexMode::RunTime});
  std::vector<int> indexes;
  // None of these names has a class file; asking for an index is enough to get one.
  for (int k = 0; k < 34; ++k) indexes.push_back(runtime.classIndex("c" + std::to_string(k)));
  EXPECT_EQ(indexes[0], -1);
  EXPECT_EQ(indexes[30], -31);
  EXPECT_EQ(indexes[31], -33);
  EXPECT_EQ(indexes[32], -34);
  EXPECT_EQ(runtime.classAt(-33)->name, "c31");
  EXPECT_EQ(runtime.classAt(-32), nullptr);
  // The fixture's linker was built without a mode and counts upwards instead; its first index here
  // is 16.
  EXPECT_EQ(linker.classIndex("java.lang.Object"), 16);
}

// Sets up q.User, a subclass of the abstract p.Target in a different package, so that access
// across packages can be tested. Its pool holds one reference for each situation under test.
class ResolutionTest : public LinkerTest {
 protected:
  void SetUp() override {
    ClassWriter& t = start("p/Target", "java/lang/Object", 0x421);
    t.method(0x1, "<init>", "()V", 0, 1, {0xB1});
    t.field(0x1, "count", "I");
    t.field(0x9, "total", "J");
    t.field(0x2, "secret", "I");
    t.field(0x4, "guarded", "I");
    t.method(0x1, "run", "(Ljava/lang/String;)V", 0, 2, {0xB1});
    t.method(0x9, "make", "()Lp/Target;", 1, 0, {0x01, 0xB0});
    t.method(0x401, "todo", "()V");
    t.method(0x2, "hide", "()V", 0, 1, {0xB1});
    t.method(0x1, "toString", "()Ljava/lang/String;", 1, 1, {0x01, 0xB0});
    finish(t);
    ClassWriter& c = start("p/Concrete", "p/Target");
    c.method(0x1, "todo", "()V", 0, 1, {0xB1});
    finish(c);
    ClassWriter& i = start("p/Iface", "java/lang/Object", 0x601);
    i.method(0x401, "call", "()I");
    finish(i);
    ClassWriter& u = start("q/User", "p/Target");
    refs["getstatic instance"] = u.fieldref("p/Target", "count", "I");
    refs["getfield static"] = u.fieldref("p/Target", "total", "J");
    refs["field ok"] = u.fieldref("p/Target", "count", "I");
    refs["field missing"] = u.fieldref("p/Target", "nothing", "I");
    refs["field other type"] = u.fieldref("p/Target", "count", "J");
    refs["private field"] = u.fieldref("p/Target", "secret", "I");
    refs["protected field"] = u.fieldref("p/Target", "guarded", "I");
    refs["field of missing class"] = u.fieldref("p/Gone", "x", "I");
    refs["method other signature"] = u.methodref("p/Target", "run", "(Ljava/lang/Object;)V");
    refs["method ok"] = u.methodref("p/Target", "run", "(Ljava/lang/String;)V");
    refs["static method"] = u.methodref("p/Target", "make", "()Lp/Target;");
    refs["abstract"] = u.methodref("p/Concrete", "todo", "()V");
    refs["abstract on abstract"] = u.methodref("p/Target", "todo", "()V");
    refs["private method"] = u.methodref("p/Target", "hide", "()V");
    // Tag 11 is an interface method reference in the class file format. Both indexes are written
    // with a zero high byte, so they must stay below 256.
    refs["interface"] = u.rawEntry({11, 0, std::uint8_t(u.cls("p/Iface")), 0,
                                    std::uint8_t(u.nameAndType("call", "()I"))});
    refs["inherited init"] = u.methodref("p/Concrete", "<init>", "()V");
    refs["string class"] = u.cls("java/lang/String");
    refs["object toString"] = u.methodref("java/lang/Object", "toString", "()Ljava/lang/String;");
    // The index of a plain text entry, used where a class or method reference is expected.
    refs["not a class"] = u.utf8("p/Target");
    u.method(0x1, "<init>", "()V", 0, 1, {0xB1});
    finish(u);
    user = link("q.User");
    ASSERT_TRUE(user);
    // From here on error texts end with "(used in q.User.go)"; user itself was linked before a
    // context existed.
    linker.setContext("q.User", names.methodNames.findOrAdd("go", true));
  }
  // Maps a label to a constant-pool index of q.User. A mistyped label yields 0 through operator[],
  // and 0 is no valid pool index.
  std::map<std::string, std::uint16_t> refs;
  LinkClass* user = nullptr;
};

TEST_F(ResolutionTest, FieldsAndMethods) {
  Result<const FieldDesc*> f = linker.resolveField(*user, refs["field ok"], false);
  ASSERT_TRUE(f.ok()) << f.error().message;
  EXPECT_EQ((*f)->offset, 12);
  // The access comes from another package and is allowed because q.User is a subclass of p.Target.
  EXPECT_TRUE(linker.resolveField(*user, refs["protected field"], false).ok());
  Result<const MethodDesc*> m = linker.resolveMethod(*user, refs["method ok"], 0);
  ASSERT_TRUE(m.ok()) << m.error().message;
  // run is the first new virtual method after the three slots of Object; the toString override in
  // p.Target takes none.
  EXPECT_EQ((*m)->slot, 3);
  EXPECT_TRUE(linker.resolveMethod(*user, refs["static method"], kInvokeStatic).ok());
  // An abstract method resolves when it is reached through a class that is itself abstract.
  EXPECT_TRUE(linker.resolveMethod(*user, refs["abstract on abstract"], 0).ok());
  EXPECT_TRUE(linker.resolveMethod(*user, refs["interface"], kInvokeInterface).ok());
  // A special call of a superclass method starts the search at the direct superclass.
  EXPECT_EQ(linker.resolveMethod(*user, refs["object toString"], kInvokeSpecial).value()->owner->name, "p.Target");
  // An ordinary call resolves in the class named by the reference, so the override in p.Target
  // does not show up here.
  EXPECT_EQ(linker.resolveMethod(*user, refs["object toString"], 0).value()->owner->name, "java.lang.Object");
  Result<LinkClass*> s = linker.resolveClass(*user, refs["string class"]);
  ASSERT_TRUE(s.ok());
  EXPECT_EQ((*s)->name, "java.lang.String");
  Result<LinkClass*> strings = linker.arrayClassOf(*user, refs["string class"]);
  ASSERT_TRUE(strings.ok());
  EXPECT_EQ((*strings)->name, "[Ljava.lang.String;");
  EXPECT_EQ((*strings)->element, *s);
}

TEST_F(ResolutionTest, LinkErrorTexts) {
  const std::string ctx = " (used in q.User.go)";
  // Both lambdas return a default Error when resolution succeeds, so an unexpected success shows
  // up as a wrong text in the comparison below.
  auto field = [&](const char* ref, bool isStatic) {
    Result<const FieldDesc*> r = linker.resolveField(*user, refs[ref], isStatic);
    return r.ok() ? Error{} : r.error();
  };
  auto method = [&](const char* ref, std::uint32_t kind) {
    Result<const MethodDesc*> r = linker.resolveMethod(*user, refs[ref], kind);
    return r.ok() ? Error{} : r.error();
  };
  EXPECT_EQ(field("getstatic instance", true).message, "incompatible class change in p.Target" + ctx);
  EXPECT_EQ(field("getfield static", false).message, "incompatible class change in p.Target" + ctx);
  EXPECT_EQ(field("field missing", false).message, "field not found: p.Target.nothing" + ctx);
  // The type is part of the lookup: count exists as an int, but asking for it as a long finds
  // nothing.
  EXPECT_EQ(field("field other type", false).message, "field not found: p.Target.count" + ctx);
  EXPECT_EQ(field("private field", false).message, "incompatible class change in p.Target" + ctx);
  EXPECT_EQ(field("field of missing class", false),
            (Error{ErrorKind::NoClassDefFoundError, "class not found: p.Gone" + ctx}));
  // A reference of the wrong pool kind is blamed on the class file that holds it, so q.User is
  // named and no context is added.
  EXPECT_EQ(field("method ok", false).message, "class format error in q.User");
  EXPECT_EQ(method("method other signature", 0).message,
            "method not found: p.Target.run(Ljava.lang.Object;)V" + ctx);
  EXPECT_EQ(method("static method", 0).message, "incompatible class change in p.Target" + ctx);
  EXPECT_EQ(method("method ok", kInvokeStatic).message, "incompatible class change in p.Target" + ctx);
  EXPECT_EQ(method("method ok", kInvokeInterface).message, "incompatible class change in p.Target" + ctx);
  // The kind of call must match the kind of class in both directions: an interface call on a class
  // fails above, and an ordinary call on an interface fails here.
  EXPECT_EQ(method("interface", 0).message, "incompatible class change in p.Iface" + ctx);
  EXPECT_EQ(method("private method", 0).message, "incompatible class change in p.Target" + ctx);
  // p.Concrete declares no constructor, and the search does not go on to the one in p.Target.
  EXPECT_EQ(method("inherited init", kInvokeSpecial).message, "method not found: p.Concrete.<init>()V" + ctx);
  EXPECT_EQ(method("not a class", 0).message, "class format error in q.User");
}

TEST_F(ResolutionTest, AbstractMethodOfAConcreteClass) {
  // p.Concrete overrides todo; reached through a class that does not, the call is abstract.
  ClassWriter& half = start("p/Half", "p/Target");
  finish(half);
  ClassWriter& caller = start("p/Caller");
  std::uint16_t ref = caller.methodref("p/Half", "todo", "()V");
  finish(caller);
  LinkClass* c = link("p.Caller");
  ASSERT_TRUE(c);
  Result<const MethodDesc*> r = linker.resolveMethod(*c, ref, 0);
  ASSERT_FALSE(r.ok());
  // The user in brackets is still q.User.go although p.Caller holds the reference: it comes from
  // the context set in SetUp, not from the class passed in.
  EXPECT_EQ(r.error().message, "abstract method called: p.Half.todo()V (used in q.User.go)");
}

TEST_F(ResolutionTest, DispatchTablesOfAReferenceSubclass) {
  ClassWriter& ref = start("java/lang/ref/Reference", "java/lang/Object", 0x421);
  ref.field(0x2, "referent", "Ljava/lang/Object;");
  ref.field(0x2, "next", "Ljava/lang/ref/Reference;");
  finish(ref);
  ClassWriter& weak = start("p/Weak", "java/lang/ref/Reference");
  weak.field(0x1, "extra", "I");
  weak.field(0x1, "tag", "Ljava/lang/Object;");
  weak.interfaces.push_back(weak.cls("p/Iface"));
  weak.method(0x1, "<init>", "()V", 0, 1, {0xB1});
  finish(weak);
  LinkClass* w = link("p.Weak");
  ASSERT_TRUE(w);
  Result<DispatchTables> t = linker.buildDispatch(*w);
  ASSERT_TRUE(t.ok()) << t.error().message;
  // referent is at 12, next at 16, the int extra at 20 and tag at 24. The offsets are not in
  // ascending order: referent comes first, the subclass's own field second and next last.
  EXPECT_EQ(t->referenceOffsets, (std::vector<std::int16_t>{12, 24, 16}));
  // For an ordinary object this word is the instance size, 24 + 4 = 28. The array classes below
  // have the top bit set instead.
  EXPECT_EQ(t->sizeWord, 28u);
  ASSERT_EQ(t->interfaces.size(), 1u);
  EXPECT_EQ(t->interfaces[0].interface->name, "p.Iface");
  ASSERT_EQ(t->interfaces[0].methods.size(), 1u);
  EXPECT_EQ(t->interfaces[0].methods[0], nullptr);  // not implemented: the error trap

  Result<DispatchTables> arrays = linker.buildDispatch(*link("[Ljava.lang.String;"));
  ASSERT_TRUE(arrays.ok());
  EXPECT_EQ(arrays->sizeWord, 0x80000102u);
  // An array class declares no methods of its own and has just the three slots of Object.
  EXPECT_EQ(arrays->slots.size(), 3u);
  EXPECT_EQ(linker.buildDispatch(*link("[J"))->sizeWord, 0x80000003u);
}

// The platform classes and the corpus link without a failure.
TEST(LinkerCorpus, EcjOutputLinks) {
  struct DirSource final : ClassSource {
    bool classBytes(std::string_view name, std::vector<std::uint8_t>& bytes) override {
      std::string rel(name);
      for (char& c : rel)
        if (c == '.') c = '/';
      // The platform folder is tried first, so a class present in both folders is taken from
      // there.
      for (const char* root : {BREVANIC_PLATFORM_CLASSES, BREVANIC_CORPUS_CLASSES}) {
        std::ifstream in(std::string(root) + "/" + rel + ".class", std::ios::binary);
        if (!in) continue;
        bytes.assign(std::istreambuf_iterator<char>(in), {});
        return true;
      }
      return false;
    }
  } source;
  names::NameTables names{names::NameTable(names::kNameShape, nullptr),
                          names::NameTable(names::kNameShape, nullptr),
                          names::NameTable(names::kSignatureShape, nullptr)};
  Linker linker(names, source);
  int linked = 0;
  for (const char* root : {BREVANIC_PLATFORM_CLASSES, BREVANIC_CORPUS_CLASSES}) {
    for (auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      if (entry.path().extension() != ".class") continue;
      // Turns the path below the root into a dotted name: java/lang/Object.class becomes
      // java.lang.Object.
      std::string name = std::filesystem::relative(entry.path(), root).replace_extension().string();
      for (char& c : name)
        if (c == '/') c = '.';
      Result<LinkClass*> r = linker.lookupClass(name);
      // The message is evaluated only when the check fails, so error() is not called on a
      // successful result.
      EXPECT_TRUE(r.ok()) << name << ": " << r.error().message;
      ++linked;
    }
  }
  // Without this check the test would pass on empty folders, where the loop has nothing to link.
  EXPECT_GT(linked, 10);
  // findClass is enough here because the loop has already looked up the classes in both folders.
  LinkClass* objects = linker.findClass("corpus.Objects");
  ASSERT_TRUE(objects && objects->isLinked());
  EXPECT_TRUE(Linker::implements(objects, linker.findClass("corpus.Shape")));
  EXPECT_TRUE(linker.buildDispatch(*objects).ok());
}

}  // namespace
}  // namespace brevanic::compiler::link

namespace brevanic::compiler::link {
namespace {

// The device links suite classes against views of image records.
class ImageSource final : public ClassSource {
 public:
  explicit ImageSource(names::NameTables& names) : names_(names) {}
  bool classBytes(std::string_view name, std::vector<std::uint8_t>& bytes) override {
    auto it = suite.find(std::string(name));
    if (it == suite.end()) return false;
    bytes = it->second;
    return true;
  }
  // Fills in the view of the two classes that belong to the image. For other names it returns
  // false, and their bytes come from suite.
  bool imageClass(std::string_view name, ImageClassView& view) override {
    // The last argument decides whether suites may use the method: with false it keeps its slot
    // but counts as not defined.
    auto method = [&](const char* n, names::NameValue sig, std::int32_t slot, bool named) {
      MethodDesc m;
      m.flags = acc::kPublic;
      m.nameValue = names_.methodNames.findOrAdd(n, true);
      m.signatureValue = sig;
      m.slot = slot;
      m.defined = named;
      return m;
    };
    // Short signatures are packed into the value itself. In equals below, the parameter type is in
    // the lowest bits and the return type four bits higher; with no parameters the return type
    // takes the lowest place.
    const names::NameValue voidSig = 0xF000 | names::kVoid;
    if (name == "java.lang.Object") {
      view.index = 16;
      view.flags = acc::kPublic | 0x80000000u;
      view.instanceSize = 12;
      view.virtualSlots = 3;
      view.methods = {method("hashCode", 0xF000 | names::kInt, 0, true),
                      method("equals", 0xF000 | names::kObject | names::kBoolean << 4, 1, true),
                      method("toString", 0xF000 | names::kString, 2, true)};
      return true;
    }
    if (name == "p.Api") {
      view.index = 17;
      view.flags = acc::kPublic | 0x80000000u;
      view.superName = "java.lang.Object";
      view.instanceSize = 20;
      view.depth = 1;
      // Three slots from Object plus run and hidden; the method that is not defined for suites
      // still takes its slot.
      view.virtualSlots = 5;
      view.methods = {method("run", voidSig, 3, true), method("hidden", voidSig, 4, false)};
      FieldDesc count;
      count.flags = acc::kPublic;
      count.nameValue = names_.fieldNames.findOrAdd("count", true);
      count.typeValue = names::kTypeInt;
      count.offset = 12;
      // Starts as a copy of count, so it is a public int as well and differs only in name, offset
      // and defined.
      FieldDesc secret = count;
      secret.nameValue = names_.fieldNames.findOrAdd("secret", true);
      secret.offset = 16;
      secret.defined = false;
      view.fields = {count, secret};
      return true;
    }
    return false;
  }
  std::map<std::string, std::vector<std::uint8_t>> suite;

 private:
  names::NameTables& names_;
};

TEST(ImageViews, SuiteClassesLinkAgainstImageRecords) {
  names::NameTables names{names::NameTable(names::kNameShape, nullptr),
                          names::NameTable(names::kNameShape, nullptr),
                          names::NameTable(names::kSignatureShape, nullptr)};
  ImageSource source(names);
  ClassWriter app("s/App", "p/Api");
  app.field(0x1, "mine", "J");
  app.method(0x1, "run", "()V", 0, 1, {0xB1});
  app.method(0x1, "hidden", "()V", 0, 1, {0xB1});
  // The references must be created before bytes() is called below, so that they are in the pool of
  // the stored class.
  std::uint16_t count = app.fieldref("p/Api", "count", "I");
  std::uint16_t secret = app.fieldref("p/Api", "secret", "I");
  source.suite["s.App"] = app.bytes();
  Linker linker(names, source, {IndexMode::RunTime});
  Result<LinkClass*> r = linker.lookupClass("s.App");
  ASSERT_TRUE(r.ok()) << r.error().message;
  LinkClass& c = **r;
  EXPECT_EQ(c.index, -1);
  EXPECT_EQ(c.super->index, 17);
  EXPECT_EQ(c.depth, 2);
  // p.Api ends at 20, and the long is aligned to 8, so it starts at 24 and the instance ends at
  // 32.
  EXPECT_EQ(c.fields[0].offset, 24);
  EXPECT_EQ(c.instanceSize, 32);
  EXPECT_EQ(c.methods[0].slot, 3);  // overrides the named image method
  EXPECT_EQ(c.methods[1].slot, 5);  // the unnamed one is not defined for suites: a new slot
  EXPECT_EQ(c.virtualSlots, 6);
  EXPECT_TRUE(linker.resolveField(c, count, false).ok());
  Result<const FieldDesc*> f = linker.resolveField(c, secret, false);
  ASSERT_FALSE(f.ok());
  // The field is public and present in the view, yet it is reported as not found because defined
  // is false. No context was set, so the text has no user in brackets.
  EXPECT_EQ(f.error().message, "field not found: p.Api.secret");
  // Class indexes of image classes in signatures are the image's own.
  EXPECT_EQ(linker.classIndex("p.Api"), 17);
}

}  // namespace
}  // namespace brevanic::compiler::link
