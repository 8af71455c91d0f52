// The natives of the kernel's event classes: WaitableEvent over kernel/threads/waitable_event.h,
// and the services NativeEventDispatcher needs (graph copies, a monitor entry that never
// blocks, throwing a reply's throwable), and the loop of KNISupport around natives that
// finish later (kernel/calls/async_native_call.h).
#include <cstdint>

#include "kernel/calls/async_native_call.h"
#include "kernel/calls/exception_support.h"
#include "kernel/calls/native_frame.h"
#include "kernel/calls/native_throw.h"
#include "kernel/heap/deep_copy.h"
#include "kernel/threads/monitor.h"
#include "kernel/threads/thread_scheduler.h"
#include "kernel/threads/waitable_event.h"

namespace k = brevanic::kernel;

// @native com.vorx.vm.WaitableEvent.currentThreadEvent ()Lcom/vorx/vm/WaitableEvent;
extern "C" k::Address brevanic_vm_currentThreadEvent() {
  k::ExecutionContext& context = k::currentContext();
  return k::guardedEntry(context, [] {
    return k::threadEvent(k::ThreadScheduler::instance().currentThread());
  });
}

// @native com.vorx.vm.WaitableEvent.waitFor (J)I
extern "C" std::int32_t brevanic_vm_eventWaitFor(std::uint32_t r0, std::uint32_t r1,
                                                 std::uint32_t r2, std::uint32_t r3) {
  k::ExecutionContext& context = k::currentContext();
  const k::NativeFrame<3> frame(context, r0, r1, r2, r3);
  return k::guardedEntry(context,
                         [&] { return k::waitFor(frame.referenceAt(0), frame.longAt(1)); });
}

// @native com.vorx.vm.WaitableEvent.signal ()V
extern "C" void brevanic_vm_eventSignal(k::Address event) { k::signal(event); }

// @native com.vorx.vm.WaitableEvent.signalWithValue (I)V
extern "C" void brevanic_vm_eventSignalWithValue(k::Address event, std::int32_t value) {
  k::signalWithValue(event, value);
}

// @native com.vorx.vm.WaitableEvent.signalWithValueA (I)V
extern "C" void brevanic_vm_eventSignalWithValueA(k::Address event, std::int32_t value) {
  k::signalWithValueA(event, value);
}

// @native com.vorx.vm.KNISupport.asyncNativeCall ()Z
extern "C" std::uint32_t brevanic_vm_asyncNativeCall() {
  k::ExecutionContext& context = k::currentContext();
  return k::guardedEntry(context, [] {
    k::ThreadScheduler& scheduler = k::ThreadScheduler::instance();
    return k::AsyncNativeCall::ofCurrentThread(scheduler).next(scheduler) ? 1u : 0u;
  });
}

// @native com.vorx.vm.NativeEventDispatcher.deepCopy (Ljava/lang/Object;)Ljava/lang/Object;
extern "C" k::Address brevanic_vm_deepCopy(k::Address object) {
  k::ExecutionContext& context = k::currentContext();
  return k::guardedEntry(context, [&] { return k::deepCopy(object); });
}

// @native com.vorx.vm.NativeEventDispatcher.tryEnter (Ljava/lang/Object;)Z
extern "C" std::uint32_t brevanic_vm_tryEnter(k::Address object) {
  k::ExecutionContext& context = k::currentContext();
  return k::guardedEntry(context, [&] { return k::monitorTryEnter(context, object) ? 1u : 0u; });
}

// @native com.vorx.vm.NativeEventDispatcher.exit (Ljava/lang/Object;)V
extern "C" void brevanic_vm_exit(k::Address object) {
  k::ExecutionContext& context = k::currentContext();
  k::guardedEntry(context, [&] { k::monitorExit(context, object); });
}

// @native com.vorx.vm.NativeEventDispatcher.throwChecked (Ljava/lang/Throwable;)V
extern "C" void brevanic_vm_throwChecked(k::Address throwable) {
  k::ExecutionContext& context = k::currentContext();
  k::guardedEntry(context, [&] { k::throwObject(throwable); });
}
