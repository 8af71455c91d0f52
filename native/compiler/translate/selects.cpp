// `c ? a : b` over ints: both values computed, then one conditional move, instead of two
// branches and a join through the block-boundary shape.
#include <algorithm>
#include <optional>

#include "compiler/translate/instruction_reading.h"
#include "compiler/translate/translation.h"
#include "compiler/verify/bytecode.h"

namespace brevanic::compiler::translate {

using namespace codegen;  // registers, encoders
namespace op = verify::op;

namespace {

// Instructions an arm may hold: they push or combine ints and cannot trap, call or store,
// and none of their code sets the flags. Answers how many entries the instruction pops, or
// nothing for any other instruction (pushes: always one).
std::optional<int> armPops(std::span<const uint8_t> code, uint32_t pc, const classfile::ConstantPool& pool) {
  const uint8_t opcode = verify::u1At(code, pc);
  if (pushedIntConstant(code, pc) || loadedLocal(code, pc, op::iload)) return 0;
  if (opcode == op::ldc) return pool.tag(verify::u1At(code, pc + 1)) == classfile::CpTag::Integer ? std::optional(0) : std::nullopt;
  if (opcode == op::ldc_w) return pool.tag(verify::u2At(code, pc + 1)) == classfile::CpTag::Integer ? std::optional(0) : std::nullopt;
  switch (opcode) {
    case op::iadd: case op::isub: case op::imul: case op::iand: case op::ior: case op::ixor:
    case op::ishl: case op::ishr: case op::iushr:
      return 2;
    case op::ineg: case op::i2b: case op::i2c: case op::i2s:
      return 1;
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<Translation::Select> Translation::selectAt(uint32_t target) const {
  // if<cond> L1; a ...; goto L2; L1: b ...; L2: with nothing else entering the arms or the
  // join and each arm leaving one int.
  const uint32_t first = next_;
  Select s;
  s.second = target;
  // Whether [from, to) is an arm: instructions ending at `to` that leave one int.
  auto arm = [&](uint32_t from, uint32_t to) {
    int depth = 0;
    for (uint32_t pc = from; pc < to;) {
      std::optional<int> pops = armPops(code_, pc, cls_.pool);
      if (pc != from && (branchedTo_[pc] != 0 || handlerAt_[pc])) return false;
      if (!pops || depth < *pops) return false;
      depth += 1 - *pops;
      uint64_t length = verify::instructionLength(code_, pc);
      if (length == 0 || pc + length > to) return false;
      pc += uint32_t(length);
    }
    return depth == 1;
  };
  if (target < first + 4 || target >= code_.size()) return std::nullopt;
  const uint32_t jump = target - 3;
  if (verify::u1At(code_, jump) != op::goto_) return std::nullopt;
  s.join = jump + uint32_t(int32_t(int16_t(verify::u2At(code_, jump + 1))));
  if (s.join <= target || s.join >= code_.size()) return std::nullopt;
  if (branchedTo_[first] != 0 || handlerAt_[first] || branchedTo_[target] != 1 || branchedTo_[s.join] != 1 ||
      handlerAt_[target] || handlerAt_[s.join]) {
    return std::nullopt;
  }
  if (!arm(first, jump) || !arm(target, s.join)) return std::nullopt;
  // Only the frames of the two targets lie in the stretch.
  if (frameWithin(pc_, target) || frameWithin(target, s.join)) return std::nullopt;
  return s;
}

bool Translation::threeWay(uint8_t opcode, uint32_t target) {
  // x < y ? c1 : x > y ? c2 : c3 (any two comparisons of the same two int locals):
  // if<cond1> L1; c1; goto J; L1: iload x; iload y; if<cond2> L2; c2; goto J; L2: c3; J:
  // with nothing else entering. The second comparison's flags are the first's.
  if (opcode < op::if_icmpeq || opcode > op::if_icmple || target <= pc_ || depth() < 2) return false;
  const StackEntry& x = stack_[depth() - 2];
  const StackEntry& y = stack_[depth() - 1];
  if (x.loc != Location::Local || y.loc != Location::Local) return false;
  auto length = [&](uint32_t at) { return uint32_t(verify::instructionLength(code_, at)); };
  auto gotoFrom = [&](uint32_t at) -> std::optional<uint32_t> {
    if (verify::u1At(code_, at) != op::goto_) return std::nullopt;
    return at + uint32_t(int32_t(int16_t(verify::u2At(code_, at + 1))));
  };
  const uint32_t first = next_;
  std::optional<int32_t> c1 = pushedIntConstant(code_, first);
  if (!c1) return false;
  const uint32_t jump1 = first + length(first);
  std::optional<uint32_t> join = gotoFrom(jump1);
  if (!join || target != jump1 + 3 || *join >= code_.size()) return false;
  if (loadedLocal(code_, target, op::iload) != x.value) return false;
  const uint32_t second = target + length(target);
  if (loadedLocal(code_, second, op::iload) != y.value) return false;
  const uint32_t inner = second + length(second);
  const uint8_t opcode2 = verify::u1At(code_, inner);
  if (opcode2 < op::if_icmpeq || opcode2 > op::if_icmple) return false;
  const uint32_t last = inner + uint32_t(int32_t(int16_t(verify::u2At(code_, inner + 1))));
  std::optional<int32_t> c2 = pushedIntConstant(code_, inner + 3);
  if (!c2) return false;
  const uint32_t jump2 = inner + 3 + length(inner + 3);
  std::optional<int32_t> c3 = pushedIntConstant(code_, last);
  if (gotoFrom(jump2) != join || last != jump2 + 3 || !c3 || last + length(last) != *join) return false;
  const auto into = [&](uint32_t at) {
    return std::count_if(map_.edges.begin(), map_.edges.end(), [&](const auto& e) { return e.second == at; });
  };
  if (into(target) != 1 || into(last) != 1 || into(*join) != 2) return false;
  for (uint32_t at = first; at <= *join; ++at) {
    if (handlerAt_[at]) return false;
  }
  if (frameWithin(pc_, target) || frameWithin(target, last) || frameWithin(last, *join)) return false;

  const Cond cond1 = compareTop(opcode);
  const Cond cond2 = branchCondition(opcode2);
  Reg d = allocate(depth());
  gen_.loadConstant(d, uint32_t(*c3));
  gen_.loadConstant(d, uint32_t(*c2), Cond(uint8_t(cond2) ^ 1));
  gen_.loadConstant(d, uint32_t(*c1), Cond(uint8_t(cond1) ^ 1));
  pushRegister(d, vt::kInt, -vt::kInt);
  for (uint32_t at = first; at < *join; ++at) pcAddress_[at] = gen_.position();
  while (nextFrame_ < frames_.size() && frames_[nextFrame_]->offset < *join) ++nextFrame_;
  pc_ = *join;
  next_ = *join;
  joinWithoutShape_ = *join;
  ++owner_.stats_.selects;
  return true;
}

bool Translation::select(uint8_t opcode, uint32_t target) {
  const bool single = opcode >= op::ifeq && opcode <= op::ifle;
  const bool pair = opcode >= op::if_icmpeq && opcode <= op::if_icmple;
  if (!(single || pair) || target <= pc_) return false;
  if (threeWay(opcode, target)) return true;
  std::optional<Select> s = selectAt(target);
  if (!s) return false;

  // The flags of the comparison live through both arms: nothing an arm emits sets them.
  const Cond cond = compareTop(opcode);
  auto translateArm = [&](uint32_t from, uint32_t to) {
    for (pc_ = from; pc_ < to; pc_ = next_) {
      pcAddress_[pc_] = gen_.position();
      next_ = pc_ + uint32_t(verify::instructionLength(code_, pc_));
      translateInstruction();
    }
  };
  const uint32_t jump = s->second - 3;
  translateArm(next_, jump);
  pcAddress_[jump] = gen_.position();
  // The first arm's value leaves the stack while the second is computed, so the second's
  // entries take the positions (and homes) they have in the method; a scratch register it
  // holds is kept out of the second arm's way.
  if (top().loc == Location::Home) takeScratch(depth() - 1, 0);
  StackEntry a = pop();
  const uint16_t saved = reservedScratch_;
  if (a.inScratch()) reservedScratch_ |= bit(Reg(a.value));
  translateArm(s->second, s->join);
  reservedScratch_ = saved;

  const Cond taken = cond, notTaken = Cond(uint8_t(cond) ^ 1);
  auto exclusive = [&](const StackEntry& e, size_t self) {
    if (!e.inScratch()) return false;
    for (size_t k = 0; k < stack_.size(); ++k) {
      if (k != self && stack_[k].inScratch() && stack_[k].value == e.value) return false;
    }
    return true;
  };
  // Moves the entry's value into d under the condition.
  auto moveIf = [&](Cond c, Reg d, const StackEntry& e, uint16_t exclude) {
    if (e.loc == Location::Constant) return gen_.loadConstant(d, e.value, c);
    gen_.mov(d, regFor(e, exclude | bit(d)), c);
  };
  StackEntry b = pop();
  Reg d;
  if (a.inScratch()) {
    d = Reg(a.value);
    moveIf(taken, d, b, 0);
  } else if (exclusive(b, SIZE_MAX)) {
    d = Reg(b.value);
    moveIf(notTaken, d, a, 0);
  } else {
    d = allocate(depth(), b.inScratch() ? bit(Reg(b.value)) : 0);
    loadInto(d, a);
    moveIf(taken, d, b, 0);
  }
  pushRegister(d, vt::kInt, -vt::kInt);
  // The second arm's frame was passed by; the join's is next.
  while (nextFrame_ < frames_.size() && frames_[nextFrame_]->offset < s->join) ++nextFrame_;
  pc_ = s->join;
  next_ = s->join;
  joinWithoutShape_ = s->join;
  ++owner_.stats_.selects;
  return true;
}

}  // namespace brevanic::compiler::translate
