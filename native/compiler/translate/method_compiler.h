// The method compiler: translates the bytecode of one verified method into ARM code in a
// single forward pass through the code generator, keeping a model of the operand stack
// instead of emitting stack traffic. Values stay where they are (a local not loaded yet, a
// constant, a register, the stack entry's home) until an instruction needs them; integer
// operations are inline, everything else calls the runtime. Every call records the
// call-site reference mask, and the method's exception table is written after its code.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "compiler/classfile/class_file.h"
#include "compiler/codegen/arm_code_generator.h"
#include "compiler/codegen/call_site_recorder.h"
#include "compiler/codegen/code_sink.h"
#include "compiler/codegen/frame_layout.h"
#include "compiler/core/error.h"
#include "compiler/translate/environment.h"

namespace brevanic::compiler::translate {

// Where an operand-stack entry's value is.
enum class Location : uint8_t {
  Local = 5,     // a copy of a local variable word not loaded yet
  Constant = 6,  // an integer constant
  Literal = 7,   // a word the literal pool must hold (an object reference)
  Home = 8,      // the entry's home: its callee register or frame word
  Register = 9,  // a scratch register
};

// One call site as the mask checker sees it: where it returns to, the bytecode it belongs to,
// the operand-stack entries below its arguments with their locations, and the mask.
struct CallSiteRecord {
  uint32_t returnAddress = 0;
  uint32_t pc = 0;
  codegen::CallSiteKind kind = codegen::CallSiteKind::Body;
  bool trap = false;               // a trap that never returns (null check, bounds check)
  std::vector<Location> below;     // locations of the entries below the call's arguments
  std::vector<uint32_t> belowValues;  // their values (the local of a Local entry)
  std::vector<uint32_t> maskWords;    // bit 0-5 r4-r9, bit 6 + n frame word n (31 bits a word)
};

struct CompiledMethod {
  uint32_t entry = 0;   // what callers branch to
  uint32_t body = 0;    // past a static initialiser's guard
  uint32_t codeBytes = 0;
  uint32_t exceptionTable = 0;  // 0 when the method has no handlers
  codegen::FrameLayout frame;   // where the locals and operand-stack entries live
  std::optional<Error> failure;  // the method could not be compiled; entry is a trap
};

struct TranslationStats {
  uint32_t methods = 0;
  uint32_t callSites = 0;
  uint32_t polls = 0;
  // Reschedule polls before which references were moved out of scratch registers into their
  // homes, so that the call-site mask covers them.
  uint32_t pollsWithReferencesMoved = 0;
  // Backward branches of loops of a few turns, translated without a poll.
  uint32_t unpolledBackEdges = 0;
  // Methods compiled without a frame, and those tried so that needed one after all.
  uint32_t frameless = 0;
  uint32_t framelessRefused = 0;
  // Methods compiled with operand-stack homes in registers alone, and those tried so that
  // needed a home in memory after all.
  uint32_t stackInRegistersOnly = 0;
  uint32_t stackInRegistersRefused = 0;
  // Loops compiled twice, once without the bounds checks a guard in front answers for.
  uint32_t guardedLoops = 0;
  // `c ? a : b` over ints compiled as a conditional move.
  uint32_t selects = 0;
  // `x < 0 || x >= c` tested by one unsigned comparison.
  uint32_t rangeTests = 0;
  // Loops with values in scratch registers, and methods translated again without them.
  uint32_t loopRegisters = 0;
  uint32_t loopRegistersRefused = 0;
  // Methods compiled again because a loop of at most half a page crossed a page, and the loop
  // heads then moved onto a new page.
  uint32_t loopsPlacedAgain = 0;
  uint32_t loopsMovedToPage = 0;
};

class Translation;

class MethodCompiler final : private codegen::CallSiteRecorder {
 public:
  MethodCompiler(codegen::ArmCodeGenerator& generator, codegen::CodeSink& sink);
  ~MethodCompiler() override;

  // Compiles one method with bytecode. verifierFlags: the verifier's method flags (makes
  // calls). A failure to resolve a reference gives the method a trap entry; exceptions of the
  // generator and the sink (CompilerOutOfMemoryError) propagate.
  CompiledMethod translate(const classfile::ClassFile& cls, const classfile::Method& method,
                           uint32_t verifierFlags, Environment& env);

  // A flag another OS thread may set while a method compiles: translate then throws
  // compiler::CompileStopped before the next instruction. None by default.
  void stopWhen(const std::atomic<bool>* flag) { stop_ = flag; }

  // Whether methods that make calls poll at their entry (on by default): without it a
  // method that recurses, or a short loop whose body calls one, never polls. The image
  // builder turns it off for the platform's classes.
  void pollOnEntry(bool poll) { pollOnEntry_ = poll; }

  // Keeps a CallSiteRecord for every call site (for the mask checker); off by default.
  void keepCallSiteRecords(bool keep) { keepRecords_ = keep; }
  const std::vector<CallSiteRecord>& callSiteRecords() const { return records_; }
  void clearCallSiteRecords() { records_.clear(); }
  const TranslationStats& stats() const { return stats_; }

 private:
  friend class Translation;
  void recordCallSite(uint32_t returnAddress, int depth, codegen::CallSiteKind kind) override;

  codegen::ArmCodeGenerator& gen_;
  codegen::CodeSink& sink_;
  Translation* current_ = nullptr;
  const std::atomic<bool>* stop_ = nullptr;
  bool pollOnEntry_ = true;
  bool keepRecords_ = false;
  std::vector<CallSiteRecord> records_;
  TranslationStats stats_;
};

}  // namespace brevanic::compiler::translate
