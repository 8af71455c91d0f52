// The natives of the kernel's event classes: WaitableEvent over kernel/threads/waitable_event.h,
// and the services NativeEventDispatcher needs (graph copies, a monitor entry that never
// blocks, throwing a reply's throwable), and the loop of KNISupport around natives that
// finish later (kernel/calls/async_native_call.h).
#include <cstdint>

#include "kernel/calls/async_native_call.h"
#include "kernel/calls/native_call.h"
#include "kernel/heap/deep_copy.h"
#include "kernel/threads/monitor.h"
#include "kernel/threads/thread_scheduler.h"
#include "kernel/threads/waitable_event.h"

namespace k = brevanic::kernel;

// @native com.vorx.vm.WaitableEvent.currentThreadEvent ()Lcom/vorx/vm/WaitableEvent;
extern "C" k::NativeResult brevanic_vm_currentThreadEvent(k::NativeWords words) {
  return k::nativeCall<0>(words, [](const auto&) -> k::Address {
    return k::threadEvent(k::ThreadScheduler::instance().currentThread());
  });
}

// @native com.vorx.vm.WaitableEvent.waitFor (J)I
extern "C" k::NativeResult brevanic_vm_eventWaitFor(k::NativeWords words) {
  return k::nativeCall<3>(words, [](const auto& args) -> std::int32_t {
    return k::waitFor(args.referenceAt(0), args.longAt(1));
  });
}

// @native com.vorx.vm.WaitableEvent.signal ()V
extern "C" k::NativeResult brevanic_vm_eventSignal(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) {
    const k::Address event = args.referenceAt(0);
    k::signal(event);
  });
}

// @native com.vorx.vm.WaitableEvent.signalWithValue (I)V
extern "C" k::NativeResult brevanic_vm_eventSignalWithValue(k::NativeWords words) {
  return k::nativeCall<2>(words, [](const auto& args) {
    const k::Address event = args.referenceAt(0);
    const std::int32_t value = args.intAt(1);
    k::signalWithValue(event, value);
  });
}

// @native com.vorx.vm.WaitableEvent.signalWithValueA (I)V
extern "C" k::NativeResult brevanic_vm_eventSignalWithValueA(k::NativeWords words) {
  return k::nativeCall<2>(words, [](const auto& args) {
    const k::Address event = args.referenceAt(0);
    const std::int32_t value = args.intAt(1);
    k::signalWithValueA(event, value);
  });
}

// @native com.vorx.vm.KNISupport.asyncNativeCall ()Z
extern "C" k::NativeResult brevanic_vm_asyncNativeCall(k::NativeWords words) {
  return k::nativeCall<0>(words, [](const auto&) -> std::uint32_t {
    k::ThreadScheduler& scheduler = k::ThreadScheduler::instance();
    return k::AsyncNativeCall::ofCurrentThread(scheduler).next(scheduler) ? 1u : 0u;
  });
}

// @native com.vorx.vm.NativeEventDispatcher.deepCopy (Ljava/lang/Object;)Ljava/lang/Object;
extern "C" k::NativeResult brevanic_vm_deepCopy(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> k::Address {
    const k::Address object = args.referenceAt(0);
    return k::deepCopy(object);
  });
}

// @native com.vorx.vm.NativeEventDispatcher.tryEnter (Ljava/lang/Object;)Z
extern "C" k::NativeResult brevanic_vm_tryEnter(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> std::uint32_t {
    const k::Address object = args.referenceAt(0);
    k::ExecutionContext& context = k::currentContext();
    return k::monitorTryEnter(context, object) ? 1u : 0u;
  });
}

// @native com.vorx.vm.NativeEventDispatcher.exit (Ljava/lang/Object;)V
extern "C" k::NativeResult brevanic_vm_exit(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) {
    const k::Address object = args.referenceAt(0);
    k::ExecutionContext& context = k::currentContext();
    k::monitorExit(context, object);
  });
}

// @native com.vorx.vm.NativeEventDispatcher.throwChecked (Ljava/lang/Throwable;)V
extern "C" k::NativeResult brevanic_vm_throwChecked(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) {
    const k::Address throwable = args.referenceAt(0);
    k::throwObject(throwable);
  });
}

// @native com.vorx.vm.NativeEventDispatcher.setServing (Z)V
extern "C" k::NativeResult brevanic_vm_setServing(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) {
    k::ThreadScheduler& scheduler = k::ThreadScheduler::instance();
    scheduler.setServing(scheduler.currentThread(), args.intAt(0) != 0);
  });
}
