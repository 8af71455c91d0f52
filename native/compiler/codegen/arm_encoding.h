// Encoders for the ARM (32-bit ARM state, ARMv5TE) instructions the code generator emits.
// Every function returns the instruction word; nothing here writes memory. Register
// numbers are 0-15, conditions the architecture's 4-bit codes. An operand the instruction
// cannot hold (an immediate without a rotated form, an offset out of range) raises
// CodeGenerationError.
#pragma once

#include <cstdint>
#include <optional>

namespace brevanic::codegen {

using Reg = uint8_t;

inline constexpr Reg r0 = 0, r1 = 1, r2 = 2, r3 = 3, r4 = 4, r5 = 5, r6 = 6, r7 = 7, r8 = 8, r9 = 9;
inline constexpr Reg sl = 10, fp = 11, ip = 12, sp = 13, lr = 14, pc = 15;

enum class Cond : uint8_t {
  EQ = 0, NE = 1, CS = 2, CC = 3, MI = 4, PL = 5, VS = 6, VC = 7,
  HI = 8, LS = 9, GE = 10, LT = 11, GT = 12, LE = 13, AL = 14,
};

// The method compiler's abstract conditions 0-5 (equal, not equal, less, greater or equal,
// greater, less or equal); any other value means always.
Cond conditionFor(int abstractCondition);

enum class Shift : uint8_t { LSL = 0, LSR = 1, ASR = 2, ROR = 3 };

enum class DpOp : uint8_t {
  AND = 0, EOR = 1, SUB = 2, RSB = 3, ADD = 4, ADC = 5, SBC = 6, RSC = 7,
  TST = 8, TEQ = 9, CMP = 10, CMN = 11, ORR = 12, MOV = 13, BIC = 14, MVN = 15,
};

// The 12-bit shifter operand of a data-processing instruction, with bit 25 (immediate).
struct Operand2 {
  uint32_t bits;

  // An 8-bit value rotated right by an even amount; the caller has checked encodability.
  static Operand2 imm(uint32_t value);
  // Rm shifted by a constant amount. LSR and ASR take 1-32, LSL 0-31, ROR 1-31.
  static Operand2 reg(Reg rm, Shift shift = Shift::LSL, unsigned amount = 0);
  static Operand2 rrx(Reg rm);
  // Rm shifted by the low byte of Rs.
  static Operand2 regShiftedByReg(Reg rm, Shift shift, Reg rs);
};

// The rotated-immediate form of value (bits 0-11: rotation << 8 | imm8), trying no rotation
// first and then rotations of 2, 4, ... 30 bits; nothing when the value has no such form.
std::optional<uint32_t> encodeImmediate(uint32_t value);
inline bool isImmediate(uint32_t value) { return encodeImmediate(value).has_value(); }

uint32_t dataProcessing(DpOp op, Reg rd, Reg rn, Operand2 op2, bool setFlags = false,
                        Cond cond = Cond::AL);

// Multiplies. MUL and MLA need rd != rm on ARMv5 and earlier; the long forms write
// (rdHi:rdLo).
uint32_t mul(Reg rd, Reg rm, Reg rs, bool setFlags = false, Cond cond = Cond::AL);
uint32_t mla(Reg rd, Reg rm, Reg rs, Reg rn, bool setFlags = false, Cond cond = Cond::AL);
enum class LongMul : uint8_t { UMULL = 4, UMLAL = 5, SMULL = 6, SMLAL = 7 };
uint32_t longMultiply(LongMul op, Reg rdLo, Reg rdHi, Reg rm, Reg rs, bool setFlags = false,
                      Cond cond = Cond::AL);

// Addressing of loads and stores: [rn, #+/-offset], [rn, #off]! (pre-index with writeback),
// [rn], #off (post-index); the register forms add or subtract rm, optionally shifted.
enum class Index : uint8_t { Offset, PreWriteback, PostIndex };

struct Address {
  Reg base;
  bool byRegister = false;
  int32_t offset = 0;  // immediate offset (signed)
  Reg rm = 0;
  bool subtract = false;  // register forms: rn - rm
  Shift shift = Shift::LSL;
  unsigned amount = 0;
  Index index = Index::Offset;

  static Address imm(Reg base, int32_t offset = 0, Index index = Index::Offset);
  static Address reg(Reg base, Reg rm, bool subtract = false, Shift shift = Shift::LSL,
                     unsigned amount = 0, Index index = Index::Offset);
};

// LDR/STR and LDRB/STRB: 12-bit immediate offsets (|offset| < 4096) or shifted registers.
uint32_t loadWord(Reg rd, Address a, Cond cond = Cond::AL);
uint32_t storeWord(Reg rd, Address a, Cond cond = Cond::AL);
uint32_t loadByte(Reg rd, Address a, Cond cond = Cond::AL);
uint32_t storeByte(Reg rd, Address a, Cond cond = Cond::AL);

// LDRH/STRH/LDRSB/LDRSH: 8-bit immediate offsets (|offset| < 256) or unshifted registers.
enum class HalfOp : uint8_t { STRH, LDRH, LDRSB, LDRSH };
uint32_t loadStoreHalf(HalfOp op, Reg rd, Address a, Cond cond = Cond::AL);

// Block transfers; mode bits P (before) and U (up): IA = after/up, IB, DA, DB.
enum class BlockMode : uint8_t { DA = 0, IA = 1, DB = 2, IB = 3 };
uint32_t blockTransfer(bool load, BlockMode mode, Reg rn, bool writeback, uint16_t registers,
                       Cond cond = Cond::AL);
// The full-descending stack: STMFD sp!, {...} and LDMFD sp!, {...}.
inline uint32_t push(uint16_t registers, Cond cond = Cond::AL) {
  return blockTransfer(false, BlockMode::DB, sp, true, registers, cond);
}
inline uint32_t pop(uint16_t registers, Cond cond = Cond::AL) {
  return blockTransfer(true, BlockMode::IA, sp, true, registers, cond);
}
constexpr uint16_t regBit(Reg r) { return uint16_t(1u << r); }
// r[first] .. r[last] inclusive; empty when last < first.
constexpr uint16_t regRange(Reg first, int last) {
  uint16_t set = 0;
  for (int r = first; r <= last; ++r) set |= regBit(Reg(r));
  return set;
}

// Branch word: condition, 0b101, link bit and a signed 24-bit word offset. The 5-bit branch
// code packs the condition in bits 1-4 and the link bit in bit 0.
inline constexpr uint32_t kBranchBits = 0x0A000000;
constexpr uint8_t branchCode(Cond cond, bool link) { return uint8_t(uint8_t(cond) << 1 | link); }
constexpr Cond branchCodeCondition(uint8_t code) { return Cond(code >> 1); }
constexpr bool branchCodeLink(uint8_t code) { return code & 1; }
// Branch from location to target (byte addresses); CompilerOutOfMemoryError "Offset of
// branch instruction too large" when the target lies 32 MB or more away.
uint32_t encodeBranch(uint32_t location, uint32_t target, uint8_t code);
// The raw word with a given 24-bit field (used for chains of pending branches).
uint32_t branchWithField(uint8_t code, int32_t field);
inline bool isBranch(uint32_t word) { return (word & 0x0E000000) == kBranchBits; }
inline uint8_t branchCodeOf(uint32_t word) { return uint8_t((word >> 28) << 1 | (word >> 24 & 1)); }
// The signed 24-bit field of a branch word.
inline int32_t branchField(uint32_t word) { return int32_t(word << 8) >> 8; }
// Target of a resolved branch word at location.
inline uint32_t branchTarget(uint32_t location, uint32_t word) {
  return location + 8 + uint32_t(branchField(word)) * 4;
}

uint32_t bx(Reg rm, Cond cond = Cond::AL);
uint32_t blx(Reg rm, Cond cond = Cond::AL);
uint32_t clz(Reg rd, Reg rm, Cond cond = Cond::AL);
// MRS rd, CPSR (or SPSR).
uint32_t mrs(Reg rd, bool spsr = false, Cond cond = Cond::AL);

// LDR rd, [pc, #0]: a literal load whose offset is added when the pool is placed.
inline uint32_t literalLoad(Reg rd, Cond cond = Cond::AL) {
  return uint32_t(cond) << 28 | 0x059F0000 | uint32_t(rd) << 12;
}
// LDR pc, [pc, #-4]: first word of a far-target stub, followed by the target address.
inline constexpr uint32_t kFarStubLoad = 0xE51FF004;

}  // namespace brevanic::codegen
