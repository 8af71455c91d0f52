#pragma once
// A parsed class file: constant pool, fields and methods with their bytecode, exception
// tables and stack maps. Everything the parser hands out has been range- and tag-checked:
// every constant-pool index held in these structures names an entry of the expected kind
// (bytecode operands are not looked at here). The structures live in the parse's arena and
// hold no pointer into the input bytes.
#include <cstdint>
#include <span>
#include <string_view>

#include "compiler/names/name_table.h"
#include "compiler/names/signature.h"

namespace brevanic::compiler::classfile {

using names::NameValue;

// Access flags as in the class file, and the flags the loader adds in the same words.
namespace acc {
inline constexpr std::uint32_t kPublic = 0x0001, kPrivate = 0x0002, kProtected = 0x0004,
                               kStatic = 0x0008, kFinal = 0x0010, kSuper = 0x0020,
                               kSynchronized = 0x0020, kVolatile = 0x0040, kTransient = 0x0080,
                               kNative = 0x0100, kInterface = 0x0200, kAbstract = 0x0400,
                               kStrict = 0x0800;
// Methods.
inline constexpr std::uint32_t kHasHandlers = 0x10000, kDispatched = 0x200000,
                               kHasExceptions = 0x400000, kConstructor = 0x4000000,
                               kStaticInit = 0x10000000;
// Fields.
inline constexpr std::uint32_t kConstantInRecord = 0x1000000, kInitFromConstant = 0x4000000;
}  // namespace acc

enum class CpTag : std::uint8_t {
  Invalid = 0,  // index 0, the second half of a Long or Double, or out of range
  Utf8 = 1,
  Integer = 3,
  Float = 4,
  Long = 5,
  Double = 6,
  Class = 7,
  String = 8,
  Fieldref = 9,
  Methodref = 10,
  InterfaceMethodref = 11,
  NameAndType = 12,
};

// A Fieldref, Methodref or InterfaceMethodref entry with its parts looked up.
struct MemberRef {
  std::uint16_t classIndex = 0;        // constant-pool index of the Class entry
  std::uint16_t nameAndTypeIndex = 0;  // constant-pool index of the NameAndType entry
  std::string_view className;          // dotted ("java.lang.Object", "[I")
  std::string_view name;
  std::string_view descriptor;         // as in the class file ('/' separators)
  NameValue nameValue = 0;             // field-name or method-name table value
  NameValue typeValue = 0;             // fields: type value; methods: signature value
};

class ConstantPool {
 public:
  std::uint16_t count() const { return count_; }
  // The tag at an index; Invalid for 0, out-of-range indexes and second halves.
  CpTag tag(std::uint32_t index) const {
    return index < count_ ? static_cast<CpTag>(tags_[index]) : CpTag::Invalid;
  }
  bool is(std::uint32_t index, CpTag t) const { return t != CpTag::Invalid && tag(index) == t; }

  // The value word in the internal form: Integer the int; Float its bits; Long and Double the
  // high word (the low word is value(index + 1)); Class the name's Utf8 index; String the
  // Utf8 index; member refs class index << 16 | name-and-type index; NameAndType of a field
  // reference name value << 16 | type value, of a method reference name value << 16 |
  // signature value, unused ones name index << 16 | descriptor index.
  // Values and member references read 0 and none while the class is swapped out.
  std::uint32_t value(std::uint32_t index) const { return index < values_.size() ? values_[index] : 0; }
  std::int64_t longValue(std::uint32_t index) const {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(value(index)) << 32 | value(index + 1));
  }

  // The bytes of a Utf8 entry (modified UTF-8, checked); empty for other entries.
  std::string_view utf8(std::uint32_t index) const { return is(index, CpTag::Utf8) ? text_[index] : std::string_view(); }
  // The dotted class name of a Class entry; empty for other entries.
  std::string_view className(std::uint32_t index) const { return is(index, CpTag::Class) ? text_[index] : std::string_view(); }
  // The modified UTF-8 bytes of a String entry; empty for other entries.
  std::string_view string(std::uint32_t index) const { return is(index, CpTag::String) ? text_[index] : std::string_view(); }
  // A Fieldref, Methodref or InterfaceMethodref entry; nullptr for other entries.
  const MemberRef* memberRef(std::uint32_t index) const {
    CpTag t = tag(index);
    return (t == CpTag::Fieldref || t == CpTag::Methodref || t == CpTag::InterfaceMethodref) &&
                   index < refs_.size()
               ? &refs_[index] : nullptr;
  }

  // The type code of a loadable constant: Integer 10, Float 6, Long 11, Double 7, String 2,
  // anything else (or out of range) 0.
  int constantType(std::uint32_t index) const;

 private:
  friend class Parser;
  friend struct SwapAccess;
  // Fills the member references from the values and texts: each NameAndType entry a
  // reference uses, then every Fieldref, Methodref and InterfaceMethodref entry.
  void settleMemberRefs();

  std::uint16_t count_ = 0;
  std::span<std::uint8_t> tags_;
  // Values and member references are the bulky part that can leave memory (swap_record.h);
  // tags and texts stay.
  std::span<std::uint32_t> values_;
  // Utf8 bytes, Class dotted names, String bytes; a NameAndType entry that references use:
  // its name and descriptor joined by a zero byte (which modified UTF-8 never holds).
  std::span<std::string_view> text_;
  std::span<MemberRef> refs_;
};

struct ExceptionHandler {
  std::uint16_t startPc;
  std::uint16_t endPc;      // start < end <= code length
  std::uint16_t handlerPc;  // not checked against the code: the verifier's job
  std::uint16_t catchType;  // 0 (any) or the constant-pool index of a Class entry
};

// One StackMap verification item as read from the class file.
enum class ItemTag : std::uint8_t {
  Top = 0,
  Integer = 1,
  Float = 2,
  Double = 3,
  Long = 4,
  Null = 5,
  UninitializedThis = 6,
  Object = 7,         // data: constant-pool index of a Class entry
  Uninitialized = 8,  // data: bytecode offset of the new instruction (not checked here)
};
struct VerificationItem {
  ItemTag tag;
  std::uint16_t data;
};

struct StackMapFrame {
  std::uint16_t offset;  // bytecode offset (not checked here)
  std::span<const VerificationItem> locals;  // slots used fit max locals (Long, Double take two)
  std::span<const VerificationItem> stack;   // slots used fit max stack
};

struct Field {
  std::uint32_t flags;  // access flags | acc::kConstantInRecord | acc::kInitFromConstant
  std::string_view name;
  std::string_view descriptor;
  NameValue nameValue;       // field-name table
  std::uint16_t typeValue;   // primitive code or class index
  std::uint16_t constantIndex;  // "ConstantValue" entry or 0
  std::uint32_t value;       // the constant (a long or double: high word)
  std::uint32_t value2;      // a long or double constant: low word
};

struct Method {
  std::uint32_t flags;  // access flags | acc::kConstructor | kHasHandlers | kHasExceptions | kStaticInit
  std::string_view name;
  std::string_view descriptor;  // as in the class file
  NameValue nameValue;       // method-name table
  NameValue signatureValue;  // signature table or inline
  std::uint16_t maxStack;
  std::uint16_t maxLocals;
  bool hasCode;
  bool synthetic;            // the static initialiser added for static constants
  std::span<const std::uint8_t> code;
  std::span<const ExceptionHandler> handlers;
  bool hasStackMap;
  std::span<const StackMapFrame> stackMap;  // in class-file order
  std::span<const std::uint16_t> exceptions;  // "Exceptions": Class entry indexes
  // The static initialiser: the number of non-final static fields it initialises from
  // constants; 0 for other methods.
  std::uint16_t staticConstants;

  bool isStatic() const { return flags & acc::kStatic; }
  bool isConstructor() const { return flags & acc::kConstructor; }
  bool isStaticInit() const { return flags & acc::kStaticInit; }
};

struct ClassFile {
  std::uint16_t minorVersion;
  std::uint16_t majorVersion;
  std::uint32_t flags;           // access flags | acc::kLoadedAtRunTime
  std::uint16_t thisClass;       // constant-pool index of this class's Class entry
  std::string_view name;         // dotted
  std::uint16_t superClass;      // constant-pool index, 0 for none
  std::string_view superName;    // dotted, empty for none
  std::span<const std::uint16_t> interfaceIndexes;
  std::span<const std::string_view> interfaceNames;  // dotted
  ConstantPool pool;
  std::span<const Field> fields;
  std::span<const Method> methods;  // the synthetic static initialiser, when added, last

  bool isInterface() const { return flags & acc::kInterface; }
};

}  // namespace brevanic::compiler::classfile
