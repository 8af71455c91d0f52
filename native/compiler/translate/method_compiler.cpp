#include "compiler/translate/method_compiler.h"

#include "compiler/translate/translation.h"

namespace brevanic::compiler::translate {

MethodCompiler::MethodCompiler(codegen::ArmCodeGenerator& generator, codegen::CodeSink& sink)
    : gen_(generator), sink_(sink) {}

MethodCompiler::~MethodCompiler() = default;

CompiledMethod MethodCompiler::translate(const classfile::ClassFile& cls,
                                         const classfile::Method& method, uint32_t verifierFlags,
                                         Environment& env) {
  Translation translation(*this, cls, method, verifierFlags, env);
  current_ = &translation;
  struct Clear {
    Translation*& current;
    ~Clear() { current = nullptr; }
  } clear{current_};
  ++stats_.methods;
  return translation.run();
}

void MethodCompiler::recordCallSite(uint32_t returnAddress, int depth, codegen::CallSiteKind kind) {
  if (current_) current_->recordCallSite(returnAddress, depth, kind);
}

}  // namespace brevanic::compiler::translate
