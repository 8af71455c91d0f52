// Object.wait, notify and notifyAll over the kernel's monitors. The caller must own the
// object's monitor (else IllegalMonitorStateException); the lock is inflated to a record,
// which the wait set lives in.
#include <cstdint>

#include "kernel/calls/exception_support.h"
#include "kernel/calls/native_frame.h"
#include "kernel/classes/kernel_classes.h"
#include "kernel/threads/monitor.h"

namespace k = brevanic::kernel;

namespace {

// The record of a monitor the current thread owns.
k::Address ownedRecord(k::ExecutionContext& context, k::Address object) {
  if (!k::isHeldByCurrentThread(context, object)) {
    k::throwJava(k::newException(k::kernel().classes.illegalMonitorStateException));
  }
  return k::lockRecordOf(object, true);
}

}  // namespace

// @native java.lang.Object.notify ()V
extern "C" void brevanic_lang_notify(k::Address object) {
  k::ExecutionContext& context = k::currentContext();
  k::guardedEntry(context, [&] { k::monitorNotify(context, ownedRecord(context, object)); });
}

// @native java.lang.Object.notifyAll ()V
extern "C" void brevanic_lang_notifyAll(k::Address object) {
  k::ExecutionContext& context = k::currentContext();
  k::guardedEntry(context, [&] { k::monitorNotifyAll(context, ownedRecord(context, object)); });
}

// A set interrupt flag makes the wait return at once; the Java side then throws.
// @native java.lang.Object.waitMicros (J)V
extern "C" void brevanic_lang_waitMicros(std::uint32_t r0, std::uint32_t r1, std::uint32_t r2,
                                         std::uint32_t r3) {
  k::ExecutionContext& context = k::currentContext();
  const k::NativeFrame<3> frame(context, r0, r1, r2, r3);
  k::guardedEntry(context, [&] {
    k::monitorWait(context, ownedRecord(context, frame.referenceAt(0)), frame.longAt(1), true);
  });
}
