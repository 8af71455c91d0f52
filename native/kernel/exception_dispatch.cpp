/*
 * Delivers an exception by walking compiled frames outward from the anchor record at the head of
 * the chain. If a frame has a handler, the anchor is rewritten to resume there with that frame's
 * register values; if none has, the exception is stored in the JavaCall of the call-in record
 * behind the anchor. The address returned is that of the record to continue through. During the
 * walk slots, pc and spAtCall change together, so that they describe the frame being looked at.
 */
#include "kernel/exception_dispatch.h"

#include <algorithm>

#include "kernel/class_records.h"
#include "kernel/compiled_frame.h"
#include "kernel/kernel_roots.h"
#include "kernel/monitor.h"
#include "system/fatal.h"

namespace brevanic::kernel {

Address findHandler(Address table, Address pc, Address exceptionClass) {
  // The first matching entry wins, so table order matters. Ranges exclude their end: 0x100 to
  // 0x110 covers 0x10C but not 0x110.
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
  // Compared by identity: only the one object in the root table releases the reserve, not others
  // of its class.
  if (exception == kernelRoot(KernelRoot::kStackOverflowError)) releaseStackReserve(context);
}

}  // namespace

Address dispatchException(ExecutionContext& context, Address exception) {
  context.pendingException = 0;
  Address anchorAddress = context.chain;
  ChainRecord& anchor = chainRecordAt(anchorAddress);

  // Where each of r4-r9 holds the value it has in the frame being looked at.
  std::uint32_t* slots[kCalleeSavedCount];
  for (unsigned i = 0; i < kCalleeSavedCount; ++i) slots[i] = &anchor.regs[4 + i];

  Address frame = anchor.regs[11];
  // Steps back from the return address into the call itself; a call that ends a protected range
  // would otherwise be looked up at the range's excluded end.
  Address pc = anchor.pc - 4;
  Address spAtCall = anchor.sp;  // the frame pointer of the frame unwound just before
  while (frame != 0) {
    std::uint32_t methodWord = wordAt(frame + kFrameMethodWord);
    if ((methodWord & kMethodWordHasTable) != 0) {
      Address handler = findHandler(methodWord & kMethodWordTableMask, pc, classOf(exception));
      if (handler != 0) {
        leaveOverflowHandling(context, exception);
        std::uint32_t values[kCalleeSavedCount];
        for (unsigned i = 0; i < kCalleeSavedCount; ++i) values[i] = *slots[i];
        for (unsigned i = 0; i < kCalleeSavedCount; ++i) anchor.regs[4 + i] = values[i];
        anchor.regs[0] = exception;
        anchor.regs[11] = frame;
        anchor.sp = spAtCall;
        anchor.pc = handler;
        anchor.kind = kChainAnchorPreserving;  // r0 carries the exception
        context.chain = anchor.link;
        return anchorAddress;
      }
    }
    if ((methodWord & kMethodWordSynchronized) != 0) {
      // Done only once this frame is known to have no handler. The result replaces the exception,
      // so outer frames are searched for whatever exitForUnwind returns.
      exception = exitForUnwind(context, exception, *slots[0]);
    }
    Address saveArea = std::max<Address>(frame + kFrameSaveAreaLowest, spAtCall);
    unsigned reg = 0;
    // Saved words run from r4 upward. If three lie in the area, they become the slots of r4 to r6,
    // while r7 to r9 keep the locations found in inner frames.
    for (Address word = saveArea; word < frame + kFrameSaveAreaEnd; word += 4) {
      slots[reg++] = &wordAt(word);
    }
    // The caller's frame must be loaded last, since the two values before it are taken from the
    // current one.
    spAtCall = frame;
    pc = wordAt(frame + kFrameReturnAddress) - 4;
    frame = wordAt(frame + kFrameCallerFrame);
  }

  Address callIn = anchor.link;
  if (callIn == 0 || chainRecordAt(callIn).kind != kChainCallIn) {
    system::OPL_os_fatalError(u"Uncaught exception");
  }
  leaveOverflowHandling(context, exception);
  const ChainRecord& record = chainRecordAt(callIn);
  at<JavaCall>(record.regs[kCallInBlockWord])->thrown = exception;
  // Continuing at the call-in's link drops the anchor and the call-in together.
  context.chain = record.link;
  context.kernelPosition = record.regs[kCallInKernelPositionWord];
  return callIn;
}

}  // namespace brevanic::kernel
