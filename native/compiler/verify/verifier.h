#pragma once
// The bytecode verifier. One linear pass over each method's bytecode checks every instruction
// against a model of the local variables and the operand stack; the method's stack map gives
// the state at branch targets and exception handlers, so no fixed point is computed.
// Subroutines (jsr, ret) are refused.
//
// A failed check ends the verification of the class with NoClassDefFoundError
// "verify error " + code + " in " + class name + "." + method name and descriptor +
// " at offset " + the bytecode offset. A reference that does not resolve (class, field or
// method not found, incompatible class change ...) is no verify error: the pass goes on with
// the types of the descriptors, and the compiled code raises the link error where the
// reference is used, when it runs. A method whose signature needs more than 255 or more than max-locals slots is Error
// "class format error in " + class name; the scratch budget running out is OutOfMemory.
//
// As by-products the verifier tells the compiler which methods make calls and which three
// locals each method uses most, and can show it the type state before every instruction.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "compiler/classfile/class_file.h"
#include "compiler/core/error.h"
#include "compiler/verify/class_context.h"
#include "compiler/verify/types.h"

namespace brevanic::compiler::verify {

// Method flag: the method makes calls (the compiler gives it a stack check).
inline constexpr std::uint32_t kMakesCalls = 0x100000;

// What the verifier learned about one method for the compiler.
struct MethodFacts {
  std::uint32_t flags = 0;  // kMakesCalls or 0
  // The locals to keep in registers: 2^(5n) + first + second * 32 + third * 1024 for the n
  // most used of the first 32 locals (n = min(max locals, 3)); 0 for a method without code.
  std::uint32_t localHint = 0;
};

// Sees the type state before each instruction (after the stack-map frame at that offset, if
// any, became the state). Spans are valid only during the call.
class StateObserver {
 public:
  virtual ~StateObserver() = default;
  virtual void beforeInstruction(std::size_t method, std::uint32_t pc,
                                 std::span<const Type> locals, std::span<const Type> stack) = 0;
};

// Scratch state reused from method to method and class to class; its arrays grow as methods
// need and count against the budget.
class Verifier {
 public:
  explicit Verifier(std::size_t budgetBytes = 4u << 20);

  // Verifies every method that has bytecode, in declaration order. On success facts (one
  // entry per method) holds what the compiler needs; the observer, when given, sees every
  // instruction of every method.
  Status verifyClass(std::span<const classfile::Method> methods, ClassContext& context,
                     std::span<MethodFacts> facts, StateObserver* observer = nullptr);

  // The error of a failed check: NoClassDefFoundError "verify error <code> in <class>" (the
  // pass adds the method and offset).
  static Error verifyError(int code, std::string_view className);

  // A flag another OS thread may set while a class is verified: verifyClass then throws
  // CompileStopped before the next instruction. None by default.
  void stopWhen(const std::atomic<bool>* flag) { stop_ = flag; }

 private:
  friend class MethodPass;
  template <class T>
  std::span<T> scratch(std::vector<T>& store, std::size_t n);

  std::size_t budget_;
  const std::atomic<bool>* stop_ = nullptr;
  std::vector<Type> locals_, stack_, frameTypes_, catchTypes_;
  std::vector<std::uint32_t> frameIndex_;  // per frame: start in frameTypes_, stack start, end
  std::vector<std::uint8_t> instructionStarts_, framesReached_;
};

}  // namespace brevanic::compiler::verify
