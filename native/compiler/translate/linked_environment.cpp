/*
 * Answers the translator's questions about the constant-pool entries used by one method of one
 * linked class. A query resolves its index against the current class through the linker, then has
 * the naming callbacks turn the class, method or field found into a Target. Linker errors go back
 * to the caller where the result type can carry one. For a method call the answer also settles how
 * to dispatch it and whether it can be run in place, a choice the translator's in-place expansions
 * rely on.
 */
#include "compiler/translate/linked_environment.h"

#include "compiler/verify/bytecode.h"

namespace brevanic::compiler::translate {

using codegen::Target;
namespace acc = classfile::acc;
namespace op = verify::op;

const link::MethodDesc* staticInitializer(const link::LinkClass& c) {
  for (const link::MethodDesc& m : c.methods) {
    // The null test comes first because the two after it read through m.method. The pointer
    // returned points into c.methods, so it lasts no longer than that list.
    if (m.method && m.method->isStaticInit() && m.method->hasCode) return &m;
  }
  return nullptr;
}

LinkedEnvironment::LinkedEnvironment(link::Linker& linker, const LinkNaming& naming,
                                     const link::LinkClass& current,
                                     const link::MethodDesc& method)
    : linker_(linker), naming_(naming), current_(current),
      staticInitializer_(method.method->isStaticInit()) {
  linker_.setContext(current.name, method.nameValue);
}

Target LinkedEnvironment::selfClass() { return naming_.classRecord(current_); }

Result<Target> LinkedEnvironment::record(std::string_view className) {
  auto c = linker_.lookupClass(className);
  if (!c.ok()) return c.error();
  return naming_.classRecord(**c);
}

Result<ResolvedField> LinkedEnvironment::field(uint16_t cpIndex, uint8_t opcode) {
  bool isStatic = opcode == op::getstatic || opcode == op::putstatic;
  auto resolved = linker_.resolveField(current_, cpIndex, isStatic);
  if (!resolved.ok()) return resolved.error();
  const link::FieldDesc& f = **resolved;
  // A write needs the linker's further consent after resolution; a refusal is returned before any
  // offset or address is given out.
  if (opcode == op::putstatic || opcode == op::putfield) {
    compiler::Status store = linker_.checkFieldStore(current_, f);
    if (!store) return store.error();
  }
  ResolvedField out;
  // Image fields seen through their records carry no descriptor text, only the type value.
  static constexpr char kLetters[] = "????ZCFDBSIJ";
  // The low four bits index the letters: 10 gives 'I', 11 gives 'J', and 4 to 11 are the values
  // with a letter.
  out.type = f.isReference() ? 'L' : kLetters[f.typeValue & 15];
  if (!isStatic) {
    out.offset = f.offset;
    return out;
  }
  // The value itself is handed out, and the return comes before the address and initialiser are
  // set, so reading such a constant asks for no class initialisation.
  if (f.flags & acc::kConstantInRecord) {
    out.constant = true;
    if (f.isReference()) {
      // For a reference the value is an index into the pool of the class that declares the field,
      // which need not be the current class.
      out.literal = naming_.string(f.owner->file->pool.string(std::uint16_t(f.value)));
      return out;
    }
    // A wide constant keeps its high word in value and its low word in value2. A long 1 has value
    // 0 and value2 1, giving low 1 and high 0; an int 7 gives low 7 and high 0.
    bool wide = out.type == 'J' || out.type == 'D';
    out.low = wide ? f.value2 : f.value;
    out.high = wide ? f.value : 0;
    return out;
  }
  out.address = naming_.staticAddress(f);
  out.initializer = naming_.initializer(*f.owner, current_);
  return out;
}

// Class.newInstance is called as Class.newInstanceFrom(class, calling class), which checks
// that the caller may use the constructor; nothing for any other method.
std::optional<Target> LinkedEnvironment::newInstanceFrom(const link::MethodDesc& m) {
  if (m.owner->name != "java.lang.Class" || m.isStatic()) return std::nullopt;
  // Image classes seen through their records carry the name value only, and Class has one
  // newInstance.
  std::string_view name = m.name;
  if (name.empty()) {
    if (auto bytes = linker_.names().methodNames.name(m.nameValue))
      name = {reinterpret_cast<const char*>(bytes->data()), bytes->size()};
  }
  // An empty descriptor is accepted because image records carry none; one that is present must
  // match.
  if (name != "newInstance" || (!m.descriptor.empty() && m.descriptor != "()Ljava/lang/Object;")) {
    return std::nullopt;
  }
  // The linker's own class is searched first. The callback is the fallback and may be unset, in
  // which case the call is compiled as an ordinary one.
  for (const link::MethodDesc& candidate : m.owner->methods) {
    if (candidate.name == "newInstanceFrom" &&
        candidate.descriptor == "(Ljava/lang/Class;Ljava/lang/Class;)Ljava/lang/Object;") {
      return naming_.methodEntry(candidate);
    }
  }
  if (naming_.newInstanceFrom) return naming_.newInstanceFrom();
  return std::nullopt;
}

namespace {

// The name and descriptor come from the reference, which the method matched: the image's
// member records a suite links against carry name values only.
Inline inlined(const link::MethodDesc& m, const classfile::MemberRef& ref) {
  // A class outside the image gets no expansion, even if it bears a library class's name.
  if (!m.owner->image) return Inline::None;
  const std::string_view name = ref.name, descriptor = ref.descriptor;
  if (m.isStatic()) {
    if (m.owner->name == "java.lang.StringBuffer") {
      return name == "copiedString" && descriptor == "([CI)Ljava/lang/String;" ? Inline::BufferCopiedString
                                                                                : Inline::None;
    }
    return m.owner->name == "java.lang.System" && name == "arraycopy" &&
                   descriptor == "(Ljava/lang/Object;ILjava/lang/Object;II)V"
               ? Inline::ArrayCopy
               : Inline::None;
  }
  if (m.owner->name == "java.lang.Object") {
    return name == "<init>" && descriptor == "()V" ? Inline::ObjectInit : Inline::None;
  }
  if (m.owner->name == "java.lang.String") {
    if (name == "length" && descriptor == "()I") return Inline::StringLength;
    if ((name == "charAt" || name == "at") && descriptor == "(I)C") return Inline::StringCharAt;
    // Only the form with a start index matches, since the scan expects the start in a register;
    // indexOf(I) stays an ordinary call.
    if (name == "indexOf" && descriptor == "(II)I") return Inline::StringIndexOfChar;
  } else if (m.owner->name == "java.lang.StringBuffer") {
    if (name == "length" && descriptor == "()I") return Inline::BufferLength;
    if (name == "charAt" && descriptor == "(I)C") return Inline::BufferCharAt;
    if (name == "append" && descriptor == "(C)Ljava/lang/StringBuffer;") return Inline::BufferAppendChar;
    if (name == "setLength" && descriptor == "(I)V") return Inline::BufferSetLength;
    if (name == "toString" && descriptor == "()Ljava/lang/String;") return Inline::BufferToString;
  } else if (m.owner->name == "java.util.Vector") {
    if (name == "size" && descriptor == "()I") return Inline::VectorSize;
    if (name == "elementAt" && descriptor == "(I)Ljava/lang/Object;") return Inline::VectorElementAt;
    if (name == "addElement" && descriptor == "(Ljava/lang/Object;)V") return Inline::VectorAddElement;
  }
  return Inline::None;
}

}  // namespace

Result<ResolvedMethod> LinkedEnvironment::method(uint16_t cpIndex, uint8_t opcode) {
  std::uint32_t invoke = opcode == op::invokeinterface ? link::kInvokeInterface
                         : opcode == op::invokespecial ? link::kInvokeSpecial
                         : opcode == op::invokestatic  ? link::kInvokeStatic
                                                       : 0;
  auto resolved = linker_.resolveMethod(current_, cpIndex, invoke);
  if (!resolved.ok()) return resolved.error();
  const link::MethodDesc& m = **resolved;
  ResolvedMethod out;
  // This returns before the choice of expansion and dispatch, so the call goes straight to the
  // entry with the caller's class passed along.
  if (std::optional<Target> from = newInstanceFrom(m)) {
    out.entry = *from;
    out.passCallerClass = true;
    return out;
  }
  if (const classfile::MemberRef* ref = current_.file->pool.memberRef(cpIndex)) {
    out.inlined = inlined(m, *ref);
    // This depends on the order of the Inline enumerators: the Vector kinds must stay at or after
    // VectorSize. Their expansions compare the receiver's class record with this one, so that a
    // subclass of Vector gets the real call.
    if (out.inlined >= Inline::VectorSize) out.inlinedClass = naming_.classRecord(*m.owner);
    // These two need the record of String, the class of their result, not that of the owner. If
    // String cannot be looked up, the whole query fails.
    if (out.inlined == Inline::BufferCopiedString || out.inlined == Inline::BufferToString) {
      Result<Target> string = record("java.lang.String");
      if (!string.ok()) return string.error();
      out.inlinedClass = *string;
    }
  }
  if (opcode == op::invokeinterface) {
    out.dispatch = Dispatch::Interface;
    out.slot = std::uint32_t(m.slot);
    // A slot below zero falls through to the direct entry. Abstract and native methods go through
    // their slot even when they or their class are final.
    out.interfaceRecord = naming_.classRecord(*m.owner);
  } else if (opcode == op::invokevirtual && m.slot >= 0 &&
             (m.flags & (acc::kAbstract | acc::kNative) ||
              !((m.flags | m.owner->flags) & acc::kFinal))) {
    out.dispatch = Dispatch::Virtual;
    out.slot = std::uint32_t(m.slot);
  } else {
    // Static, special and private calls, and a final method or any method of a final
    // class, which has one body whatever the receiver.
    out.entry = naming_.methodEntry(m);
    // Only a static call can be the first use of the class here, so the other direct calls carry
    // no initialiser.
    if (opcode == op::invokestatic) out.initializer = naming_.initializer(*m.owner, current_);
  }
  return out;
}

Result<ResolvedClass> LinkedEnvironment::classAt(uint16_t cpIndex) {
  auto c = linker_.resolveClass(current_, cpIndex);
  if (!c.ok()) return c.error();
  ResolvedClass out;
  out.record = naming_.classRecord(**c);
  out.initializer = naming_.initializer(**c, current_);
  return out;
}

Result<Target> LinkedEnvironment::arrayOf(uint16_t cpIndex) {
  std::string_view name = current_.file->pool.className(cpIndex);
  // An array class gains one more bracket and any other class is wrapped: "[I" becomes "[[I", and
  // "java.lang.String" becomes "[Ljava.lang.String;". The name must not be empty, as its first
  // character is read.
  return record(name[0] == '[' ? "[" + std::string(name) : "[L" + std::string(name) + ";");
}

Result<std::vector<Target>> LinkedEnvironment::arrayLevels(uint16_t cpIndex, uint32_t dimensions) {
  std::string_view name = current_.file->pool.className(cpIndex);
  std::vector<Target> levels;
  // Outermost level first: "[[I" with two dimensions gives the records of "[[I" and "[I". The loop
  // also stops when the brackets run out, so the list can be shorter than dimensions.
  for (uint32_t level = 0; level < dimensions && level < name.size() && name[level] == '['; ++level) {
    auto r = record(name.substr(level));
    if (!r.ok()) return r.error();
    levels.push_back(*r);
  }
  return levels;
}

Target LinkedEnvironment::primitiveArray(uint8_t typeCode) {
  // The verifier has checked the type code.
  auto c = linker_.primitiveArrayClass(typeCode);
  // The return type has no room for an error, so a failed lookup yields an empty Target.
  return c.ok() ? naming_.classRecord(**c) : Target{};
}

Target LinkedEnvironment::string(uint16_t cpIndex) {
  return naming_.string(current_.file->pool.string(cpIndex));
}

Target LinkedEnvironment::message(const std::string& text) {
  return naming_.string(text);
}

std::vector<StaticConstant> LinkedEnvironment::staticConstants() {
  std::vector<StaticConstant> constants;
  // Only the static initialiser gets a list; for any other method it is empty.
  if (!staticInitializer_) return constants;
  for (const link::FieldDesc& f : current_.fields) {
    // Fields owned by another class are passed over, as are reference constants, whose value is a
    // pool index and not the word to store.
    if (f.owner != &current_ || !(f.flags & acc::kInitFromConstant) || f.isReference()) continue;
    char type = f.descriptor[0];
    bool wide = type == 'J' || type == 'D';
    // The low word goes first, as in field(): a long of 2^32 has value 1 and value2 0, giving low
    // 0 and high 1.
    constants.push_back({naming_.staticAddress(f), type, wide ? f.value2 : f.value, wide ? f.value : 0});
  }
  return constants;
}

}  // namespace brevanic::compiler::translate
