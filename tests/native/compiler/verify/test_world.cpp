#include "test_world.h"

namespace brevanic::compiler::verify::testing {

TestWorld::TestWorld() {
  add("java.lang.Object", "");
  add("java.lang.Throwable", "java.lang.Object");
  add("java.lang.Exception", "java.lang.Throwable");
  add("java.lang.String", "java.lang.Object");
  add("t.Runnable", "java.lang.Object", true);
  add("t.Base", "java.lang.Object");
  self_ = add("t.Sample", "t.Base");
  classes_[(self_ - 16) / 4].interfaces.push_back(byName_.at("t.Runnable"));
  add("t.Other", "java.lang.Object");

  entry(cp::Object, CpTag::Class, "java.lang.Object");
  entry(cp::Sample, CpTag::Class, "t.Sample");
  entry(cp::String, CpTag::Class, "java.lang.String");
  entry(cp::Int, CpTag::Integer);
  entry(cp::Float, CpTag::Float);
  entry(cp::Long, CpTag::Long);
  entry(cp::Double, CpTag::Double);
  entry(cp::Str, CpTag::String);
  member(cp::SampleCount, CpTag::Fieldref, "t.Sample", "count", "I");
  member(cp::SampleTotal, CpTag::Fieldref, "t.Sample", "total", "J", true);
  member(cp::ObjectInit, CpTag::Methodref, "java.lang.Object", "<init>", "()V");
  member(cp::SampleRun, CpTag::Methodref, "t.Sample", "run", "()V");
  member(cp::RunnableRun, CpTag::InterfaceMethodref, "t.Runnable", "run", "()V");
  entry(cp::Runnable, CpTag::Class, "t.Runnable");
  entry(cp::IntArray, CpTag::Class, "[I");
  entry(cp::Throwable, CpTag::Class, "java.lang.Throwable");
  member(cp::BaseInherited, CpTag::Fieldref, "t.Base", "inherited", "I");
  member(cp::BaseInit, CpTag::Methodref, "t.Base", "<init>", "()V");
  entry(cp::Base, CpTag::Class, "t.Base");
  member(cp::SampleInit, CpTag::Methodref, "t.Sample", "<init>", "()V");
  entry(cp::IntArray2, CpTag::Class, "[[I");
  entry(cp::Utf8, CpTag::Utf8);
  member(cp::SampleStat, CpTag::Methodref, "t.Sample", "stat", "(I)I", true);
  entry(cp::StringArray, CpTag::Class, "[Ljava.lang.String;");
  member(cp::SampleInitI, CpTag::Methodref, "t.Sample", "<init>", "(I)V");
  member(cp::SampleName, CpTag::Fieldref, "t.Sample", "name", "Ljava/lang/String;");
  entry(cp::Exception, CpTag::Class, "java.lang.Exception");
  member(cp::OtherFoo, CpTag::Methodref, "t.Other", "foo", "()V");
  entry(cp::Other, CpTag::Class, "t.Other");
  member(cp::OtherInit, CpTag::Methodref, "t.Other", "<init>", "()V");
  member(cp::SampleTakeLong, CpTag::Methodref, "t.Sample", "take", "(JLjava/lang/String;D)V", true);
  entry(cp::Missing, CpTag::Class, "t.Missing");
  for (Entry& e : pool_)
    for (std::uint16_t i = 1; i < cp::Count; ++i)
      if (e.ref.name.size() && pool_[i].tag == CpTag::Class && pool_[i].text == e.refClass)
        e.ref.classIndex = i;
}

ClassRef TestWorld::add(std::string name, std::string super, bool interface) {
  ClassRef ref = static_cast<ClassRef>(16 + 4 * classes_.size());
  classes_.push_back({name, super.empty() ? 0 : byName_.at(super), interface, {}});
  byName_[name] = ref;
  return ref;
}

void TestWorld::entry(std::uint16_t index, CpTag tag, std::string text) {
  pool_[index].tag = tag;
  pool_[index].text = std::move(text);
}

void TestWorld::member(std::uint16_t index, CpTag tag, std::string cls, std::string name,
                       std::string descriptor, bool isStatic) {
  Entry& e = pool_[index];
  e.tag = tag;
  e.refClass = std::move(cls);
  e.refName = std::move(name);
  e.refDescriptor = std::move(descriptor);
  e.isStatic = isStatic;
  e.ref.className = e.refClass;
  e.ref.name = e.refName;
  e.ref.descriptor = e.refDescriptor;
}

CpTag TestWorld::tag(std::uint32_t index) const {
  return index < cp::Count ? pool_[index].tag : CpTag::Invalid;
}

std::string_view TestWorld::className(std::uint32_t index) const {
  return tag(index) == CpTag::Class ? std::string_view(pool_[index].text) : std::string_view();
}

const classfile::MemberRef* TestWorld::memberRef(std::uint32_t index) const {
  CpTag t = tag(index);
  return t == CpTag::Fieldref || t == CpTag::Methodref || t == CpTag::InterfaceMethodref
             ? &pool_[index].ref : nullptr;
}

// Array classes are made on demand when their element class exists.
ClassRef TestWorld::find(std::string_view name) {
  if (auto it = byName_.find(name); it != byName_.end()) return it->second;
  if (name.size() < 2 || name[0] != '[') return 0;
  std::string_view element = name.substr(1);
  bool known = element.size() == 1 ? std::string_view("ZBCSIJFD").find(element[0]) != std::string_view::npos
               : element[0] == 'L' && element.back() == ';' ? find(element.substr(1, element.size() - 2)) != 0
               : find(element) != 0;
  return known ? add(std::string(name), "java.lang.Object") : 0;
}

bool TestWorld::isAssignableFrom(ClassRef to, ClassRef from) {
  if (to == from || to == byName_.at("java.lang.Object")) return true;
  std::string toName = at(to).name, fromName = at(from).name;  // find() may grow the table
  if (toName[0] == '[' && fromName[0] == '[') {
    std::string_view a = std::string_view(toName).substr(1), b = std::string_view(fromName).substr(1);
    if (a.size() == 1 || b.size() == 1) return a == b;
    auto elem = [this](std::string_view e) {
      return e[0] == 'L' ? find(e.substr(1, e.size() - 2)) : find(e);
    };
    return isAssignableFrom(elem(a), elem(b));
  }
  for (ClassRef c = from; c != 0; c = at(c).super) {
    if (c == to) return true;
    std::vector<ClassRef> interfaces = at(c).interfaces;
    for (ClassRef i : interfaces)
      if (isAssignableFrom(to, i)) return true;
  }
  return false;
}

Result<ClassRef> TestWorld::resolveClass(std::uint16_t index) {
  ClassRef c = find(pool_[index].text);
  if (c == 0) return Error{ErrorKind::NoClassDefFoundError, "class not found: " + pool_[index].text};
  return c;
}

Result<Member> TestWorld::resolveField(std::uint16_t index, bool isStatic) {
  const Entry& e = pool_[index];
  if (e.isStatic != isStatic)
    return Error{ErrorKind::Error, "incompatible class change in " + e.refClass};
  return Member{find(e.refClass), e.isStatic ? classfile::acc::kStatic : 0u};
}

Result<Member> TestWorld::resolveMethod(std::uint16_t index, std::uint32_t invocation) {
  const Entry& e = pool_[index];
  return Member{find(e.refClass), e.isStatic ? classfile::acc::kStatic : 0u};
}

classfile::Method MethodSpec::method() const {
  built_.clear();
  for (const Frame& f : frames) built_.push_back({f.offset, f.locals, f.stack});
  classfile::Method m{};
  m.flags = flags | (name == "<init>" ? classfile::acc::kConstructor : 0);
  m.name = name;
  m.descriptor = descriptor;
  m.maxStack = maxStack;
  m.maxLocals = maxLocals;
  m.hasCode = true;
  m.code = code;
  m.handlers = handlers;
  m.hasStackMap = !frames.empty();
  m.stackMap = built_;
  return m;
}

Status verifyMethods(TestWorld& world, std::initializer_list<const MethodSpec*> methods,
                     std::vector<MethodFacts>* facts, StateObserver* observer) {
  std::vector<classfile::Method> built;
  for (const MethodSpec* m : methods) built.push_back(m->method());
  std::vector<MethodFacts> out(built.size());
  Verifier verifier;
  Status status = verifier.verifyClass(built, world, out, observer);
  if (facts) *facts = out;
  return status;
}

}  // namespace brevanic::compiler::verify::testing
