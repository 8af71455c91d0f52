/*
 * Packs operands and opcodes into 32-bit ARM words by OR-ing fields into fixed bit positions.
 * Shifter operands are built first as an Operand2, which dataProcessing merges whole and the word
 * and byte transfers reuse for a shifted register index. Register numbers go in unmasked, so one
 * above 15 would corrupt neighbouring fields. No state is kept between calls; unencodable operands
 * and branches out of reach throw instead of yielding a word.
 */
#include "compiler/codegen/arm_encoding.h"

#include <bit>
#include <cstdlib>

#include "compiler/codegen/compile_errors.h"

namespace brevanic::codegen {

namespace {

constexpr uint32_t condBits(Cond cond) { return uint32_t(cond) << 28; }

// An operand the instruction cannot encode is a fault of the generator's caller.
void require(bool encodable, const char* what) {
  if (!encodable) throw CodeGenerationError(what);
}

// Zero is handled apart because shifting a 32-bit value right by 32 is undefined in C++.
constexpr uint32_t rotateLeft(uint32_t value, unsigned amount) {
  return amount == 0 ? value : (value << amount | value >> (32 - amount));
}

// Bits P (index before the transfer) and W (write the address back) of an addressing mode.
uint32_t indexBits(Index index) {
  switch (index) {
    case Index::Offset: return 1u << 24;
    case Index::PreWriteback: return 1u << 24 | 1u << 21;
    case Index::PostIndex: return 0;
  }
  return 0;
}

uint32_t wordOrByte(bool load, bool byte, Reg rd, Address a, Cond cond) {
  uint32_t word = condBits(cond) | 0x04000000 | indexBits(a.index) | uint32_t(byte) << 22 |
                  uint32_t(load) << 20 | uint32_t(a.base) << 16 | uint32_t(rd) << 12;
  if (a.byRegister) {
    // Bit 25 means a register offset here, the reverse of data processing, where it marks an
    // immediate. Operand2::reg leaves it clear, so its bits can be merged unchanged.
    return word | 1u << 25 | uint32_t(!a.subtract) << 23 |
           Operand2::reg(a.rm, a.shift, a.amount).bits;
  }
  uint32_t magnitude = uint32_t(std::abs(a.offset));
  require(magnitude < 4096, "load/store offset out of range");
  // The sign lives only in bit 23: -8 is stored as magnitude 8 with the bit clear, and 0 counts as
  // an addition.
  return word | uint32_t(a.offset >= 0) << 23 | magnitude;
}

}  // namespace

Cond conditionFor(int abstractCondition) {
  // Each even code is followed by its opposite, an order that differs from the numbering of Cond.
  static constexpr Cond kConditions[] = {Cond::EQ, Cond::NE, Cond::LT, Cond::GE, Cond::GT, Cond::LE};
  return abstractCondition >= 0 && abstractCondition < 6 ? kConditions[abstractCondition] : Cond::AL;
}

std::optional<uint32_t> encodeImmediate(uint32_t value) {
  // Rotations 0-3 first (3 bits wrapping around bit 31); beyond them only one rotation can
  // be the first to fit: the one that moves the lowest set bit (rounded down to an even
  // position) to bit 0 or 1.
  for (unsigned rotation = 0; rotation < 4; ++rotation) {
    // Rotating left undoes the rotate right done by the processor: 0xF000000F turned left by 4 is
    // 0xFF, giving the field 0x2FF.
    uint32_t imm8 = rotateLeft(value, 2 * rotation);
    if (imm8 < 256) return rotation << 8 | imm8;
  }
  // Zero has already returned from the loop, so the shift stays below 32. For 0x3FC00 the lowest
  // set bit is 10, the shift leaves 0xFF and the rotation is 16 - 5 = 11, giving 0xBFF.
  unsigned shift = unsigned(std::countr_zero(value)) & ~1u;
  if (value >> shift < 256) return (16 - shift / 2) << 8 | value >> shift;
  return std::nullopt;
}

Operand2 Operand2::imm(uint32_t value) {
  auto field = encodeImmediate(value);
  require(field.has_value(), "immediate not encodable");
  return {1u << 25 | *field};
}

Operand2 Operand2::reg(Reg rm, Shift shift, unsigned amount) {
  require(amount <= 32 && !(amount == 32 && (shift == Shift::LSL || shift == Shift::ROR)),
          "shift amount out of range");
  if (amount == 0) shift = Shift::LSL;  // "LSR #0" etc. would mean other things
  // A shift of 32 is stored as 0, which LSR and ASR read as 32; that is why a real 0 had to become
  // LSL above.
  return {(amount & 31) << 7 | uint32_t(shift) << 5 | rm};
}

// ROR with a zero amount is the encoding of RRX. It is built directly because reg() would turn
// that amount into a plain LSL.
Operand2 Operand2::rrx(Reg rm) { return {uint32_t(Shift::ROR) << 5 | rm}; }

Operand2 Operand2::regShiftedByReg(Reg rm, Shift shift, Reg rs) {
  return {uint32_t(rs) << 8 | uint32_t(shift) << 5 | 1u << 4 | rm};
}

uint32_t dataProcessing(DpOp op, Reg rd, Reg rn, Operand2 op2, bool setFlags, Cond cond) {
  // Comparisons have no destination and must carry the S bit, since without it these opcodes
  // encode other instructions.
  bool compare = op >= DpOp::TST && op <= DpOp::CMN;
  bool move = op == DpOp::MOV || op == DpOp::MVN;
  return condBits(cond) | uint32_t(op) << 21 | uint32_t(setFlags || compare) << 20 |
         uint32_t(move ? 0 : rn) << 16 | uint32_t(compare ? 0 : rd) << 12 | op2.bits;
}

uint32_t mul(Reg rd, Reg rm, Reg rs, bool setFlags, Cond cond) {
  // Multiplies hold the destination in bits 16-19, not 12-15 as data processing does.
  return condBits(cond) | uint32_t(setFlags) << 20 | uint32_t(rd) << 16 | uint32_t(rs) << 8 |
         0x90 | rm;
}

uint32_t mla(Reg rd, Reg rm, Reg rs, Reg rn, bool setFlags, Cond cond) {
  return condBits(cond) | 1u << 21 | uint32_t(setFlags) << 20 | uint32_t(rd) << 16 |
         uint32_t(rn) << 12 | uint32_t(rs) << 8 | 0x90 | rm;
}

uint32_t longMultiply(LongMul op, Reg rdLo, Reg rdHi, Reg rm, Reg rs, bool setFlags, Cond cond) {
  // The values 4-7 of LongMul set bit 23, with bit 22 for signed and bit 21 for accumulate.
  return condBits(cond) | uint32_t(op) << 21 | uint32_t(setFlags) << 20 | uint32_t(rdHi) << 16 |
         uint32_t(rdLo) << 12 | uint32_t(rs) << 8 | 0x90 | rm;
}

Address Address::imm(Reg base, int32_t offset, Index index) {
  Address a;
  a.base = base;
  a.offset = offset;
  a.index = index;
  return a;
}

Address Address::reg(Reg base, Reg rm, bool subtract, Shift shift, unsigned amount, Index index) {
  Address a;
  a.base = base;
  a.byRegister = true;
  a.rm = rm;
  a.subtract = subtract;
  a.shift = shift;
  a.amount = amount;
  a.index = index;
  return a;
}

uint32_t loadWord(Reg rd, Address a, Cond cond) { return wordOrByte(true, false, rd, a, cond); }
uint32_t storeWord(Reg rd, Address a, Cond cond) { return wordOrByte(false, false, rd, a, cond); }
uint32_t loadByte(Reg rd, Address a, Cond cond) { return wordOrByte(true, true, rd, a, cond); }
uint32_t storeByte(Reg rd, Address a, Cond cond) { return wordOrByte(false, true, rd, a, cond); }

uint32_t loadStoreHalf(HalfOp op, Reg rd, Address a, Cond cond) {
  // Indexed by HalfOp, so the entries must keep its order.
  static constexpr uint32_t kShape[] = {0x0B0, 0x1B0, 0x1D0, 0x1F0};  // L bit (as 0x100) | S H
  uint32_t shape = kShape[int(op)];
  uint32_t word = condBits(cond) | indexBits(a.index) | (shape & 0x100) << 12 |
                  uint32_t(a.base) << 16 | uint32_t(rd) << 12 | (shape & 0xF0);
  if (a.byRegister) {
    require(a.amount == 0, "halfword transfers take no shifted register");
    return word | uint32_t(!a.subtract) << 23 | a.rm;
  }
  uint32_t magnitude = uint32_t(std::abs(a.offset));
  require(magnitude < 256, "halfword offset out of range");
  // The offset is split around the S and H bits: 0x2C becomes 0x200 and 0x00C.
  return word | 1u << 22 | uint32_t(a.offset >= 0) << 23 | (magnitude & 0xF0) << 4 |
         (magnitude & 0x0F);
}

uint32_t blockTransfer(bool load, BlockMode mode, Reg rn, bool writeback, uint16_t registers,
                       Cond cond) {
  return condBits(cond) | 0x08000000 | uint32_t(mode) << 23 | uint32_t(writeback) << 21 |
         uint32_t(load) << 20 | uint32_t(rn) << 16 | registers;
}

uint32_t encodeBranch(uint32_t location, uint32_t target, uint8_t code) {
  int64_t distance = int32_t(target - location);  // addresses wrap at 32 bits, as the pc does
  // Subtracting 7 centres the uneven reach: for word-aligned addresses exactly -0x1FFFFF8 to
  // +0x2000004 passes, which fills the signed 24-bit field from -0x800000 to 0x7FFFFF.
  if (std::llabs(distance - 7) >= 0x2000000) {
    throw CompilerOutOfMemoryError("Offset of branch instruction too large");
  }
  // The pc reads 8 bytes ahead of the branch, so a branch to itself has field -2.
  return branchWithField(code, int32_t((distance - 8) >> 2));
}

uint32_t branchWithField(uint8_t code, int32_t field) {
  // The mask keeps a negative field out of the condition and link bits; branchField restores the
  // sign. The range is not checked here.
  return condBits(branchCodeCondition(code)) | kBranchBits | uint32_t(branchCodeLink(code)) << 24 |
         (uint32_t(field) & 0x00FFFFFF);
}

uint32_t bx(Reg rm, Cond cond) { return condBits(cond) | 0x012FFF10 | rm; }
uint32_t blx(Reg rm, Cond cond) { return condBits(cond) | 0x012FFF30 | rm; }
uint32_t clz(Reg rd, Reg rm, Cond cond) { return condBits(cond) | 0x016F0F10 | uint32_t(rd) << 12 | rm; }
uint32_t mrs(Reg rd, bool spsr, Cond cond) {
  return condBits(cond) | 0x010F0000 | uint32_t(spsr) << 22 | uint32_t(rd) << 12;
}

}  // namespace brevanic::codegen
