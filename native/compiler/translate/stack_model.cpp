// Where operand-stack values are and how they move: scratch registers, homes, the
// block-boundary shape, argument moves for calls, and the call-site masks.
#include <algorithm>

#include "compiler/codegen/compile_errors.h"
#include "compiler/translate/translation.h"
#include "layout/object_layout.h"
#include "layout/string_layout.h"

namespace brevanic::compiler::translate {

using codegen::Address;
using codegen::Home;
using codegen::LiteralKind;
using codegen::Operand2;
using namespace codegen;  // register names

namespace {

constexpr Reg kScratchOrder[6] = {r0, r1, r2, r3, ip, lr};

}  // namespace

void Translation::push(StackEntry e) {
  if (e.check == -vt::kReference && e.origin != 0 && nullChecked(e.origin)) e.check = 0;
  stack_.push_back(e);
}

void Translation::pushRegister(Reg r, uint8_t type, int32_t check, uint32_t origin) {
  StackEntry e;
  e.loc = Location::Register;
  e.value = r;
  e.type = type;
  e.check = check;
  e.origin = origin;
  push(e);
}

void Translation::pushConstant(uint32_t value, uint8_t type) {
  StackEntry e;
  e.loc = Location::Constant;
  e.value = value;
  e.type = type;
  e.check = -int32_t(type);
  push(e);
}

void Translation::pushResult(char letter) {
  switch (letter) {
    case 'V': return;
    case 'J':
      pushRegister(r0, vt::kLongLow, -vt::kLongLow);
      pushRegister(r1, vt::kLongHigh, -vt::kLongHigh);
      return;
    case 'D':
      pushRegister(r0, vt::kDoubleLow, -vt::kDoubleLow);
      pushRegister(r1, vt::kDoubleHigh, -vt::kDoubleHigh);
      return;
    default: {
      uint8_t type = typeOfLetter(letter);
      pushRegister(r0, type, -int32_t(type));
    }
  }
}

StackEntry Translation::pop() {
  StackEntry e = stack_.back();
  stack_.pop_back();
  return e;
}

void Translation::drop(size_t n) { stack_.resize(stack_.size() - n); }

uint16_t Translation::busy(size_t limit) const {
  uint16_t set = 0;
  for (size_t i = 0; i < std::min(limit, stack_.size()); ++i) {
    if (stack_[i].inScratch()) set |= bit(Reg(stack_[i].value));
  }
  return set;
}

Reg Translation::allocate(size_t index, uint16_t exclude) {
  for (;;) {
    uint16_t taken = busy() | exclude | reservedScratch_;
    for (size_t k = 0; k < 6; ++k) {
      Reg r = kScratchOrder[(index % 4 + k) % 6];
      if (!(taken & bit(r))) return r;
    }
    auto held = std::find_if(stack_.begin(), stack_.end(), [&](const StackEntry& e) {
      return e.inScratch() && !(exclude & bit(Reg(e.value)));
    });
    if (held == stack_.end()) {
      // Without a frame the arguments keep four of them: the method needs one after all.
      if (shape_.frameless) throw codegen::FrameNeeded("a scratch register");
      if (activeLoop_) throw LoopRegistersRefused();
      throw codegen::CodeGenerationError("no scratch register left");
    }
    spillToHome(size_t(held - stack_.begin()));
  }
}

void Translation::loadHomeWord(Reg rd, const Home& h) {
  if (h.inRegister) {
    if (h.reg != rd) gen_.mov(rd, h.reg);
  } else {
    gen_.emit(loadWord(rd, Address::imm(sp, int32_t(h.spOffset))));
  }
}

void Translation::storeHomeWord(Reg rs, const Home& h) {
  if (h.inRegister) {
    if (h.reg != rs) gen_.mov(h.reg, rs);
  } else {
    gen_.emit(storeWord(rs, Address::imm(sp, int32_t(h.spOffset))));
  }
}

void Translation::loadInto(Reg rd, const StackEntry& e) {
  switch (e.loc) {
    case Location::Constant: gen_.loadConstant(rd, e.value); break;
    case Location::Literal: gen_.loadLiteral(rd, LiteralKind::Reference, e.literal); break;
    case Location::Register:
      if (e.value != rd) gen_.mov(rd, Reg(e.value));
      break;
    case Location::Local: loadHomeWord(rd, localHome(e.value)); break;
    case Location::Home: loadHomeWord(rd, stackHome(e.value)); break;
  }
}

Reg Translation::use(size_t i, uint16_t exclude) {
  const StackEntry& e = stack_[i];
  if (e.loc == Location::Register) return Reg(e.value);
  Home h = e.loc == Location::Home    ? stackHome(e.value)
           : e.loc == Location::Local ? localHome(e.value)
                                      : Home{false, 0, 0};
  if ((e.loc == Location::Home || e.loc == Location::Local) && h.inRegister) return h.reg;
  Reg r = allocate(i, exclude);
  loadInto(r, stack_[i]);
  stack_[i].loc = Location::Register;
  stack_[i].value = r;
  return r;
}

Reg Translation::takeScratch(size_t i, uint16_t avoid) {
  StackEntry& e = stack_[i];
  if (e.inScratch() && !(avoid & bit(Reg(e.value)))) {
    size_t holders = std::count_if(stack_.begin(), stack_.end(), [&](const StackEntry& o) {
      return o.inScratch() && o.value == e.value;
    });
    if (holders == 1) return Reg(e.value);
  }
  Reg r = allocate(i, avoid | (e.inScratch() ? bit(Reg(e.value)) : 0));
  loadInto(r, stack_[i]);
  stack_[i].loc = Location::Register;
  stack_[i].value = r;
  return r;
}

Reg Translation::regFor(const StackEntry& e, uint16_t exclude) {
  if (e.loc == Location::Register) return Reg(e.value);
  if (e.loc == Location::Home || e.loc == Location::Local) {
    Home h = e.loc == Location::Home ? stackHome(e.value) : localHome(e.value);
    if (h.inRegister) return h.reg;
  }
  Reg r = temp(exclude);
  loadInto(r, e);
  return r;
}

Home Translation::stackHome(uint32_t i) {
  stackHomesUsed_ = std::max(stackHomesUsed_, i + 1);
  return frame_.stackEntry(i);
}

bool Translation::computeInto(size_t i, Reg target) {
  const StackEntry& e = stack_[i];
  if (!e.inScratch()) return false;
  for (size_t k = 0; k < stack_.size(); ++k) {
    if (k != i && stack_[k].inScratch() && stack_[k].value == e.value) return false;
  }
  return gen_.retargetLast(Reg(e.value), target);
}

void Translation::spillToHome(size_t i, bool computeThere) {
  StackEntry& e = stack_[i];
  if (e.loc == Location::Home && e.value == i) return;
  Home h = stackHome(uint32_t(i));
  if (h.inRegister) {
    if (!(computeThere && computeInto(i, h.reg))) loadInto(h.reg, e);
  } else {
    Reg r = regFor(e, 0);
    storeHomeWord(r, h);
  }
  stack_[i].loc = Location::Home;
  stack_[i].value = uint32_t(i);
}

void Translation::materializeLocal(uint32_t first, uint32_t count, size_t limit) {
  for (size_t i = 0; i < std::min(limit, stack_.size()); ++i) {
    StackEntry& e = stack_[i];
    if (e.loc != Location::Local || e.value < first || e.value >= first + count) continue;
    Reg r = allocate(i);
    loadInto(r, stack_[i]);
    stack_[i].loc = Location::Register;
    stack_[i].value = r;
  }
}

void Translation::shapeStack(uint16_t keep) {
  size_t n = stack_.size();
  for (size_t i = 2; i < n; ++i) {
    if (stack_[i].loc == Location::Home && stack_[i].value == i) continue;
    Home h = stackHome(uint32_t(i));
    StackEntry& e = stack_[i];
    if (h.inRegister) {
      loadInto(h.reg, e);
    } else {
      Reg r = e.inScratch() ? Reg(e.value) : 0;
      if (!e.inScratch()) {
        Home local = e.loc == Location::Local ? localHome(e.value) : Home{false, 0, 0};
        if (e.loc == Location::Local && local.inRegister) {
          r = local.reg;
        } else {
          r = allocate(n, keep);
          loadInto(r, stack_[i]);
        }
      }
      storeHomeWord(r, h);
    }
    stack_[i].loc = Location::Home;
    stack_[i].value = uint32_t(i);
  }
  if (n == 0) return;
  auto in = [&](size_t i, Reg r) { return stack_[i].inScratch() && stack_[i].value == r; };
  if (n >= 2 && in(0, r1) && in(1, r0)) {
    Reg t = allocate(n, keep | bit(r0) | bit(r1));
    gen_.mov(t, r0);
    gen_.mov(r0, r1);
    gen_.mov(r1, t);
  } else {
    size_t order[2] = {0, 1};
    if (n >= 2 && in(1, r0)) std::swap(order[0], order[1]);
    for (size_t i : order) {
      if (i < n) loadInto(Reg(i), stack_[i]);
    }
  }
  for (size_t i = 0; i < std::min<size_t>(n, 2); ++i) {
    stack_[i].loc = Location::Register;
    stack_[i].value = uint32_t(i);
  }
}

void Translation::moveInto(std::span<const StackEntry> entries, std::span<const Reg> targets) {
  struct Move {
    Reg dst;
    int src;  // source register, or -1 when the value is not in a register
    const StackEntry* entry;
  };
  std::vector<Move> moves;
  for (size_t k = 0; k < entries.size(); ++k) {
    const StackEntry& e = entries[k];
    int src = -1;
    if (e.loc == Location::Register) src = int(e.value);
    if (e.loc == Location::Home || e.loc == Location::Local) {
      Home h = e.loc == Location::Home ? stackHome(e.value) : localHome(e.value);
      if (h.inRegister) src = h.reg;
    }
    moves.push_back({targets[k], src, &e});
  }
  // A value just computed into a scratch register is computed into its target instead,
  // when no other move reads the target or the same scratch register.
  for (Move& m : moves) {
    if (m.entry->loc != Location::Register || m.src < 0 || m.src == int(m.dst)) continue;
    bool shared = std::any_of(moves.begin(), moves.end(), [&](const Move& o) {
      return &o != &m && (o.src == int(m.dst) || o.src == m.src);
    });
    if (!shared && gen_.retargetLast(Reg(m.src), m.dst)) m.src = m.dst;
  }
  std::vector<Move> pending;
  for (const Move& m : moves) {
    if (m.src >= 0 && m.src != m.dst) pending.push_back(m);
  }
  while (!pending.empty()) {
    auto ready = std::find_if(pending.begin(), pending.end(), [&](const Move& m) {
      return std::none_of(pending.begin(), pending.end(),
                          [&](const Move& o) { return &o != &m && o.src == m.dst; });
    });
    if (ready != pending.end()) {
      gen_.mov(ready->dst, Reg(ready->src));
      pending.erase(ready);
      continue;
    }
    // Only cycles are left. Their values are all in registers that are sources or
    // targets; the first move of a cycle is made by exchanging its two registers (three
    // EORs), after which the moves that read either register read the other.
    Move m = pending.front();
    pending.erase(pending.begin());
    gen_.dp(DpOp::EOR, m.dst, m.dst, Operand2::reg(Reg(m.src)));
    gen_.dp(DpOp::EOR, Reg(m.src), Reg(m.src), Operand2::reg(m.dst));
    gen_.dp(DpOp::EOR, m.dst, m.dst, Operand2::reg(Reg(m.src)));
    for (Move& o : pending) {
      if (o.src == int(m.dst)) {
        o.src = m.src;
      } else if (o.src == m.src) {
        o.src = m.dst;
      }
    }
    std::erase_if(pending, [](const Move& o) { return o.src == int(o.dst); });
  }
  for (const Move& m : moves) {
    if (m.src < 0) loadInto(m.dst, *m.entry);
  }
}

void Translation::prepareCall(uint32_t args, uint32_t first) {
  size_t base = stack_.size() - args;
  for (size_t i = 0; i < base; ++i) {
    if (stack_[i].inScratch()) spillToHome(i, true);
  }
  // Outgoing words already in scratch registers are stored first, so that the words that
  // need a register to pass through find one: only the first four arguments' registers stay
  // reserved.
  uint16_t argRegs = 0;
  for (size_t i = base; i < std::min(stack_.size(), base + 4); ++i) {
    if (stack_[i].inScratch()) argRegs |= bit(Reg(stack_[i].value));
  }
  auto storeOutgoing = [&](uint32_t k) {
    Reg r = regFor(stack_[base + k], argRegs);
    gen_.emit(storeWord(r, Address::imm(sp, int32_t(frame_.outgoing(k - 4).spOffset))));
  };
  for (uint32_t k = 4; k < args; ++k) {
    if (stack_[base + k].inScratch()) storeOutgoing(k);
  }
  for (uint32_t k = 4; k < args; ++k) {
    if (!stack_[base + k].inScratch()) storeOutgoing(k);
  }
  static constexpr Reg kArgs[4] = {r0, r1, r2, r3};
  uint32_t inRegs = std::min<uint32_t>(args, 4);
  if (first >= inRegs) return;
  std::vector<StackEntry> words(stack_.begin() + base + first, stack_.begin() + base + inRegs);
  moveInto(words, std::span<const Reg>(kArgs + first, inRegs - first));
}

void Translation::callOut(const Target& target, uint32_t args) {
  prepareCall(args);
  gen_.call(target, int(stack_.size() - args));
  drop(args);
  afterCall();
}

void Translation::callEntry(RuntimeEntry entry, uint32_t args, char result) {
  callOut(Target::runtime(entry), args);
  pushResult(result);
}

void Translation::afterCall() {
  for (StackEntry& e : stack_) {
    if (e.isReference()) e.origin = 0;
  }
  forgetFieldReads();
}

void Translation::backEdgePoll() {
  bool moved = false;
  for (size_t i = 0; i < stack_.size(); ++i) {
    StackEntry& e = stack_[i];
    if (!e.inScratch() || (e.value != lr && !e.isReference())) continue;
    moved |= e.isReference();
    spillToHome(i, true);
  }
  polling_ = true;
  gen_.reschedulePoll(int(stack_.size()));
  polling_ = false;
  ++owner_.stats_.polls;
  if (moved) ++owner_.stats_.pollsWithReferencesMoved;
}

void Translation::nullCheck(size_t i) {
  if (stack_[i].check >= 0) return;
  Reg r = use(i);
  trapping_ = true;
  gen_.nullCheck(r, int(stack_.size()));
  trapping_ = false;
  stack_[i].check = 0;
  if (stack_[i].origin != 0) addNullChecked(stack_[i].origin);
}

// ---- call-site masks ----

void Translation::recordCallSite(uint32_t returnAddress, int depth, codegen::CallSiteKind kind) {
  using codegen::CallSiteKind;
  // A call that returns would find the loop registers changed, but one after which they are
  // loaded again.
  if (activeLoop_ && !trapping_ && !polling_ && !rareCall_) throw LoopRegistersRefused();
  std::vector<uint32_t> words(1, 0);
  auto setBit = [&](uint32_t b) {
    if (words.size() <= b / 31) words.resize(b / 31 + 1, 0);
    words[b / 31] |= 1u << (b % 31);
  };
  auto homeBit = [&](const Home& h) {
    if (h.inRegister) return setBit(h.reg - 4u);
    int32_t n = int32_t(h.spOffset / 4);
    if (kind == CallSiteKind::LargeFrameStackCheck) n -= int32_t(frame_.frameWords);
    if (n >= 0) setBit(6 + uint32_t(n));
  };
  bool referenceResult = shape_.result == codegen::ResultKind::Reference;
  if (kind == CallSiteKind::ExitPoll) {
    if (referenceResult) setBit(0);
  } else if (kind == CallSiteKind::MonitorExit) {
    if (referenceResult) setBit(1);
  } else {
    for (uint32_t i = 0; i < localReference_.size(); ++i) {
      if (localReference_[i]) homeBit(frame_.local(i));
    }
    if (shape_.isSynchronized) setBit(0);
    for (size_t i = 0; i < size_t(std::max(depth, 0)) && i < stack_.size(); ++i) {
      if (stack_[i].isReference() && stack_[i].loc == Location::Home) {
        homeBit(stackHome(uint32_t(i)));
      }
    }
  }
  owner_.sink_.addCallSite(returnAddress, words.data(), words.size());
  ++owner_.stats_.callSites;
  if (!owner_.keepRecords_) return;
  CallSiteRecord record;
  record.returnAddress = returnAddress;
  record.pc = pc_;
  record.kind = kind;
  record.trap = trapping_;
  for (size_t i = 0; i < size_t(std::max(depth, 0)) && i < stack_.size(); ++i) {
    record.below.push_back(stack_[i].loc);
    record.belowValues.push_back(stack_[i].value);
  }
  record.maskWords = std::move(words);
  owner_.records_.push_back(std::move(record));
}

// ---- loop registers ----

namespace {

// The scratch registers a loop keeps values in, in the order they are taken. Not r0 and r1
// (the block-boundary shape) nor lr (the poll).
constexpr Reg kLoopRegisters[] = {ip, r3};

}  // namespace

std::optional<Reg> Translation::loopRegister(uint32_t local, bool length) const {
  for (const auto& [value, reg] : loopValues_) {
    if (value.local == local && value.length == length && !value.characters && !value.elements) return reg;
  }
  return std::nullopt;
}

std::optional<Reg> Translation::elementsRegister(uint32_t local) const {
  for (const auto& [value, reg] : loopValues_) {
    if (value.local == local && value.elements) return reg;
  }
  return std::nullopt;
}

std::optional<Reg> Translation::charactersRegister(uint32_t local) const {
  for (const auto& [value, reg] : loopValues_) {
    if (value.local == local && value.characters && !value.constant) return reg;
  }
  return std::nullopt;
}

std::optional<Reg> Translation::constantCharactersRegister(const Target& string) const {
  for (const auto& [target, reg] : constantCharacters_) {
    if (target == string) return reg;
  }
  return std::nullopt;
}

Home Translation::localHome(uint32_t index) const {
  if (index >= kLengthLocals) return {true, *loopRegister(index - kLengthLocals, true), 0};
  if (std::optional<Reg> reg = loopRegister(index, false)) return {true, *reg, 0};
  return frame_.local(index);
}

const LoopRegisters* Translation::loopEnteredAt(uint32_t pc) const {
  if (activeLoop_) return nullptr;
  for (const LoopRegisters& loop : loopRegisters_) {
    if (loop.entry == pc) return &loop;
  }
  return nullptr;
}

// Where control enters the loop nothing else holds the registers: the stack is empty or in
// its block-boundary shape (r0, r1 and homes).
void Translation::enterLoopRegisters(const LoopRegisters& loop) {
  static_assert(std::size(kLoopRegisters) == kLoopRegisterCount);
  std::vector<uint32_t> reloads;
  uint16_t taken = 0;
  for (size_t k = 0; k < loop.values.size(); ++k) taken |= bit(kLoopRegisters[k]);
  if (busy() & taken) throw LoopRegistersRefused();
  // The locals first: a length may be read through its array's register, a String's
  // characters through its register.
  for (int lengths = 0; lengths < 2; ++lengths) {
    for (size_t k = 0; k < loop.values.size(); ++k) {
      const LoopRegisters::Value& value = loop.values[k];
      const Reg reg = kLoopRegisters[k];
      if ((value.length || value.characters || value.elements) != (lengths == 1)) continue;
      loadLoopValue(value, reg, &reloads);
      if (value.constant) constantCharacters_.emplace_back(*constantString(value.local), reg);
      loopValues_.emplace_back(value, reg);
    }
  }
  activeLoop_ = &loop;
  reservedScratch_ |= taken;
  gen_.setPollReloads(std::move(reloads));
  ++owner_.stats_.loopRegisters;
}

// Loads one kept value into reg, from the frame word of its local (which always holds the
// local) or from the object in it; the words a poll's call must run again to find a moved
// object go to pollReloads as well. lr is taken as scratch: it is free where the loop is
// entered and after a call.
void Translation::loadLoopValue(const LoopRegisters::Value& value, Reg reg, std::vector<uint32_t>* pollReloads) {
  using kernel::StringObject;
  if (value.constant) {
    // Outside the heap: the address holds across polls.
    gen_.loadLiteral(reg, LiteralKind::Reference, *constantString(value.local));
    gen_.emit(loadWord(reg, Address::imm(reg, int32_t(offsetof(StringObject, offset)))));
    return;
  }
  if (!value.length && !value.characters && !value.elements) {
    const Home local = frame_.local(value.local);
    loadHomeWord(reg, local);
    if (value.reference) pollReloads->push_back(loadWord(reg, Address::imm(sp, int32_t(local.spOffset))));
    return;
  }
  // The array or String itself from its home, or from its own loop register (loaded first).
  const Home array = localHome(value.local);
  if (value.characters) {
    // The address of character 0 into reg, with lr for the value word; a null s leaves reg
    // undefined, and every read checks s first.
    const Reg string = array.inRegister ? array.reg : reg;
    std::vector<uint32_t> words;
    if (!array.inRegister) words.push_back(loadWord(reg, Address::imm(sp, int32_t(array.spOffset))));
    words.push_back(dataProcessing(DpOp::CMP, 0, string, Operand2::imm(0), true));
    words.push_back(loadWord(lr, Address::imm(string, int32_t(offsetof(StringObject, value))), Cond::NE));
    words.push_back(loadWord(reg, Address::imm(string, int32_t(offsetof(StringObject, offset))), Cond::NE));
    words.push_back(dataProcessing(DpOp::ADD, reg, reg, Operand2::reg(lr), false, Cond::NE));
    for (uint32_t w : words) gen_.emit(w);
    pollReloads->insert(pollReloads->end(), words.begin(), words.end());
    return;
  }
  if (value.elements) {
    // The address of element 0; a null array leaves reg meaningless, and it is read only
    // where the array was found non-null. A poll's call computes it again from the array's
    // home, which the collector updates when it moves the array.
    std::vector<uint32_t> words;
    if (!array.inRegister) words.push_back(loadWord(reg, Address::imm(sp, int32_t(array.spOffset))));
    words.push_back(dataProcessing(DpOp::ADD, reg, array.inRegister ? array.reg : reg,
                                   Operand2::imm(kernel::kArrayElementsOffset), false));
    for (uint32_t w : words) gen_.emit(w);
    pollReloads->insert(pollReloads->end(), words.begin(), words.end());
    return;
  }
  // The array may still be null here: its length is read only when it is not, and every
  // use checks the array first.
  const Reg a = array.inRegister ? array.reg : reg;
  loadHomeWord(a, array);
  gen_.cmpImm(a, 0);
  const int32_t word = value.count ? int32_t(offsetof(StringObject, count)) : int32_t(kernel::kArrayLengthOffset);
  gen_.emit(loadWord(reg, Address::imm(a, word), Cond::NE));
}

// After a call that returns inside the loop (an inline library method's rare case), which
// leaves r0-r3, ip and lr changed and may have let the collector move objects: every kept
// value is loaded again as where the loop was entered, locals before the values read
// through them. r0 and r1 (a result) are left alone.
void Translation::reloadLoopRegisters() {
  std::vector<uint32_t> unused;
  for (int lengths = 0; lengths < 2; ++lengths) {
    for (const auto& [value, reg] : loopValues_) {
      if ((value.length || value.characters || value.elements) == (lengths == 1)) loadLoopValue(value, reg, &unused);
    }
  }
}

void Translation::leaveLoopRegisters() {
  for (size_t i = 0; i < stack_.size(); ++i) {
    StackEntry& e = stack_[i];
    bool kept = e.loc == Location::Local &&
                (e.value >= kLengthLocals || loopRegister(e.value, false).has_value());
    if (!kept) continue;
    Reg r = allocate(i);
    loadInto(r, e);
    e.loc = Location::Register;
    e.value = r;
  }
  for (const auto& [value, reg] : loopValues_) reservedScratch_ &= uint16_t(~bit(reg));
  loopValues_.clear();
  constantCharacters_.clear();
  activeLoop_ = nullptr;
  gen_.setPollReloads({});
}

}  // namespace brevanic::compiler::translate
