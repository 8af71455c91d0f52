#include "compiler/verify/bytecode.h"

namespace brevanic::compiler::verify {
namespace {

// Lengths of the fixed-length instructions, opcodes 0 to 201; 0 for the variable ones and
// the illegal ones.
constexpr std::uint8_t kLength[202] = {
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // 0-15: nop, constants
    2, 3, 2, 3, 3,                                   // bipush, sipush, ldc, ldc_w, ldc2_w
    2, 2, 2, 2, 2,                                   // iload .. aload
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // xload_n
    1, 1, 1, 1, 1, 1, 1, 1,                          // xaload
    2, 2, 2, 2, 2,                                   // istore .. astore
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // xstore_n
    1, 1, 1, 1, 1, 1, 1, 1,                          // xastore
    1, 1, 1, 1, 1, 1, 1, 1, 1,                       // pop .. swap
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // arithmetic 96-115
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // neg, shifts, logic 116-131
    3,                                               // iinc
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,     // conversions 133-147
    1, 1, 1, 1, 1,                                   // compares 148-152
    3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3,        // if* 153-166
    3, 0, 0, 0, 0,                                   // goto, jsr, ret, tableswitch, lookupswitch
    1, 1, 1, 1, 1, 1,                                // returns
    3, 3, 3, 3,                                      // field instructions
    3, 3, 3, 5, 0,                                   // invokes, 186
    3, 2, 3, 1, 1, 3, 3, 1, 1,                       // new .. monitorexit
    0, 4, 3, 3, 5, 0,                                // wide, multianewarray, ifnull, ifnonnull, goto_w, jsr_w
};

}  // namespace

bool isLegalOpcode(std::uint8_t opcode) {
  return opcode <= op::goto_w && opcode != op::jsr && opcode != op::ret &&
         opcode != op::unused186;
}

std::uint64_t instructionLength(std::span<const std::uint8_t> code, std::uint32_t pc) {
  std::uint8_t opcode = u1At(code, pc);
  if (!isLegalOpcode(opcode)) return 0;
  std::uint64_t operands = (std::uint64_t{pc} + 4) & ~std::uint64_t{3};  // after the padding
  switch (opcode) {
    case op::tableswitch: {
      std::int64_t low = s4At(code, operands + 4), high = s4At(code, operands + 8);
      if (high < low) return 0;
      return operands + 12 + 4 * static_cast<std::uint64_t>(high - low + 1) - pc;
    }
    case op::lookupswitch: {
      std::int32_t pairs = s4At(code, operands + 4);
      if (pairs < 0) return 0;
      return operands + 8 + 8 * static_cast<std::uint64_t>(pairs) - pc;
    }
    case op::wide: {
      std::uint8_t next = u1At(code, std::uint64_t{pc} + 1);
      if (next == op::iinc) return 6;
      bool loadOrStore = (next >= op::iload && next <= op::aload) ||
                         (next >= op::istore && next <= op::astore);
      return loadOrStore ? 4 : 0;
    }
    default:
      return kLength[opcode];
  }
}

}  // namespace brevanic::compiler::verify
