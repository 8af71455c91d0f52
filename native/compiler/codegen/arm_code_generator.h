// The ARM code generator: the method compiler's requests turned into ARM instructions,
// written through a CodeSink at virtual code addresses. It owns the emit position and the
// room reserved from the sink, the literal pool, branch and call encodings, far-target
// stubs, forward call chains, the frame layout and the prologue, epilogue and reschedule
// poll of the method being compiled. One generator compiles one method at a time.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "compiler/codegen/arm_encoding.h"
#include "compiler/codegen/call_site_recorder.h"
#include "compiler/codegen/code_sink.h"
#include "compiler/codegen/frame_layout.h"
#include "compiler/codegen/target.h"

namespace brevanic::codegen {

enum class LiteralKind : uint8_t {
  Plain = 0,        // a plain word
  Reference = 1,    // an object reference
  CodeAddress = 2,  // an absolute code address
  DataAddress = 3,  // a data address (possibly a data reference)
  FrameTag = 4,     // the method word, filled in by the exception-table writer
};

// A branch target inside the method: bound to a code address, or the head of the chain of
// branches waiting for it (each waiting branch holds the word distance to the previous one).
struct Label {
  uint32_t address = 0;  // when bound
  uint32_t head = 0;     // location of the last waiting branch, 0 when none
  bool bound() const { return address != 0; }
};

struct MethodCode {
  uint32_t entry = 0;  // what callers branch to (an initialiser's guard)
  uint32_t body = 0;   // the prologue proper
};

class ArmCodeGenerator {
 public:
  // Literals pending for longer than this many bytes force a pool (LDR reaches 4095 bytes).
  static constexpr uint32_t kPoolReach = 4000;
  // At an unconditional transfer the pool is placed once its first load is this far back.
  static constexpr uint32_t kEarlyPoolDistance = 2000;
  // Frames up to this many bytes are checked after the SUB; larger ones before.
  static constexpr uint32_t kSmallFrameLimit = 100;

  explicit ArmCodeGenerator(CodeSink& sink);

  // Prologue: reserves room, lays out the frame, pushes the register block (the method word
  // at fp - 8), moves the arguments to their registers, allocates and checks the frame,
  // enters the monitor. The recorder (may be null) hears of every call site. A frameless
  // method (MethodShape::frameless) has no prologue, and any call or trap in it raises
  // FrameNeeded before anything of it is recorded.
  MethodCode beginMethod(const MethodShape& shape, CallSiteRecorder* recorder);
  // Epilogue: monitor exit or the exit poll (only for methods that make calls), frame
  // release, return; then the literal pool and the method's far-target stubs; closes the
  // room. Returns where the method's code ends.
  uint32_t endMethod(bool pollAtExit);
  // Before endMethod: only the first `count` stack-entry homes were used. When the frame
  // lives in registers alone (no frame words, no argument in memory, at most four argument
  // words), the registers of the others are left out of the saved block: the prologue's
  // push and frame-pointer set-up are rewritten, and the epilogue pops the rest.
  void keepStackHomes(uint32_t count);
  // Gives the method being compiled up: the room is closed where it stands (its code stays,
  // unused), its pending literals and far-target branches are dropped.
  void abandonMethod();
  // Gives the method being compiled up and takes its code back from the sink (CodeSink::
  // rewind), so that what comes next starts where it started.
  void rewindMethod();
  const FrameLayout& frame() const { return frame_; }
  // (start, end) of every room the method's code used, in order.
  const std::vector<std::pair<uint32_t, uint32_t>>& codeRanges() const { return ranges_; }
  // Location of the method-word literal once placed (0 when the method has none); the
  // exception-table writer stores the table address with its tag bits there.
  uint32_t frameTagLocation() const { return frameTagLocation_; }

  // Bytes wanted for the next room when the current one fills up (the compiler's estimate
  // of the code still to come).
  void setRoomEstimate(uint32_t bytes) { roomEstimate_ = bytes; }

  uint32_t position() const { return position_; }
  // Makes sure the next `bytes` bytes, with at most `newLiterals` literal loads among them,
  // are emitted contiguously: places a due literal pool, or continues in a new room.
  void ensureRoom(uint32_t bytes, uint32_t newLiterals = 0);
  void emit(uint32_t word);
  // Before a loop's head: when the next `bytes` bytes (at most half a page) would cross into
  // another page, code goes on at the start of the next page, behind a branch over the gap
  // when control falls through. qemu-arm chains translated blocks only within a page, so a
  // loop across two pages leaves generated code on every turn. Answers whether it moved on.
  bool keepOnOnePage(uint32_t bytes, bool fallsThrough);
  // The pool is placed early after a goto, return, throw or switch when it is due.
  void afterUnconditionalTransfer();

  // Makes the instruction just emitted write `to` instead of `from`, when it is one whose
  // destination can change so (an unconditional data-processing operation, multiply or load
  // writing `from`) and no label is bound after it; answers whether it did. The caller
  // knows that nothing reads the value from `from` afterwards.
  bool retargetLast(Reg from, Reg to);
  // The same for the two instructions just emitted, one after the other (a long's words):
  // the first (data processing or a load) writes `firstFrom`, the second (data processing)
  // `secondFrom` and reads neither `firstFrom` nor `firstTo`, so that it sees what it saw.
  bool retargetLastTwo(Reg firstFrom, Reg firstTo, Reg secondFrom, Reg secondTo);

  // Instruction helpers.
  void dp(DpOp op, Reg rd, Reg rn, Operand2 op2, bool setFlags = false, Cond cond = Cond::AL);
  void mov(Reg rd, Reg rm, Cond cond = Cond::AL) { dp(DpOp::MOV, rd, 0, Operand2::reg(rm), false, cond); }
  void cmpImm(Reg rn, uint32_t value, Cond cond = Cond::AL);

  // Constants: MOV, MVN, MOV+ORR, MOV+SUB, MVN+BIC, else a literal.
  void loadConstant(Reg rd, uint32_t value, Cond cond = Cond::AL);
  void loadLiteral(Reg rd, LiteralKind kind, const Target& target, Cond cond = Cond::AL);
  // rd := rn + value: ADD, SUB, ADD+ADD, ADD+SUB, SUB+SUB, else through scratch.
  void addConstant(Reg rd, Reg rn, int32_t value, Reg scratch);

  // Branches inside the method.
  void branch(Cond cond, Label& label);
  void bind(Label& label);
  // A branch or call to a target outside the method; calls report their call site first.
  // Targets out of direct reach go through a far-target stub.
  void branchTo(Cond cond, const Target& target);
  void call(const Target& target, int depth, CallSiteKind kind = CallSiteKind::Body,
            Cond cond = Cond::AL);
  void callRuntime(RuntimeEntry entry, int depth, Cond cond = Cond::AL) {
    call(Target::runtime(entry), depth, CallSiteKind::Body, cond);
  }

  // Forward calls: a method not compiled yet has as code word 0 or the address of the last
  // call site waiting for it plus 1; a compiled one its (even) entry address.
  void callChained(uint32_t& codeWord, int depth, Cond cond = Cond::AL);
  // Settles every call site waiting on a chain: each becomes a call of newEntry (a virtual
  // code address).
  void relink(uint32_t codeWord, uint32_t newEntry);
  // Before blocks below limit leave the sink: chain sites below it become symbol branches
  // (a symbol is made when symbolId is 0); the rest stay chained.
  void blocksLeaving(uint32_t limit, uint32_t& codeWord, uint32_t& symbolId);

  // CMP reg, #0; BLEQ to the null-pointer trap.
  void nullCheck(Reg reg, int depth);
  // LDR lr, =flag; LDR lr, [lr]; CMP lr, #0; BLNE reschedule. The caller spills whatever
  // lives in lr first.
  void reschedulePoll(int depth, CallSiteKind kind = CallSiteKind::Body);
  // A loop's conditional branch back with its reschedule poll folded into it, for a
  // comparison of values no thread switch can change:
  //   retry: LDR lr, [sl]; <flag test>; CMP<guard> ...; B<cond> target
  //          CMP lr, #0; BEQ done; BL reschedule; B retry; done:
  // The flag is 0 or 1. With no switch due the guard holds, the comparison runs and the
  // branch goes as it would; with one due the flag test leaves both the guard and `cond`
  // false, so control falls through to the poll, which comes back to compare again. On the
  // loop's fast path that is one load, one flag test and no branch besides the loop's own.
  // pollGuard emits the code up to the flag test and answers the guard for the comparison;
  // after the comparison and the branch, pollFallThrough emits the rest. Nothing between
  // them may use lr.
  Cond pollGuard(Cond cond);
  void pollFallThrough(int depth);
  // A loop's unconditional branch back with its poll: LDR lr, [sl]; CMP lr, #0; BEQ target;
  // BL reschedule; B target.
  void pollingBranch(Label& target, int depth);
  // Instructions run right after the call of every reschedule poll emitted from now on: they
  // load again what the method keeps in scratch registers and the collector may move while
  // the poll runs (references from their frame words, addresses computed from them). They
  // may use lr and the flags. With any, the back-edge poll is LDR lr, [sl]; CMP lr, #0;
  // BEQ past; BL reschedule; <reloads>; past:.
  void setPollReloads(std::vector<uint32_t> reloads) { pollReloads_ = std::move(reloads); }
  // Receiver in r0: LDR ip, [r0]; MOV lr, pc; LDR pc, [ip, #(8 + 4 × slot)], each under
  // the condition.
  void virtualCall(uint32_t slot, int depth, Cond cond = Cond::AL);
  // LDR ip, =interface; BL lookupInterfaceMethod; MOV lr, pc; LDR pc, [ip, #(8 + 4 × index)].
  void interfaceCall(const Target& interfaceRecord, uint32_t index, int depth);

  // The entry of a method without code, called between methods: a stub jumping to the error
  // trap or the no-class-definition trap, one each, shared by all such methods. Being a code
  // address it can also settle the calls waiting for the method (relink).
  uint32_t trapEntry(RuntimeEntry trap);
  // The entry of the methods of a class that failed to load, which raise its error with its
  // message (a String): LDR r0, =message; MOV r1, #kind; LDR pc, =trapLinkError. `kind` is
  // 5 (Error) or 7 (NoClassDefFoundError).
  uint32_t linkErrorEntry(const Target& message, uint32_t kind);

 private:
  struct Literal {
    LiteralKind kind;
    Target value;
    uint32_t load;
  };
  struct FarTarget {
    Target target;
    uint32_t stub = 0;
    std::vector<std::pair<uint32_t, uint8_t>> waiting;  // branch location, branch code
  };

  void emitInRoom(uint32_t word);
  void openRoom(uint32_t minimum);
  void closeRoom();
  void placePool();
  void emitBranch(uint32_t location, uint8_t code, const Target& target);
  void patchBranch(uint32_t location, uint8_t code, uint32_t target);
  void emitFarStubs();
  void recordCall(uint32_t returnAddress, int depth, CallSiteKind kind);
  bool twoPartSplit(uint32_t value, uint32_t& a, uint32_t& b) const;
  std::vector<uint32_t> chainSites(uint32_t codeWord) const;
  void prologueMoves();
  // The prologue's stack check: calls `entry` when the stack limit lies above `wanted`, and
  // in a method that polls on entry also when a thread switch is due.
  void stackCheck(Reg wanted, RuntimeEntry entry, CallSiteKind kind);
  void emitPollReloads();

  CodeSink& sink_;
  CallSiteRecorder* recorder_ = nullptr;
  uint32_t position_ = 0;
  uint32_t limit_ = 0;
  uint32_t roomStart_ = 0;
  uint32_t roomEstimate_ = 128;
  std::vector<Literal> literals_;
  std::vector<FarTarget> farTargets_;  // the two trap stubs first, then the method's
  MethodShape shape_;
  FrameLayout frame_;
  uint32_t frameTagLocation_ = 0;
  std::vector<std::pair<uint32_t, uint32_t>> ranges_;
  uint32_t lastEmitted_ = 0;  // location of the last instruction emitted
  uint32_t previousEmitted_ = 0;  // and of the one emitted before it
  uint32_t pushLocation_ = 0;  // the prologue's STMFD and ADD fp, sp, #pushed
  uint32_t framePointerLocation_ = 0;
  uint32_t lastBound_ = 0;    // position where a label was last bound
  Label pollRetry_;           // the folded poll's comparison (pollGuard)
  std::vector<uint32_t> pollReloads_;
};

}  // namespace brevanic::codegen
