#pragma once
// What the verifier needs to know about the class it verifies and the classes around it: the
// class's constant pool and the linker's view of the class hierarchy. The linker implements it
// over its class model; tests implement it over a small table of classes.
#include <cstdint>
#include <string_view>

#include "compiler/classfile/class_file.h"
#include "compiler/core/error.h"
#include "compiler/verify/types.h"

namespace brevanic::compiler::verify {

// Invocation kinds handed to method resolution (0 for invokevirtual).
inline constexpr std::uint32_t kInvokeInterface = 0x200;
inline constexpr std::uint32_t kInvokeSpecial = 0x20;
inline constexpr std::uint32_t kInvokeStatic = 0x8;

// A resolved field or method: the class that declares it and its access flags.
struct Member {
  ClassRef owner = 0;
  std::uint32_t flags = 0;
};

class ClassContext {
 public:
  virtual ~ClassContext() = default;

  // The class being verified: its reference and dotted name.
  virtual ClassRef self() const = 0;
  virtual std::string_view selfName() const = 0;

  // Its constant pool, as the parser left it (see classfile::ConstantPool): the entry count,
  // the tag of an entry (Invalid for 0, second halves and indexes out of range), the dotted
  // name of a Class entry and the parts of a member reference (null for other entries).
  virtual std::uint16_t poolCount() const = 0;
  virtual classfile::CpTag tag(std::uint32_t index) const = 0;
  virtual std::string_view className(std::uint32_t index) const = 0;
  virtual const classfile::MemberRef* memberRef(std::uint32_t index) const = 0;

  // The class of a dotted name ("java.lang.String") or an array descriptor ("[I",
  // "[Ljava.lang.Object;"), made or loaded as needed but never failing: 0 when there is no
  // such class or it failed to load.
  virtual ClassRef find(std::string_view name) = 0;
  // The dotted name (arrays: the descriptor) of a class.
  virtual std::string_view name(ClassRef c) const = 0;
  // The superclass; 0 for java.lang.Object.
  virtual ClassRef superclass(ClassRef c) const = 0;
  virtual bool isInterface(ClassRef c) const = 0;
  // java.lang.Class.isAssignableFrom: whether an instance of `from` may be stored where `to`
  // is expected.
  virtual bool isAssignableFrom(ClassRef to, ClassRef from) = 0;

  // Resolution of the pool's Class, Fieldref and Methodref/InterfaceMethodref entries with the
  // linker's lookups, access checks and link errors. The index names an entry of the right kind.
  virtual Result<ClassRef> resolveClass(std::uint16_t index) = 0;
  virtual Result<Member> resolveField(std::uint16_t index, bool isStatic) = 0;
  // invocation: kInvokeInterface, kInvokeSpecial, kInvokeStatic or 0.
  virtual Result<Member> resolveMethod(std::uint16_t index, std::uint32_t invocation) = 0;
};

}  // namespace brevanic::compiler::verify
