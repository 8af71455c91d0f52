#pragma once
// Opcodes of the Java virtual machine's bytecode and the length of an instruction.
#include <cstdint>
#include <span>

namespace brevanic::compiler::verify {

namespace op {
enum : std::uint8_t {
  nop = 0, aconst_null = 1, iconst_m1 = 2, iconst_5 = 8, lconst_0 = 9, lconst_1 = 10,
  fconst_0 = 11, fconst_2 = 13, dconst_0 = 14, dconst_1 = 15, bipush = 16, sipush = 17,
  ldc = 18, ldc_w = 19, ldc2_w = 20,
  iload = 21, lload = 22, fload = 23, dload = 24, aload = 25,
  iload_0 = 26, aload_3 = 45,
  iaload = 46, laload = 47, faload = 48, daload = 49, aaload = 50, baload = 51, caload = 52,
  saload = 53,
  istore = 54, lstore = 55, fstore = 56, dstore = 57, astore = 58,
  istore_0 = 59, astore_3 = 78,
  iastore = 79, lastore = 80, fastore = 81, dastore = 82, aastore = 83, bastore = 84,
  castore = 85, sastore = 86,
  pop = 87, pop2 = 88, dup = 89, dup_x1 = 90, dup_x2 = 91, dup2 = 92, dup2_x1 = 93,
  dup2_x2 = 94, swap = 95,
  iadd = 96, ladd = 97, isub = 100, lsub = 101, imul = 104, idiv = 108, irem = 112, drem = 115,
  ineg = 116, lneg = 117, dneg = 119, ishl = 120, lshl = 121, ishr = 122, lshr = 123, iushr = 124,
  lushr = 125, iand = 126, land = 127, ior = 128, lor = 129, ixor = 130, lxor = 131, iinc = 132,
  i2l = 133, l2i = 136, f2i = 139, d2i = 142, d2f = 144, i2b = 145, i2c = 146, i2s = 147,
  lcmp = 148, fcmpl = 149, fcmpg = 150, dcmpl = 151, dcmpg = 152,
  ifeq = 153, ifle = 158, if_icmpeq = 159, if_icmple = 164, if_acmpeq = 165, if_acmpne = 166,
  goto_ = 167, jsr = 168, ret = 169, tableswitch = 170, lookupswitch = 171,
  ireturn = 172, lreturn = 173, freturn = 174, dreturn = 175, areturn = 176, return_ = 177,
  getstatic = 178, putstatic = 179, getfield = 180, putfield = 181,
  invokevirtual = 182, invokespecial = 183, invokestatic = 184, invokeinterface = 185,
  unused186 = 186, new_ = 187, newarray = 188, anewarray = 189, arraylength = 190,
  athrow = 191, checkcast = 192, instanceof = 193, monitorenter = 194, monitorexit = 195,
  wide = 196, multianewarray = 197, ifnull = 198, ifnonnull = 199, goto_w = 200, jsr_w = 201,
};
}  // namespace op

// Bytes of code read past its end read as 0.
inline std::uint8_t u1At(std::span<const std::uint8_t> code, std::uint64_t at) {
  return at < code.size() ? code[at] : 0;
}
inline std::uint16_t u2At(std::span<const std::uint8_t> code, std::uint64_t at) {
  return static_cast<std::uint16_t>(u1At(code, at) << 8 | u1At(code, at + 1));
}
inline std::int32_t s4At(std::span<const std::uint8_t> code, std::uint64_t at) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(u2At(code, at)) << 16 |
                                   u2At(code, at + 2));
}

// The mnemonic of an opcode ("iadd", "invokeinterface"); "(illegal)" above jsr_w.
const char* opcodeName(std::uint8_t opcode);

// Whether an opcode is one this runtime accepts at all (jsr, ret, opcode 186 and everything
// above goto_w are not).
bool isLegalOpcode(std::uint8_t opcode);

// The length in bytes of the instruction at pc, operands included, or 0 for a malformed
// instruction (an illegal opcode, wide before anything but a load, a store or iinc, a
// tableswitch whose high is below its low, a lookupswitch with a negative pair count). The
// result may run past the end of the code; the caller checks.
std::uint64_t instructionLength(std::span<const std::uint8_t> code, std::uint32_t pc);

}  // namespace brevanic::compiler::verify
