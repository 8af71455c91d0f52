// The scheduler of class-level threads. All of them run on the VM thread, one at a time,
// each on a kernel stack of its own; the processor changes hands only inside the calls
// below (blocking, yielding, the reschedule poll, thread end and the run loop's slice),
// so the lists need no lock. Other OS threads only store the reschedule flag (the
// time-slice timer) and signal waitable events, asynchronous completions among them; every
// tick delivers the signals (kernel/threads/waitable_event.h, kernel/calls/async_native_call.h).
//
// The native thread is the VM thread's own context (the run loop). Inside the run loop's
// slice it has kNativePriority, below every class thread, so it runs again only when no class
// thread is ready, or when its slice is over; outside it, it is above every class thread,
// so the class code it calls itself is not overtaken by the threads that code makes ready.
// It has a Java stack of its own, like every class thread, for the class code it calls
// (listeners of native events, upcalls).
//
// Ready list: ordered by effective priority, highest first, first in first out among
// equals; the running class thread stays at its head. Timed list: unordered, newest first.
// Times are microseconds of the platform's monotonic clock, so tests drive the scheduler
// with manual time.
//
// Each thread has an ExecutionContext; the switch makes the next thread's context the
// current one. The native thread takes over the context that is current when the scheduler
// is made, if there is one. The scheduler is a root source of the collector: the thread
// records, and the execution state of every thread that is not running.
//
// Operations documented as throwing raise a ThrowRequest (kernel/calls/java_throw.h).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "kernel/heap/gc_roots.h"
#include "kernel/threads/stack_switch.h"
#include "layout/memory_words.h"
#include "layout/poll_block.h"
#include "layout/vm_thread.h"
#include "platform/event.h"
#include "platform/time_slice_timer.h"

namespace brevanic::kernel {

struct ExecutionContext;
struct ThreadControl;

class ThreadScheduler : public RootSource {
 public:
  static constexpr int kThreadTableSize = 64;
  static constexpr std::int64_t kTimeSliceMicros = 10000;
  static constexpr std::uint32_t kSliceTicks = 10;
  static constexpr std::int32_t kMaxSliceMillis = 2147483;
  // runSlice answers.
  static constexpr std::int32_t kNoTimer = 0x7fffffff;
  static constexpr std::int32_t kSliceUsedUp = -1;
  static constexpr std::int32_t kLastThreadEnded = -3;
  static constexpr std::int32_t kReturnedEarly = -4;

  // Makes the calling context the native thread (running, priority 0, id 0, with a Java
  // stack) and arms the time-slice timer. Allocates from the kernel's heap. One scheduler at a time; instance()
  // answers it, exists() tells whether there is one.
  ThreadScheduler();
  ~ThreadScheduler() override;
  ThreadScheduler(const ThreadScheduler&) = delete;
  ThreadScheduler& operator=(const ThreadScheduler&) = delete;

  static ThreadScheduler& instance();
  static bool exists();

  // Thread records.
  Address newThreadRecord();  // a pinned, zeroed VMThread
  // Links the thread object and target and gives the thread its join lock; task id,
  // inherited byte and parent come from the current thread; table index -1.
  void initialize(Address record, Address threadObject, Address target);
  // Registers the thread in the thread table: 0 when it has no thread object, else 1;
  // throws Error when the table is full.
  std::int32_t startChecked(Address record);
  // Throws IllegalThreadStateException unless the thread is new. Allocates its Java stack,
  // makes it ready and, when asked, yields at once. The thread runs `body(argument)` on its
  // kernel stack and ends when the body returns.
  void start(Address record, bool yield, StackEntry body, void* argument);
  static bool isAlive(Address record) { return isAliveState(vmThreadAt(record).state); }
  // Waits until the thread has ended, at most ms milliseconds and ns nanoseconds (both 0:
  // no limit), or an interrupt. Throws IllegalArgumentException for ms < 0 or ns outside
  // 0..999999.
  void join(Address record, std::int64_t ms, std::int32_t ns);

  // Priorities.
  static void setPriority(Address record, std::int32_t priority);  // all three, raw
  void changePriority(Address record, std::int32_t priority);
  // Throws IllegalArgumentException outside 1..10, else changePriority.
  void setThreadPriority(Address record, std::int32_t priority);

  // Sleeping and interrupts. sleep answers 1 at once when the thread was interrupted (the
  // flag stays set for the caller), else 0 after the time has passed or an interrupt came.
  std::int32_t sleep(std::int64_t micros);
  bool interrupted();  // test and clear
  void interrupt(Address record);

  // Giving way: yield moves the current thread behind its equals; yieldCurrent leaves it
  // where it is (a thread of higher priority that became ready runs first).
  void yield();
  void yieldCurrent();
  // Takes the current thread off the ready list until someone makes it ready again.
  void block();

  // The poll of compiled code: a scheduler tick when the reschedule flag is set.
  void pollReschedule();
  // Any OS thread that posted work for class threads (a completion, a signal): raises the
  // reschedule flag and sets the run loop's wake-up event, since the VM thread may be
  // sleeping in the run loop rather than running class code.
  static void setRescheduleFlag();
  // The event the run loop sleeps on (none: nothing to set). Set before other OS threads
  // post.
  static void setRunLoopWakeup(platform::Event* wakeup);

  // The run loop's entries, on the native thread only: class threads run for at most `ms`
  // milliseconds (none when ms < 1: until none is ready). Answers the milliseconds until
  // the earliest timed wake-up, kNoTimer when no thread waits on a timer, kSliceUsedUp when
  // the slice ended first, kReturnedEarly after wakeNative. Throws RuntimeException off the
  // native thread or for ms > kMaxSliceMillis.
  std::int32_t runSlice(std::int32_t ms);
  // As runSlice, but kLastThreadEnded once after the last class thread ended, and from
  // then on while an exit is requested (kernel/threads/vm_exit.h); kSliceUsedUp for kReturnedEarly.
  std::int32_t runSliceFromNative(std::int32_t ms);
  // Asks runSlice to return as soon as possible.
  void wakeNative();
  // How long the running thread may keep the VM thread waiting for something from outside
  // (a socket) without holding up any other: 0 while another thread is ready or the
  // reschedule flag is up, else the microseconds until the earliest timed wake-up (the run
  // loop's slice end among them), at most `limit`.
  std::int64_t quietMicros(std::int64_t limit) const;

  // For the monitors: making a blocked thread ready, timed waits, and keeping a thread's
  // place in the ready list right after its effective priority changed.
  void makeReady(Address record);
  void addToTimedList(Address record, std::int64_t micros);  // wake-up now + micros
  void removeFromTimedList(Address record);
  void repositionReady(Address record);

  Address currentThread() const { return current_; }
  Address currentJavaThread() const { return vmThreadAt(current_).threadObject; }
  Address nativeThread() const { return native_; }
  std::int32_t countAliveThreads() const;
  // A service thread (the native-event dispatcher) serves while it waits for work from
  // outside: the class side's end (kLastThreadEnded) waits for every class thread that is
  // alive and not serving, and for none that is.
  void setServing(Address record, bool serving);
  // The running thread's task object, which the threads it creates inherit, and whether it
  // is a suite's (an untrusted MIDlet's): a thread running a suite's code is scheduled below
  // every thread running the platform's (codeLevel in layout/vm_thread.h). The native
  // thread keeps its own priorities whatever its task.
  Address currentTask() const { return vmThreadAt(current_).task; }
  void setCurrentTask(Address task, bool suiteTask);
  // Every thread carrying the task runs a suite's code from now on, or no longer: the task's
  // trust changed.
  void setTaskIsSuite(Address task, bool suiteTask);
  // The thread's priority on Java's scale (1..10): its base priority without the drop of
  // suite code.
  static std::int32_t javaPriority(Address record);
  std::uint32_t tickCount() const { return tickCount_; }

  void enumerateRoots(RootVisitor& visitor) override;

 private:
  // The native thread's base and effective priority, its place in the ready list kept right.
  void setNativePriority(std::int32_t priority);
  // The thread enters or leaves a suite's code; its priorities follow its new code level.
  void enterTask(Address record, bool suiteTask);
  void setCodeLevel(Address record, std::uint8_t level);
  friend struct ThreadControl;
  static void threadMain(void* control);
  // Gives the thread a new Java stack (a pinned byte array) and points the context at it.
  void attachJavaStack(Address record, ExecutionContext& context);
  [[noreturn]] void endCurrentThread();
  void tick(bool fromPoll);
  void switchTo();
  void accountRunTime(std::int64_t now);
  void insertReady(Address record);
  void removeReady(Address record);
  ThreadControl& control(Address record);
  void releaseDeadControl();

  Address native_ = 0;
  Address current_ = 0;
  Address readyHead_ = 0;
  Address timedHead_ = 0;
  Address table_[kThreadTableSize] = {};
  std::unique_ptr<ThreadControl> controls_[kThreadTableSize];
  std::unique_ptr<ThreadControl> nativeControl_;
  std::unique_ptr<ThreadControl> deadControl_;  // of the thread that just ended
  int freeHint_ = 0;
  std::int32_t idCounter_ = 0;
  std::int32_t liveCount_ = 0;  // registered threads, alive and not serving
  std::int64_t lastSwitch_ = 0;
  std::int64_t lastAccounted_ = 0;
  std::uint32_t tickCount_ = 0;
  std::uint8_t generation_ = 0;
  bool returnEarly_ = false;
  bool lastThreadEnded_ = false;
  platform::TimeSliceTimer timer_;
};

}  // namespace brevanic::kernel
