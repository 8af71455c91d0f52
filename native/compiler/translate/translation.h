// The state of one method's translation and the operations on the operand-stack model.
// Private to the method compiler; its parts live in stack_model.cpp (where values are, moving
// them), translation.cpp (the bytecode loop), arithmetic.cpp, objects.cpp (fields, arrays,
// calls, allocation) and switches.cpp.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "compiler/classfile/class_file.h"
#include "compiler/codegen/arm_code_generator.h"
#include "compiler/codegen/frame_layout.h"
#include "compiler/codegen/runtime_entry.h"
#include "compiler/translate/counted_loops.h"
#include "compiler/translate/environment.h"
#include "compiler/translate/guarded_loops.h"
#include "compiler/translate/instruction_map.h"
#include "compiler/translate/loop_registers.h"
#include "compiler/translate/method_compiler.h"

namespace brevanic::compiler::translate {

using codegen::Cond;
using codegen::DpOp;
using codegen::Reg;
using codegen::RuntimeEntry;

// The register's bit in a register mask.
inline constexpr uint16_t bit(Reg r) { return uint16_t(1u << r); }

// Value types of stack entries: the JVM array type codes plus three of the compiler's own.
namespace vt {
inline constexpr uint8_t kReference = 2, kDoubleHigh = 3, kBoolean = 4, kChar = 5, kFloat = 6,
                         kDoubleLow = 7, kByte = 8, kShort = 9, kInt = 10, kLongLow = 11,
                         kLongHigh = 15;
}  // namespace vt

// Origins of the references read from an array: element i of array a, both plain locals
// below 255, is kElementOrigins | (i + 1) << 8 | (a + 1). The upper half 0xFFFF is no
// constant-pool index, so these never meet the origins of fields read.
inline constexpr uint32_t kElementOrigins = 0xFFFF0000;
inline bool isElementOrigin(uint32_t origin) { return origin >> 16 == 0xFFFF; }

// Check word of an array whose (array, index) pair was bounds-checked in this block.
inline constexpr int32_t kBoundsChecked = 0x7FFFFFFF;

struct StackEntry {
  Location loc = Location::Constant;
  uint32_t value = 0;  // Local: the local word; Constant: the value; Register: the register
  Target literal;      // Literal: what the word holds
  uint8_t type = vt::kInt;
  // Negative: minus the type, nothing known; 0 a reference known non-null; n >= 1 an array
  // known non-null with length n.
  int32_t check = -vt::kInt;
  uint32_t origin = 0;  // where the value came from (0 unknown), for the check sets
  // Known classes, for the store check of aastore: a string literal, and an array this
  // method made with anewarray of String or Object (which takes any String).
  bool stringLiteral = false;
  bool takesStrings = false;

  bool isReference() const { return check >= 0 || check == -vt::kReference; }
  bool inScratch() const { return loc == Location::Register; }
};

// Java descriptors as the compiler needs them.
struct CallShape {
  uint16_t argWords = 0;        // without the receiver
  char result = 'V';            // descriptor letter of the result, L for references
};
CallShape callShape(std::string_view descriptor);
// The condition under which if_icmp<cond> (if_icmpeq .. if_icmple) branches.
Cond branchCondition(uint8_t opcode);
uint8_t typeOfLetter(char letter);  // vt code of a one-word value's letter (Z B C S I F L)
inline bool isWide(char letter) { return letter == 'J' || letter == 'D'; }

// Raised while translating with loop registers where a loop turns out to need its scratch
// registers after all (a call, or no scratch register left): the method is translated again
// without them.
struct LoopRegistersRefused {};

class Translation {
 public:
  // The attempts of MethodCompiler::translate. Frameless: a leaf of straight-line code over
  // its arguments alone is tried without a frame (codegen::MethodShape::frameless); any other
  // method is tried as StackInRegisters is. StackInRegisters: a method whose only frame words
  // would be operand-stack homes is tried with stack homes in registers alone
  // (codegen::MethodShape::stackInRegistersOnly). Either raises codegen::FrameNeeded from
  // run() when its try does not hold: after a frameless try the caller tries
  // StackInRegisters, after the other Full, which always holds.
  enum class Attempt : uint8_t { Frameless, StackInRegisters, Full };
  Translation(MethodCompiler& owner, const classfile::ClassFile& cls,
              const classfile::Method& method, uint32_t verifierFlags, Environment& env,
              const InstructionMap& map, Attempt attempt, bool loopRegisters);
  CompiledMethod run();
  // A loop as run() laid it out: its head's pc and the code bytes from its head to past its
  // last backward branch, and a few more for what another attempt may lay out otherwise.
  struct LoopSpan {
    uint32_t head = 0;
    uint32_t bytes = 0;
    bool acrossPages = false;  // its code starts on one page and ends on another
  };
  // Raised by run() when a loop of at most half a page crossed a page, after the generator
  // took the method's code back (rewindMethod): the caller compiles it again from the same
  // place with these loops placed.
  struct LoopsAcrossPages {
    std::vector<LoopSpan> loops;
  };
  // Loops laid out by an earlier attempt: each head of a loop of at most half a page goes on
  // a new page where the loop would cross into the next one (codegen::ArmCodeGenerator::
  // keepOnOnePage). Without them, run() measures its loops (LoopsAcrossPages).
  void placeLoops(const std::vector<LoopSpan>* loops) { placedLoops_ = loops; }
  // Whether run() tried the method without a frame (the refusal it raised was that one's).
  bool triedFrameless() const { return shape_.frameless; }

  // The mask of the call being emitted (see MethodCompiler::recordCallSite).
  void recordCallSite(uint32_t returnAddress, int depth, codegen::CallSiteKind kind);

 private:
  // ---- stack model (stack_model.cpp) ----
  size_t depth() const { return stack_.size(); }
  StackEntry& top(size_t fromTop = 0) { return stack_[stack_.size() - 1 - fromTop]; }
  void push(StackEntry e);
  void pushRegister(Reg r, uint8_t type, int32_t check = 0, uint32_t origin = 0);
  void pushResult(char letter);  // a call's result in r0 (r0:r1)
  void pushConstant(uint32_t value, uint8_t type);
  StackEntry pop();
  void drop(size_t n);
  // Scratch registers held by entries (all, or those below `limit`).
  uint16_t busy(size_t limit = SIZE_MAX) const;
  // A free scratch register for entry `index` (searched from r(index mod 4) in the order r0,
  // r1, r2, r3, ip, lr); when none is free, the deepest entry held in one moves to its home.
  Reg allocate(size_t index, uint16_t exclude = 0);
  Reg temp(uint16_t exclude = 0) { return allocate(depth(), exclude); }
  // A register holding entry i's value (loaded into a scratch register when needed; a local
  // or home in a callee register is used where it is).
  Reg use(size_t i, uint16_t exclude = 0);
  // As use(), but the register is a scratch register outside `avoid` that the caller may
  // change: the entry no longer refers to it.
  Reg takeScratch(size_t i, uint16_t avoid);
  // A register with a popped entry's value.
  Reg regFor(const StackEntry& e, uint16_t exclude);
  void loadInto(Reg rd, const StackEntry& e);
  // computeThere: no register handle of the entry is held, so a value just computed into
  // its scratch register may be computed into the home instead.
  void spillToHome(size_t i, bool computeThere = false);
  // Entry i's value, just computed into a scratch register no other entry holds, is computed
  // into `target` instead (ArmCodeGenerator::retargetLast); answers whether it was.
  bool computeInto(size_t i, Reg target);
  // The home of stack position i (every use goes through here: the prologue's register
  // block shrinks to the homes used).
  codegen::Home stackHome(uint32_t i);
  void loadHomeWord(Reg rd, const codegen::Home& h);
  void storeHomeWord(Reg rs, const codegen::Home& h);
  // Entries below `limit` that copy one of the local words [first, first + count) are loaded
  // now.
  void materializeLocal(uint32_t first, uint32_t count, size_t limit = SIZE_MAX);
  // The block-boundary shape: entry 0 in r0, entry 1 in r1, deeper entries in their homes.
  void shapeStack(uint16_t keep = 0);
  // Parallel move of entries into registers (calls, returns).
  void moveInto(std::span<const StackEntry> entries, std::span<const Reg> targets);
  // Before a call taking `args` words from the stack: entries below them leave scratch
  // registers; argument words from `first` on go to their registers of r0-r3 and the
  // outgoing words (the words before `first` are left where they are).
  void prepareCall(uint32_t args, uint32_t first = 0);
  // Emits a call (runtime entry or method) with its mask; pops the arguments.
  void callOut(const Target& target, uint32_t args);
  void callEntry(RuntimeEntry entry, uint32_t args, char result);
  void afterCall();
  // The reschedule poll at a back edge: entries in lr and references in scratch registers go
  // to their homes first.
  void backEdgePoll();
  void nullCheck(size_t i);

  // ---- bytecode loop (translation.cpp) ----
  // The method's entry becomes the trap of the error's kind; nothing of its code stays.
  void abandon(CompiledMethod& out, const Error& error);
  void prescan();
  void preferLocals(const std::vector<std::pair<uint32_t, uint32_t>>& uses);
  void enterFrame(const classfile::StackMapFrame& frame);
  void placeLoopHead();
  // The loops as this attempt laid them out.
  std::vector<LoopSpan> loopSpans() const;
  // Which locals the frame says hold references.
  void adoptFrameLocals(const classfile::StackMapFrame& frame);
  // The class the frame at pc says the local holds, if the frame says it holds an object.
  std::optional<std::string_view> classInFrame(uint32_t pc, uint32_t local) const;
  // Whether the frame at pc says the local holds an array; a StringBuffer.
  bool arrayInFrame(uint32_t pc, uint32_t local) const;
  bool bufferInFrame(uint32_t pc, uint32_t local) const;
  std::vector<uint32_t> lockTestedBuffers(const GuardedLoop& loop);
  // Whether the guarded loop whose body starts at `body` reads the array in `local` only at
  // a constant's characters, which its guard answers for: no copy reads the length.
  bool readOnlyAtCharacters(uint32_t body, uint32_t local) const;
  // The instruction at pc_, its frame first; sets next_.
  void translateStep();
  void translateInstruction();
  // In place of a guarded loop's goto to its test: the guard, the loop's copy without the
  // checks the guard answers for, then the way to the loop as written, which the caller
  // translates next (guarded_loops.h).
  void versionLoop(const GuardedLoop& loop);
  // The guarded loop whose goto to the test is at pc, if versioning it keeps every
  // exception range whole.
  const GuardedLoop* guardedLoopAt(uint32_t pc) const;
  // For the loop scans: what the instruction at pc does with Strings, and the constant
  // String it pushes (ldc, or getstatic of a constant field), if it pushes one.
  StringUse stringUse(uint32_t pc);
  bool invokesAllInPlace();
  std::optional<Target> constantString(uint32_t pc);
  // The characters of the constant String an `ldc` at pc pushes, known from the class's text.
  std::optional<std::u16string> constantText(uint32_t pc) const;
  void loadLocal(uint32_t index, uint8_t type, bool wide);
  void storeLocal(uint32_t index, uint8_t type, bool wide);
  void iinc(uint32_t index, int32_t delta);
  void branch(Cond cond, uint32_t target);
  // A branch (or a goto to the next instruction) from here to `target` with the current
  // null-checked locals.
  void noteEdge(uint32_t target);
  // The locals known non-null on entry to the frame at pc_ (see translation.cpp).
  std::vector<uint32_t> carriedNullChecks() const;
  void rearrange(size_t count, std::initializer_list<int> pattern);
  void compareBranch(uint8_t opcode, uint32_t target);
  // The comparison of an int conditional branch (ifeq .. if_icmple, ifnull, ifnonnull,
  // if_acmp): its operands compared and dropped; answers the condition of the branch.
  Cond compareTop(uint8_t opcode);
  // `x < 0 || x >= c` of an int local x and a constant c >= 0, the test of an index against
  // a size, as one unsigned comparison and branch (x >= c taken unsigned holds exactly when x
  // is negative or at least c): `iflt L; iload x; c; if_icmpge L`, and `iflt B; iload x; c;
  // if_icmplt S; B:` (or `goto B` there), with no frame between. Answers false, emitting
  // nothing, for anything else.
  bool rangeBranch(uint8_t opcode, uint32_t target);
  // A long just computed into two scratch registers by its last two instructions and stored
  // into local `index` kept in two registers is computed there instead
  // (ArmCodeGenerator::retargetLastTwo); answers whether it was.
  bool computeLongInto(size_t first, uint32_t index);
  // A loop's integer comparison and branch back with the reschedule poll folded in
  // (ArmCodeGenerator::pollGuard); answers false, emitting nothing, where it does not apply.
  bool foldedPollBranch(uint8_t opcode, uint32_t target);
  void returnValue(char letter);
  void ldc(uint16_t index, bool wide);
  void writeExceptionTable(CompiledMethod& out);
  void forgetLocal(uint32_t index, bool reference, bool knownNonNull);

  // ---- arithmetic (arithmetic.cpp) ----
  void intBinary(uint8_t opcode);
  // A shift by a constant folded into the instruction that combines its result: rotations
  // and shifted operands (see arithmetic.cpp). Answers false, emitting nothing, where the
  // instructions that follow do not fit.
  bool foldShift(uint8_t opcode);
  // The instructions after an i2l are `ldc2_w` of a long whose high word is 0 and `land`,
  // with no frame between: the sign word is masked away.
  bool highWordMaskedNext() const;
  // `x ^ -1` masked at once: one BIC (see arithmetic.cpp). Answers false, emitting nothing,
  // where the instructions that follow do not fit.
  bool foldComplement();
  // An int local plus a constant used at once as the index of an element read that needs no
  // bounds check: the constant goes into the load's offset (elementOffset_). Answers false,
  // emitting nothing, where that does not hold.
  bool indexedLoad(uint32_t origin, int32_t delta);
  void intWithConstant(uint8_t opcode, Reg x, int32_t c, Reg d);
  bool divideByPowerOfTwo(uint8_t opcode);
  void intUnary(uint8_t opcode);
  // Long addition, subtraction, multiplication, negation, the bitwise operations, shifts by
  // a constant and comparison inline; other shifts go to the runtime.
  void longBinary(uint8_t opcode);
  void longNegate();
  void longMultiply();
  void longShift(uint8_t opcode);
  void longCompare();
  void convert(uint8_t opcode);
  void runtimeArithmetic(uint8_t opcode);

  // ---- objects (objects.cpp) ----
  void fieldAccess(uint8_t opcode, uint16_t index);
  void loadFrom(Reg base, int32_t offset, char type, uint16_t keep);
  void storeTo(Reg base, int32_t offset, char type, const StackEntry* value);
  void arrayAccess(uint8_t opcode);
  void invoke(uint8_t opcode, uint16_t index);
  // String.length() and the checked character read, in place of their calls.
  void stringAccess(Inline which);
  // ---- library calls (library_calls.cpp) ----
  // StringBuffer.length() in place of its call.
  void bufferLength();
  // String.indexOf(int, int) inside a loop, the first kScansInPlace of a method, is searched
  // in place (characterScan): no call and return, which qemu cannot chain; the others call
  // the leaf, whose code they share.
  bool scanInPlace();
  void characterScan();
  // The common case of an expanded library method (Inline), its arguments placed for the
  // call (`below` the stack depth under them): answers the condition under which the method
  // is still called. With `rare` (a buffer's charAt or append whose rare case is a branch
  // away), that branch is taken right after the comparison and the common case's work is
  // unconditional: qemu translates each conditional instruction as a branch of its own.
  Cond commonCase(const ResolvedMethod& m, int below, Reg receiver, bool lockFree,
                  codegen::Label* rare = nullptr);
  void classInitialization(const std::optional<Target>& initializer);
  void newObject(uint16_t index);
  void newArray(uint8_t opcode, uint16_t index, uint8_t dimensions);
  void typeCheck(uint8_t opcode, uint16_t index);
  void pushLiteral(const Target& target);
  // A call of the link-error trap with the error's message (never returns).
  void linkError(const Error& error);

  // ---- selects (selects.cpp) ----
  // The arms of `c ? a : b` over ints: `if<cond> second; a; goto join; second: b; join:`,
  // each arm straight-line int arithmetic on locals and constants leaving one value, and
  // nothing else branching into the stretch.
  struct Select {
    uint32_t second = 0, join = 0;
  };
  std::optional<Select> selectAt(uint32_t target) const;
  // A three-way comparison of two int locals into constants (a comparator's -1, 0, 1): one
  // comparison and three constant loads, two of them conditional. Answers false, emitting
  // nothing, where the branch at pc_ does not start one.
  bool threeWay(uint8_t opcode, uint32_t target);
  // The conditional branch at pc_ to `target` and the arms after it as both values computed
  // and one conditional move; answers false, emitting nothing, where selectAt finds no arms.
  bool select(uint8_t opcode, uint32_t target);

  // ---- loop registers (loop_registers.h finds the loops) ----
  // Where local `index` is read from: its loop register while the loop is translated, else
  // its home. Local numbers from kLengthLocals on stand for the length of the array in local
  // (n - kLengthLocals), kept in a loop register.
  static constexpr uint32_t kLengthLocals = 0x40000000;
  // How many values a loop keeps in scratch registers.
  static constexpr size_t kLoopRegisterCount = 2;
  codegen::Home localHome(uint32_t index) const;
  // The loop register that holds the local's value, or its array's length.
  std::optional<Reg> loopRegister(uint32_t local, bool length) const;
  // The loop register holding the address of character 0 of the String in the local.
  std::optional<Reg> charactersRegister(uint32_t local) const;
  // The register holding the address of element 0 of the array in a local, if a loop keeps it.
  std::optional<Reg> elementsRegister(uint32_t local) const;
  // The loop register holding the address of character 0 of a constant String.
  std::optional<Reg> constantCharactersRegister(const Target& string) const;
  // Where control enters a loop: its values loaded, its registers kept from the scratch
  // registers until the loop's last instruction has been translated.
  void enterLoopRegisters(const LoopRegisters& loop);
  void leaveLoopRegisters();
  void loadLoopValue(const LoopRegisters::Value& value, Reg reg, std::vector<uint32_t>* pollReloads);
  void reloadLoopRegisters();
  const LoopRegisters* loopEnteredAt(uint32_t pc) const;

  // ---- switches (switches.cpp) ----
  void pollBeforeBackwardSwitch(uint32_t at, uint32_t defaultPc, const std::vector<uint32_t>& targets);
  void tableSwitch(uint32_t pc);
  void lookupSwitch(uint32_t pc);
  void jumpTable(Reg key, uint32_t count, const std::vector<uint32_t>& targets, uint32_t defaultPc);

  // ---- check sets ----
  bool nullChecked(uint32_t origin) const;
  void addNullChecked(uint32_t origin);
  // The origin of array[index] for origins of plain locals, else 0.
  uint32_t elementOrigin(uint32_t array, uint32_t index) const;
  bool boundsChecked(uint32_t array, uint32_t index) const;
  void addBoundsChecked(uint32_t array, uint32_t index);
  // Constant indexes: a check of index c passes every index in [0, c] of the same array. The
  // greatest one checked per array is the pair (array, (c + 1) << 16), whose low half (0)
  // no local's origin has.
  bool constantIndexChecked(uint32_t array, int32_t index) const;
  void addConstantIndexChecked(uint32_t array, int32_t index);
  // The greatest constant index below 256, at least `index`, at which the array of plain
  // local `array` is read by the element loads straight after the one at pc_, up to the
  // first instruction that could store, call, throw or branch, or be entered otherwise (a
  // frame, a handler's range beginning or ending). Checking that index first throws where
  // the loads checked one by one would: what runs between them is pure and traps the same.
  int32_t constantIndexReach(uint32_t array, int32_t index) const;
  // A byte element just loaded masked at once (`sipush 255; iand`, no frame between): the
  // load reads it unsigned and the mask is skipped.
  bool byteMaskedNext() const;
  void forgetFieldReads();
  // Whether a stack-map frame lies at an offset in (from, to): code that control can enter
  // between the two.
  bool frameWithin(uint32_t from, uint32_t to) const;

  MethodCompiler& owner_;
  codegen::ArmCodeGenerator& gen_;
  const classfile::ClassFile& cls_;
  const classfile::Method& method_;
  std::span<const uint8_t> code_;
  const InstructionMap& map_;  // the method's instructions and branches, shared by the attempts
  uint32_t verifierFlags_;
  Environment& env_;
  Attempt attempt_;
  uint16_t reservedScratch_ = 0;  // a frameless method's argument registers and lr
  codegen::FrameLayout frame_;
  codegen::MethodShape shape_;
  CallShape signature_;

  std::vector<StackEntry> stack_;
  std::vector<uint8_t> localReference_;  // per local word
  std::vector<codegen::Label> labels_;   // per bytecode offset
  std::vector<uint32_t> pcAddress_;      // code address of each instruction
  std::vector<uint32_t> stepAddress_;    // code address where each translated step began
  const std::vector<LoopSpan>* placedLoops_ = nullptr;
  std::vector<const classfile::StackMapFrame*> frames_;  // sorted by offset
  size_t nextFrame_ = 0;
  codegen::Label returnLabel_;
  std::vector<uint32_t> nullCheckedSet_;
  std::vector<std::pair<uint32_t, uint32_t>> boundsCheckedSet_;
  // For carrying null checks into frames (prescan): the offsets of the stores to each local
  // word, the furthest source of a backward branch to each offset (0 when none), the
  // handler offsets, and whether local 0 of an instance method is never stored (then it
  // holds `this`, which is never null).
  std::vector<std::vector<uint32_t>> localStores_;
  std::vector<uint32_t> backEdgeFrom_;
  std::vector<bool> handlerAt_;
  // How many branches go to each offset (2 standing for two or more).
  std::vector<uint8_t> branchedTo_;
  // The join of a select just translated: its frame is reached only from the select, whose
  // value stays where it was computed.
  uint32_t joinWithoutShape_ = UINT32_MAX;
  bool thisNeverNull_ = false;
  // Per offset, the null-checked locals common to every forward branch translated so far
  // that goes there (absent when none does).
  std::vector<std::optional<std::vector<uint32_t>>> edgeSets_;
  // Per frame offset, the locals the data-flow of null_facts.h knows non-null on entry.
  std::vector<uint64_t> nonNullOnEntry_;
  // Loops whose index needs no bounds check against their array (counted_loops.h).
  std::vector<CountedLoop> countedLoops_;
  std::vector<GuardedLoop> guardedLoops_;
  // The backward branches of loops short enough to need no poll (short_loops.h).
  std::vector<uint32_t> unpolledBranches_;
  // The loop whose copy without guarded checks is being translated, and the places where
  // such a copy's exit joins the code after the loop as written.
  const GuardedLoop* uncheckedCopy_ = nullptr;
  bool unpolledCopy_ = false;  // translating a guarded loop's copy for at most kUnpolledTurns turns
  // A guarded loop's StringBuffers whose lock its guard found free before the copy of few
  // turns, which then appends and reads them without testing the lock: that copy neither
  // polls nor calls, every rare case of its buffers' in-place calls going on in the loop as
  // written at the same call (`writtenRare_`, by the call's offset), which tests the lock
  // every turn. `recordRare_` while the loop as written is translated.
  std::vector<uint32_t> lockFreeBuffers_;
  std::vector<std::pair<uint32_t, codegen::Label>> writtenRare_;
  bool recordRare_ = false;
  std::vector<std::pair<uint32_t, codegen::Label>> loopExits_;
  int32_t elementOffset_ = 0;  // added to the index of the element access being translated
  bool useLoopRegisters_ = true;
  std::vector<LoopRegisters> loopRegisters_;
  const LoopRegisters* activeLoop_ = nullptr;  // the loop whose registers are loaded
  std::vector<std::pair<LoopRegisters::Value, Reg>> loopValues_;
  std::vector<std::pair<Target, Reg>> constantCharacters_;  // of the loop's constant Strings
  bool polling_ = false;  // the call being emitted is a reschedule poll
  uint32_t pc_ = 0;
  uint32_t next_ = 0;  // offset of the next instruction
  bool reachable_ = true;
  uint32_t exitPollCalls_ = 0;
  bool trapping_ = false;  // the call being emitted is a trap that does not return
  bool rareCall_ = false;  // the call being emitted is an inline method's rare case, after
                           // which the loop registers are loaded again
  uint32_t stackHomesUsed_ = 0;  // stack positions below the highest whose home was used
  uint32_t scansInPlace_ = 0;    // character searches expanded in place so far
};

}  // namespace brevanic::compiler::translate
