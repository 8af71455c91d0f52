// tableswitch as a jump table; lookupswitch as a tree of subtractions from a running bias,
// with jump tables for runs of consecutive keys.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>

#include "compiler/translate/translation.h"
#include "compiler/verify/bytecode.h"

namespace brevanic::compiler::translate {

using namespace codegen;  // registers, encoders

namespace {

// value = a + b with both parts rotated 8-bit immediates.
bool splitInTwo(uint32_t value, uint32_t& a, uint32_t& b) {
  for (unsigned rotation = 0; rotation < 32; rotation += 2) {
    uint32_t mask = rotation == 0 ? 0xFFu : (0xFFu >> rotation | 0xFFu << (32 - rotation));
    a = value & ~mask;
    b = value & mask;
    if (a != 0 && b != 0 && isImmediate(a) && isImmediate(b)) return true;
  }
  return false;
}

// The compilation of one lookupswitch: the key register holds key - bias.
struct KeyTree {
  ArmCodeGenerator& gen;
  Reg key;
  Reg scratch;
  const std::vector<int32_t>& keys;
  const std::vector<uint32_t>& targets;
  uint32_t defaultPc;
  std::function<void(Cond, uint32_t)> branch;
  std::function<void(uint32_t, const std::vector<uint32_t>&)> table;
  int64_t bias = 0;

  // key - bias := key - k, setting the flags as for a comparison of the key with k.
  void subtract(int64_t k, bool flags = true) {
    uint32_t delta = uint32_t(int64_t(k) - bias);
    if (isImmediate(delta)) {
      gen.dp(DpOp::SUB, key, key, Operand2::imm(delta), flags);
    } else if (isImmediate(0u - delta)) {
      gen.dp(DpOp::ADD, key, key, Operand2::imm(0u - delta), flags);
    } else if (uint32_t a, b; splitInTwo(delta, a, b)) {
      gen.dp(DpOp::SUB, key, key, Operand2::imm(a));
      gen.dp(DpOp::SUB, key, key, Operand2::imm(b), flags);
    } else if (splitInTwo(0u - delta, a, b)) {
      gen.dp(DpOp::ADD, key, key, Operand2::imm(a));
      gen.dp(DpOp::ADD, key, key, Operand2::imm(b), flags);
    } else {
      gen.loadConstant(scratch, delta);
      gen.dp(DpOp::SUB, key, key, Operand2::reg(scratch), flags);
    }
    bias = k;
  }

  // Keys lo..hi; the key is known to lie in [low, high].
  void range(int lo, int hi, int64_t low, int64_t high) {
    int n = hi - lo + 1;
    if (n <= 0) return branch(Cond::AL, defaultPc);
    int64_t span = int64_t(keys[hi]) - keys[lo];
    if (n < 5 || span > std::numeric_limits<int32_t>::max()) {
      for (int i = lo; i <= hi; ++i) {
        subtract(keys[i]);
        branch(Cond::EQ, targets[i]);
      }
      return branch(Cond::AL, defaultPc);
    }
    if (span == n - 1) {
      subtract(keys[lo], false);
      return table(uint32_t(n), std::vector<uint32_t>(targets.begin() + lo, targets.begin() + hi + 1));
    }
    int m = (lo + hi) / 2;
    int direction = int64_t(keys[hi]) - keys[m] == hi - m ? -1 : 1;
    for (;;) {
      int from = m;
      m += direction;
      if (m < lo || m > hi) {
        m = from;
        break;
      }
      if (std::abs(int64_t(keys[m]) - keys[from]) != 1) break;
    }
    if (m == lo) {
      subtract(keys[lo]);
      branch(Cond::EQ, targets[lo]);
      return range(lo + 1, hi, low, high);
    }
    if (m == hi) {
      subtract(keys[hi]);
      branch(Cond::EQ, targets[hi]);
      return range(lo, hi - 1, low, high);
    }
    // key > keys[m]: a signed comparison is exact while key - bias cannot overflow over
    // [low, high]; an unsigned one while the bias lies outside (low, high]; else the bias is
    // moved to low first.
    Cond greater = Cond::GT;
    bool signedExact = low - bias >= std::numeric_limits<int32_t>::min() &&
                       high - bias <= std::numeric_limits<int32_t>::max();
    if (!signedExact) {
      if (bias > low && bias <= high) subtract(low, false);
      greater = Cond::HI;
    }
    subtract(keys[m]);
    Label above;
    gen.branch(greater, above);
    branch(Cond::EQ, targets[m]);
    int64_t split = keys[m];
    range(lo, m - 1, low, split - 1);
    gen.bind(above);
    bias = split;
    range(m + 1, hi, split + 1, high);
  }
};

}  // namespace

void Translation::jumpTable(Reg key, uint32_t count, const std::vector<uint32_t>& targets,
                            uint32_t defaultPc) {
  if (isImmediate(count - 1)) {
    gen_.cmpImm(key, count - 1);
  } else {
    Reg t = temp(bit(key) | bit(r0) | bit(r1));
    gen_.loadConstant(t, count - 1);
    gen_.dp(DpOp::CMP, 0, key, Operand2::reg(t), true);
  }
  gen_.ensureRoom(4 * (count + 2));
  gen_.dp(DpOp::ADD, pc, pc, Operand2::reg(key, Shift::LSL, 2), false, Cond::LS);
  branch(Cond::AL, defaultPc);
  for (uint32_t target : targets) branch(Cond::AL, target);
}

// A switch that branches back is a loop's back edge as a goto would be: it polls first.
void Translation::pollBeforeBackwardSwitch(uint32_t at, uint32_t defaultPc, const std::vector<uint32_t>& targets) {
  if (defaultPc <= at || std::any_of(targets.begin(), targets.end(), [&](uint32_t t) { return t <= at; })) {
    backEdgePoll();
  }
}

void Translation::tableSwitch(uint32_t at) {
  uint32_t base = (at + 4) & ~3u;
  uint32_t defaultPc = at + uint32_t(verify::s4At(code_, base));
  int32_t low = verify::s4At(code_, base + 4), high = verify::s4At(code_, base + 8);
  uint32_t count = uint32_t(int64_t(high) - low + 1);
  std::vector<uint32_t> targets;
  for (uint32_t i = 0; i < count; ++i) targets.push_back(at + uint32_t(verify::s4At(code_, base + 12 + 4 * i)));
  pollBeforeBackwardSwitch(at, defaultPc, targets);
  Reg key = takeScratch(depth() - 1, bit(r0) | bit(r1));
  drop(1);
  shapeStack(bit(key));
  if (low != 0) gen_.addConstant(key, key, int32_t(0u - uint32_t(low)), temp(bit(key) | bit(r0) | bit(r1)));
  jumpTable(key, count, targets, defaultPc);
  reachable_ = false;
  gen_.afterUnconditionalTransfer();
}

void Translation::lookupSwitch(uint32_t at) {
  uint32_t base = (at + 4) & ~3u;
  uint32_t defaultPc = at + uint32_t(verify::s4At(code_, base));
  int32_t pairs = verify::s4At(code_, base + 4);
  std::vector<int32_t> keys;
  std::vector<uint32_t> targets;
  for (int32_t i = 0; i < pairs; ++i) {
    keys.push_back(verify::s4At(code_, base + 8 + 8 * uint32_t(i)));
    targets.push_back(at + uint32_t(verify::s4At(code_, base + 12 + 8 * uint32_t(i))));
  }
  pollBeforeBackwardSwitch(at, defaultPc, targets);
  Reg key = takeScratch(depth() - 1, bit(r0) | bit(r1));
  drop(1);
  shapeStack(bit(key));
  Reg scratch = temp(bit(key) | bit(r0) | bit(r1));
  KeyTree tree{gen_, key, scratch, keys, targets, defaultPc,
               [this](Cond c, uint32_t target) { branch(c, target); },
               [&](uint32_t count, const std::vector<uint32_t>& cases) {
                 jumpTable(key, count, cases, defaultPc);
               }};
  tree.range(0, pairs - 1, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
  reachable_ = false;
  gen_.afterUnconditionalTransfer();
}

}  // namespace brevanic::compiler::translate
