#include "kernel/execution_roots.h"

#include <algorithm>

#include "codemap/frame_walker.h"
#include "kernel/compiled_frame.h"
#include "system/fatal.h"

namespace brevanic::kernel {

void ExecutionRoots::remove(ExecutionContext& context) {
  contexts_.erase(std::remove(contexts_.begin(), contexts_.end(), &context), contexts_.end());
}

void ExecutionRoots::enumerateRoots(RootVisitor& visitor) {
  for (ExecutionContext* context : contexts_) {
    visitor.exactSlot(&context->pendingException);
    for (Address record = context->chain; record != 0; record = chainRecordAt(record).link) {
      ChainRecord& anchor = chainRecordAt(record);
      if (anchor.kind == kChainCallIn) continue;
      visitor.conservativeRange(&anchor.regs[0], &anchor.regs[4]);
      visitor.conservativeRange(&anchor.ip, &anchor.ip + 1);
      enumerateStretch(visitor, anchor);
    }
    auto position = reinterpret_cast<std::uintptr_t>(visitor.runningStackPosition());
    if (context == brevanic_currentContext && position > context->kernelStackLow &&
        position <= context->kernelStackHigh) {
      visitor.conservativeRange(static_cast<const Address*>(visitor.runningStackPosition()),
                                at<const Address>(context->kernelStackHigh));
    }
  }
}

void ExecutionRoots::enumerateStretch(RootVisitor& visitor, ChainRecord& anchor) {
  codemap::JavaFrame innermost{anchor.regs[11], anchor.pc, anchor.sp, {}};
  for (unsigned i = 0; i < kCalleeSavedCount; ++i) {
    innermost.registers[i] = addressOf(&anchor.regs[4 + i]);
  }
  codemap::FrameWalker walker(maps_, innermost);
  while (!walker.done()) {
    codemap::WalkFault fault =
        walker.forEachReference([&](std::uint32_t slot) { visitor.exactSlot(at<Address>(slot)); });
    if (fault == codemap::WalkFault::NoCodeMap) {
      const codemap::JavaFrame& frame = walker.frame();
      visitor.conservativeRange(at<const Address>(frame.slotBase), at<const Address>(frame.frame));
      for (std::uint32_t slot : frame.registers) {
        if (slot != 0) visitor.conservativeRange(at<const Address>(slot), at<const Address>(slot) + 1);
      }
    } else if (fault == codemap::WalkFault::UntrackedRegister) {
      system::OPL_os_fatalError(u"MarkStack");
    }
    if (walker.step() != codemap::WalkFault::None) {
      system::OPL_os_fatalError(u"Broken frame chain");
    }
  }
}

}  // namespace brevanic::kernel
