// The natives of java.lang.Thread over the kernel's scheduler, and the body every started
// Thread runs: its run() through the virtual slot, with an exception that leaves it
// reported as uncaught. The Java side checks arguments and converts units.
#include <cstdint>

#include "image_layout.h"
#include "kernel/calls/call_in.h"
#include "kernel/calls/exception_support.h"
#include "kernel/calls/native_frame.h"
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
extern "C" k::Address brevanic_lang_currentThread() { return scheduler().currentJavaThread(); }

// @native java.lang.Thread.yield ()V
extern "C" void brevanic_lang_yield() { scheduler().yield(); }

// @native java.lang.Thread.sleepMicros (J)V
extern "C" void brevanic_lang_sleepMicros(std::uint32_t low, std::uint32_t high) {
  scheduler().sleep(static_cast<std::int64_t>(std::uint64_t{high} << 32 | low));
}

// @native java.lang.Thread.takeInterrupt ()Z
extern "C" std::uint32_t brevanic_lang_takeInterrupt() { return scheduler().interrupted() ? 1 : 0; }

// A thread created while its creator holds a lent priority gets the creator's own.
// @native java.lang.Thread.currentBasePriority ()I
extern "C" std::int32_t brevanic_lang_currentBasePriority() {
  return k::vmThreadAt(scheduler().currentThread()).basePriority;
}

// @native java.lang.Thread.activeCount ()I
extern "C" std::int32_t brevanic_lang_activeCount() { return scheduler().countAliveThreads(); }

// @native java.lang.Thread.createRecord (Ljava/lang/Object;I)V
extern "C" void brevanic_lang_createRecord(k::Address self, k::Address toRun, std::int32_t priority) {
  k::ExecutionContext& context = k::currentContext();
  k::guardedEntry(context, [&] {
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
extern "C" void brevanic_lang_startRecord(k::Address self) {
  k::ExecutionContext& context = k::currentContext();
  k::guardedEntry(context, [&] {
    const k::Address record = recordOf(self);
    if (k::vmThreadAt(record).state != k::kThreadNew) {
      throw k::ThrowRequest{k::ThrowableKind::kIllegalThreadStateException, nullptr};
    }
    scheduler().startChecked(record);
    scheduler().start(record, true, &threadBody, reinterpret_cast<void*>(record));
  });
}

// @native java.lang.Thread.interruptRecord ()V
extern "C" void brevanic_lang_interruptRecord(k::Address self) {
  scheduler().interrupt(recordOf(self));
}

// @native java.lang.Thread.isAlive ()Z
extern "C" std::uint32_t brevanic_lang_isAlive(k::Address self) {
  return k::ThreadScheduler::isAlive(recordOf(self)) ? 1 : 0;
}

// @native java.lang.Thread.joinRecord ()V
extern "C" void brevanic_lang_joinRecord(k::Address self) {
  k::ExecutionContext& context = k::currentContext();
  const k::Address record = recordOf(self);
  k::guardedEntry(context, [&] { scheduler().join(record, 0, 0); });
}

// @native java.lang.Thread.getPriority ()I
extern "C" std::int32_t brevanic_lang_getPriority(k::Address self) {
  return vmThreadOf(self).initialPriority;
}

// @native java.lang.Thread.storePriority (I)V
extern "C" void brevanic_lang_storePriority(k::Address self, std::int32_t priority) {
  const k::Address record = recordOf(self);
  k::vmThreadAt(record).initialPriority = priority;
  scheduler().changePriority(record, priority);
}

// @native java.lang.Thread.storedName ()Ljava/lang/String;
extern "C" k::Address brevanic_lang_storedName(k::Address self) { return vmThreadOf(self).name; }

// @native java.lang.Thread.storeName (Ljava/lang/String;)V
extern "C" void brevanic_lang_storeName(k::Address self, k::Address name) {
  vmThreadOf(self).name = name;
}

// The thread's number: ids count from 1, numbers from 0.
// @native java.lang.Thread.threadNumber ()I
extern "C" std::int32_t brevanic_lang_threadNumber(k::Address self) { return vmThreadOf(self).id - 1; }
