#pragma once
// The linker's model of a class. One LinkClass stands for every class the linker knows:
// classes parsed from class files (the host lays the image classes out from these; the
// device links suite classes), array and primitive classes, and placeholders for names not
// loaded yet. The linker reads classes only through this model, never through the records of
// the class image, so the device can fill LinkClasses from read-only views of image records.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/classfile/class_file.h"
#include "compiler/core/error.h"
#include "compiler/names/signature.h"
#include "layout/class_layout.h"

namespace brevanic::compiler::link {

using names::ClassIndex;
using names::NameValue;

struct LinkClass;

// Class flag bits beyond the access flags: the record's flags word, as the kernel reads it.
namespace cls = kernel::class_flags;

struct FieldDesc {
  LinkClass* owner = nullptr;
  std::uint32_t flags = 0;       // access flags | kConstantInRecord | kInitFromConstant
  NameValue nameValue = 0;
  std::uint16_t typeValue = 0;   // primitive code or class index
  std::string_view name;
  std::string_view descriptor;
  bool defined = true;           // loaded classes, named image records
  // Instance fields: byte offset in the object. Static fields: offset in the class's static
  // data area (primitives) or reference area (references, index * 4). -1 before preparation
  // and for constants held in the record.
  std::int32_t offset = -1;
  std::uint32_t value = 0, value2 = 0;  // constants held in the record

  bool isStatic() const { return flags & classfile::acc::kStatic; }
  bool isReference() const { return !names::isPrimitiveType(typeValue); }
};

struct MethodDesc {
  LinkClass* owner = nullptr;
  std::uint32_t flags = 0;       // access flags | the method flags of classfile::acc
  NameValue nameValue = 0;
  NameValue signatureValue = 0;
  std::string_view name;
  std::string_view descriptor;
  bool defined = true;
  std::int32_t slot = 0;         // virtual slot, -1 when not virtual (after preparation)
  const classfile::Method* method = nullptr;  // the parsed method, for loaded classes

  bool isStatic() const { return flags & classfile::acc::kStatic; }
  bool isAbstract() const { return flags & classfile::acc::kAbstract; }
};

enum class ClassState {
  Placeholder,  // known by name only
  Parsing,
  Parsed,       // class file read, superclass and interfaces not linked yet
  Linking,      // superclass chain being linked: meeting it again means a cycle
  Linked,       // prepared: layout and virtual slots fixed
  Failed,       // loading or linking failed: error holds why
};

struct LinkClass {
  ClassIndex index = 0;
  std::string name;              // dotted; arrays by descriptor ("[I", "[Ljava.lang.String;")
  std::uint32_t flags = 0;       // access flags | cls flags
  ClassState state = ClassState::Placeholder;
  std::optional<Error> error;    // Failed: the error every later user gets
  bool image = false;            // a class of the class image (host: the platform classes)

  LinkClass* super = nullptr;    // null for java.lang.Object, primitives, interfaces' Object
  std::vector<LinkClass*> interfaces;  // direct
  LinkClass* element = nullptr;  // array classes: the element class
  char primitive = 0;            // primitive classes: the descriptor letter

  std::int32_t instanceSize = 0;  // header included; arrays 16
  std::uint16_t depth = 0;        // java.lang.Object 0
  std::uint16_t virtualSlots = 0;
  std::uint32_t staticDataSize = 0;   // bytes, rounded up to 4
  std::uint32_t staticReferences = 0; // reference statics

  std::vector<FieldDesc> fields;    // declaration order
  std::vector<MethodDesc> methods;  // declaration order
  const classfile::ClassFile* file = nullptr;  // parsed classes

  bool isInterface() const { return flags & classfile::acc::kInterface; }
  bool isArray() const { return flags & cls::kArray; }
  bool isPrimitive() const { return flags & cls::kPrimitive; }
  bool isAbstract() const { return flags & classfile::acc::kAbstract; }
  bool isLinked() const { return state == ClassState::Linked; }
  bool failed() const { return state == ClassState::Failed; }
};

// A class of the class image as the device sees it through a read-only view of its record
// and member records (ClassSource::imageClass fills it). Member names are values of the
// image name tables; a member whose record lacks bit 31 is not defined for loaded classes.
struct ImageClassView {
  ClassIndex index = 0;
  std::uint32_t flags = 0;           // record word 3
  std::string superName;             // dotted; empty for java.lang.Object
  std::vector<std::string> interfaceNames;
  std::string elementName;           // array classes: the element class
  char primitive = 0;                // primitive classes: the descriptor letter
  std::int32_t instanceSize = 0;
  std::uint16_t depth = 0;
  std::uint16_t virtualSlots = 0;
  std::vector<FieldDesc> fields;     // owner is filled in by the linker
  std::vector<MethodDesc> methods;   // slot -1 for a record's 0xFFFF
};

// The dispatch structures the final pass lays out for an instantiable class or an array
// class (the VTable and its interface groups, without addresses).
struct InterfaceGroup {
  const LinkClass* interface = nullptr;
  std::vector<const MethodDesc*> methods;  // in the interface's slot order; null: error trap
};

struct DispatchTables {
  // 16-bit byte offsets of the instance reference fields in the order the map lists them: the
  // class's own, then its superclasses'; a java.lang.ref.Reference subclass's referent first.
  std::vector<std::int16_t> referenceOffsets;
  // Ancestors at depths 1 to 4 (display[d - 1]); null where the class is shallower.
  const LinkClass* display[4] = {};
  // The VTable's size word: the instance size; arrays bit 31, bit 8 for reference elements and
  // log2 of the element size in bits 0-1.
  std::uint32_t sizeWord = 0;
  std::vector<const MethodDesc*> slots;  // one per virtual slot; null: error trap
  std::vector<InterfaceGroup> interfaces;
};

}  // namespace brevanic::compiler::link
