// The roots held by the execution state of threads, as one source of the collector's root
// set: for each context, its pending exception (exact); the Java frames of each stretch,
// walked from the stretch's anchor through the code maps (exact slots: stack words and the
// words that hold r4-r9); the argument registers and ip its anchors saved, and its kernel
// stack from the collector's position up while it runs (conservative).
//
// A frame whose return address lies in no code region (hand-written code) is scanned
// conservatively: its words from its sp at the call up to its frame pointer and the words
// that hold its r4-r9. A mask that names a register no frame saved is the fatal error
// "MarkStack".
#pragma once

#include <vector>

#include "codemap/code_map.h"
#include "kernel/execution_context.h"
#include "kernel/gc_roots.h"

namespace brevanic::kernel {

class ExecutionRoots : public RootSource {
 public:
  explicit ExecutionRoots(codemap::CodeMap& maps) : maps_(maps) {}

  void add(ExecutionContext& context) { contexts_.push_back(&context); }
  void remove(ExecutionContext& context);

  void enumerateRoots(RootVisitor& visitor) override;

 private:
  void enumerateStretch(RootVisitor& visitor, ChainRecord& anchor);

  codemap::CodeMap& maps_;
  std::vector<ExecutionContext*> contexts_;
};

}  // namespace brevanic::kernel
