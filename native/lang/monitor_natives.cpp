// Object.wait, notify and notifyAll over the kernel's monitors. The caller must own the
// object's monitor (else IllegalMonitorStateException); the lock is inflated to a record,
// which the wait set lives in. Also the platform's question whether the calling thread holds
// a monitor (com.vorx.midp.PlatformLocks), which inflates nothing and throws nothing.
#include <cstdint>

#include "kernel/calls/native_call.h"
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
extern "C" k::NativeResult brevanic_lang_notify(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) {
    const k::Address object = args.referenceAt(0);
    k::ExecutionContext& context = k::currentContext();
    k::monitorNotify(context, ownedRecord(context, object));
  });
}

// @native java.lang.Object.notifyAll ()V
extern "C" k::NativeResult brevanic_lang_notifyAll(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) {
    const k::Address object = args.referenceAt(0);
    k::ExecutionContext& context = k::currentContext();
    k::monitorNotifyAll(context, ownedRecord(context, object));
  });
}

// A set interrupt flag makes the wait return at once; the Java side then throws.
// @native java.lang.Object.waitMicros (J)V
extern "C" k::NativeResult brevanic_lang_waitMicros(k::NativeWords words) {
  return k::nativeCall<3>(words, [](const auto& args) {
    k::ExecutionContext& context = k::currentContext();
    k::monitorWait(context, ownedRecord(context, args.referenceAt(0)), args.longAt(1), true);
  });
}

// @native com.vorx.midp.PlatformLocks.heldByCurrentThread (Ljava/lang/Object;)Z
extern "C" k::NativeResult brevanic_lang_heldByCurrentThread(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) {
    const k::Address object = args.referenceAt(0);
    return object != 0 && k::isHeldByCurrentThread(k::currentContext(), object);
  });
}
