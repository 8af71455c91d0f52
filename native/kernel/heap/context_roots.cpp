#include "kernel/heap/context_roots.h"

#include <algorithm>
#include <array>

#include "codemap/frame_walker.h"
#include "system/fatal.h"

namespace brevanic::kernel {
namespace {

[[noreturn]] void walkFailed(codemap::WalkFault fault) {
  system::OPL_os_fatalError(fault == codemap::WalkFault::UntrackedRegister
                                ? u"MarkStack"
                                : u"Broken frame chain");
}

// The exact slots of the stretch whose innermost frame called out through `anchor`.
void visitStretch(ChainRecord& anchor, codemap::CodeMap& maps, RootVisitor& visitor) {
  codemap::JavaFrame innermost{anchor.regs[11], anchor.pc, anchor.sp, {}};
  for (unsigned r = 0; r < codemap::kRegisterBits; ++r) {
    innermost.registers[r] = addressOf(&anchor.regs[4 + r]);
  }
  // A register's slot changes only where a frame saved the register, so a slot named
  // again is one the previous frames already named for the same register.
  std::array<Address, codemap::kRegisterBits> reported{};
  codemap::FrameWalker walker(maps, innermost);
  while (!walker.done()) {
    const codemap::TrackedSlots& registers = walker.frame().registers;
    codemap::WalkFault fault = walker.forEachReference([&](Address slot) {
      auto r = std::find(registers.begin(), registers.end(), slot) - registers.begin();
      if (r < static_cast<std::ptrdiff_t>(registers.size())) {
        if (reported[r] == slot) return;
        reported[r] = slot;
      }
      visitor.exactSlot(at<Address>(slot));
    });
    if (fault != codemap::WalkFault::None) walkFailed(fault);
    fault = walker.step();
    if (fault != codemap::WalkFault::None) walkFailed(fault);
  }
}

}  // namespace

void enumerateContextRoots(ExecutionContext& context, codemap::CodeMap& maps, Address stackLow,
                           RootVisitor& visitor) {
  visitor.exactSlot(&context.pendingException);
  visitor.exactSlot(&context.thread);
  for (unsigned n = 0; n < context.nativeCalls.depth(); ++n) {
    visitor.exactSlot(context.nativeCalls.slot(n));
  }
  for (Address record = context.chain; record != 0; record = chainRecordAt(record).link) {
    ChainRecord& r = chainRecordAt(record);
    if (r.kind != kChainCallIn) visitStretch(r, maps, visitor);
  }
  if (context.kernelStackHigh != 0 && stackLow < context.kernelStackHigh) {
    Address low = std::max(stackLow, context.kernelStackLow) & ~3u;
    visitor.conservativeRange(at<Address>(low), at<Address>(context.kernelStackHigh));
  }
}

void RunningContextRoots::enumerateRoots(RootVisitor& visitor) {
  ExecutionContext* context = brevanic_currentContext;
  if (context == nullptr) return;
  auto position = reinterpret_cast<std::uintptr_t>(visitor.runningStackPosition());
  bool onKernelStack = position >= context->kernelStackLow && position < context->kernelStackHigh;
  Address stackLow = onKernelStack ? static_cast<Address>(position) : context->kernelPosition;
  enumerateContextRoots(*context, maps_, stackLow, visitor);
}

}  // namespace brevanic::kernel
