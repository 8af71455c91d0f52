/*
 * Makes the Throwable objects for exceptions the kernel raises and fills in their traces. Kernel
 * C++ leaves by a C++ throw, which pendingFromCurrentException turns into context.pendingException
 * at the boundary, building the object with exceptionFor when only a kind was given. Traps start
 * from a number instead and go through newTrapException. Both get their object from newException,
 * which falls back to the shared preallocated OutOfMemoryError, so they compare against that one
 * before writing to the result. Traces come from walkTrace, which follows the current context's
 * chain through its stretches.
 */
#include "kernel/calls/exception_support.h"

#include <vector>

#include "codemap/frame_walker.h"
#include "kernel/calls/async_native_call.h"
#include "kernel/calls/native_frame.h"
#include "kernel/classes/class_records.h"
#include "kernel/classes/kernel_classes.h"
#include "kernel/heap/heap.h"
#include "kernel/heap/kernel_roots.h"
#include "kernel/strings/native_strings.h"
#include "kernel/threads/waitable_event.h"
#include "layout/compiled_frame.h"
#include "layout/throwable_layout.h"
#include "layout/vm_thread.h"
#include "system/fatal.h"

namespace brevanic::kernel {

void throwJava(Address throwable) { throw JavaThrow{throwable}; }

// A failed allocation surfaces as a ThrowRequest and is absorbed here, so callers get an object
// even when memory is exhausted. That object is shared: it must not be given a message or a trace
// of its own.
Address newException(Address classRecord) {
  try {
    return kernel().heap->newObject(classRecord);
  } catch (const ThrowRequest&) {
    return kernel().heap->outOfMemoryError();
  }
}

namespace {

Address trapClass(std::uint32_t kind) {
  const KernelClasses& classes = kernel().classes;
  switch (kind) {
    case kTrapNullPointer: return classes.nullPointerException;
    case kTrapArithmetic: return classes.arithmeticException;
    case kTrapArrayIndex: return classes.arrayIndexOutOfBoundsException;
    case kTrapError:
    case kTrapMissingMethod: return classes.error;
    case kTrapClassCast: return classes.classCastException;
    case kTrapNoClassDef: return classes.noClassDefFoundError;
    case kTrapStringIndex: return classes.stringIndexOutOfBoundsException;
    default: system::OPL_os_fatalError(u"unknown exception type");
  }
}

// The place of the compiled code that called the kernel: the innermost anchor.
bool innermostAnchor(Address& pc, Address& frame) {
  Address record = currentContext().chain;
  // With a call-in at the head of the chain, C++ runs without compiled code above it, so there is
  // no throw point to report.
  if (record == 0 || chainRecordAt(record).kind == kChainCallIn) return false;
  const ChainRecord& anchor = chainRecordAt(record);
  pc = anchor.pc - 4;
  frame = anchor.regs[11];
  return true;
}

// The innermost anchor of the stretch enclosing the one that `record` (or the first
// call-in after it) started: the compiled code that called the C++ which called in.
Address enclosingAnchor(Address record) {
  // Skips the anchors of the current stretch up to the call-in that started it; the record behind
  // that call-in belongs to the enclosing stretch.
  while (record != 0 && chainRecordAt(record).kind != kChainCallIn) {
    record = chainRecordAt(record).link;
  }
  if (record == 0) return 0;
  record = chainRecordAt(record).link;
  return record != 0 && chainRecordAt(record).kind != kChainCallIn ? record : 0;
}

// The code addresses of a trace: `pc` in `frame`, then the return address - 1 of each
// caller; at the outermost frame of a stretch the walk goes on in the enclosing one.
std::vector<Address> walkTrace(Address pc, Address frame) {
  std::vector<Address> trace;
  Address record = currentContext().chain;
  for (;;) {
    // Only the frame pointer is known here. The walker's first frame therefore has no usable
    // return address, which is why pc is passed separately and pushed by hand.
    codemap::FrameWalker walker(kernel().codeMaps, {frame, 0, 0, {}});
    if (!walker.done()) trace.push_back(pc);
    // A fault ends only this stretch's part of the trace, and the walk goes on in the enclosing
    // one. Dispatch treats the same fault as fatal, but a trace may be incomplete.
    while (!walker.done() && walker.step() == codemap::WalkFault::None && !walker.done()) {
      trace.push_back(walker.frame().returnAddress - 1);
    }
    record = enclosingAnchor(record);
    if (record == 0) break;
    pc = chainRecordAt(record).pc - 1;
    frame = chainRecordAt(record).regs[11];
  }
  return trace;
}

}  // namespace

Address newTrapException(std::uint32_t kind, Address pc, Address frame) {
  Address classRecord = trapClass(kind);
  Address exception = newException(classRecord);
  Address anchorPc = 0;
  Address anchorFrame = 0;
  bool recorded = innermostAnchor(anchorPc, anchorFrame) && anchorPc == pc &&
                  anchorFrame == frame;
  // The allocator's hook has already stored a trace from the innermost anchor. It is taken again
  // only when the trap lies elsewhere; for trapExceptionAtAnchor with an anchor present, pc and
  // frame match and the first trace stays.
  if (!recorded && exception != kernel().heap->outOfMemoryError()) {
    captureStackTrace(exception, pc, frame);
  }
  return exception;
}

namespace {

Address requestedClass(ThrowableKind kind) {
  const KernelClasses& classes = kernel().classes;
  switch (kind) {
    case ThrowableKind::kError: return classes.error;
    case ThrowableKind::kIllegalArgumentException: return classes.illegalArgumentException;
    case ThrowableKind::kIllegalMonitorStateException:
      return classes.illegalMonitorStateException;
    case ThrowableKind::kIllegalThreadStateException: return classes.illegalThreadStateException;
    case ThrowableKind::kArrayStoreException: return classes.arrayStoreException;
    case ThrowableKind::kNegativeArraySizeException: return classes.negativeArraySizeException;
    case ThrowableKind::kOutOfMemoryError: return classes.outOfMemoryError;
    case ThrowableKind::kRuntimeException: return classes.runtimeException;
    // exceptionFor answers this kind before it asks for a class, so the 0 below never reaches
    // newException from there.
    case ThrowableKind::kPreallocatedOutOfMemoryError: break;
  }
  return 0;
}

}  // namespace

Address exceptionFor(const ThrowRequest& request) {
  if (request.kind == ThrowableKind::kPreallocatedOutOfMemoryError) {
    return kernel().heap->outOfMemoryError();
  }
  Address classRecord = requestedClass(request.kind);
  // Without a String class no message object can be made, so the exception is created without its
  // text.
  if (request.message == nullptr || kernel().classes.string == 0) {
    return newException(classRecord);
  }
  // The message is made first and held: the exception's allocation may move it. Short of
  // memory for it, the exception goes without.
  Address message = newStringOrNull(hostTextCharacters(request.message));
  NativeHandles handles;
  handles.hold(message);
  Address exception = newException(classRecord);
  // The preallocated error is shared by later failures and must not carry the message of this one.
  if (exception != kernel().heap->outOfMemoryError()) {
    at<ThrowableObject>(exception)->detailMessage = message;
  }
  return exception;
}

Address trapExceptionAtAnchor(std::uint32_t kind) {
  Address pc = 0;
  Address frame = 0;
  innermostAnchor(pc, frame);
  return newTrapException(kind, pc, frame);
}

void raiseTrap(std::uint32_t kind) { throwJava(trapExceptionAtAnchor(kind)); }

void captureStackTrace(Address throwable, Address pc, Address frame) {
  std::vector<Address> trace = walkTrace(pc, frame);
  std::uint32_t* link = &at<ThrowableObject>(throwable)->backtrace;
  *link = 0;
  // With four slots to a record, a trace of 6 addresses takes two records, holding 4 and 2 of
  // them, the innermost first.
  for (std::size_t i = 0; i < trace.size(); i += kStackTraceRecordSlots) {
    Address record = kernel().heap->newObject(kernel().classes.stackTraceRecord);
    auto* entries = at<StackTraceRecord>(record);
    for (std::size_t k = 0; k < kStackTraceRecordSlots && i + k < trace.size(); ++k) {
      entries->codeAddress[k] = trace[i + k];
    }
    *link = record;
    link = &entries->next;
  }
}

void recordThrowPoint(Address throwable) {
  Address pc = 0;
  Address frame = 0;
  if (innermostAnchor(pc, frame)) captureStackTrace(throwable, pc, frame);
}

Address throwHook(ExecutionContext& context, Address throwable) {
  // A result a completion left for the thread, and the asynchronous call in progress,
  // belong to the wait the exception abandons.
  if (context.thread != 0) {
    if (Address event = vmThreadAt(context.thread).event; event != 0) {
      waitableEventAt(event).resultA = 0;
      waitableEventAt(event).resultB = 0;
      cancelAsyncCall(event);
    }
  }
  static bool reporting = false;
  void (*report)(ExecutionContext&, Address) = kernel().throwReporter;
  // The flag keeps an exception raised by the reporter from being reported in turn without end. It
  // is static, so while one report runs, exceptions of other threads pass unreported as well.
  if (report == nullptr || reporting || throwable == kernel().heap->outOfMemoryError()) {
    return throwable;
  }
  // The destructor clears the flag even when the report leaves by a C++ exception; otherwise
  // reporting would stay off for good.
  struct Reporting {
    Reporting() { reporting = true; }
    ~Reporting() { reporting = false; }
  } scope;
  NativeHandles handles(context);
  // The handle registers the local variable itself, so the return below reads the address as
  // updated by a move.
  handles.hold(throwable);
  report(context, throwable);
  return throwable;
}

Address stackTraceElement(Address throwable, std::int32_t n) {
  if (n < 0) return 0;
  Address record = at<ThrowableObject>(throwable)->backtrace;
  // Each full record passed takes four off n: for n = 5 the loop moves on once and index 1 of the
  // second record is answered. A chain that ends early gives 0.
  for (; record != 0 && n >= static_cast<std::int32_t>(kStackTraceRecordSlots);
       n -= kStackTraceRecordSlots) {
    record = at<StackTraceRecord>(record)->next;
  }
  return record == 0 ? 0 : at<StackTraceRecord>(record)->codeAddress[n];
}

// Needs the heap and the class table in place. Dispatch recognizes a stack overflow by comparing
// with the object stored here, not by its class.
void preallocateErrors() {
  Heap& heap = *kernel().heap;
  kernelRoot(KernelRoot::kStackOverflowError) =
      heap.newObject(kernel().classes.stackOverflowMemoryError);
  kernelRoot(KernelRoot::kIllegalMonitorStateException) =
      heap.newObject(kernel().classes.illegalMonitorStateException);
}

void pendingFromCurrentException(ExecutionContext& context) {
  try {
    // Rethrows the exception being handled so that the clauses below can sort it by type. Outside
    // a catch block there is nothing to rethrow and the C++ runtime terminates the process.
    throw;
  } catch (const JavaThrow& raised) {
    context.pendingException = raised.throwable;
  } catch (const ThrowRequest& request) {
    context.pendingException = exceptionFor(request);
  } catch (...) {
    // No other exception may reach compiled code, whose frames cannot be unwound.
    system::OPL_os_fatalError(u"C++ exception in a runtime entry");
  }
}

}  // namespace brevanic::kernel
