// The method compiler's side of call sites: the generator reports every call it is about to
// emit, with the return address, so the call-site reference mask can be recorded.
#pragma once

#include <cstdint>

namespace brevanic::codegen {

enum class CallSiteKind : uint8_t {
  Body,                  // a call the method body asked for (depth: operand-stack entries below its arguments)
  StackCheck,            // prologue, frame words already allocated
  LargeFrameStackCheck,  // prologue, before the frame words are allocated
  MonitorEnter,          // prologue of a synchronized method
  ExitPoll,              // reschedule poll in the epilogue (depth -1; a reference result in r4)
  MonitorExit,           // epilogue of a synchronized method (depth -2; the result in r5)
};

class CallSiteRecorder {
 public:
  virtual ~CallSiteRecorder() = default;
  virtual void recordCallSite(uint32_t returnAddress, int depth, CallSiteKind kind) = 0;
};

}  // namespace brevanic::codegen
