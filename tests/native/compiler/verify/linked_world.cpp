#include "linked_world.h"

#include "class_writer.h"
#include "compiler/link/linker.h"
#include "compiler/verify/linked_class.h"

namespace brevanic::compiler::verify::testing {
namespace {

using compiler::testing::Bytes;
using compiler::testing::ClassWriter;

constexpr std::uint16_t kPublic = 0x1;

class MapSource final : public link::ClassSource {
 public:
  explicit MapSource(std::map<std::string, std::vector<std::uint8_t>> classes)
      : classes_(std::move(classes)) {}
  bool classBytes(std::string_view name, std::vector<std::uint8_t>& bytes) override {
    auto it = classes_.find(std::string(name));
    if (it == classes_.end()) return false;
    bytes = it->second;
    return true;
  }

 private:
  std::map<std::string, std::vector<std::uint8_t>> classes_;
};

// aload_0, invokespecial <the superclass constructor>, return
std::vector<std::uint8_t> superCall(std::uint16_t init) {
  return {0x2a, 0xb7, std::uint8_t(init >> 8), std::uint8_t(init), 0xb1};
}

void writeItems(Bytes& out, const std::vector<VerificationItem>& items) {
  out.u2(static_cast<unsigned>(items.size()));
  for (const auto& item : items) {
    out.u1(static_cast<unsigned>(item.tag));
    if (item.tag == ItemTag::Object || item.tag == ItemTag::Uninitialized) out.u2(item.data);
  }
}

}  // namespace

LinkedWorld::LinkedWorld() {
  ClassWriter object("java/lang/Object", "");
  object.method(kPublic, "<init>", "()V", 0, 1, {0xb1});
  classes_["java.lang.Object"] = object.bytes();
  for (auto [name, super] : {std::pair{"java/lang/Throwable", "java/lang/Object"},
                             {"java/lang/Exception", "java/lang/Throwable"},
                             {"t/Base", "java/lang/Object"},
                             {"t/Other", "java/lang/Object"}}) {
    ClassWriter w(name, super);
    std::uint16_t init = w.methodref(super, "<init>", "()V");
    w.method(kPublic, "<init>", "()V", 1, 1, superCall(init));
    if (std::string_view(name) == "t/Base") w.field(kPublic, "inherited", "I");
    if (std::string_view(name) == "t/Other") w.method(kPublic, "foo", "()V", 0, 1, {0xb1});
    std::string dotted(name);
    for (char& c : dotted) c = c == '/' ? '.' : c;
    classes_[dotted] = w.bytes();
  }
  ClassWriter string("java/lang/String");
  string.flags = 0x31;
  classes_["java.lang.String"] = string.bytes();
  ClassWriter runnable("t/Runnable");
  runnable.flags = 0x601;
  runnable.method(0x401, "run", "()V");
  classes_["t.Runnable"] = runnable.bytes();
  sample(nullptr);
}

// t.Sample's pool gets its entries in a fixed order, so every version of the class has the
// same indexes; the method under test comes last.
std::vector<std::uint8_t> LinkedWorld::sample(const MethodSpec* method) {
  ClassWriter w("t/Sample", "t/Base");
  Pool& p = pool_;
  p.sampleCount = w.fieldref("t/Sample", "count", "I");
  p.sample = w.cls("t/Sample");
  p.string = w.cls("java/lang/String");
  p.intConst = w.integer(5);
  p.longConst = w.longValue(7);
  p.str = w.string("text");
  p.objectInit = w.methodref("java/lang/Object", "<init>", "()V");
  std::uint16_t runnableClass = w.cls("t/Runnable");
  std::uint16_t runNat = w.nameAndType("run", "()V");
  p.runnableRun = w.rawEntry({11, std::uint8_t(runnableClass >> 8), std::uint8_t(runnableClass),
                              std::uint8_t(runNat >> 8), std::uint8_t(runNat)});
  p.intArray = w.cls("[I");
  p.throwable = w.cls("java/lang/Throwable");
  p.baseInherited = w.fieldref("t/Base", "inherited", "I");
  p.baseInit = w.methodref("t/Base", "<init>", "()V");
  p.sampleInit = w.methodref("t/Sample", "<init>", "()V");
  p.intArray2 = w.cls("[[I");
  p.otherFoo = w.methodref("t/Other", "foo", "()V");
  p.other = w.cls("t/Other");
  p.otherInit = w.methodref("t/Other", "<init>", "()V");
  p.exception = w.cls("java/lang/Exception");
  p.missing = w.cls("t/Missing");
  w.interfaces.push_back(runnableClass);

  w.field(0, "count", "I");
  w.method(0, "<init>", "()V", 1, 1, superCall(p.baseInit));
  if (method) {
    std::vector<compiler::testing::Handler> handlers;
    for (const auto& h : method->handlers) handlers.push_back({h.startPc, h.endPc, h.handlerPc, h.catchType});
    std::vector<compiler::testing::Attribute> attributes;
    if (!method->frames.empty()) {
      Bytes map;
      map.u2(static_cast<unsigned>(method->frames.size()));
      for (const auto& f : method->frames) {
        map.u2(f.offset);
        writeItems(map, f.locals);
        writeItems(map, f.stack);
      }
      attributes.push_back(w.attribute("StackMap", map.b));
    }
    w.method(static_cast<std::uint16_t>(method->flags), method->name, method->descriptor,
             method->maxStack, method->maxLocals, method->code, handlers, attributes);
  }
  return w.bytes();
}

Status LinkedWorld::verify(const MethodSpec& method) {
  std::map<std::string, std::vector<std::uint8_t>> classes = classes_;
  classes["t.Sample"] = sample(&method);
  MapSource source(std::move(classes));
  names::NameTables names{names::NameTable(names::kNameShape, nullptr),
                          names::NameTable(names::kNameShape, nullptr),
                          names::NameTable(names::kSignatureShape, nullptr)};
  link::Linker linker(names, source);
  Result<link::LinkClass*> cls = linker.lookupClass("t.Sample");
  if (!cls) return cls.error();
  Verifier verifier;
  Result<std::vector<MethodFacts>> facts = verifyLinkedClass(verifier, linker, **cls);
  if (!facts) return facts.error();
  return {};
}

}  // namespace brevanic::compiler::verify::testing
