#include "compiler/verify/linked_class.h"

namespace brevanic::compiler::verify {

ClassRef classRefOf(const link::LinkClass& c) {
  return 16 + 4 * ClassRef{static_cast<std::uint16_t>(c.index)};
}

LinkedClassContext::LinkedClassContext(link::Linker& linker, const link::LinkClass& current)
    : linker_(linker), current_(current), self_(classRefOf(current)) {}

const link::LinkClass& LinkedClassContext::at(ClassRef c) const {
  return *linker_.classAt(static_cast<names::ClassIndex>(static_cast<std::uint16_t>((c - 16) / 4)));
}

ClassRef LinkedClassContext::find(std::string_view name) {
  Result<link::LinkClass*> c = linker_.lookupClass(name);
  return c.ok() && !(*c)->failed() ? classRefOf(**c) : 0;
}

ClassRef LinkedClassContext::superclass(ClassRef c) const {
  const link::LinkClass* super = at(c).super;
  return super ? classRefOf(*super) : 0;
}

bool LinkedClassContext::isAssignableFrom(ClassRef to, ClassRef from) {
  return link::Linker::isAssignable(&at(to), &at(from));
}

Result<ClassRef> LinkedClassContext::resolveClass(std::uint16_t index) {
  Result<link::LinkClass*> c = linker_.resolveClass(current_, index);
  if (!c) return c.error();
  return classRefOf(**c);
}

Result<Member> LinkedClassContext::resolveField(std::uint16_t index, bool isStatic) {
  Result<const link::FieldDesc*> f = linker_.resolveField(current_, index, isStatic);
  if (!f) return f.error();
  return Member{classRefOf(*(*f)->owner), (*f)->flags};
}

Result<Member> LinkedClassContext::resolveMethod(std::uint16_t index, std::uint32_t invocation) {
  std::uint32_t flags = (invocation & kInvokeInterface ? link::kInvokeInterface : 0) |
                        (invocation & kInvokeSpecial ? link::kInvokeSpecial : 0) |
                        (invocation & kInvokeStatic ? link::kInvokeStatic : 0);
  Result<const link::MethodDesc*> m = linker_.resolveMethod(current_, index, flags);
  if (!m) return m.error();
  return Member{classRefOf(*(*m)->owner), (*m)->flags};
}

Result<std::vector<MethodFacts>> verifyLinkedClass(Verifier& verifier, link::Linker& linker,
                                                   const link::LinkClass& cls,
                                                   StateObserver* observer) {
  if (!cls.file) return std::vector<MethodFacts>();  // array and primitive classes have no code
  std::vector<MethodFacts> facts(cls.file->methods.size());
  LinkedClassContext context(linker, cls);
  linker.setContext(cls.name);
  Status status = verifier.verifyClass(cls.file->methods, context, facts, observer);
  linker.clearContext();
  if (!status) return status.error();
  return facts;
}

}  // namespace brevanic::compiler::verify
