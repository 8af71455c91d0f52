// Register assignment and frame layout of a compiled method.
//
// Six callee registers r4-r9 are handed out in this order, each claim taking what is left:
// the lock object of a synchronized method; the non-argument locals; the argument words that
// arrive in r0-r3 (this first); operand-stack entries from the bottom; the argument words
// that arrive on the caller's stack. They are assigned upwards from r4 in the order lock,
// arguments, non-argument locals, stack entries. Which non-argument locals take their
// registers is the method compiler's choice (the most used first); the others keep their
// order in memory. When anything lives in memory all six are saved, so every such frame has
// the same shape.
//
// Frame, addresses growing upwards (fp = the caller's sp at the call):
//   fp - 4                 return address
//   fp - 8                 method word: exception table | 1 (| 2 synchronized), 2 for a
//                          synchronized method without table, else the caller's sp
//   fp - 12                caller's fp (0 ends the chain)
//   fp - 16 ...            saved r(3+n) down to r4
//   below                  argument registers of r0-r3 kept in memory (lowest register lowest)
//   below                  frame words: local homes, then operand-stack homes, then the
//                          outgoing argument words beyond four (at sp)
#pragma once

#include <array>
#include <cstdint>

#include "compiler/codegen/arm_encoding.h"
#include "compiler/codegen/target.h"

namespace brevanic::codegen {

enum class ResultKind : uint8_t { None, Word, Reference, Long };

struct MethodShape {
  bool isStatic = true;
  bool isSynchronized = false;
  bool makesCalls = false;         // the verifier's "makes calls" flag: the prologue checks the stack
  // A method that makes calls polls at its entry, in the same call as its stack check.
  bool pollsOnEntry = false;
  bool hasExceptionTable = false;
  bool isStaticInitializer = false;
  ResultKind result = ResultKind::None;
  uint16_t argWords = 0;       // argument words, this included
  uint16_t maxLocals = 0;      // local words, arguments included
  uint16_t maxStack = 0;
  uint16_t outgoingWords = 0;  // words for outgoing argument words beyond four
  uint32_t codeSizeEstimate = 128;
  Target classRecord;          // the lock of a static synchronized method, the class of an initialiser
  // Non-argument locals (local index - argWords) to keep in registers, first choice first;
  // registers left over go to the lowest other ones.
  std::array<uint16_t, 6> preferredLocals{};
  uint8_t preferredLocalCount = 0;
  // A leaf without a frame: no register saved, nothing pushed, the arguments (at most four
  // words, no other locals) stay in r0-r3 where they arrive, and the return is MOV pc, lr.
  // Only for code that makes no call and cannot trap: nothing can walk the stack while it
  // runs. A stack entry's home is refused (FrameNeeded).
  bool frameless = false;
  // Operand-stack entries get homes in the registers left over and none in memory; a home
  // beyond them is refused (FrameNeeded). A method whose only frame words would be stack
  // homes then pushes no frame word and saves only the registers it uses.
  bool stackInRegistersOnly = false;
};

// Where a local, argument or operand-stack entry lives for the whole method.
struct Home {
  bool inRegister;
  Reg reg;            // when inRegister
  uint32_t spOffset;  // else: byte offset from the method's sp
};

struct FrameLayout {
  uint8_t lockRegisters = 0;    // 1 for a synchronized method (r4)
  uint8_t argsInRegisters = 0;  // argument words held in callee registers
  uint8_t localsInRegisters = 0;
  uint8_t stackInRegisters = 0;
  uint8_t savedRegisters = 0;   // n: r4 .. r(3+n)
  uint16_t pushedArguments = 0; // mask of r0-r3 pushed as argument homes
  bool frameWordByPush = false; // the one frame word is made by pushing r0
  uint16_t argWords = 0, regArgWords = 0, outgoingWords = 0, stackInMemory = 0,
           localsInMemory = 0;
  uint32_t frameWords = 0;      // words below the pushed block
  uint32_t pushedBytes = 0;     // the register block, without the r0 frame word
  // The non-argument locals (local index - argWords) in the registers after the arguments.
  std::array<uint16_t, 6> registerLocals{};
  bool frameless = false;       // MethodShape::frameless: local n is rn
  bool stackInRegistersOnly = false;  // MethodShape::stackInRegistersOnly

  static FrameLayout compute(const MethodShape& shape);

  uint16_t pushList() const;    // the prologue's STMFD register list
  uint32_t frameBytes() const { return frameWords * 4; }
  Home local(uint32_t index) const;       // local variable words, arguments first
  Home stackEntry(uint32_t index) const;  // operand-stack entry from the bottom
  Home outgoing(uint32_t index) const;    // outgoing argument word 4 + index
};

}  // namespace brevanic::codegen
