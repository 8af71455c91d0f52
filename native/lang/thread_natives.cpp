// The natives of java.lang.Thread over the kernel's scheduler, and the body every started
// Thread runs: its run() through the virtual slot, with an exception that leaves it
// reported as uncaught. The Java side checks arguments and converts units.
#include <cstdint>

#include "image_layout.h"
#include "kernel/calls/call_in.h"
#include "kernel/calls/native_call.h"
#include "kernel/classes/class_records.h"
#include "kernel/threads/thread_scheduler.h"
#include "lang/uncaught_exception.h"
#include "layout/vm_thread.h"

namespace k = brevanic::kernel;
namespace thread_class = brevanic::image::java_lang_Thread;

namespace {

k::ThreadScheduler& scheduler() { return k::ThreadScheduler::instance(); }

k::Address recordOf(k::Address threadObject) {
  return k::wordAt(threadObject + thread_class::kField_vmThread);
}

k::VMThread& vmThreadOf(k::Address threadObject) { return k::vmThreadAt(recordOf(threadObject)); }

// Runs on the new thread's own kernel stack; the thread ends when it returns.
void threadBody(void* record) {
  k::ExecutionContext& context = k::currentContext();
  const k::Address threadObject = k::vmThreadAt(reinterpret_cast<k::Address>(record)).threadObject;
  const k::JavaCall call = k::callJava(
      context, k::virtualMethod(threadObject, thread_class::kSlot_run___7_8V), {threadObject});
  if (call.thrown != 0) brevanic::lang::reportUncaughtException(context, call.thrown);
}

}  // namespace

// @native java.lang.Thread.currentThread ()Ljava/lang/Thread;
extern "C" k::NativeResult brevanic_lang_currentThread(k::NativeWords words) {
  return k::nativeCall<0>(words, [](const auto&) -> k::Address {
    return scheduler().currentJavaThread();
  });
}

// @native java.lang.Thread.yield ()V
extern "C" k::NativeResult brevanic_lang_yield(k::NativeWords words) {
  return k::nativeCall<0>(words, [](const auto&) {
    scheduler().yield();
  });
}

// @native java.lang.Thread.sleepMicros (J)V
extern "C" k::NativeResult brevanic_lang_sleepMicros(k::NativeWords words) {
  return k::nativeCall<2>(words, [](const auto& args) {
    const std::uint32_t low = args.word(0);
    const std::uint32_t high = args.word(1);
    scheduler().sleep(static_cast<std::int64_t>(std::uint64_t{high} << 32 | low));
  });
}

// @native java.lang.Thread.takeInterrupt ()Z
extern "C" k::NativeResult brevanic_lang_takeInterrupt(k::NativeWords words) {
  return k::nativeCall<0>(words, [](const auto&) -> std::uint32_t {
    return scheduler().interrupted() ? 1 : 0;
  });
}

// A thread created while its creator holds a lent priority gets the creator's own.
// @native java.lang.Thread.currentBasePriority ()I
extern "C" k::NativeResult brevanic_lang_currentBasePriority(k::NativeWords words) {
  return k::nativeCall<0>(words, [](const auto&) -> std::int32_t {
    return k::ThreadScheduler::javaPriority(scheduler().currentThread());
  });
}

// @native java.lang.Thread.activeCount ()I
extern "C" k::NativeResult brevanic_lang_activeCount(k::NativeWords words) {
  return k::nativeCall<0>(words, [](const auto&) -> std::int32_t {
    return scheduler().countAliveThreads();
  });
}

// @native java.lang.Thread.createRecord (Ljava/lang/Object;I)V
extern "C" k::NativeResult brevanic_lang_createRecord(k::NativeWords words) {
  return k::nativeCall<3>(words, [](const auto& args) {
    k::Address self = args.referenceAt(0);
    k::Address toRun = args.referenceAt(1);
    const std::int32_t priority = args.intAt(2);
    k::ExecutionContext& context = k::currentContext();
    k::NativeHandles handles(context);
    handles.hold(self);
    handles.hold(toRun);
    const k::Address record = scheduler().newThreadRecord();  // pinned
    k::wordAt(self + thread_class::kField_vmThread) = record;
    scheduler().initialize(record, self, toRun);
    k::ThreadScheduler::setPriority(record, priority);
  });
}

// The thread takes its place in the thread table when it starts, not when it is made, so
// threads that are never started cannot use the table up.
// @native java.lang.Thread.startRecord ()V
extern "C" k::NativeResult brevanic_lang_startRecord(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) {
    k::Address self = args.referenceAt(0);
    const k::Address record = recordOf(self);
    if (k::vmThreadAt(record).state != k::kThreadNew) {
      throw k::ThrowRequest{k::ThrowableKind::kIllegalThreadStateException, nullptr};
    }
    scheduler().startChecked(record);
    scheduler().start(record, true, &threadBody, reinterpret_cast<void*>(record));
  });
}

// @native java.lang.Thread.interruptRecord ()V
extern "C" k::NativeResult brevanic_lang_interruptRecord(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) {
    k::Address self = args.referenceAt(0);
    scheduler().interrupt(recordOf(self));
  });
}

// @native java.lang.Thread.isAlive ()Z
extern "C" k::NativeResult brevanic_lang_isAlive(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> std::uint32_t {
    k::Address self = args.referenceAt(0);
    return k::ThreadScheduler::isAlive(recordOf(self)) ? 1 : 0;
  });
}

// @native java.lang.Thread.joinRecord ()V
extern "C" k::NativeResult brevanic_lang_joinRecord(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) {
    k::Address self = args.referenceAt(0);
    const k::Address record = recordOf(self);
    scheduler().join(record, 0, 0);
  });
}

// @native java.lang.Thread.getPriority ()I
extern "C" k::NativeResult brevanic_lang_getPriority(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> std::int32_t {
    k::Address self = args.referenceAt(0);
    return vmThreadOf(self).initialPriority;
  });
}

// @native java.lang.Thread.storePriority (II)V
extern "C" k::NativeResult brevanic_lang_storePriority(k::NativeWords words) {
  return k::nativeCall<3>(words, [](const auto& args) {
    k::Address self = args.referenceAt(0);
    const std::int32_t reported = args.intAt(1);
    const std::int32_t scheduled = args.intAt(2);
    const k::Address record = recordOf(self);
    scheduler().changePriority(record, scheduled);
    k::vmThreadAt(record).initialPriority = reported;
  });
}

// @native java.lang.Thread.storedName ()Ljava/lang/String;
extern "C" k::NativeResult brevanic_lang_storedName(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> k::Address {
    k::Address self = args.referenceAt(0);
    return vmThreadOf(self).name;
  });
}

// @native java.lang.Thread.storeName (Ljava/lang/String;)V
extern "C" k::NativeResult brevanic_lang_storeName(k::NativeWords words) {
  return k::nativeCall<2>(words, [](const auto& args) {
    k::Address self = args.referenceAt(0);
    const k::Address name = args.referenceAt(1);
    vmThreadOf(self).name = name;
  });
}

// The thread's number: ids count from 1, numbers from 0.
// @native java.lang.Thread.threadNumber ()I
extern "C" k::NativeResult brevanic_lang_threadNumber(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> std::int32_t {
    k::Address self = args.referenceAt(0);
    return vmThreadOf(self).id - 1;
  });
}
