// The C++ bodies of the runtime entries of compiled code. The assembly (arm/entries.S)
// reaches each through the trampoline, which saved the Java registers in an anchor; a
// Java exception a body raises becomes the pending exception, which the trampoline
// dispatches on return.
#include <cstdint>
#include <cstring>

#include "kernel/calls/exception_dispatch.h"
#include "kernel/calls/exception_support.h"
#include "kernel/calls/native_frame.h"
#include "kernel/classes/class_initialization.h"
#include "kernel/classes/class_records.h"
#include "kernel/classes/kernel_classes.h"
#include "kernel/classes/type_check.h"
#include "kernel/heap/heap.h"
#include "kernel/heap/kernel_roots.h"
#include "kernel/threads/monitor.h"
#include "kernel/threads/thread_stack.h"
#include "layout/compiled_frame.h"
#include "layout/object_layout.h"
#include "layout/poll_block.h"
#include "layout/string_layout.h"
#include "layout/throwable_layout.h"

namespace k = brevanic::kernel;
using k::Address;

namespace {

k::ChainRecord& innermostAnchor() { return k::chainRecordAt(k::currentContext().chain); }

// A String over characters 0 .. n - 1 of a new char array; the array is held while the
// String is allocated.
Address stringOver(Address array, std::int32_t n, Address stringClass) {
  k::NativeHandles handles;
  handles.hold(array);
  const Address string = k::kernel().heap->newObject(stringClass);
  auto* s = k::at<k::StringObject>(string);
  s->value = array;
  s->offset = static_cast<std::int32_t>(k::kArrayElementsOffset);
  s->count = n;
  return string;
}

}  // namespace

extern "C" {

void brevanic_pollReschedule();  // scheduler_entries.cpp

// The trap stubs: the exception is made pending directly (no C++ throw on this path,
// which loops in class code may take often).
void brevanic_raiseTrap(std::uint32_t kind) {
  k::ExecutionContext& context = k::currentContext();
  k::guardedEntry(context, [&] {
    context.pendingException = k::throwHook(context, k::trapExceptionAtAnchor(kind));
  });
}

void brevanic_raiseLinkError(Address message, std::uint32_t kind) {
  k::ExecutionContext& context = k::currentContext();
  k::guardedEntry(context, [&] {
    Address error = k::trapExceptionAtAnchor(kind);
    if (error != k::kernel().heap->outOfMemoryError()) {
      k::at<k::ThrowableObject>(error)->detailMessage = message;
    }
    context.pendingException = k::throwHook(context, error);
  });
}

void brevanic_throwTrap(std::uint32_t kind, Address pc, Address frame) {
  k::ExecutionContext& context = k::currentContext();
  k::guardedEntry(context, [&] {
    context.pendingException = k::throwHook(context, k::newTrapException(kind, pc, frame));
  });
}

void brevanic_throwException(Address throwable) {
  k::ExecutionContext& context = k::currentContext();
  k::guardedEntry(context, [&] {
    if (throwable == 0) throwable = k::trapExceptionAtAnchor(k::kTrapNullPointer);
    if (throwable == k::kernelRoot(k::KernelRoot::kStackOverflowError)) {
      k::takeStackReserve(context);
    }
    context.pendingException = k::throwHook(context, throwable);
  });
}

void brevanic_monitorEnter(Address object) {
  k::ExecutionContext& context = k::currentContext();
  k::guardedEntry(context, [&] { k::monitorEnter(context, object); });
}

// A synchronized method's prologue taking its lock. The frame is marked synchronized from
// its first instruction, so a take that throws (the record of a re-entered or contended
// lock finds no memory) gives up the frame's method word, as an overflowing prologue does:
// the unwinding must not release the lock for a frame that never took it, while an outer
// call of the same thread holds it.
void brevanic_methodMonitorEnter(Address object) {
  k::ExecutionContext& context = k::currentContext();
  k::guardedEntry(context, [&] { k::monitorEnter(context, object); });
  if (context.pendingException != 0) {
    k::wordAt(innermostAnchor().regs[11] + k::kFrameMethodWord) = 0;
  }
}

void brevanic_monitorExit(Address object) {
  k::ExecutionContext& context = k::currentContext();
  k::guardedEntry(context, [&] { k::monitorExit(context, object); });
}

Address brevanic_newObject(Address classRecord) {
  return k::guardedEntry(k::currentContext(),
                         [&] { return k::kernel().heap->newObject(classRecord); });
}

Address brevanic_newArray(std::int32_t length, Address arrayClass) {
  return k::guardedEntry(k::currentContext(),
                         [&] { return k::kernel().heap->newArray(length, arrayClass); });
}

Address brevanic_newArrayOfArrays(std::int32_t count, Address first, Address arrayClass) {
  return k::guardedEntry(k::currentContext(), [&] {
    return k::kernel().heap->newArrayOfArrays(count, first, arrayClass);
  });
}

// copiedString's slow halves (entries.S). The String is made over the array, filled first,
// so value is not read after the second allocation, which may collect and move it.
Address brevanic_stringOverArray(Address array, std::int32_t n, Address stringClass) {
  return k::guardedEntry(k::currentContext(), [&] { return stringOver(array, n, stringClass); });
}

Address brevanic_copiedString(Address value, std::int32_t n, Address stringClass) {
  return k::guardedEntry(k::currentContext(), [&] {
    k::NativeHandles handles;
    handles.hold(value);
    const Address array = k::kernel().heap->newArray(n, k::kernel().classes.charArray);
    if (n > k::at<k::ArrayHeader>(value)->length) {
      k::throwJava(k::newException(k::kernel().classes.arrayIndexOutOfBoundsException));
    }
    std::memcpy(k::at<char>(array + k::kArrayElementsOffset), k::at<char>(value + k::kArrayElementsOffset),
                2 * static_cast<std::uint32_t>(n));
    return stringOver(array, n, stringClass);
  });
}

void brevanic_ensureInitialized(Address classRecord) {
  k::ExecutionContext& context = k::currentContext();
  k::guardedEntry(context, [&] { k::ensureInitialized(context, classRecord); });
}

std::uint32_t brevanic_isInstance(Address object, Address classRecord) {
  return k::isInstanceOf(object, classRecord) ? 1 : 0;
}

Address brevanic_checkCast(Address object, Address classRecord) {
  return k::guardedEntry(k::currentContext(),
                         [&] { return k::checkCast(object, classRecord); });
}

void brevanic_checkArrayStore(Address array, std::int32_t index, Address value) {
  k::guardedEntry(k::currentContext(), [&] { k::checkArrayStore(array, index, value); });
}

// Both prologue entries, called when the stack limit lies above the wanted sp or, in a
// method that polls on entry, when a thread switch is due (its limit word is then above
// every sp: layout/poll_block.h). The reserve gives room to grow
// the stack; when it cannot grow, the overflowing method's frame gives up its method word
// (it neither catches nor holds anything yet) and the preallocated StackOverflowMemoryError
// is thrown as if at its call. Then the switch, if one is due.
Address brevanic_stackOverflowLargeFrame(Address wantedSp) {
  k::ExecutionContext& context = k::currentContext();
  if (k::brevanic_pollBlock.stackLimit > wantedSp) {
    k::takeStackReserve(context);
    Address grown = k::growThreadStack(context, wantedSp);
    if (grown == 0) {
      k::wordAt(innermostAnchor().regs[11] + k::kFrameMethodWord) = 0;
      context.pendingException = k::kernelRoot(k::KernelRoot::kStackOverflowError);
      return wantedSp;
    }
    k::releaseStackReserve(context);
    wantedSp = grown;
  }
  if (k::brevanic_pollBlock.rescheduleFlag.load(std::memory_order_acquire) != 0) {
    brevanic_pollReschedule();
  } else if (k::brevanic_pollBlock.entryLimit.load(std::memory_order_relaxed) == k::kEntryPollDue) {
    k::publishEntryLimit(k::brevanic_pollBlock);  // a switch taken as the timer marked it due
  }
  return wantedSp;
}

void brevanic_stackOverflow() {
  brevanic_stackOverflowLargeFrame(innermostAnchor().sp);
}

Address brevanic_dispatchPending(k::ExecutionContext* context) {
  return k::dispatchException(*context, context->pendingException);
}

}  // extern "C"
