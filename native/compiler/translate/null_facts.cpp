// Which locals are known non-null where control joins: a forward data-flow over the
// method's bytecode, before translation. A local becomes known non-null when an instruction
// that would have thrown NullPointerException for it completes (a field, array element,
// length or call through it, right after it is loaded), when a new array or a local known
// non-null is stored in it, or on the way out of a null test that finds it non-null; any
// other store to it makes it unknown again. At a frame the locals known on every way in
// stay known; a handler knows what is known before each instruction it covers, the
// method's start nothing.
#include "compiler/translate/null_facts.h"

#include "compiler/verify/bytecode.h"

namespace brevanic::compiler::translate {

namespace op = verify::op;

namespace {

// Short forms the op table leaves out.
constexpr uint8_t kFload0 = 34, kAload0 = 42;

constexpr uint64_t bitOf(uint32_t local) { return local < 64 ? uint64_t(1) << local : 0; }

// The local an aload at pc reads, or -1 for any other instruction.
int64_t loadedReference(std::span<const uint8_t> code, uint32_t pc) {
  uint8_t opcode = code[pc];
  if (opcode >= kAload0 && opcode <= op::aload_3) return opcode - kAload0;
  if (opcode == op::aload) return verify::u1At(code, pc + 1);
  if (opcode == op::wide && verify::u1At(code, pc + 1) == op::aload) return verify::u2At(code, pc + 2);
  return -1;
}

// Whether the instruction at pc pushes one word and reads nothing from the stack.
bool pushesOneWord(std::span<const uint8_t> code, uint32_t pc) {
  uint8_t opcode = code[pc];
  if (opcode == op::wide) opcode = verify::u1At(code, pc + 1);
  return (opcode >= op::aconst_null && opcode <= op::iconst_5) || (opcode >= op::fconst_0 && opcode <= op::fconst_2) ||
         opcode == op::bipush || opcode == op::sipush || opcode == op::iload ||
         opcode == op::fload || opcode == op::aload || (opcode >= op::iload_0 && opcode < op::iload_0 + 4) ||
         (opcode >= kFload0 && opcode < kFload0 + 4) || (opcode >= kAload0 && opcode <= op::aload_3);
}

// Local words an instruction stores (first, count); count 0 for none.
std::pair<uint32_t, uint32_t> storedLocals(std::span<const uint8_t> code, uint32_t pc) {
  bool wide = code[pc] == op::wide;
  uint8_t opcode = wide ? verify::u1At(code, pc + 1) : code[pc];
  uint32_t index = wide ? verify::u2At(code, pc + 2) : verify::u1At(code, pc + 1);
  auto words = [](uint32_t kind) { return kind == 1 || kind == 3 ? 2u : 1u; };
  if (opcode >= op::istore && opcode <= op::astore) return {index, words(opcode - op::istore)};
  if (opcode >= op::istore_0 && opcode <= op::astore_3) {
    uint32_t n = opcode - op::istore_0;
    return {n % 4, words(n / 4)};
  }
  if (opcode == op::iinc) return {index, 1};
  return {0, 0};
}

bool fallsThrough(uint8_t opcode) {
  return !(opcode == op::goto_ || opcode == op::goto_w || opcode == op::tableswitch ||
           opcode == op::lookupswitch || (opcode >= op::ireturn && opcode <= op::return_) ||
           opcode == op::athrow || opcode == op::ret || opcode == op::jsr);
}

}  // namespace

namespace {

// What one instruction does to the known locals, read from the bytes once for all rounds.
struct FlowStep {
  bool join = false;          // a frame (or the method's start): known is the entry's
  bool fallsIntoFrame = false;
  bool stores = false;
  uint64_t cleared = 0;       // the local words a store makes unknown
  uint64_t storedBit = 0;     // the stored local, known after a new array or a known copy
  bool storesNewArray = false;
  uint64_t copiedBit = 0;     // the local a store copies (aload k; astore j)
  uint64_t throughBit = 0;    // the local the instruction dereferences
  uint64_t testedBit = 0;     // the local an ifnull or ifnonnull tests
  uint8_t opcode = 0;
};

std::vector<FlowStep> flowStepsOf(std::span<const uint8_t> code, const std::vector<bool>& frameAt,
                          const std::vector<uint32_t>& starts) {
  // Whether no join lies between the instructions at starts[i - back] and starts[i].
  auto straight = [&](size_t i, size_t back) {
    if (i < back) return false;
    for (size_t k = i - back + 1; k <= i; ++k) {
      if (frameAt[starts[k]]) return false;
    }
    return true;
  };
  std::vector<FlowStep> steps(starts.size());
  for (size_t i = 0; i < starts.size(); ++i) {
    const uint32_t pc = starts[i];
    FlowStep& step = steps[i];
    const uint8_t opcode = code[pc];
    step.opcode = opcode;
    step.join = frameAt[pc] || pc == 0;
    step.fallsIntoFrame = i + 1 < starts.size() && frameAt[starts[i + 1]] && fallsThrough(opcode);
    if (auto [first, count] = storedLocals(code, pc); count != 0) {
      step.stores = true;
      for (uint32_t w = 0; w < count; ++w) step.cleared |= bitOf(first + w);
      if (opcode != op::iinc && straight(i, 1)) {
        const uint32_t before = starts[i - 1];
        const int64_t copied = loadedReference(code, before);
        if (copied >= 0) step.copiedBit = bitOf(uint32_t(copied));
        step.storedBit = bitOf(first);
        const uint8_t previous = code[before];
        step.storesNewArray = previous == op::newarray || previous == op::anewarray ||
                              previous == op::multianewarray;
      }
    }
    int64_t through = -1;
    if ((opcode == op::getfield || opcode == op::arraylength) && straight(i, 1)) {
      through = loadedReference(code, starts[i - 1]);
    } else if (opcode >= op::iaload && opcode <= op::saload && straight(i, 2) &&
               pushesOneWord(code, starts[i - 1])) {
      through = loadedReference(code, starts[i - 2]);
    } else if (opcode == op::putfield && straight(i, 2) && pushesOneWord(code, starts[i - 1])) {
      through = loadedReference(code, starts[i - 2]);
    } else if (opcode >= op::iastore && opcode <= op::sastore && opcode != op::lastore &&
               opcode != op::dastore && straight(i, 3) && pushesOneWord(code, starts[i - 1]) &&
               pushesOneWord(code, starts[i - 2])) {
      through = loadedReference(code, starts[i - 3]);
    }
    if (through >= 0) step.throughBit = bitOf(uint32_t(through));
    if ((opcode == op::ifnull || opcode == op::ifnonnull) && straight(i, 1)) {
      const int64_t tested = loadedReference(code, starts[i - 1]);
      if (tested >= 0) step.testedBit = bitOf(uint32_t(tested));
    }
  }
  return steps;
}

}  // namespace

std::vector<uint64_t> nonNullOnEntry(std::span<const uint8_t> code, const std::vector<bool>& frameAt,
                                     std::span<const classfile::ExceptionHandler> handlers,
                                     const InstructionMap& map) {
  const std::vector<uint32_t>& starts = map.pcs;
  const uint64_t all = ~uint64_t(0);
  std::vector<uint64_t> entry(code.size() + 1, all);
  entry[0] = 0;
  const std::vector<FlowStep> steps = flowStepsOf(code, frameAt, starts);
  for (int round = 0; round < 64; ++round) {
    bool changed = false;
    auto meet = [&](uint32_t target, uint64_t known) {
      if (target >= entry.size() || target == 0) return;
      uint64_t met = entry[target] & known;
      if (met != entry[target]) {
        entry[target] = met;
        changed = true;
      }
    };
    uint64_t known = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
      const FlowStep& step = steps[i];
      if (step.join) known = entry[starts[i]];
      for (const classfile::ExceptionHandler& h : handlers) {
        if (starts[i] >= h.startPc && starts[i] < h.endPc) meet(h.handlerPc, known);
      }
      if (step.stores) {
        // A copy of a local known non-null is known too.
        const bool copiesNonNull = (known & step.copiedBit) != 0;
        known &= ~step.cleared;
        if (step.storesNewArray || copiesNonNull) known |= step.storedBit;
      }
      known |= step.throughBit;
      // A local just loaded and compared with null is non-null on one way out.
      for (auto [source, target] : map.edgesOf(i)) {
        meet(target, step.opcode == op::ifnonnull ? known | step.testedBit : known);
      }
      if (step.opcode == op::ifnull) known |= step.testedBit;
      if (step.fallsIntoFrame) meet(starts[i + 1], known);
    }
    if (!changed) return entry;
  }
  return std::vector<uint64_t>(code.size() + 1, 0);
}

}  // namespace brevanic::compiler::translate
