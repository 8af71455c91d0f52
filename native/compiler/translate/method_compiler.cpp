#include "compiler/translate/method_compiler.h"

#include "compiler/codegen/compile_errors.h"
#include "compiler/translate/translation.h"

namespace brevanic::compiler::translate {

MethodCompiler::MethodCompiler(codegen::ArmCodeGenerator& generator, codegen::CodeSink& sink)
    : gen_(generator), sink_(sink) {}

MethodCompiler::~MethodCompiler() = default;

CompiledMethod MethodCompiler::translate(const classfile::ClassFile& cls,
                                         const classfile::Method& method, uint32_t verifierFlags,
                                         Environment& env) {
  ++stats_.methods;
  struct Clear {
    Translation*& current;
    ~Clear() { current = nullptr; }
  } clear{current_};
  try {
    Translation frameless(*this, cls, method, verifierFlags, env, true);
    current_ = &frameless;
    CompiledMethod compiled = frameless.run();
    if (compiled.frame.frameless) ++stats_.frameless;
    return compiled;
  } catch (const codegen::FrameNeeded&) {
    ++stats_.framelessRefused;
  }
  Translation translation(*this, cls, method, verifierFlags, env, false);
  current_ = &translation;
  return translation.run();
}

void MethodCompiler::recordCallSite(uint32_t returnAddress, int depth, codegen::CallSiteKind kind) {
  if (current_) current_->recordCallSite(returnAddress, depth, kind);
}

}  // namespace brevanic::compiler::translate
