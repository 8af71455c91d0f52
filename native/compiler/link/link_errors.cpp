#include <string>

#include "compiler/link/linker_impl.h"

namespace brevanic::compiler::link {

std::string Linker::Impl::name(const Linker& l, const names::NameTable& table, NameValue value) {
  auto bytes = table.name(value);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

void Linker::setContext(std::string_view className, NameValue method) {
  contextClass_ = className;
  contextMethod_ = method;
}

void Linker::clearContext() {
  contextClass_.clear();
  contextMethod_ = 0;
}

std::string Linker::contextText() const {
  if (contextClass_.empty()) return {};
  std::string text = " (used in " + contextClass_;
  if (contextMethod_ != 0) text += "." + Impl::name(*this, names_.methodNames, contextMethod_);
  return text + ")";
}

Error Linker::abstractMethodError(std::string_view cls, NameValue name, NameValue signature) const {
  return {ErrorKind::Error, "abstract method called: " + std::string(cls) + "." +
                                Impl::name(*this, names_.methodNames, name) +
                                names::descriptorOf(signature, names_.signatures, *this) +
                                contextText()};
}

Error Linker::circularSuper(std::string_view cls) const {
  return {ErrorKind::Error, "circular super class: " + std::string(cls)};
}

Error Linker::formatError() const {
  return {ErrorKind::Error, "class format error in " + contextClass_};
}

Error Linker::incompatibleChange(std::string_view cls) const {
  return {ErrorKind::Error, "incompatible class change in " + std::string(cls) + contextText()};
}

Error Linker::classNotFound(std::string_view cls) const {
  return {ErrorKind::NoClassDefFoundError, "class not found: " + std::string(cls) + contextText()};
}

Error Linker::fieldNotFound(std::string_view cls, NameValue name) const {
  return {ErrorKind::Error, "field not found: " + std::string(cls) + "." +
                                Impl::name(*this, names_.fieldNames, name) + contextText()};
}

Error Linker::methodNotFound(std::string_view cls, NameValue name, NameValue signature) const {
  return {ErrorKind::Error, "method not found: " + std::string(cls) + "." +
                                Impl::name(*this, names_.methodNames, name) +
                                names::descriptorOf(signature, names_.signatures, *this) +
                                contextText()};
}

Error Linker::verifyError(int code) const {
  return {ErrorKind::NoClassDefFoundError,
          "verify error " + std::to_string(code) + " in " + contextClass_};
}

}  // namespace brevanic::compiler::link
