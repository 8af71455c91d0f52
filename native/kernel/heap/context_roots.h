// The roots of a class-level thread's execution context, for the root set.
//
// Exact: the context's pending exception, its thread object, the words its natives hold
// (NativeCallState), and in every stretch of
// Java frames the words that the code maps name. A stretch is walked from the anchor that
// ends it: the innermost frame is the anchor's fp, return address and Java sp, with r4-r9
// tracked in the anchor's own words, and the walk goes on to the stretch's outermost frame
// (fp = 0). Each slot is reported once, even when several frames name the same register.
//
// Conservative: the thread's kernel stack from the lowest word in use up to its top. That
// covers the C++ frames of every entry, the anchors (with r0-r3 and ip, which no map
// describes) and the call-in records with their JavaCall blocks.
#pragma once

#include "codemap/code_map.h"
#include "kernel/heap/gc_roots.h"
#include "kernel/threads/execution_context.h"

namespace brevanic::kernel {

// Enumerates the roots of `context`, whose kernel stack is in use from `stackLow` up. A
// frame whose map names a register that no frame saved is the fatal error "MarkStack"; a
// frame without a map or a broken chain is the fatal error "Broken frame chain".
void enumerateContextRoots(ExecutionContext& context, codemap::CodeMap& maps, Address stackLow,
                           RootVisitor& visitor);

// The running thread's context (brevanic_currentContext, when there is one). When the
// collection runs on that context's kernel stack, the stack is in use from the visitor's
// running stack position; otherwise from the context's kernel position.
class RunningContextRoots : public RootSource {
 public:
  explicit RunningContextRoots(codemap::CodeMap& maps) : maps_(maps) {}
  void enumerateRoots(RootVisitor& visitor) override;

 private:
  codemap::CodeMap& maps_;
};

}  // namespace brevanic::kernel
