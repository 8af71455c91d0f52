// Integer operations inline (with the constant-operand forms), long addition, subtraction,
// negation, bitwise operations, constant shifts and comparison inline, conversions, and the
// runtime calls for division, long multiplication, variable long shifts, float and double
// arithmetic.
#include <bit>
#include <string>

#include "compiler/codegen/compile_errors.h"

#include "compiler/translate/instruction_reading.h"
#include "compiler/translate/translation.h"
#include "compiler/verify/bytecode.h"

namespace brevanic::compiler::translate {

using namespace codegen;  // registers, encoders
namespace op = verify::op;

namespace {

constexpr uint8_t kIdiv = 108, kIrem = 112, kIsub = 100, kImul = 104, kIor = 128, kIxor = 130,
                  kIshl = 120, kIshr = 122, kIushr = 124;

bool commutative(uint8_t opcode) {
  return opcode == op::iadd || opcode == kImul || opcode == op::iand || opcode == kIor ||
         opcode == kIxor;
}

DpOp registerOp(uint8_t opcode) {
  switch (opcode) {
    case op::iadd: return DpOp::ADD;
    case kIsub: return DpOp::SUB;
    case op::iand: return DpOp::AND;
    case kIor: return DpOp::ORR;
    default: return DpOp::EOR;
  }
}

Shift shiftOf(uint8_t opcode) {
  return opcode == kIshl ? Shift::LSL : opcode == kIshr ? Shift::ASR : Shift::LSR;
}

bool isPowerOfTwo(uint32_t c) { return c != 0 && (c & (c - 1)) == 0; }

// The operations that take a shifted register as their second operand.
bool combines(uint8_t opcode) {
  return opcode == op::iadd || opcode == kIsub || opcode == op::iand || opcode == kIor || opcode == kIxor;
}

}  // namespace

void Translation::intBinary(uint8_t opcode) {
  if ((opcode == kIshl || opcode == kIshr || opcode == kIushr) && foldShift(opcode)) return;
  if ((opcode == kIdiv || opcode == kIrem)) {
    if (divideByPowerOfTwo(opcode)) return;
    return callEntry(opcode == kIdiv ? RuntimeEntry::IntDivide : RuntimeEntry::IntRemainder, 2, 'I');
  }
  const StackEntry a = stack_[depth() - 2], b = stack_[depth() - 1];
  bool constA = a.loc == Location::Constant, constB = b.loc == Location::Constant;
  if (constA && !constB && (commutative(opcode) || opcode == kIsub)) {
    Reg x = use(depth() - 1);
    drop(2);
    Reg d = allocate(depth());
    uint32_t c = a.value;
    if (opcode != kIsub) {
      intWithConstant(opcode, x, int32_t(c), d);
    } else if (c == 0xFFFFFFFFu) {
      gen_.dp(DpOp::MVN, d, 0, Operand2::reg(x));
    } else if (isImmediate(c)) {
      gen_.dp(DpOp::RSB, d, x, Operand2::imm(c));
    } else {
      Reg t = temp(bit(x));
      gen_.loadConstant(t, c);
      gen_.dp(DpOp::SUB, d, t, Operand2::reg(x));
    }
    return pushRegister(d, vt::kInt, -vt::kInt);
  }
  if (constB) {
    int32_t c = int32_t(b.value);
    uint32_t origin = 0;
    if (opcode == op::iadd || opcode == kIsub) {
      // Constants added or subtracted at once after it (`n + TILE - 1`) join this one: one sum,
      // wrapping as the separate ones would.
      uint32_t sum = opcode == op::iadd ? uint32_t(c) : 0u - uint32_t(c);
      for (std::optional<int32_t> more; (more = pushedIntConstant(code_, next_));) {
        const uint32_t at = next_ + uint32_t(verify::instructionLength(code_, next_));
        if ((code_[at] != op::iadd && code_[at] != kIsub) || frameWithin(pc_, at + 1)) break;
        sum += code_[at] == op::iadd ? uint32_t(*more) : 0u - uint32_t(*more);
        pcAddress_[next_] = pcAddress_[at] = pcAddress_[pc_];
        next_ = at + 1;
      }
      opcode = op::iadd;
      c = int32_t(sum);
    }
    if (opcode == op::iadd && a.loc == Location::Local) {
      if (c >= -32768 && c <= 32767) origin = (uint32_t(c) & 0xFFFF) << 16 | (a.value + 1);
      if (origin != 0 && a.type == vt::kInt && indexedLoad(origin, c)) return;
    }
    if (opcode == kIxor && c == -1 && foldComplement()) return;
    Reg x = use(depth() - 2);
    drop(2);
    Reg d = allocate(depth());
    intWithConstant(opcode, x, c, d);
    return pushRegister(d, vt::kInt, -vt::kInt, origin);
  }
  Reg x = use(depth() - 2);
  Reg y = use(depth() - 1, bit(x));
  drop(2);
  if (opcode == kImul) {
    Reg d = allocate(depth());
    if (d == x && d == y) d = allocate(depth(), bit(x));
    if (d == x) {
      gen_.emit(mul(d, y, x));
    } else {
      gen_.emit(mul(d, x, y));
    }
    return pushRegister(d, vt::kInt, -vt::kInt);
  }
  if (opcode == kIshl || opcode == kIshr || opcode == kIushr) {
    Reg count = temp(bit(x) | bit(y));
    gen_.dp(DpOp::AND, count, y, Operand2::imm(31));
    Reg d = allocate(depth(), bit(x) | bit(count));
    gen_.dp(DpOp::MOV, d, 0, Operand2::regShiftedByReg(x, shiftOf(opcode), count));
    return pushRegister(d, vt::kInt, -vt::kInt);
  }
  Reg d = allocate(depth());
  gen_.dp(registerOp(opcode), d, x, Operand2::reg(y));
  pushRegister(d, vt::kInt, -vt::kInt);
}

// `(x << n) | (x >>> (32 - n))` of an int local x, either half first, is x rotated right by
// 32 - n (`^` and `+` join the halves alike: their bits do not overlap). A value shifted or
// rotated by a constant that the next instruction adds, subtracts, masks or joins with the
// entry below it, or with an int local it loads first (`((a << 7) | (a >>> 25)) + b`), is
// that instruction's shifted second operand; a rotation alone is one MOV. The instructions
// folded are straight-line code: no frame lies between them.
bool Translation::foldShift(uint8_t opcode) {
  if (top().loc != Location::Constant) return false;
  const unsigned n = top().value & 31;
  if (n == 0) return false;
  const StackEntry& x = stack_[depth() - 2];
  auto after = [&](uint32_t at) { return at + uint32_t(verify::instructionLength(code_, at)); };
  Shift shift = shiftOf(opcode);
  unsigned amount = n;
  bool rotation = false;
  uint32_t at = next_;
  if (x.loc == Location::Local && x.type == vt::kInt && opcode != kIshr &&
      loadedLocal(code_, at, op::iload) == x.value) {
    const uint32_t count = after(at), other = after(count), join = after(other);
    std::optional<int32_t> m = pushedIntConstant(code_, count);
    if (m && (uint32_t(*m) & 31) == 32 - n && verify::u1At(code_, other) == (opcode == kIshl ? kIushr : kIshl) &&
        (verify::u1At(code_, join) == kIor || verify::u1At(code_, join) == kIxor ||
         verify::u1At(code_, join) == op::iadd)) {
      rotation = true;
      shift = Shift::ROR;
      amount = opcode == kIshl ? 32 - n : n;
      at = after(join);
    }
  }
  std::optional<uint32_t> local = loadedLocal(code_, at, op::iload);
  const uint32_t combine = local ? after(at) : at;
  const uint8_t combiner = verify::u1At(code_, combine);
  const bool combined = combines(combiner) && (local || depth() >= 3);
  if (!combined && !rotation) return false;
  const uint32_t end = combined ? after(combine) : at;
  if (end > code_.size() || frameWithin(pc_, end)) return false;

  drop(1);
  Reg d;
  if (!combined) {
    Reg xr = use(depth() - 1);
    drop(1);
    d = allocate(depth());
    gen_.dp(DpOp::MOV, d, 0, Operand2::reg(xr, shift, amount));
  } else {
    // The shifted value is the second operand; a local loaded after it is the first, which
    // turns a subtraction round.
    if (local) loadLocal(*local, vt::kInt, false);
    const size_t shiftedAt = local ? depth() - 2 : depth() - 1, firstAt = local ? depth() - 1 : depth() - 2;
    Reg xr = use(shiftedAt);
    Reg yr = use(firstAt, bit(xr));
    drop(2);
    d = allocate(depth());
    DpOp dpOp = combiner == kIsub && local ? DpOp::RSB : registerOp(combiner);
    gen_.dp(dpOp, d, yr, Operand2::reg(xr, shift, amount));
  }
  for (uint32_t p = next_; p < end; p = after(p)) pcAddress_[p] = pcAddress_[pc_];
  next_ = end;
  pushRegister(d, vt::kInt, -vt::kInt);
  return true;
}

// `~x & y` or `y & ~x`, the complement masked at once (the entry below, or an int local
// loaded first), is one BIC.
bool Translation::foldComplement() {
  std::optional<uint32_t> local = loadedLocal(code_, next_, op::iload);
  const uint32_t combine = local ? next_ + uint32_t(verify::instructionLength(code_, next_)) : next_;
  if (verify::u1At(code_, combine) != op::iand || (!local && depth() < 3)) return false;
  const uint32_t end = combine + 1;
  if (end > code_.size() || frameWithin(pc_, end)) return false;
  drop(1);
  if (local) loadLocal(*local, vt::kInt, false);
  const size_t complementAt = local ? depth() - 2 : depth() - 1, otherAt = local ? depth() - 1 : depth() - 2;
  Reg x = use(complementAt);
  Reg y = use(otherAt, bit(x));
  drop(2);
  Reg d = allocate(depth());
  gen_.dp(DpOp::BIC, d, y, Operand2::reg(x));
  for (uint32_t p = next_; p < end; p += uint32_t(verify::instructionLength(code_, p))) pcAddress_[p] = pcAddress_[pc_];
  next_ = end;
  pushRegister(d, vt::kInt, -vt::kInt);
  return true;
}

// `a[i + k]` read at once, where the pair needs no bounds check: the element address is
// a + (i << shift) with k's part in the load's offset, so i + k is never computed.
bool Translation::indexedLoad(uint32_t origin, int32_t delta) {
  const uint8_t load = verify::u1At(code_, next_);
  if (load < op::iaload || load > op::saload || depth() < 3 || frameWithin(pc_, next_ + 1)) return false;
  if (!boundsChecked(stack_[depth() - 3].origin, origin)) return false;
  // Within 31 elements either way the offset fits every load's immediate.
  if (delta <= -32 || delta >= 32) return false;
  drop(1);
  top().origin = origin;
  pcAddress_[next_] = pcAddress_[pc_];
  next_ += 1;
  elementOffset_ = delta;
  arrayAccess(load);
  elementOffset_ = 0;
  return true;
}

void Translation::intWithConstant(uint8_t opcode, Reg x, int32_t c, Reg d) {
  uint32_t u = uint32_t(c);
  auto viaRegister = [&](DpOp dpOp) {
    Reg t = temp(bit(x) | bit(d));
    gen_.loadConstant(t, u);
    gen_.dp(dpOp, d, x, Operand2::reg(t));
  };
  switch (opcode) {
    case op::iadd: return gen_.addConstant(d, x, c, temp(bit(x) | bit(d)));
    case kIsub: return gen_.addConstant(d, x, int32_t(0u - u), temp(bit(x) | bit(d)));
    case kImul: {
      if (u == 0) return gen_.loadConstant(d, 0);
      if (isPowerOfTwo(u)) return gen_.dp(DpOp::MOV, d, 0, Operand2::reg(x, Shift::LSL, std::countr_zero(u)));
      if (u > 1 && isPowerOfTwo(u - 1)) {
        return gen_.dp(DpOp::ADD, d, x, Operand2::reg(x, Shift::LSL, std::countr_zero(u - 1)));
      }
      if (isPowerOfTwo(u + 1)) {  // 2^k - 1: (x << k) - x
        return gen_.dp(DpOp::RSB, d, x, Operand2::reg(x, Shift::LSL, std::countr_zero(u + 1)));
      }
      Reg t = temp(bit(x) | bit(d));
      gen_.loadConstant(t, u);
      return gen_.emit(d == x ? mul(d, t, x) : mul(d, x, t));
    }
    case op::iand: {
      if (isImmediate(u)) return gen_.dp(DpOp::AND, d, x, Operand2::imm(u));
      if (isImmediate(~u)) return gen_.dp(DpOp::BIC, d, x, Operand2::imm(~u));
      if (isPowerOfTwo(u + 1)) {  // 2^k - 1: keep the low k bits
        unsigned k = std::countr_zero(u + 1);
        gen_.dp(DpOp::MOV, d, 0, Operand2::reg(x, Shift::LSL, 32 - k));
        return gen_.dp(DpOp::MOV, d, 0, Operand2::reg(d, Shift::LSR, 32 - k));
      }
      if (isPowerOfTwo(0u - u)) {  // -2^k: clear the low k bits
        unsigned k = std::countr_zero(u);
        gen_.dp(DpOp::MOV, d, 0, Operand2::reg(x, Shift::LSR, k));
        return gen_.dp(DpOp::MOV, d, 0, Operand2::reg(d, Shift::LSL, k));
      }
      return viaRegister(DpOp::AND);
    }
    case kIor:
      if (isImmediate(u)) return gen_.dp(DpOp::ORR, d, x, Operand2::imm(u));
      return viaRegister(DpOp::ORR);
    case kIxor:
      if (u == 0xFFFFFFFFu) return gen_.dp(DpOp::MVN, d, 0, Operand2::reg(x));
      if (isImmediate(u)) return gen_.dp(DpOp::EOR, d, x, Operand2::imm(u));
      return viaRegister(DpOp::EOR);
    default: {  // shifts
      unsigned count = u & 31;
      if (count == 0) return gen_.mov(d, x);
      return gen_.dp(DpOp::MOV, d, 0, Operand2::reg(x, shiftOf(opcode), count));
    }
  }
}

bool Translation::divideByPowerOfTwo(uint8_t opcode) {
  const StackEntry& b = top();
  if (b.loc != Location::Constant || b.value < 2 || b.value > 0x40000000 || !isPowerOfTwo(b.value)) {
    return false;
  }
  unsigned w = std::countr_zero(b.value);
  Reg x = use(depth() - 2);
  drop(2);
  Reg t = temp(bit(x));
  Reg d = allocate(depth(), bit(t));
  if (opcode == kIdiv) {
    if (w == 1) {
      gen_.dp(DpOp::ADD, d, x, Operand2::reg(x, Shift::LSR, 31));
    } else {
      gen_.dp(DpOp::MOV, t, 0, Operand2::reg(x, Shift::ASR, 31));
      gen_.dp(DpOp::ADD, d, x, Operand2::reg(t, Shift::LSR, 32 - w));
    }
    gen_.dp(DpOp::MOV, d, 0, Operand2::reg(d, Shift::ASR, w));
  } else {
    gen_.dp(DpOp::MOV, t, 0, Operand2::reg(x, Shift::ASR, 31));
    if (w <= 8) {
      gen_.dp(DpOp::AND, d, x, Operand2::imm(b.value - 1), true);
    } else {
      gen_.dp(DpOp::MOV, d, 0, Operand2::reg(x, Shift::LSL, 32 - w));
      gen_.dp(DpOp::MOV, d, 0, Operand2::reg(d, Shift::LSR, 32 - w), true);
    }
    gen_.dp(DpOp::ORR, d, d, Operand2::reg(t, Shift::LSL, w), false, Cond::NE);
  }
  pushRegister(d, vt::kInt, -vt::kInt);
  return true;
}

void Translation::intUnary(uint8_t) {
  Reg x = use(depth() - 1);
  drop(1);
  Reg d = allocate(depth());
  gen_.dp(DpOp::RSB, d, x, Operand2::imm(0));
  pushRegister(d, vt::kInt, -vt::kInt);
}

// A long is two entries, the low word below the high word. The low result is computed first,
// so its register is none of the high operands'.
void Translation::longBinary(uint8_t opcode) {
  const StackEntry& yLow = stack_[depth() - 2];
  const StackEntry& yHigh = stack_[depth() - 1];
  const bool constantY = yLow.loc == Location::Constant && yHigh.loc == Location::Constant;
  // A mask of whole words (`x & 0xFFFFFFFFL`): each word of x kept as it is or known 0.
  auto wholeWord = [](uint32_t mask) { return mask == 0 || mask == 0xFFFFFFFFu; };
  if (opcode == op::land && constantY && wholeWord(yLow.value) && wholeWord(yHigh.value)) {
    const uint32_t masks[2] = {yLow.value, yHigh.value};
    drop(2);
    for (int word = 0; word < 2; ++word) {
      if (masks[word] != 0) continue;
      StackEntry& x = stack_[depth() - 2 + size_t(word)];
      x.loc = Location::Constant;
      x.value = 0;
      x.check = -int32_t(x.type);
      x.origin = 0;
    }
    return;
  }
  // Constant words that fit an immediate need no register.
  auto immediate = [&](const StackEntry& e) { return e.loc == Location::Constant && isImmediate(e.value); };
  const bool lowImmediate = immediate(yLow), highImmediate = immediate(yHigh);
  const uint32_t lowValue = yLow.value, highValue = yHigh.value;
  Reg xl = use(depth() - 4);
  Reg xh = use(depth() - 3, bit(xl));
  Reg yl = lowImmediate ? xl : use(depth() - 2, bit(xl) | bit(xh));
  Reg yh = highImmediate ? xl : use(depth() - 1, bit(xl) | bit(xh) | bit(yl));
  drop(4);
  Reg dl = allocate(depth(), bit(xh) | (highImmediate ? 0 : bit(yh)));
  Reg dh = allocate(depth() + 1, bit(dl));
  DpOp low = DpOp::AND, high = DpOp::AND;
  switch (opcode) {
    case op::ladd: low = DpOp::ADD, high = DpOp::ADC; break;
    case op::lsub: low = DpOp::SUB, high = DpOp::SBC; break;
    case op::lor: low = high = DpOp::ORR; break;
    case op::lxor: low = high = DpOp::EOR; break;
    default: break;
  }
  const bool carries = opcode == op::ladd || opcode == op::lsub;
  gen_.dp(low, dl, xl, lowImmediate ? Operand2::imm(lowValue) : Operand2::reg(yl), carries);
  gen_.dp(high, dh, xh, highImmediate ? Operand2::imm(highValue) : Operand2::reg(yh));
  pushRegister(dl, vt::kLongLow, -vt::kLongLow);
  pushRegister(dh, vt::kLongHigh, -vt::kLongHigh);
}

// The low words' whole product (UMULL) plus both cross products into the high word (MLA);
// a high word known to be 0 (a value masked to its low word, an int shifted down by 32)
// has no cross product.
void Translation::longMultiply() {
  auto zero = [](const StackEntry& e) { return e.loc == Location::Constant && e.value == 0; };
  const bool xHighZero = zero(stack_[depth() - 3]), yHighZero = zero(stack_[depth() - 1]);
  Reg xl = use(depth() - 4);
  uint16_t operands = bit(xl);
  Reg xh = xl, yh = xl;
  if (!xHighZero) operands |= bit(xh = use(depth() - 3, operands));
  Reg yl = use(depth() - 2, operands);
  operands |= bit(yl);
  if (!yHighZero) operands |= bit(yh = use(depth() - 1, operands));
  drop(4);
  Reg dl = allocate(depth(), operands);
  Reg dh = allocate(depth() + 1, operands | bit(dl));
  gen_.emit(codegen::longMultiply(LongMul::UMULL, dl, dh, xl, yl));
  if (!yHighZero) gen_.emit(mla(dh, xl, yh, dh));
  if (!xHighZero) gen_.emit(mla(dh, xh, yl, dh));
  pushRegister(dl, vt::kLongLow, -vt::kLongLow);
  pushRegister(dh, vt::kLongHigh, -vt::kLongHigh);
}

void Translation::longNegate() {
  Reg xl = use(depth() - 2);
  Reg xh = use(depth() - 1, bit(xl));
  drop(2);
  Reg dl = allocate(depth(), bit(xh));
  Reg dh = allocate(depth() + 1, bit(dl));
  gen_.dp(DpOp::RSB, dl, xl, Operand2::imm(0), true);
  gen_.dp(DpOp::RSC, dh, xh, Operand2::imm(0));
  pushRegister(dl, vt::kLongLow, -vt::kLongLow);
  pushRegister(dh, vt::kLongHigh, -vt::kLongHigh);
}

// Shifts by a constant count (taken mod 64) inline; a count only known at run time calls the
// runtime.
void Translation::longShift(uint8_t opcode) {
  if (top().loc != Location::Constant) return runtimeArithmetic(opcode);
  const unsigned n = top().value & 63;
  drop(1);
  if (n == 0) return;
  Reg xl = use(depth() - 2);
  Reg xh = use(depth() - 1, bit(xl));
  drop(2);
  Reg dl = allocate(depth(), bit(xl) | bit(xh));
  Reg dh = allocate(depth() + 1, bit(xl) | bit(xh) | bit(dl));
  if (opcode == op::lshl) {
    if (n < 32) {
      gen_.dp(DpOp::MOV, dh, 0, Operand2::reg(xh, Shift::LSL, n));
      gen_.dp(DpOp::ORR, dh, dh, Operand2::reg(xl, Shift::LSR, 32 - n));
      gen_.dp(DpOp::MOV, dl, 0, Operand2::reg(xl, Shift::LSL, n));
    } else {
      if (n == 32) {
        gen_.mov(dh, xl);
      } else {
        gen_.dp(DpOp::MOV, dh, 0, Operand2::reg(xl, Shift::LSL, n - 32));
      }
      gen_.loadConstant(dl, 0);
    }
  } else {
    const Shift shift = opcode == op::lshr ? Shift::ASR : Shift::LSR;
    if (n < 32) {
      gen_.dp(DpOp::MOV, dl, 0, Operand2::reg(xl, Shift::LSR, n));
      gen_.dp(DpOp::ORR, dl, dl, Operand2::reg(xh, Shift::LSL, 32 - n));
      gen_.dp(DpOp::MOV, dh, 0, Operand2::reg(xh, shift, n));
    } else {
      if (n == 32) {
        gen_.mov(dl, xh);
      } else {
        gen_.dp(DpOp::MOV, dl, 0, Operand2::reg(xh, shift, n - 32));
      }
      if (shift == Shift::LSR) {
        pushRegister(dl, vt::kLongLow, -vt::kLongLow);
        return pushConstant(0, vt::kLongHigh);
      }
      gen_.dp(DpOp::MOV, dh, 0, Operand2::reg(xh, Shift::ASR, 31));
    }
  }
  pushRegister(dl, vt::kLongLow, -vt::kLongLow);
  pushRegister(dh, vt::kLongHigh, -vt::kLongHigh);
}

// -1, 0 or 1: the high words compared signed decide unless they are equal, then the low
// words compared unsigned.
void Translation::longCompare() {
  Reg xl = use(depth() - 4);
  Reg xh = use(depth() - 3, bit(xl));
  Reg yl = use(depth() - 2, bit(xl) | bit(xh));
  Reg yh = use(depth() - 1, bit(xl) | bit(xh) | bit(yl));
  drop(4);
  Reg d = allocate(depth(), bit(xl) | bit(xh) | bit(yl) | bit(yh));
  Label lows, done;
  gen_.loadConstant(d, 0);
  gen_.dp(DpOp::CMP, 0, xh, Operand2::reg(yh), true);
  gen_.branch(Cond::EQ, lows);
  gen_.dp(DpOp::MVN, d, 0, Operand2::imm(0), false, Cond::LT);
  gen_.dp(DpOp::MOV, d, 0, Operand2::imm(1), false, Cond::GT);
  gen_.branch(Cond::AL, done);
  gen_.bind(lows);
  gen_.dp(DpOp::CMP, 0, xl, Operand2::reg(yl), true);
  gen_.dp(DpOp::MVN, d, 0, Operand2::imm(0), false, Cond::CC);
  gen_.dp(DpOp::MOV, d, 0, Operand2::imm(1), false, Cond::HI);
  gen_.bind(done);
  pushRegister(d, vt::kInt, -vt::kInt);
}

bool Translation::highWordMaskedNext() const {
  const uint32_t mask = next_, and_ = next_ + 3;
  if (and_ >= code_.size() || code_[mask] != op::ldc2_w || code_[and_] != op::land || frameWithin(pc_, and_ + 1)) {
    return false;
  }
  const uint16_t index = verify::u2At(code_, mask + 1);
  return cls_.pool.tag(index) == classfile::CpTag::Long && cls_.pool.value(index) == 0;
}

void Translation::convert(uint8_t opcode) {
  struct Call {
    RuntimeEntry entry;
    uint8_t args;
    char result;
  };
  switch (opcode) {
    case op::i2l: {
      Reg x = use(depth() - 1);
      top().type = vt::kLongLow;
      top().check = -vt::kLongLow;
      top().origin = 0;
      // An int read unsigned (`x & 0xFFFFFFFFL`): the mask that follows at once drops the
      // sign word, so it is not computed.
      if (highWordMaskedNext()) return pushConstant(0, vt::kLongHigh);
      Reg h = allocate(depth());
      gen_.dp(DpOp::MOV, h, 0, Operand2::reg(x, Shift::ASR, 31));
      return pushRegister(h, vt::kLongHigh, -vt::kLongHigh);
    }
    case op::l2i:
      drop(1);
      top().type = vt::kInt;
      top().check = -vt::kInt;
      return;
    case op::i2b: case 146: case op::i2s: {
      Reg x = use(depth() - 1);
      drop(1);
      Reg d = allocate(depth());
      unsigned amount = opcode == op::i2b ? 24 : 16;
      gen_.dp(DpOp::MOV, d, 0, Operand2::reg(x, Shift::LSL, amount));
      gen_.dp(DpOp::MOV, d, 0, Operand2::reg(d, opcode == 146 ? Shift::LSR : Shift::ASR, amount));
      return pushRegister(d, vt::kInt, -vt::kInt);
    }
    default: break;
  }
  static constexpr Call kCalls[] = {
      {RuntimeEntry::IntToFloat, 1, 'F'},   {RuntimeEntry::IntToDouble, 1, 'D'},   // i2f i2d
      {RuntimeEntry::Count, 0, 0},          {RuntimeEntry::LongToFloat, 2, 'F'},   // l2i l2f
      {RuntimeEntry::LongToDouble, 2, 'D'}, {RuntimeEntry::FloatToInt, 1, 'I'},    // l2d f2i
      {RuntimeEntry::FloatToLong, 1, 'J'},  {RuntimeEntry::FloatToDouble, 1, 'D'}, // f2l f2d
      {RuntimeEntry::DoubleToInt, 2, 'I'},  {RuntimeEntry::DoubleToLong, 2, 'J'},  // d2i d2l
      {RuntimeEntry::DoubleToFloat, 2, 'F'},                                        // d2f
  };
  const Call& c = kCalls[opcode - 134];
  callEntry(c.entry, c.args, c.result);
}

void Translation::runtimeArithmetic(uint8_t opcode) {
  struct Call {
    uint8_t opcode;
    RuntimeEntry entry;
    uint8_t args;
    char result;
  };
  static constexpr Call kCalls[] = {
      {97, RuntimeEntry::LongAdd, 4, 'J'},          {101, RuntimeEntry::LongSubtract, 4, 'J'},
      {105, RuntimeEntry::LongMultiply, 4, 'J'},    {109, RuntimeEntry::LongDivide, 4, 'J'},
      {113, RuntimeEntry::LongRemainder, 4, 'J'},   {117, RuntimeEntry::LongNegate, 2, 'J'},
      {121, RuntimeEntry::LongShiftLeft, 3, 'J'},   {123, RuntimeEntry::LongShiftRight, 3, 'J'},
      {125, RuntimeEntry::LongShiftRightUnsigned, 3, 'J'},
      {127, RuntimeEntry::LongAnd, 4, 'J'},         {129, RuntimeEntry::LongOr, 4, 'J'},
      {131, RuntimeEntry::LongXor, 4, 'J'},         {148, RuntimeEntry::LongCompare, 4, 'I'},
      {98, RuntimeEntry::FloatAdd, 2, 'F'},         {102, RuntimeEntry::FloatSubtract, 2, 'F'},
      {106, RuntimeEntry::FloatMultiply, 2, 'F'},   {110, RuntimeEntry::FloatDivide, 2, 'F'},
      {114, RuntimeEntry::FloatRemainder, 2, 'F'},  {118, RuntimeEntry::FloatNegate, 1, 'F'},
      {149, RuntimeEntry::FloatCompareL, 2, 'I'},   {150, RuntimeEntry::FloatCompareG, 2, 'I'},
      {99, RuntimeEntry::DoubleAdd, 4, 'D'},        {103, RuntimeEntry::DoubleAdd, 4, 'D'},
      {107, RuntimeEntry::DoubleMultiply, 4, 'D'},  {111, RuntimeEntry::DoubleDivide, 4, 'D'},
      {115, RuntimeEntry::DoubleRemainder, 4, 'D'}, {119, RuntimeEntry::DoubleNegate, 2, 'D'},
      {151, RuntimeEntry::DoubleCompareL, 4, 'I'},  {152, RuntimeEntry::DoubleCompareG, 4, 'I'},
  };
  for (const Call& c : kCalls) {
    if (c.opcode != opcode) continue;
    if (opcode != 103) return callEntry(c.entry, c.args, c.result);
    // dsub: the second operand's sign flipped, then the sum.
    prepareCall(4);
    gen_.dp(DpOp::EOR, r3, r3, Operand2::imm(0x80000000u));
    gen_.call(Target::runtime(c.entry), int(depth() - 4));
    drop(4);
    afterCall();
    return pushResult('D');
  }
  throw codegen::CodeGenerationError("no runtime routine for opcode " + std::to_string(opcode));
}

}  // namespace brevanic::compiler::translate
