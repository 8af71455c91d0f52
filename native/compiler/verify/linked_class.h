#pragma once
// Verification of a class the linker has loaded and prepared: the linker answers the
// verifier's questions about the class hierarchy and resolves the class's constant pool.
#include <vector>

#include "compiler/core/error.h"
#include "compiler/link/linker.h"
#include "compiler/verify/class_context.h"
#include "compiler/verify/verifier.h"

namespace brevanic::compiler::verify {

// A class of the linker as a verifier type: 16 + 4 * (its 16-bit class index).
ClassRef classRefOf(const link::LinkClass& c);

class LinkedClassContext final : public ClassContext {
 public:
  LinkedClassContext(link::Linker& linker, const link::LinkClass& current);

  ClassRef self() const override { return self_; }
  std::string_view selfName() const override { return current_.name; }
  std::uint16_t poolCount() const override { return pool().count(); }
  classfile::CpTag tag(std::uint32_t index) const override { return pool().tag(index); }
  std::string_view className(std::uint32_t index) const override { return pool().className(index); }
  const classfile::MemberRef* memberRef(std::uint32_t index) const override {
    return pool().memberRef(index);
  }
  ClassRef find(std::string_view name) override;
  std::string_view name(ClassRef c) const override { return at(c).name; }
  ClassRef superclass(ClassRef c) const override;
  bool isInterface(ClassRef c) const override { return at(c).isInterface(); }
  bool isAssignableFrom(ClassRef to, ClassRef from) override;
  Result<ClassRef> resolveClass(std::uint16_t index) override;
  Result<Member> resolveField(std::uint16_t index, bool isStatic) override;
  Result<Member> resolveMethod(std::uint16_t index, std::uint32_t invocation) override;

 private:
  const classfile::ConstantPool& pool() const { return current_.file->pool; }
  const link::LinkClass& at(ClassRef c) const;

  link::Linker& linker_;
  const link::LinkClass& current_;
  ClassRef self_;
};

// Verifies every method of a linked class, with the class as the linker's error context. On
// success the facts hold one entry per method of its class file (none for a class without one).
Result<std::vector<MethodFacts>> verifyLinkedClass(Verifier& verifier, link::Linker& linker,
                                                   const link::LinkClass& cls,
                                                   StateObserver* observer = nullptr);

}  // namespace brevanic::compiler::verify
