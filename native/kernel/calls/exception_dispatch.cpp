/*
 * Turns a thrown exception into a chain record from which the thread can resume. dispatchException
 * walks outward from the innermost anchor, asks findHandler about each method that has an
 * exception table, and gives up the monitors of the synchronized frames it leaves. The anchor's
 * registers are rewritten only once a handler is found; otherwise the exception goes into the
 * block of the call-in behind it. Either way context.chain already points past the returned
 * record.
 */
#include "kernel/calls/exception_dispatch.h"

#include "codemap/frame_walker.h"
#include "kernel/classes/class_records.h"
#include "kernel/classes/kernel_classes.h"
#include "kernel/heap/kernel_roots.h"
#include "kernel/threads/monitor.h"
#include "layout/compiled_frame.h"
#include "system/fatal.h"

namespace brevanic::kernel {

Address findHandler(Address table, Address pc, Address exceptionClass) {
  // Table order decides: the first entry that covers pc and accepts the class wins, so an inner
  // range has to stand before the outer one around it.
  for (auto* entry = at<ExceptionTableEntry>(table); !endsTable(*entry); ++entry) {
    if (entry->start <= pc && pc < entry->end &&
        (entry->catchClass == 0 || isSubclassOf(exceptionClass, entry->catchClass))) {
      return entry->handler;
    }
  }
  return 0;
}

namespace {

void leaveOverflowHandling(ExecutionContext& context, Address exception) {
  if (exception == kernelRoot(KernelRoot::kStackOverflowError)) releaseStackReserve(context);
}

void step(codemap::FrameWalker& walker) {
  if (walker.step() != codemap::WalkFault::None) {
    system::OPL_os_fatalError(u"Broken frame chain");
  }
}

}  // namespace

Address dispatchException(ExecutionContext& context, Address exception) {
  context.pendingException = 0;
  Address anchorAddress = context.chain;
  ChainRecord& anchor = chainRecordAt(anchorAddress);

  codemap::JavaFrame throwPoint{anchor.regs[11], anchor.pc, anchor.sp, {}};
  for (unsigned i = 0; i < kCalleeSavedCount; ++i) {
    throwPoint.registers[i] = addressOf(&anchor.regs[4 + i]);
  }
  codemap::FrameWalker walker(kernel().codeMaps, throwPoint);
  for (; !walker.done(); step(walker)) {
    const codemap::JavaFrame& frame = walker.frame();
    // The return address is the instruction after the call, and a range's end is exclusive. For a
    // call at 0x10C, the last in the range 0x100 to 0x110, the return address 0x110 would miss;
    // 0x10C hits.
    Address pc = frame.returnAddress - 4;
    std::uint32_t methodWord = wordAt(frame.frame + kFrameMethodWord);
    if ((methodWord & kMethodWordHasTable) != 0) {
      Address handler = findHandler(methodWord & kMethodWordTableMask, pc, classOf(exception));
      if (handler != 0) {
        leaveOverflowHandling(context, exception);
        std::uint32_t values[kCalleeSavedCount];
        // The tracked locations can be words of this same anchor, so all are read before the first
        // is overwritten.
        for (unsigned i = 0; i < kCalleeSavedCount; ++i) values[i] = wordAt(frame.registers[i]);
        for (unsigned i = 0; i < kCalleeSavedCount; ++i) anchor.regs[4 + i] = values[i];
        anchor.regs[0] = exception;
        anchor.regs[11] = frame.frame;
        anchor.sp = frame.slotBase;
        anchor.pc = handler;
        anchor.kind = kChainAnchorPreserving;  // r0 carries the exception
        context.chain = anchor.link;
        return anchorAddress;
      }
    }
    if ((methodWord & kMethodWordSynchronized) != 0) {
      // This comes after the handler search, so a frame that catches keeps its monitor. The answer
      // may be a different exception, and the outer frames are then searched for that one.
      exception = exitForUnwind(context, exception, wordAt(frame.registers[0]));
    }
  }

  Address callIn = anchor.link;
  if (callIn == 0 || chainRecordAt(callIn).kind != kChainCallIn) {
    system::OPL_os_fatalError(u"Uncaught exception");
  }
  leaveOverflowHandling(context, exception);
  const ChainRecord& record = chainRecordAt(callIn);
  at<JavaCall>(record.regs[kCallInBlockWord])->thrown = exception;
  context.chain = record.link;
  context.kernelPosition = record.regs[kCallInKernelPositionWord];
  return callIn;
}

}  // namespace brevanic::kernel
