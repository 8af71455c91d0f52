// The execution state of one class-level thread as the kernel entries see it: its Java
// stack, its kernel stack, the chain of anchors and call-in records that join its stretches
// of compiled code and of C++, and its pending exception.
//
// C++ never runs on a Java stack. Compiled code enters C++ through a trampoline that saves
// the Java registers in an anchor on the thread's kernel stack and runs the C++ below it;
// C++ enters compiled code through a call-in, which leaves a call-in record on the kernel
// stack and starts a new frame chain (fp = 0) on the Java stack. Both kinds of record are
// linked newest first from `chain`, so nesting is unlimited.
//
// The assembly reads these structures by offset: the static_asserts below are its
// contract.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kernel/calls/native_call_state.h"
#include "layout/memory_words.h"

namespace brevanic::kernel {

// One record of the chain, 72 bytes, 8-byte aligned on the kernel stack.
//
// Anchor (compiled code called C++): words 0-11 are r0-r11 at the call, `sp` the Java sp
// at the call, `pc` the return address into compiled code. On return the trampoline
// reloads r4-r9, fp and sp from here (the collector or stack growth may have changed
// them), r10 from the context, and r0-r3 and ip too when the entry preserves them.
// Exception dispatch rewrites the record to resume at a handler.
//
// Call-in (C++ called compiled code): `sp` is the C++ stack pointer to return to,
// word 0 the JavaCall block, word 1 the kernel position before the call-in, word 2 the
// Java sp at which the new stretch starts.
struct ChainRecord {
  std::uint32_t regs[12];
  std::uint32_t sp;
  std::uint32_t pc;
  std::uint32_t ip;
  std::uint32_t link;  // next older record, 0 for none
  std::uint32_t kind;  // ChainKind
  std::uint32_t spare;
};
static_assert(sizeof(ChainRecord) == 72 && sizeof(ChainRecord) % 8 == 0);
static_assert(offsetof(ChainRecord, sp) == 48 && offsetof(ChainRecord, pc) == 52);
static_assert(offsetof(ChainRecord, ip) == 56 && offsetof(ChainRecord, link) == 60);
static_assert(offsetof(ChainRecord, kind) == 64);

enum ChainKind : std::uint32_t {
  kChainAnchor = 0,            // result in r0:r1; r2, r3 and ip are not preserved
  kChainAnchorPreserving = 1,  // r0-r3 and ip are given back as they were
  kChainCallIn = 2,
};

inline constexpr unsigned kCallInBlockWord = 0;
inline constexpr unsigned kCallInKernelPositionWord = 1;
inline constexpr unsigned kCallInJavaSpWord = 2;

// A call of compiled code from C++: the code address and up to four argument words in;
// the result, or the exception that escaped, out.
struct JavaCall {
  std::uint32_t code;
  std::uint32_t args[4];
  std::uint32_t thrown;  // 0, or the Throwable that left the called code
  std::uint64_t result;  // r0 (low) and r1 (high)
};
static_assert(offsetof(JavaCall, args) == 4 && offsetof(JavaCall, thrown) == 20);
static_assert(offsetof(JavaCall, result) == 24);

// The per-thread state. Words 0-7 are read by the assembly.
struct ExecutionContext {
  Address chain = 0;             // innermost ChainRecord
  Address kernelPosition = 0;    // the next anchor goes just below this (8-byte aligned)
  Address stackLimit = 0;        // r10 of compiled code: compiled frames stay above it
  Address pendingException = 0;  // dispatched when the current C++ entry returns
  Address thread = 0;            // the VMThread object: the owner a thin lock stores
  Address javaStackTop = 0;      // sp of a stretch that starts with no compiled frame below
  Address kernelStackLow = 0;    // the kernel stack's usable range
  Address kernelStackHigh = 0;
  std::uint32_t reserveDepth = 0;  // nesting of the taken overflow reserve
  NativeCallState nativeCalls;     // references the running natives hold (exact roots)
};
static_assert(offsetof(ExecutionContext, kernelPosition) == 4);
static_assert(offsetof(ExecutionContext, stackLimit) == 8);
static_assert(offsetof(ExecutionContext, pendingException) == 12);
static_assert(offsetof(ExecutionContext, thread) == 16);
static_assert(offsetof(ExecutionContext, javaStackTop) == 20);
static_assert(offsetof(ExecutionContext, kernelStackLow) == 24);
static_assert(offsetof(ExecutionContext, kernelStackHigh) == 28);

// Bytes the overflow reserve adds below the stack limit while an overflow is handled.
inline constexpr std::uint32_t kStackReserveBytes = 512;

// The context of the running class-level thread; the thread switch replaces it.
extern "C" ExecutionContext* brevanic_currentContext;

inline ExecutionContext& currentContext() { return *brevanic_currentContext; }

inline ChainRecord& chainRecordAt(Address record) { return *at<ChainRecord>(record); }

// Argument word n (4 and up) of the entry the innermost anchor is in: compiled code passes
// the words beyond the fourth at its sp, upwards. Read them before anything that can
// allocate or switch threads.
inline std::uint32_t stackArgumentWord(const ExecutionContext& context, unsigned n) {
  return wordAt(chainRecordAt(context.chain).sp + 4 * (n - 4));
}

// Lowers the stack limit by the reserve (once per nesting) so the handling of an overflow
// has room; releasing gives it back when the nesting returns to 0.
void takeStackReserve(ExecutionContext& context);
void releaseStackReserve(ExecutionContext& context);

// A kernel stack: mmap'd memory with an inaccessible guard page below it.
class KernelStack {
 public:
  explicit KernelStack(std::uint32_t bytes);
  ~KernelStack();
  KernelStack(const KernelStack&) = delete;
  KernelStack& operator=(const KernelStack&) = delete;

  Address low() const { return low_; }
  Address high() const { return high_; }

  // Makes the context use this stack (no record on it yet).
  void attach(ExecutionContext& context) const;

 private:
  void* mapping_;
  std::size_t mappingBytes_;
  Address low_;
  Address high_;
};

}  // namespace brevanic::kernel
