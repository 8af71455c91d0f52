/*
 * Decides where a method's arguments, locals and operand-stack entries live. compute deals out six
 * registers from r4 up, sends the overflow to frame memory and works out which registers the
 * prologue pushes; local, stackEntry and outgoing then turn an index into a register or an offset
 * using those counts. Registers are claimed in one order but numbered in another (lock, arguments,
 * locals, stack entries), so compute and the lookups must change together.
 */
#include "compiler/codegen/frame_layout.h"

#include <algorithm>
#include <bit>

#include "compiler/codegen/compile_errors.h"

namespace brevanic::codegen {

FrameLayout FrameLayout::compute(const MethodShape& shape) {
  FrameLayout f;
  if (shape.frameless) {
    f.frameless = true;
    // Without a frame, arguments stay in the registers they arrived in, which local answers
    // directly.
    f.argWords = f.regArgWords = shape.argWords;
    return f;
  }
  int remaining = 6;
  // A synchronized method with 2 arguments, 5 locals and 4 stack entries claims 1 lock, 3 locals
  // and 2 arguments, leaving its stack entries to memory.
  auto claim = [&](int wanted) {
    int got = std::clamp(wanted, 0, remaining);
    remaining -= got;
    return uint8_t(got);
  };
  f.argWords = shape.argWords;
  f.regArgWords = std::min<uint16_t>(shape.argWords, 4);
  int nonArgLocals = std::max(0, int(shape.maxLocals) - int(shape.argWords));
  f.lockRegisters = claim(shape.isSynchronized ? 1 : 0);
  f.localsInRegisters = claim(nonArgLocals);
  {
    uint8_t n = 0;
    auto taken = [&](uint16_t local) {
      return std::find(f.registerLocals.begin(), f.registerLocals.begin() + n, local) !=
             f.registerLocals.begin() + n;
    };
    for (uint8_t k = 0; k < shape.preferredLocalCount && n < f.localsInRegisters; ++k) {
      uint16_t local = shape.preferredLocals[k];
      if (local < nonArgLocals && !taken(local)) f.registerLocals[n++] = local;
    }
    // Unused preferences are filled with the lowest free locals; this ends because
    // localsInRegisters never exceeds nonArgLocals.
    for (uint16_t local = 0; n < f.localsInRegisters; ++local) {
      if (!taken(local)) f.registerLocals[n++] = local;
    }
  }
  f.argsInRegisters = claim(f.regArgWords);
  f.stackInRegisters = claim(shape.maxStack);
  // Arguments past the fourth get a register only when the first four all have one and some are
  // left over.
  if (f.argsInRegisters == f.regArgWords) f.argsInRegisters += claim(shape.argWords - f.regArgWords);

  for (int r = f.argsInRegisters; r < f.regArgWords; ++r) f.pushedArguments |= regBit(Reg(r));
  int stackArgsInMemory = shape.argWords - std::max<int>(f.argsInRegisters, f.regArgWords);
  f.outgoingWords = shape.outgoingWords;
  f.stackInRegistersOnly = shape.stackInRegistersOnly;
  f.stackInMemory = shape.stackInRegistersOnly ? 0 : uint16_t(shape.maxStack - f.stackInRegisters);
  f.localsInMemory = uint16_t(nonArgLocals - f.localsInRegisters);
  f.frameWords = f.outgoingWords + f.stackInMemory + f.localsInMemory;

  int saved = 6 - remaining;
  if (shape.isSynchronized && shape.result != ResultKind::None) {
    // The result is held from r5 while the monitor is released, so r4 to r5, or r6 for a long,
    // must be saved.
    saved = std::max(saved, shape.result == ResultKind::Long ? 3 : 2);
  }
  if (shape.makesCalls && shape.result == ResultKind::Reference) saved = std::max(saved, 1);
  if (f.pushedArguments || stackArgsInMemory > 0 || f.frameWords > 0) saved = 6;
  f.savedRegisters = uint8_t(saved);

  // Pushing r0 makes the single frame word; r0 must not already be pushed as an argument.
  f.frameWordByPush = f.frameWords == 1 && !(f.pushedArguments & regBit(r0));
  // pushList reads the fields set just above, so this comes last.
  f.pushedBytes = uint32_t(std::popcount(unsigned(f.pushList() & ~(f.frameWordByPush ? regBit(r0) : 0)))) * 4;
  return f;
}

uint16_t FrameLayout::pushList() const {
  uint16_t list = regRange(r4, 3 + savedRegisters) | pushedArguments | regBit(fp) | regBit(ip) |
                  regBit(lr);
  if (frameWordByPush) list |= regBit(r0);
  return list;
}

Home FrameLayout::local(uint32_t index) const {
  if (frameless) return {true, Reg(index), 0};
  Reg firstArg = Reg(4 + lockRegisters);
  if (index < argWords) {
    if (index < argsInRegisters) return {true, Reg(firstArg + index), 0};
    // A push stores lower registers at lower addresses, so these arguments lie directly above the
    // frame, in order.
    if (index < regArgWords) return {false, 0, frameBytes() + 4 * (index - argsInRegisters)};
    return {false, 0, frameBytes() + pushedBytes + 4 * (index - 4)};
  }
  uint32_t n = index - argWords, below = 0;
  for (uint32_t k = 0; k < localsInRegisters; ++k) {
    if (registerLocals[k] == n) return {true, Reg(firstArg + argsInRegisters + k), 0};
    // Locals in memory are packed: if only local 1 has a register, local 2 takes slot 1.
    if (registerLocals[k] < n) ++below;
  }
  return {false, 0, 4 * (outgoingWords + stackInMemory + n - below)};
}

Home FrameLayout::stackEntry(uint32_t index) const {
  if (frameless) throw FrameNeeded("a stack entry's home");
  if (index < stackInRegisters) {
    return {true, Reg(4 + lockRegisters + argsInRegisters + localsInRegisters + index), 0};
  }
  if (stackInRegistersOnly) throw FrameNeeded("a stack entry's home in memory");
  return {false, 0, 4 * (outgoingWords + index - stackInRegisters)};
}

// Outgoing words lie at the bottom of the frame, where a callee finds its fifth argument onwards.
Home FrameLayout::outgoing(uint32_t index) const { return {false, 0, 4 * index}; }

}  // namespace brevanic::codegen
