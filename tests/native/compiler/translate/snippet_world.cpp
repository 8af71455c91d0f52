/*
 * Loads class files and translates their methods into one code sink, answering the translator's
 * questions about fields, methods, classes and strings along the way. The constructor parses the
 * classes and gives methods with code a symbol each, so a call can be emitted before its callee
 * has been translated. Compiling a method first makes its class the current one, because the
 * lookups by constant pool index read that class's pool. It then binds the method's symbol to its
 * entry. Vtables hold zeros until they are filled, which needs the virtual methods compiled and
 * the final base address known.
 */
#include "snippet_world.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "compiler/classfile/parser.h"
#include "compiler/codegen/code_address.h"
#include "compiler/verify/bytecode.h"

namespace brevanic::compiler::translate::testing {

namespace {

// Decides which methods own a vtable slot. The constructor, fillVtables and virtualSlot all count
// in declaration order with this test, so slot numbers agree only while they share it.
bool isVirtual(const classfile::Method& m) {
  using namespace classfile::acc;
  return !(m.flags & (kStatic | kPrivate)) && m.name != "<init>";
}

uint32_t elementSize(char letter) {
  switch (letter) {
    case 'Z': case 'B': return 1;
    case 'C': case 'S': return 2;
    case 'J': case 'D': return 8;
    default: return 4;
  }
}

// The verifier's "makes calls" flag: the method invokes.
uint32_t verifierFlags(const classfile::Method& m) {
  namespace op = verify::op;
  // Steps from instruction to instruction, so an operand byte is not mistaken for an invoke
  // opcode. A length of 0 ends the walk, since pc would otherwise never advance.
  for (uint32_t pc = 0; pc < m.code.size();) {
    const uint8_t opcode = m.code[pc];
    if (opcode >= op::invokevirtual && opcode <= op::invokeinterface) return 0x100000;
    const uint64_t length = verify::instructionLength(m.code, pc);
    if (length == 0) break;
    pc += uint32_t(length);
  }
  return 0;
}

}  // namespace

SnippetWorld::SnippetWorld(const std::string& folder, const std::vector<std::string>& classes,
                           codegen::BlockCodeSink::Resolver resolver,
                           std::optional<uint32_t> plannedBase) {
  for (const std::string& name : classes) {
    std::string path = folder + "/" + name + ".class";
    // Turns the dots of the class name into slashes but spares the folder and the six characters
    // of ".class": folder "out" and class "a.B" give "out/a/B.class".
    std::replace(path.begin() + long(folder.size()) + 1, path.end() - 6, '.', '/');
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    Result<const classfile::ClassFile*> parsed =
        classfile::parseClassFile({bytes, name}, names_, indexer_, arena_);
    if (!parsed) throw std::runtime_error(parsed.error().message);
    files_[name] = *parsed;
  }
  // The generator holds on to this sink and the compiler is built on both, so they are created in
  // this order.
  sink_ = std::make_unique<codegen::BlockCodeSink>(std::move(resolver), 64, plannedBase);
  gen_ = std::make_unique<codegen::ArmCodeGenerator>(*sink_);
  compiler_ = std::make_unique<MethodCompiler>(*gen_, *sink_);
  compiler_->keepCallSiteRecords(true);
  for (auto& [name, file] : files_) {
    uint32_t fields = 0;
    for (const classfile::Field& f : file->fields) {
      if (!(f.flags & classfile::acc::kStatic)) ++fields;
    }
    std::vector<uint32_t>& vtable = vtables_[name];
    // Two words come before the method slots, so slot n lives at index n + 2.
    vtable.assign(2, 0);
    for (const classfile::Method& m : file->methods) {
      if (m.hasCode) symbols_[{name, std::string(m.name), std::string(m.descriptor)}] = sink_->newSymbol();
      if (isVirtual(m)) vtable.push_back(0);
    }
    // The vtable's address is taken only after the last push_back, because growth can move the
    // storage; the vector must keep its size from here on. The object size is a 12-byte header
    // plus one word per instance field, so three fields give 24.
    classStubs_[name] = ClassStub{wordAddress(vtable.data()), 12 + 4 * fields};
  }
}

const classfile::ClassFile* SnippetWorld::find(std::string_view cls) const {
  auto it = files_.find(cls);
  return it == files_.end() ? nullptr : it->second;
}

// The class must be one the constructor loaded, as the result of find is dereferenced unchecked.
const classfile::ClassFile& SnippetWorld::file(const std::string& cls) const { return *find(cls); }

const classfile::Method& SnippetWorld::method(const std::string& cls, const std::string& name) const {
  for (const classfile::Method& m : find(cls)->methods) {
    if (m.name == name) return m;
  }
  throw std::runtime_error("no method " + name);
}

void SnippetWorld::compileAll() {
  for (auto& [name, file] : files_) {
    for (const classfile::Method& m : file->methods) {
      if (m.hasCode) compile(name, std::string(m.name));
    }
  }
}

CompiledMethod SnippetWorld::compile(const std::string& cls, const std::string& name) {
  const classfile::Method& m = method(cls, name);
  // Must precede translate, which calls back into this object for lookups in the current class's
  // pool.
  current_ = find(cls);
  CompiledMethod out = compiler_->translate(*current_, m, verifierFlags(m), *this);
  Key key{cls, std::string(m.name), std::string(m.descriptor)};
  sink_->setSymbolValue(symbols_.at(key), out.entry);
  compiled_[key] = out;
  return out;
}

// Ignores the descriptor: among compiled overloads, the one whose descriptor sorts first is
// returned.
CompiledMethod SnippetWorld::compiled(const std::string& cls, const std::string& name) const {
  for (const auto& [key, c] : compiled_) {
    if (key.cls == cls && key.name == name) return c;
  }
  throw std::runtime_error("not compiled: " + name);
}

// Throws if a virtual method of any loaded class has not been compiled. Entries are overwritten in
// place, so the vtable addresses in the class stubs stay valid.
void SnippetWorld::fillVtables(uint32_t baseAddress) {
  for (auto& [name, file] : files_) {
    std::vector<uint32_t>& vtable = vtables_[name];
    size_t slot = 2;
    for (const classfile::Method& m : file->methods) {
      if (!isVirtual(m)) continue;
      uint32_t entry = compiled(name, std::string(m.name)).entry;
      // Entries count from kCodeBase, so one at kCodeBase + 0x40 with a base of 0x8000 becomes
      // 0x8040.
      vtable[slot++] = baseAddress + (entry - codegen::kCodeBase);
    }
  }
}

// Must match the object size computed in the constructor: the first instance field is at 12, the
// second at 16, and statics take no room.
int32_t SnippetWorld::fieldOffset(const classfile::ClassFile& cls, std::string_view name) const {
  int32_t offset = 12;
  for (const classfile::Field& f : cls.fields) {
    if (f.flags & classfile::acc::kStatic) continue;
    if (f.name == name) return offset;
    offset += 4;
  }
  throw std::runtime_error("no field " + std::string(name));
}

// The slot is zero-based and leaves out the two leading vtable words; -1 means no virtual method
// has this name.
int SnippetWorld::virtualSlot(const classfile::ClassFile& cls, std::string_view name) const {
  int slot = 0;
  for (const classfile::Method& m : cls.methods) {
    if (!isVirtual(m)) continue;
    if (m.name == name) return slot;
    ++slot;
  }
  return -1;
}

Target SnippetWorld::selfClass() { return Target::absolute(wordAddress(&classStubs_[std::string(current_->name)])); }

Result<ResolvedField> SnippetWorld::field(uint16_t cpIndex, uint8_t opcode) {
  bool isStatic = opcode == verify::op::getstatic || opcode == verify::op::putstatic;
  const classfile::MemberRef* ref = current_->pool.memberRef(cpIndex);
  std::string owner(ref->className);
  if (std::count(missing.begin(), missing.end(), owner)) {
    return Error{ErrorKind::NoClassDefFoundError, "class not found: " + owner};
  }
  ResolvedField f;
  // Arrays count as references: "[I" and "Ljava/lang/String;" both give 'L', while "I" stays 'I'.
  f.type = ref->descriptor[0] == '[' ? 'L' : ref->descriptor[0];
  if (!isStatic) {
    f.offset = fieldOffset(*find(owner), ref->name);
    return f;
  }
  std::string key = owner + "." + std::string(ref->name);
  auto slot = staticSlots_.find(key);
  if (slot == staticSlots_.end()) {
    uint32_t next = 0;
    // Each new static field starts two words above the highest slot in use, leaving room for a
    // 64-bit value: 0, 2, 4 and so on. The 64 words thus hold 32 fields.
    for (auto& [k, v] : staticSlots_) next = std::max(next, v + 2);
    slot = staticSlots_.emplace(key, next).first;
  }
  // The address points into the statics vector, so that vector must not be resized once code
  // refers to it.
  f.address = Target::absolute(wordAddress(&statics_[slot->second]));
  return f;
}

Result<ResolvedMethod> SnippetWorld::method(uint16_t cpIndex, uint8_t opcode) {
  const classfile::MemberRef* ref = current_->pool.memberRef(cpIndex);
  std::string owner(ref->className);
  if (std::count(missing.begin(), missing.end(), owner)) {
    return Error{ErrorKind::NoClassDefFoundError, "class not found: " + owner};
  }
  ResolvedMethod m;
  if (owner == "java.lang.Object" && ref->name == "<init>") {
    m.entry = objectInit;
    return m;
  }
  if (owner == "java.lang.String" && ref->name == "length" && ref->descriptor == "()I") {
    m.inlined = Inline::StringLength;
    return m;
  }
  if (owner == "java.lang.String" && ref->name == "charAt" && ref->descriptor == "(I)C") {
    m.inlined = Inline::StringCharAt;
    return m;
  }
  if (owner == "java.lang.String" && ref->name == "indexOf" && ref->descriptor == "(II)I") {
    m.inlined = Inline::StringIndexOfChar;
    return m;
  }
  // StringBuffer's small methods run in place as the image's do; the rare case's call goes to
  // an address no test runs.
  if (owner == "java.lang.StringBuffer") {
    if (ref->name == "length" && ref->descriptor == "()I") m.inlined = Inline::BufferLength;
    if (ref->name == "charAt" && ref->descriptor == "(I)C") m.inlined = Inline::BufferCharAt;
    if (ref->name == "append" && ref->descriptor == "(C)Ljava/lang/StringBuffer;") m.inlined = Inline::BufferAppendChar;
    // Other StringBuffer methods fall through to the symbol lookup and fail there unless the class
    // was loaded.
    if (m.inlined != Inline::None) {
      m.entry = Target::absolute(0x1400);
      return m;
    }
  }
  auto symbol = symbols_.find({owner, std::string(ref->name), std::string(ref->descriptor)});
  if (symbol == symbols_.end()) {
    return Error{ErrorKind::Error, "method not found: " + owner + "." + std::string(ref->name)};
  }
  int slot = virtualSlot(*find(owner), ref->name);
  // Other invoke opcodes, and methods without a slot such as private ones, bind directly to the
  // callee's symbol.
  if (opcode == verify::op::invokevirtual && slot >= 0) {
    m.dispatch = Dispatch::Virtual;
    m.slot = uint32_t(slot);
  } else {
    m.entry = Target::symbol(symbol->second);
  }
  return m;
}

Result<ResolvedClass> SnippetWorld::classAt(uint16_t cpIndex) {
  std::string name(current_->pool.className(cpIndex));
  if (std::count(missing.begin(), missing.end(), name)) {
    return Error{ErrorKind::NoClassDefFoundError, "class not found: " + name};
  }
  auto stub = classStubs_.find(name);
  // A class that was not loaded is no error unless listed as missing; it gets a fixed address.
  if (stub == classStubs_.end()) return ResolvedClass{Target::absolute(0x2000), std::nullopt};
  return ResolvedClass{Target::absolute(wordAddress(&stub->second)), std::nullopt};
}

Result<Target> SnippetWorld::arrayOf(uint16_t cpIndex) {
  std::string name(current_->pool.className(cpIndex));
  if (std::count(missing.begin(), missing.end(), name)) {
    return Error{ErrorKind::NoClassDefFoundError, "class not found: " + name};
  }
  // Array targets here carry the element size instead of an address; a reference takes 4 bytes.
  return Target::absolute(4);
}

Result<std::vector<Target>> SnippetWorld::arrayLevels(uint16_t cpIndex, uint32_t dimensions) {
  std::string_view name = current_->pool.className(cpIndex);
  std::vector<Target> levels;
  for (uint32_t level = 0; level < dimensions; ++level) {
    // Works from the outermost level inwards: "[[B" with two dimensions gives 4 for the inner
    // arrays' references, then 1 for the bytes. The name needs at least as many brackets as
    // dimensions.
    levels.push_back(Target::absolute(elementSize(name[level + 1])));
  }
  return levels;
}

Target SnippetWorld::primitiveArray(uint8_t typeCode) {
  // Indexed by type code. Only 4 to 11 have a size, and callers must stay within them; code 10,
  // for example, gives 4.
  static constexpr uint32_t kSizes[12] = {0, 0, 0, 0, 1, 2, 4, 8, 1, 2, 4, 8};
  return Target::absolute(kSizes[typeCode & 15]);
}

Target SnippetWorld::string(uint16_t cpIndex) {
  // Laid out as the image's constants are: value 0, offset the characters' address.
  std::string_view text = current_->pool.string(cpIndex);
  // Keyed by text, so equal constants share one object, even across classes.
  auto& constant = constants_[std::string(text)];
  if (!constant) {
    constant = std::make_unique<ConstantString>();
    constant->characters.assign(text.begin(), text.end());
    auto& object = *reinterpret_cast<kernel::StringObject*>(constant->object);
    // Read after the assignment, which may move the characters. A short text can be stored inside
    // the ConstantString itself, so that object stays at a fixed heap address behind its
    // unique_ptr.
    object.offset = int32_t(wordAddress(constant->characters.data()));
    object.count = int32_t(text.size());
  }
  return Target::absolute(wordAddress(constant->object));
}

}  // namespace brevanic::compiler::translate::testing
