#include "compiler/translate/method_compiler.h"

#include "compiler/codegen/compile_errors.h"
#include "compiler/translate/instruction_map.h"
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
  using Attempt = Translation::Attempt;
  bool loopRegisters = true;
  // The loops as an attempt laid them out, when one of them crossed a page.
  std::vector<Translation::LoopSpan> placed;
  bool placing = false;
  // Read once: every attempt walks the same instructions.
  const InstructionMap map = mapInstructions(method.code);
  for (Attempt attempt = Attempt::Frameless;;) {
    Translation translation(*this, cls, method, verifierFlags, env, map, attempt, loopRegisters);
    current_ = &translation;
    if (placing) translation.placeLoops(&placed);
    const TranslationStats before = stats_;
    const size_t recordsBefore = records_.size();
    try {
      CompiledMethod compiled = translation.run();
      if (compiled.frame.frameless) ++stats_.frameless;
      if (compiled.frame.stackInRegistersOnly) ++stats_.stackInRegistersOnly;
      return compiled;
    } catch (Translation::LoopsAcrossPages& across) {
      // A short loop across two pages leaves qemu's generated code on every turn: the method
      // is compiled again from the same place, each such loop's head then starting a page.
      stats_ = before;
      records_.resize(recordsBefore);
      ++stats_.loopsPlacedAgain;
      placed = std::move(across.loops);
      placing = true;
    } catch (const LoopRegistersRefused&) {
      stats_ = before;
      ++stats_.loopRegistersRefused;
      loopRegisters = false;
    } catch (const codegen::FrameNeeded&) {
      stats_ = before;
      if (translation.triedFrameless()) {
        ++stats_.framelessRefused;
        attempt = Attempt::StackInRegisters;
      } else {
        ++stats_.stackInRegistersRefused;
        attempt = Attempt::Full;
      }
    }
  }
}

void MethodCompiler::recordCallSite(uint32_t returnAddress, int depth, codegen::CallSiteKind kind) {
  if (current_) current_->recordCallSite(returnAddress, depth, kind);
}

}  // namespace brevanic::compiler::translate
