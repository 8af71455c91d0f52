/*
 * Answers three questions about a JVM opcode byte: its mnemonic, whether the compiler accepts it,
 * and how many bytes the instruction at a given offset takes. Everything rests on two constant
 * tables indexed by the opcode, so there is no state to set up and no order of calls to keep.
 * instructionLength asks isLegalOpcode first and uses the length table only for opcodes that
 * passed; the switches and wide are measured from their operands instead. A length of 0 means that
 * no valid instruction starts there, so code stepping by the result must test for 0 or it would
 * stay in place.
 */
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

// The position is the opcode, so jsr, ret, 186 and jsr_w keep their entries although isLegalOpcode
// refuses them. An entry left out would shift the later names down by one and leave a null pointer
// at the end, with no compile error.
constexpr const char* kNames[202] = {
    "nop", "aconst_null", "iconst_m1", "iconst_0", "iconst_1", "iconst_2", "iconst_3",
    "iconst_4", "iconst_5", "lconst_0", "lconst_1", "fconst_0", "fconst_1", "fconst_2",
    "dconst_0", "dconst_1", "bipush", "sipush", "ldc", "ldc_w", "ldc2_w", "iload", "lload",
    "fload", "dload", "aload", "iload_0", "iload_1", "iload_2", "iload_3", "lload_0", "lload_1",
    "lload_2", "lload_3", "fload_0", "fload_1", "fload_2", "fload_3", "dload_0", "dload_1",
    "dload_2", "dload_3", "aload_0", "aload_1", "aload_2", "aload_3", "iaload", "laload",
    "faload", "daload", "aaload", "baload", "caload", "saload", "istore", "lstore", "fstore",
    "dstore", "astore", "istore_0", "istore_1", "istore_2", "istore_3", "lstore_0", "lstore_1",
    "lstore_2", "lstore_3", "fstore_0", "fstore_1", "fstore_2", "fstore_3", "dstore_0",
    "dstore_1", "dstore_2", "dstore_3", "astore_0", "astore_1", "astore_2", "astore_3",
    "iastore", "lastore", "fastore", "dastore", "aastore", "bastore", "castore", "sastore",
    "pop", "pop2", "dup", "dup_x1", "dup_x2", "dup2", "dup2_x1", "dup2_x2", "swap", "iadd",
    "ladd", "fadd", "dadd", "isub", "lsub", "fsub", "dsub", "imul", "lmul", "fmul", "dmul",
    "idiv", "ldiv", "fdiv", "ddiv", "irem", "lrem", "frem", "drem", "ineg", "lneg", "fneg",
    "dneg", "ishl", "lshl", "ishr", "lshr", "iushr", "lushr", "iand", "land", "ior", "lor",
    "ixor", "lxor", "iinc", "i2l", "i2f", "i2d", "l2i", "l2f", "l2d", "f2i", "f2l", "f2d", "d2i",
    "d2l", "d2f", "i2b", "i2c", "i2s", "lcmp", "fcmpl", "fcmpg", "dcmpl", "dcmpg", "ifeq",
    "ifne", "iflt", "ifge", "ifgt", "ifle", "if_icmpeq", "if_icmpne", "if_icmplt", "if_icmpge",
    "if_icmpgt", "if_icmple", "if_acmpeq", "if_acmpne", "goto", "jsr", "ret", "tableswitch",
    "lookupswitch", "ireturn", "lreturn", "freturn", "dreturn", "areturn", "return", "getstatic",
    "putstatic", "getfield", "putfield", "invokevirtual", "invokespecial", "invokestatic",
    "invokeinterface", "xxxunused", "new", "newarray", "anewarray", "arraylength", "athrow",
    "checkcast", "instanceof", "monitorenter", "monitorexit", "wide", "multianewarray", "ifnull",
    "ifnonnull", "goto_w", "jsr_w",
};

}  // namespace

const char* opcodeName(std::uint8_t opcode) {
  return opcode < 202 ? kNames[opcode] : "(illegal)";
}

// The bound at goto_w (200) also shuts out jsr_w (201) and everything above it.
bool isLegalOpcode(std::uint8_t opcode) {
  return opcode <= op::goto_w && opcode != op::jsr && opcode != op::ret &&
         opcode != op::unused186;
}

std::uint64_t instructionLength(std::span<const std::uint8_t> code, std::uint32_t pc) {
  std::uint8_t opcode = u1At(code, pc);
  // Also keeps the table lookup below in bounds, since kLength ends at 201.
  if (!isLegalOpcode(opcode)) return 0;
  // The first multiple of 4 after the opcode: pc 5 gives 8 (two padding bytes), pc 3 gives 4
  // (none).
  std::uint64_t operands = (std::uint64_t{pc} + 4) & ~std::uint64_t{3};  // after the padding
  switch (opcode) {
    case op::tableswitch: {
      // Held in 64 bits so that high - low + 1 cannot overflow, even over the full int range.
      std::int64_t low = s4At(code, operands + 4), high = s4At(code, operands + 8);
      if (high < low) return 0;
      // Default, low and high take 12 bytes, then 4 per target. At pc 5 with low 0 and high 2: 8 +
      // 12 + 12 - 5 = 27.
      return operands + 12 + 4 * static_cast<std::uint64_t>(high - low + 1) - pc;
    }
    case op::lookupswitch: {
      std::int32_t pairs = s4At(code, operands + 4);
      // Zero pairs is valid and leaves only the default; a negative count would become huge in the
      // unsigned cast.
      if (pairs < 0) return 0;
      return operands + 8 + 8 * static_cast<std::uint64_t>(pairs) - pc;
    }
    case op::wide: {
      std::uint8_t next = u1At(code, std::uint64_t{pc} + 1);
      // Prefix, opcode, two index bytes and two constant bytes; the loads and stores below lack
      // the constant, hence 4.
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
