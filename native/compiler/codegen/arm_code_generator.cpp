/*
 * Writes the ARM code of one method at a time into rooms reserved from a CodeSink. beginMethod
 * opens a room and writes the prologue, the emitting calls add the body, and endMethod adds the
 * epilogue, the pending literals and the stubs for far targets; rewindMethod and abandonMethod end
 * a method that is given up. Work that depends on a later address is written provisionally and
 * patched: literal loads when the pool is placed, forward branches through chains kept in their
 * own offset fields. position_ and limit_ bound the open room, and ensureRoom must come before the
 * words it makes space for.
 */
#include "compiler/codegen/arm_code_generator.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <optional>

#include "compiler/codegen/code_address.h"
#include "compiler/codegen/compile_errors.h"
#include "layout/class_layout.h"
#include "layout/object_layout.h"
#include "layout/poll_block.h"

namespace brevanic::codegen {

namespace {

constexpr uint32_t kMinimumRoom = 128;
constexpr int32_t kLockWord = BREVANIC_OBJECT_LOCK_OFFSET;
constexpr uint8_t kAlways = branchCode(Cond::AL, false);

bool sameBlock(uint32_t a, uint32_t b) { return blockStart(a) == blockStart(b); }

}  // namespace

ArmCodeGenerator::ArmCodeGenerator(CodeSink& sink) : sink_(sink) {
  // These two entries keep their places: trapEntry finds them by index, and the cleanup after each
  // method cuts the list back to them, so a stub they have got serves later methods too.
  farTargets_.push_back({Target::runtime(RuntimeEntry::ErrorTrap), 0, {}});
  farTargets_.push_back({Target::runtime(RuntimeEntry::NoClassDefTrap), 0, {}});
}

// ---- room and literal pool ----

void ArmCodeGenerator::openRoom(uint32_t minimum) {
  position_ = roomStart_ = sink_.reserve(std::max(roomEstimate_, minimum), minimum);
  limit_ = sink_.limit();
}

void ArmCodeGenerator::closeRoom() {
  sink_.commit(position_);
  ranges_.emplace_back(roomStart_, position_);
  // A limit of 0 means that no room is open; ensureRoom, retargetLast and abandonMethod test for
  // it.
  limit_ = 0;
}

void ArmCodeGenerator::ensureRoom(uint32_t bytes, uint32_t newLiterals) {
  if (limit_ == 0) throw CodeGenerationError("code emitted without room");
  // The first pending literal has the oldest load, hence the one that goes out of reach first.
  bool poolDue = !literals_.empty() && position_ + bytes - literals_.front().load > kPoolReach;
  // Pending and new literals plus one word for a branch out of the room. With three pending, one
  // new and 8 bytes of code, 4 * 4 + 4 + 8 = 28 bytes must be free.
  uint32_t poolBytes = 4 * uint32_t(literals_.size() + newLiterals) + 4;
  if (position_ + bytes + poolBytes > limit_) {
    // The word before the pool is kept for a branch, so that execution does not run into the
    // literals. Its target is known only after the new room has opened, which is why it is written
    // last.
    uint32_t placeholder = position_;
    position_ += 4;
    placePool();
    closeRoom();
    openRoom(std::max(bytes + 4 * newLiterals + 4, kMinimumRoom));
    emitBranch(placeholder, kAlways, Target::code(position_));
  } else if (poolDue) {
    uint32_t placeholder = position_;
    position_ += 4;
    placePool();
    patchBranch(placeholder, kAlways, position_);
  }
}

void ArmCodeGenerator::afterUnconditionalTransfer() {
  // Nothing falls through here, so the pool needs no branch around it. This must run before a
  // label is bound at this position, or the label would stand on the literals.
  if (!literals_.empty() && position_ - literals_.front().load > kEarlyPoolDistance) placePool();
}

void ArmCodeGenerator::placePool() {
  std::vector<uint32_t> placed;
  placed.reserve(literals_.size());
  for (size_t i = 0; i < literals_.size(); ++i) {
    const Literal& lit = literals_[i];
    uint32_t address = 0;
    // Equal literals share one word. The frame tag is left out because its own address is recorded
    // in frameTagLocation_.
    if (lit.kind != LiteralKind::FrameTag) {
      for (size_t j = 0; j < i; ++j) {
        if (literals_[j].kind == lit.kind && literals_[j].value == lit.value) {
          address = placed[j];
          break;
        }
      }
    }
    // Address 0 stands for "not placed yet".
    if (address == 0) {
      if (position_ + 4 > limit_) throw CompilerOutOfMemoryError("literal pool passes the end of its room");
      address = position_;
      position_ += 4;
      switch (lit.kind) {
        case LiteralKind::Plain: sink_.writeWord(address, lit.value.id); break;
        case LiteralKind::Reference: sink_.writeReference(address, lit.value); break;
        case LiteralKind::CodeAddress: sink_.writeCodeAddress(address, lit.value); break;
        case LiteralKind::DataAddress: sink_.writeDataAddress(address, lit.value); break;
        case LiteralKind::FrameTag:
          sink_.writeWord(address, 0);
          frameTagLocation_ = address;
          break;
      }
    }
    placed.push_back(address);
    // ARM reads pc as the instruction's address plus 8, and the offset field has 12 bits. A load
    // at 0x1000 of a literal at 0x1010 gets offset 8. The unsigned difference wraps when the
    // literal lies too near, so the check compares addresses as well.
    uint32_t offset = address - lit.load - 8;
    if (address < lit.load + 8 || offset > 4095) {
      throw CodeGenerationError("literal out of reach of its load");
    }
    // Adding works because the load was written with an offset of zero.
    sink_.writeWord(lit.load, sink_.readWord(lit.load) + offset);
  }
  literals_.clear();
}

// Adds a word without making space, so words that must stay next to each other are reserved
// together with ensureRoom and then written with this.
void ArmCodeGenerator::emitInRoom(uint32_t word) {
  if (position_ + 4 > limit_) throw CodeGenerationError("code emitted past the end of its room");
  sink_.writeWord(position_, word);
  previousEmitted_ = lastEmitted_;
  lastEmitted_ = position_;
  position_ += 4;
}

namespace {

// The bit position of the destination register of an instruction whose destination can be
// changed: an unconditional data-processing operation (no comparison), multiply (rd not rm),
// or load without writeback (halfword and signed byte ones with an offset).
std::optional<uint32_t> destinationShift(uint32_t word) {
  // A conditional instruction may leave its register as it was, so moving its destination would
  // lose the old value.
  if (word >> 28 != uint32_t(Cond::AL)) return std::nullopt;
  if ((word & 0x0FE000F0) == 0x00000090) return 16;  // MUL
  if ((word & 0x0C000000) == 0) {
    const bool immediate = word & (1u << 25);
    // Bits 7 and 4 both set mark multiplies and halfword or signed loads, not a shifted operand.
    // Forms with bits 6 and 5 clear are further multiplies and swaps, turned away below.
    if (!immediate && (word & 0x90) == 0x90) {
      const bool load = word & (1u << 20), preIndexed = word & (1u << 24), writeback = word & (1u << 21);
      if (!load || !preIndexed || writeback || (word & 0x60) == 0) return std::nullopt;
    } else {
      const uint32_t op = word >> 21 & 0xF;
      // MRS, MSR and BX share these four operation codes with the flag bit clear, and are turned
      // away as well.
      if (op >= uint32_t(DpOp::TST) && op <= uint32_t(DpOp::CMN)) return std::nullopt;
    }
    return 12;
  }
  if ((word & 0x0C000000) == 0x04000000) {
    const bool load = word & (1u << 20), preIndexed = word & (1u << 24), writeback = word & (1u << 21);
    if (!load || !preIndexed || writeback) return std::nullopt;
    return 12;
  }
  return std::nullopt;
}

// Whether a data-processing operation reads register r (as its first operand, its second,
// or the register its second is shifted by).
bool dataProcessingReads(uint32_t word, Reg r) {
  const uint32_t op = word >> 21 & 0xF;
  // MOV and MVN ignore the first-operand field, so a match there means nothing.
  const bool usesFirst = op != uint32_t(DpOp::MOV) && op != uint32_t(DpOp::MVN);
  if (usesFirst && (word >> 16 & 0xF) == r) return true;
  if (word & (1u << 25)) return false;
  if ((word & 0xF) == r) return true;
  return (word & 0x10) != 0 && (word >> 8 & 0xF) == r;
}

}  // namespace

bool ArmCodeGenerator::retargetLast(Reg from, Reg to) {
  // Lets a caller save a move: ADD r1, r2, r3 with r1 to become r4 is rewritten as ADD r4, r2, r3.
  // The caller must no longer need the old register. A label bound here rules it out, because
  // another path arrives without having run the instruction.
  if (lastEmitted_ + 4 != position_ || lastBound_ == position_ || limit_ == 0) return false;
  const uint32_t word = sink_.readWord(lastEmitted_);
  std::optional<uint32_t> shift = destinationShift(word);
  if (!shift) return false;
  if (*shift == 16 && (word & 0xF) == to) return false;  // MUL: rd != rm
  if ((word >> *shift & 0xF) != from) return false;
  sink_.writeWord(lastEmitted_, (word & ~(0xFu << *shift)) | uint32_t(to) << *shift);
  return true;
}

bool ArmCodeGenerator::retargetLastTwo(Reg firstFrom, Reg firstTo, Reg secondFrom, Reg secondTo) {
  // Both words must be adjacent and the last ones written, with no label after either, so that no
  // path runs only one of them.
  if (lastEmitted_ + 4 != position_ || previousEmitted_ + 4 != lastEmitted_ || lastBound_ == position_ ||
      lastBound_ == lastEmitted_ || limit_ == 0) {
    return false;
  }
  const uint32_t first = sink_.readWord(previousEmitted_), second = sink_.readWord(lastEmitted_);
  std::optional<uint32_t> shift = destinationShift(first);
  // The second must be a true data-processing operation, the only form whose inputs
  // dataProcessingReads can judge.
  const bool secondIsDataProcessing = (second & 0x0C000000) == 0 && !((second & (1u << 25)) == 0 && (second & 0x90) == 0x90);
  if (!shift || *shift != 12 || !secondIsDataProcessing || destinationShift(second) != 12u) return false;
  if ((first >> 12 & 0xF) != firstFrom || (second >> 12 & 0xF) != secondFrom) return false;
  // If the second read the first's old register, its input would be gone; if it read the new one,
  // it would see the first result instead of the earlier value. Equal destinations would lose the
  // first result.
  if (dataProcessingReads(second, firstFrom) || dataProcessingReads(second, firstTo) || secondTo == firstTo) return false;
  sink_.writeWord(previousEmitted_, (first & ~(0xFu << 12)) | uint32_t(firstTo) << 12);
  sink_.writeWord(lastEmitted_, (second & ~(0xFu << 12)) | uint32_t(secondTo) << 12);
  return true;
}

void ArmCodeGenerator::emit(uint32_t word) {
  // A pool or a change of room may come in front of this word.
  ensureRoom(4);
  emitInRoom(word);
}

bool ArmCodeGenerator::keepOnOnePage(uint32_t bytes, bool fallsThrough) {
  // A longer stretch is left where it is. The result tells whether the position may have moved, so
  // that a caller knows an address taken before is stale.
  if (bytes > kPageSize / 2) return false;
  // A new room may open at another place in the page: look again there, once.
  for (int look = 0; look < 2; ++look) {
    const uint32_t offset = position_ % kPageSize;
    if (offset + bytes <= kPageSize) return look > 0;
    const uint32_t gap = kPageSize - offset;
    const uint32_t before = position_;
    ensureRoom(gap + bytes);
    // ensureRoom placed a pool or changed rooms, so the gap worked out above no longer holds.
    if (position_ != before) continue;
    const uint32_t next = position_ + gap;
    if (fallsThrough) {
      // The zero word only takes the slot, and the branch over the padding replaces it. A stretch
      // of 32 bytes starting 16 bytes before a page end gets one branch and three zero words.
      emitInRoom(0);
      patchBranch(position_ - 4, kAlways, next);
    }
    while (position_ < next) emitInRoom(0);
    return true;
  }
  return true;
}

void ArmCodeGenerator::dp(DpOp op, Reg rd, Reg rn, Operand2 op2, bool setFlags, Cond cond) {
  emit(dataProcessing(op, rd, rn, op2, setFlags, cond));
}

void ArmCodeGenerator::cmpImm(Reg rn, uint32_t value, Cond cond) {
  dp(DpOp::CMP, 0, rn, Operand2::imm(value), true, cond);
}

// ---- constants ----

bool ArmCodeGenerator::twoPartSplit(uint32_t value, uint32_t& a, uint32_t& b) const {
  // An ARM immediate is 8 bits rotated by an even amount. Each window of that shape is tried, and
  // the bits outside it must form an immediate too: 0x1234 splits into 0x34 and 0x1200. The parts
  // share no bits, so ORR and ADD join them alike. After a failure a and b hold leftovers.
  for (unsigned rotation = 0; rotation < 32; rotation += 2) {
    // Rotation 0 is kept apart because a shift by 32 is undefined.
    uint32_t mask = rotation == 0 ? 0xFFu : (0xFFu >> rotation | 0xFFu << (32 - rotation));
    a = value & mask;
    b = value & ~mask;
    if (a != 0 && b != 0 && isImmediate(a) && isImmediate(b)) return true;
  }
  return false;
}

void ArmCodeGenerator::loadConstant(Reg rd, uint32_t value, Cond cond) {
  // Tries one instruction, then two, then a literal. Both halves of a pair carry the same
  // condition and leave the flags alone, so they run together or not at all.
  if (isImmediate(value)) return dp(DpOp::MOV, rd, 0, Operand2::imm(value), false, cond);
  if (isImmediate(~value)) return dp(DpOp::MVN, rd, 0, Operand2::imm(~value), false, cond);
  uint32_t a, b;
  if (twoPartSplit(value, a, b)) {
    ensureRoom(8);
    emitInRoom(dataProcessing(DpOp::MOV, rd, 0, Operand2::imm(a), false, cond));
    emitInRoom(dataProcessing(DpOp::ORR, rd, rd, Operand2::imm(b), false, cond));
    return;
  }
  // Reaches values just below an immediate: 0x1FFFF becomes MOV 0x20000 and SUB 1.
  for (uint32_t small = 1; small < 256; ++small) {
    if (isImmediate(value + small)) {
      ensureRoom(8);
      emitInRoom(dataProcessing(DpOp::MOV, rd, 0, Operand2::imm(value + small), false, cond));
      emitInRoom(dataProcessing(DpOp::SUB, rd, rd, Operand2::imm(small), false, cond));
      return;
    }
  }
  // For 0xFFFFEDCB the complement 0x1234 splits: MVN 0x34 gives 0xFFFFFFCB, and BIC 0x1200 clears
  // the remaining bits.
  if (twoPartSplit(~value, a, b)) {
    ensureRoom(8);
    emitInRoom(dataProcessing(DpOp::MVN, rd, 0, Operand2::imm(a), false, cond));
    emitInRoom(dataProcessing(DpOp::BIC, rd, rd, Operand2::imm(b), false, cond));
    return;
  }
  loadLiteral(rd, LiteralKind::Plain, Target::absolute(value), cond);
}

void ArmCodeGenerator::loadLiteral(Reg rd, LiteralKind kind, const Target& target, Cond cond) {
  // Must precede the push: it may place the pool, and the recorded position has to be that of the
  // load itself.
  ensureRoom(4, 1);
  literals_.push_back({kind, target, position_});
  emitInRoom(literalLoad(rd, cond));
}

void ArmCodeGenerator::addConstant(Reg rd, Reg rn, int32_t value, Reg scratch) {
  uint32_t c = uint32_t(value), negated = 0u - c;
  if (c == 0) {
    if (rd != rn) mov(rd, rn);
    return;
  }
  if (isImmediate(c)) return dp(DpOp::ADD, rd, rn, Operand2::imm(c));
  if (isImmediate(negated)) return dp(DpOp::SUB, rd, rn, Operand2::imm(negated));
  // The first instruction reads rn and the second only rd, so both may be the same register.
  auto pair = [&](DpOp first, uint32_t x, DpOp second, uint32_t y) {
    ensureRoom(8);
    emitInRoom(dataProcessing(first, rd, rn, Operand2::imm(x)));
    emitInRoom(dataProcessing(second, rd, rd, Operand2::imm(y)));
  };
  uint32_t a, b;
  if (twoPartSplit(c, a, b)) return pair(DpOp::ADD, a, DpOp::ADD, b);
  for (uint32_t small = 1; small < 256; ++small) {
    if (isImmediate(c + small)) return pair(DpOp::ADD, c + small, DpOp::SUB, small);
  }
  if (twoPartSplit(negated, a, b)) return pair(DpOp::SUB, a, DpOp::SUB, b);
  // The one case that uses scratch. It is overwritten before rn is read, so the two must differ.
  loadConstant(scratch, c);
  dp(DpOp::ADD, rd, rn, Operand2::reg(scratch));
}

// ---- branches ----

void ArmCodeGenerator::patchBranch(uint32_t location, uint8_t code, uint32_t target) {
  // Within one block the distance is encoded here; between blocks the sink writes the branch.
  if (sameBlock(location, target)) {
    sink_.writeWord(location, encodeBranch(location, target, code));
  } else {
    sink_.writeBranch(location, code, Target::code(target));
  }
}

void ArmCodeGenerator::emitBranch(uint32_t location, uint8_t code, const Target& target) {
  // Does not advance position_, as the location may be an earlier word, even one in a closed room.
  if (target.kind == TargetKind::CodeAddress) {
    return patchBranch(location, code, target.id + uint32_t(target.offset));
  }
  if (sink_.reaches(location, target)) return sink_.writeBranch(location, code, target);
  auto far = std::find_if(farTargets_.begin(), farTargets_.end(),
                          [&](const FarTarget& f) { return f.target == target; });
  if (far == farTargets_.end()) {
    farTargets_.push_back({target, 0, {}});
    far = farTargets_.end() - 1;
  }
  if (far->stub != 0) return patchBranch(location, code, far->stub);
  // An ARM branch counts from 8 bytes ahead, so field -2 makes it point at itself until
  // emitFarStubs patches it.
  sink_.writeWord(location, branchWithField(code, -2));
  far->waiting.emplace_back(location, code);
}

void ArmCodeGenerator::branch(Cond cond, Label& label) {
  ensureRoom(4);
  uint8_t code = branchCode(cond, false);
  if (label.bound()) {
    patchBranch(position_, code, label.address);
  } else {
    // An unbound label's branches form a chain: each field holds the distance in words to the
    // branch before it, and 0 ends the chain. With branches at 0x100 and 0x120, the second holds
    // -8.
    int32_t field = label.head ? int32_t(label.head - position_) / 4 : 0;
    sink_.writeWord(position_, branchWithField(code, field));
    label.head = position_;
  }
  // lastEmitted_ stays behind on purpose of the check in retargetLast, which then refuses to touch
  // a branch.
  position_ += 4;
}

std::vector<uint32_t> ArmCodeGenerator::chainSites(uint32_t head) const {
  // The sites are gathered before any is patched, since patching overwrites the links.
  std::vector<uint32_t> sites;
  for (uint32_t site = head; site != 0;) {
    sites.push_back(site);
    int32_t field = branchField(sink_.readWord(site));
    site = field == 0 ? 0 : site + uint32_t(field) * 4;
  }
  return sites;
}

void ArmCodeGenerator::bind(Label& label) {
  for (uint32_t site : chainSites(label.head)) {
    patchBranch(site, branchCodeOf(sink_.readWord(site)), position_);
  }
  label.head = 0;
  label.address = position_;
  // Keeps retargetLast from changing an instruction that a path through this label does not run.
  lastBound_ = position_;
}

void ArmCodeGenerator::branchTo(Cond cond, const Target& target) {
  ensureRoom(4);
  emitBranch(position_, branchCode(cond, false), target);
  position_ += 4;
}

void ArmCodeGenerator::recordCall(uint32_t returnAddress, int depth, CallSiteKind kind) {
  // A call overwrites lr, through which a frameless method returns.
  if (shape_.frameless) throw FrameNeeded("a call");
  if (recorder_) recorder_->recordCallSite(returnAddress, depth, kind);
}

void ArmCodeGenerator::call(const Target& target, int depth, CallSiteKind kind, Cond cond) {
  // Has to come first, so that position_ + 4 is the real return address.
  ensureRoom(4);
  recordCall(position_ + 4, depth, kind);
  emitBranch(position_, branchCode(cond, true), target);
  position_ += 4;
}

void ArmCodeGenerator::callChained(uint32_t& codeWord, int depth, Cond cond) {
  // An even, nonzero code word is the callee's address. An odd one is the latest waiting call site
  // plus 1, and 0 means neither: a first call at 0x2000 leaves 0x2001. The low bit is free because
  // instructions are word-aligned.
  if (codeWord != 0 && codeWord % 2 == 0) return call(Target::code(codeWord), depth, CallSiteKind::Body, cond);
  ensureRoom(4);
  recordCall(position_ + 4, depth, CallSiteKind::Body);
  int32_t field = codeWord ? int32_t(codeWord - 1 - position_) / 4 : 0;
  sink_.writeWord(position_, branchWithField(branchCode(cond, true), field));
  codeWord = position_ + 1;
  position_ += 4;
}

void ArmCodeGenerator::relink(uint32_t codeWord, uint32_t newEntry) {
  // An even word has no calls waiting. The word itself is not changed here; storing the new entry
  // is up to the caller.
  if (codeWord % 2 == 0) return;
  for (uint32_t site : chainSites(codeWord - 1)) {
    patchBranch(site, branchCodeOf(sink_.readWord(site)), newEntry);
  }
}

void ArmCodeGenerator::blocksLeaving(uint32_t limit, uint32_t& codeWord, uint32_t& symbolId) {
  if (codeWord % 2 == 0) return;
  std::vector<uint32_t> kept;
  // Sites below the limit leave the chain and go to a symbol, created when first needed. With
  // limit 0x3000 and the chain 0x3020, 0x3008, 0x2F00, the last goes to the symbol, 0x3020 links
  // to 0x3008 by -6, 0x3008 ends the chain, and the word becomes 0x3021.
  for (uint32_t site : chainSites(codeWord - 1)) {
    if (site >= limit) {
      kept.push_back(site);
      continue;
    }
    if (symbolId == 0) symbolId = sink_.newSymbol();
    sink_.writeBranch(site, branchCodeOf(sink_.readWord(site)), Target::symbol(symbolId));
  }
  for (size_t i = 0; i < kept.size(); ++i) {
    int32_t field = i + 1 < kept.size() ? int32_t(kept[i + 1] - kept[i]) / 4 : 0;
    sink_.writeWord(kept[i], branchWithField(branchCodeOf(sink_.readWord(kept[i])), field));
  }
  codeWord = kept.empty() ? 0 : kept.front() + 1;
}

void ArmCodeGenerator::emitFarStubs() {
  size_t count = 0;
  for (size_t i = 0; i < farTargets_.size(); ++i) {
    if (!farTargets_[i].waiting.empty() && farTargets_[i].stub == 0) ++count;
  }
  if (count == 0) return;
  // endMethod has placed the literals already, so a room can be closed here without a pool, and no
  // code falls into the stubs.
  if (position_ + 8 * count > limit_) {
    closeRoom();
    openRoom(8 * uint32_t(count));
  }
  for (size_t i = 0; i < farTargets_.size(); ++i) {
    FarTarget& far = farTargets_[i];
    if (far.waiting.empty() || far.stub != 0) continue;
    far.stub = position_;
    emitInRoom(kFarStubLoad);
    sink_.writeCodeAddress(position_, far.target);
    position_ += 4;
    for (auto [location, code] : far.waiting) patchBranch(location, code, far.stub);
    far.waiting.clear();
  }
}

uint32_t ArmCodeGenerator::trapEntry(RuntimeEntry trap) {
  Target target = Target::runtime(trap);
  // Every trap but ErrorTrap gets the second entry, so NoClassDefTrap is the only other one that
  // may be passed.
  FarTarget& far = farTargets_[trap == RuntimeEntry::ErrorTrap ? 0 : 1];
  if (far.stub != 0) return far.stub;
  far.stub = sink_.allocate(8);
  sink_.writeWord(far.stub, kFarStubLoad);
  sink_.writeCodeAddress(far.stub + 4, target);
  return far.stub;
}

uint32_t ArmCodeGenerator::linkErrorEntry(const Target& message, uint32_t kind) {
  const uint32_t stub = sink_.allocate(20);
  // pc reads as stub + 8 here, so offset 8 reaches the message at stub + 16. The trap is entered
  // with the message in r0 and the kind in r1.
  sink_.writeWord(stub, loadWord(r0, Address::imm(pc, 8)));                       // stub + 16
  sink_.writeWord(stub + 4, dataProcessing(DpOp::MOV, r1, r0, Operand2::imm(kind)));
  sink_.writeWord(stub + 8, kFarStubLoad);                                       // stub + 12
  sink_.writeCodeAddress(stub + 12, Target::runtime(RuntimeEntry::LinkErrorTrap));
  sink_.writeReference(stub + 16, message);
  return stub;
}

// ---- calls and checks ----

void ArmCodeGenerator::nullCheck(Reg reg, int depth) {
  ensureRoom(8);
  cmpImm(reg, 0);
  call(Target::runtime(RuntimeEntry::TrapNullPointer), depth, CallSiteKind::Body, Cond::EQ);
}

void ArmCodeGenerator::reschedulePoll(int depth, CallSiteKind kind) {
  ensureRoom(12);
  emitInRoom(loadWord(lr, Address::imm(sl, kernel::kPollFlagOffset)));
  emitInRoom(dataProcessing(DpOp::CMP, 0, lr, Operand2::imm(0)));
  // With nothing to reload, a single conditional call is enough.
  if (pollReloads_.empty()) return call(Target::runtime(RuntimeEntry::Reschedule), depth, kind, Cond::NE);
  // The poll does not keep the flags: the loads are skipped by a branch, not a condition.
  Label past;
  branch(Cond::EQ, past);
  call(Target::runtime(RuntimeEntry::Reschedule), depth, kind);
  emitPollReloads();
  bind(past);
}

void ArmCodeGenerator::emitPollReloads() {
  for (uint32_t word : pollReloads_) emit(word);
}

Cond ArmCodeGenerator::pollGuard(Cond cond) {
  ensureRoom(40);  // the whole sequence in one stretch, as a rule
  // Holds one retry point, so each pollGuard must be followed by its pollFallThrough before the
  // next begins. The caller runs its comparison under the returned condition: with the flag clear
  // it decides the branch, and with the flag set both it and the branch are skipped. lr must
  // survive until pollFallThrough.
  pollRetry_ = Label();
  bind(pollRetry_);
  emit(loadWord(lr, Address::imm(sl, kernel::kPollFlagOffset)));
  switch (cond) {
    case Cond::NE:
      // Flag 1 sets Z: the guard and NE fail.
      emit(dataProcessing(DpOp::CMP, 0, lr, Operand2::imm(1)));
      return Cond::NE;
    case Cond::GE: case Cond::GT: case Cond::HI: case Cond::CS: case Cond::PL:
      // Flag 1 becomes -1: N set, Z, C and V clear, so none of these holds.
      emit(dataProcessing(DpOp::RSB, lr, lr, Operand2::imm(0), true));
      return Cond::EQ;
    default:
      // Flag 1 against 0: Z, N and V clear, C set: EQ, LT, LE, LS, CC, MI fail.
      emit(dataProcessing(DpOp::CMP, 0, lr, Operand2::imm(0)));
      return Cond::EQ;
  }
}

void ArmCodeGenerator::pollFallThrough(int depth) {
  Label done;
  // Two ways lead here: lr is 0 when the caller's condition really failed, and nonzero when the
  // poll suppressed the comparison. In the second case everything is repeated from the guard.
  emit(dataProcessing(DpOp::CMP, 0, lr, Operand2::imm(0)));
  branch(Cond::EQ, done);
  call(Target::runtime(RuntimeEntry::Reschedule), depth, CallSiteKind::Body);
  emitPollReloads();
  branch(Cond::AL, pollRetry_);
  bind(done);
}

void ArmCodeGenerator::pollingBranch(Label& target, int depth) {
  // Covers the five fixed words; the reloads make their own room.
  ensureRoom(20);
  emit(loadWord(lr, Address::imm(sl, kernel::kPollFlagOffset)));
  emit(dataProcessing(DpOp::CMP, 0, lr, Operand2::imm(0)));
  branch(Cond::EQ, target);
  call(Target::runtime(RuntimeEntry::Reschedule), depth, CallSiteKind::Body);
  emitPollReloads();
  branch(Cond::AL, target);
}

void ArmCodeGenerator::virtualCall(uint32_t slot, int depth, Cond cond) {
  uint32_t offset = 4 * (kernel::kVTableFirstSlotWord + slot);
  ensureRoom(16);
  emitInRoom(loadWord(ip, Address::imm(r0), cond));
  // A load offset has 12 bits, so the rest is added first: 5000 becomes ADD 4096 and a load at
  // 904.
  if (offset >= 4096) emitInRoom(dataProcessing(DpOp::ADD, ip, ip, Operand2::imm(offset & ~0xFFFu), false, cond));
  // pc reads 8 ahead, which is the word after the load below, so nothing may come between the two.
  emitInRoom(dataProcessing(DpOp::MOV, lr, 0, Operand2::reg(pc), false, cond));
  recordCall(position_ + 4, depth, CallSiteKind::Body);
  emitInRoom(loadWord(pc, Address::imm(ip, int32_t(offset & 0xFFF)), cond));
}

// The receiver's first interface group is tried inline: when it is the interface's, no
// lookup is called. A receiver without groups (0) or whose first group is another
// interface's goes to lookupInterfaceMethod, which walks the chain (and traps when the
// interface is not there).
void ArmCodeGenerator::interfaceCall(const Target& interfaceRecord, uint32_t index, int depth) {
  uint32_t offset = 4 * (kernel::kInterfaceGroupFirstMethodWord + index);
  constexpr int32_t groupWord = int32_t(offsetof(kernel::VTable, interfaceTable));
  // Thirteen words at most and one literal, reserved at once so that no pool splits the sequence.
  ensureRoom(52, 1);
  loadLiteral(lr, LiteralKind::Reference, interfaceRecord);
  emitInRoom(loadWord(ip, Address::imm(r0)));
  emitInRoom(loadWord(ip, Address::imm(ip, groupWord)));
  emitInRoom(dataProcessing(DpOp::CMP, 0, ip, Operand2::imm(1), true));  // 0: NE and CC
  emitInRoom(loadWord(ip, Address::imm(ip, int32_t(offsetof(kernel::InterfaceGroup, interfaceClass))), Cond::CS));
  emitInRoom(dataProcessing(DpOp::CMP, 0, ip, Operand2::reg(lr), true, Cond::CS));
  // ip was used up by the class comparison, so a match loads the group again.
  emitInRoom(loadWord(ip, Address::imm(r0), Cond::EQ));
  emitInRoom(loadWord(ip, Address::imm(ip, groupWord), Cond::EQ));
  // The call overwrites lr, so the interface travels in ip. The code after it expects the method
  // group in ip on both paths.
  emitInRoom(dataProcessing(DpOp::MOV, ip, 0, Operand2::reg(lr), false, Cond::NE));
  call(Target::runtime(RuntimeEntry::LookupInterfaceMethod), depth, CallSiteKind::Body, Cond::NE);
  if (offset >= 4096) emitInRoom(dataProcessing(DpOp::ADD, ip, ip, Operand2::imm(offset & ~0xFFFu)));
  emitInRoom(dataProcessing(DpOp::MOV, lr, 0, Operand2::reg(pc)));
  recordCall(position_ + 4, depth, CallSiteKind::Body);
  emitInRoom(loadWord(pc, Address::imm(ip, int32_t(offset & 0xFFF))));
}

// ---- prologue and epilogue ----

MethodCode ArmCodeGenerator::beginMethod(const MethodShape& shape, CallSiteRecorder* recorder) {
  pollReloads_.clear();
  shape_ = shape;
  recorder_ = recorder;
  frame_ = FrameLayout::compute(shape);
  frameTagLocation_ = 0;
  ranges_.clear();
  literals_.clear();
  roomEstimate_ = std::max(shape.codeSizeEstimate, kMinimumRoom);
  openRoom(kMinimumRoom);

  MethodCode code;
  code.entry = position_;
  // entry and body differ only here: entry goes through EnsureInitialized with the class record in
  // r0.
  if (shape.isStaticInitializer) {
    loadLiteral(r0, LiteralKind::Reference, shape.classRecord);
    branchTo(Cond::AL, Target::runtime(RuntimeEntry::EnsureInitialized));
  }
  code.body = position_;
  if (shape.frameless) return code;

  // The method word: the exception-table literal, 2, or the caller's sp. sp itself is never
  // stored by a writeback STM (the stored value would be unpredictable).
  if (shape.hasExceptionTable) {
    loadLiteral(ip, LiteralKind::FrameTag, Target{});
  } else if (shape.isSynchronized) {
    dp(DpOp::MOV, ip, 0, Operand2::imm(2));
  } else {
    mov(ip, sp);
  }
  emit(push(frame_.pushList()));
  // Kept, like framePointerLocation_, so that keepStackHomes can rewrite the instruction.
  pushLocation_ = lastEmitted_;
  prologueMoves();

  uint32_t pushed = frame_.pushedBytes + (frame_.frameWordByPush ? 4 : 0);
  dp(DpOp::ADD, fp, sp, Operand2::imm(pushed));
  framePointerLocation_ = lastEmitted_;
  uint32_t frameBytes = frame_.frameWordByPush ? 0 : frame_.frameBytes();
  if (frameBytes > kSmallFrameLimit) {
    // A large frame is checked before sp moves. r0 is free because prologueMoves has already
    // copied the arguments.
    addConstant(r0, sp, -int32_t(frameBytes), ip);
    stackCheck(r0, RuntimeEntry::StackOverflowLargeFrame, CallSiteKind::LargeFrameStackCheck);
    mov(sp, r0);
  } else {
    if (frameBytes > 0) dp(DpOp::SUB, sp, sp, Operand2::imm(frameBytes));
    if (shape.makesCalls) stackCheck(sp, RuntimeEntry::StackOverflow, CallSiteKind::StackCheck);
  }
  if (shape.isSynchronized) {
    // A free lock word takes the running thread in place, as monitorEnter's first case
    // does; any other word (held, re-entered, inflated, a side-table slot) goes to its
    // prologue form, whose failure unmarks the frame.
    emit(loadWord(r1, Address::imm(r4, kLockWord)));
    emit(loadWord(r2, Address::imm(sl, kernel::kPollThreadOffset)));
    dp(DpOp::CMP, 0, r1, Operand2::imm(0), true);
    emit(storeWord(r2, Address::imm(r4, kLockWord), Cond::EQ));
    dp(DpOp::MOV, r0, 0, Operand2::reg(r4), false, Cond::NE);
    call(Target::runtime(RuntimeEntry::MethodMonitorEnter), 0, CallSiteKind::MonitorEnter, Cond::NE);
  }
  return code;
}

// A method that polls on entry compares with the entry limit, which lies above every sp
// while a switch is due (layout/poll_block.h): the same three instructions as the plain
// check, and the entry takes the switch.
void ArmCodeGenerator::stackCheck(Reg wanted, RuntimeEntry entry, CallSiteKind kind) {
  int32_t limit = shape_.pollsOnEntry ? kernel::kPollEntryLimitOffset : kernel::kPollStackLimitOffset;
  emit(loadWord(ip, Address::imm(sl, limit)));
  // HI is unsigned, so an sp equal to the limit still passes.
  dp(DpOp::CMP, 0, ip, Operand2::reg(wanted), true);
  call(Target::runtime(entry), 0, kind, Cond::HI);
}

void ArmCodeGenerator::prologueMoves() {
  uint32_t pushed = frame_.pushedBytes + (frame_.frameWordByPush ? 4 : 0);
  for (uint32_t n = 0; n < frame_.argsInRegisters; ++n) {
    Reg home = frame_.local(n).reg;
    if (n < 4) {
      mov(home, Reg(n));
    } else {
      // Arguments from the fifth on lie above the pushed registers: with 24 bytes pushed, n = 5 is
      // read from sp + 28.
      emit(loadWord(home, Address::imm(sp, int32_t(pushed + 4 * (n - 4)))));
    }
  }
  // r4 holds the locked object for the whole method, and endMethod unlocks through it.
  if (shape_.isSynchronized) {
    if (shape_.isStatic) {
      loadLiteral(r4, LiteralKind::Reference, shape_.classRecord);
    } else {
      mov(r4, r0);
    }
  }
}

void ArmCodeGenerator::keepStackHomes(uint32_t count) {
  // Shrinks the saved registers once fewer stack homes turn out to be needed. It is refused where
  // the pushed size is already built into other code, such as the loads of stack arguments in
  // prologueMoves.
  if (frame_.frameWords != 0 || frame_.pushedArguments != 0 || frame_.frameWordByPush ||
      frame_.argWords > 4 || count >= frame_.stackInRegisters) {
    return;
  }
  int needed = frame_.lockRegisters + frame_.argsInRegisters + frame_.localsInRegisters + int(count);
  // The epilogue uses r5 for the result, and r6 as well for a long, so two or three registers from
  // r4 up must stay saved.
  if (shape_.isSynchronized && shape_.result != ResultKind::None) {
    needed = std::max(needed, shape_.result == ResultKind::Long ? 3 : 2);
  }
  if (shape_.makesCalls && shape_.result == ResultKind::Reference) needed = std::max(needed, 1);
  if (needed >= frame_.savedRegisters) return;
  frame_.savedRegisters = uint8_t(needed);
  frame_.stackInRegisters = uint8_t(count);
  frame_.pushedBytes = uint32_t(std::popcount(unsigned(frame_.pushList()))) * 4;
  sink_.writeWord(pushLocation_, push(frame_.pushList()));
  sink_.writeWord(framePointerLocation_, dataProcessing(DpOp::ADD, fp, sp, Operand2::imm(frame_.pushedBytes)));
}

uint32_t ArmCodeGenerator::endMethod(bool pollAtExit) {
  if (shape_.frameless) {
    mov(pc, lr);
  } else if (shape_.isSynchronized) {
    // A thin lock of the running thread is released in place, as monitorExit's first case.
    emit(loadWord(r2, Address::imm(r4, kLockWord)));
    emit(loadWord(r3, Address::imm(sl, kernel::kPollThreadOffset)));
    dp(DpOp::CMP, 0, r2, Operand2::reg(r3), true);
    dp(DpOp::MOV, r2, 0, Operand2::imm(0), false, Cond::EQ);
    emit(storeWord(r2, Address::imm(r4, kLockWord), Cond::EQ));
    dp(DpOp::MOV, r0, 0, Operand2::reg(r4), false, Cond::NE);
    call(Target::runtime(RuntimeEntry::MonitorExit), -2, CallSiteKind::MonitorExit, Cond::NE);
    // The body leaves the result in r5 and r6, since r0 carries the object to MonitorExit.
    if (shape_.result != ResultKind::None) mov(r0, r5);
    if (shape_.result == ResultKind::Long) mov(r1, r6);
  } else if (pollAtExit) {
    bool keep = shape_.result == ResultKind::Reference;
    if (keep && frame_.savedRegisters == 0) {
      throw CodeGenerationError("exit poll in a method without the makes-calls flag");
    }
    // Only a reference is held in r4 over the poll, which is why r4 must be among the saved
    // registers.
    if (keep) mov(r4, r0);
    reschedulePoll(-1, CallSiteKind::ExitPoll);
    if (keep) mov(r0, r4);
  }
  if (!shape_.frameless) {
    uint32_t discard = frame_.frameBytes() + 4 * uint32_t(std::popcount(unsigned(frame_.pushedArguments)));
    uint16_t popList = regRange(r4, 3 + frame_.savedRegisters) | regBit(fp) | regBit(ip) | regBit(pc);
    if (discard == 4) {
      // A pop fills the lowest register from the lowest address, so r3 takes the single word and
      // no ADD is needed.
      popList |= regBit(r3);
    } else if (discard > 0) {
      addConstant(sp, sp, int32_t(discard), ip);
    }
    emit(pop(popList));
  }
  // The return has been written, so neither the pool nor the stubs need a branch around them.
  placePool();
  emitFarStubs();
  farTargets_.resize(2);
  closeRoom();
  recorder_ = nullptr;
  return ranges_.back().second;
}

void ArmCodeGenerator::rewindMethod() {
  // The first closed room marks the start; if none was closed, it is the open one. Unlike
  // abandonMethod, this hands the written code back to the sink.
  const uint32_t start = ranges_.empty() ? roomStart_ : ranges_.front().first;
  pollReloads_.clear();
  literals_.clear();
  for (FarTarget& far : farTargets_) far.waiting.clear();
  farTargets_.resize(2);
  ranges_.clear();
  sink_.rewind(start);
  limit_ = 0;
  recorder_ = nullptr;
}

void ArmCodeGenerator::abandonMethod() {
  pollReloads_.clear();
  literals_.clear();
  for (FarTarget& far : farTargets_) far.waiting.clear();
  farTargets_.resize(2);
  // Commits what was written, but only if a room is open, so a method given up between two rooms
  // records no range twice.
  if (limit_ != 0) closeRoom();
  recorder_ = nullptr;
}

}  // namespace brevanic::codegen
