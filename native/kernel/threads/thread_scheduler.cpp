/*
 * Runs green threads on one OS thread by giving each its own kernel stack and swapping stacks.
 * Blocking, yielding, the reschedule poll and the run loop's slice go through tick, which charges
 * run time, delivers posted events, wakes timed threads and then has switchTo resume the head of
 * the ready list. A new thread passes through initialize, startChecked and start in that order,
 * because the table slot startChecked takes is also the index of the ThreadControl start makes.
 * Thread end goes straight to switchTo, and the thread that runs next frees the dead one's kernel
 * stack.
 */
#include "kernel/threads/thread_scheduler.h"

#include <algorithm>
#include <limits>

#include "kernel/calls/java_throw.h"
#include "kernel/classes/kernel_classes.h"
#include "kernel/heap/context_roots.h"
#include "kernel/heap/heap.h"
#include "kernel/threads/execution_context.h"
#include "kernel/threads/monitor.h"
#include "kernel/threads/record_list.h"
#include "kernel/threads/switch_rules.h"
#include "kernel/threads/thread_stack.h"
#include "kernel/threads/vm_exit.h"
#include "kernel/threads/waitable_event.h"
#include "platform/clock.h"
#include "system/fatal.h"

namespace brevanic::kernel {

PollBlock brevanic_pollBlock{};

namespace {

// Each list has link fields of its own because a thread can be on both at once: during a run
// loop's slice the native thread is ready and timed.
constexpr RecordLinks<VMThread> kReadyLinks{&VMThread::readyNext, &VMThread::readyPrevious,
                                           &VMThread::inReadyList};
constexpr RecordLinks<VMThread> kTimedLinks{&VMThread::timedNext, &VMThread::timedPrevious,
                                           &VMThread::inTimedList};

ThreadScheduler* theScheduler = nullptr;
// Atomic because setRescheduleFlag reads it on whatever OS thread posted the work.
std::atomic<platform::Event*> runLoopWakeup{nullptr};

// Kernel stacks are reserved whole and committed by use; the page below is the guard.
constexpr std::uint32_t kKernelStackBytes = 256 * 1024;

std::int64_t now() { return platform::monotonic_us(); }

// The base priority a thread of Java priority `priority` is scheduled at: suite code lower.
std::int32_t scheduledPriority(const VMThread& thread, std::int32_t priority) {
  return (thread.codeLevel & kCodeLevelDropped) != 0 ? priority - kSuiteDrop : priority;
}

std::int64_t wakeTimeAfter(std::int64_t micros) {
  // A time-out too large for the clock waits for ever instead of wrapping into the past.
  std::int64_t start = now();
  // Compares by subtraction, since start + micros itself could overflow. With start 5, a request
  // for the largest value exceeds that value less 5, so the wake-up time becomes the largest
  // value.
  if (micros > std::numeric_limits<std::int64_t>::max() - start) {
    return std::numeric_limits<std::int64_t>::max();
  }
  return start + micros;
}

}  // namespace

// The C++ side of a thread: its execution context, its kernel stack and where the stack
// was left at the last switch. The native thread's kernel stack is the VM thread's own.
struct ThreadControl {
  // The native thread's form has no body and no kernel stack, as it already runs on the VM
  // thread's; savedSp stays 0 until the first switch away fills it in.
  explicit ThreadControl(ExecutionContext* adopted) : context(adopted) {
    if (context == nullptr) context = &ownContext;
  }
  ThreadControl(StackEntry body, void* argument)
      : body(body), argument(argument), stack(std::make_unique<KernelStack>(kKernelStackBytes)) {
    stack->attach(ownContext);
    // The first switch to the thread enters threadMain with this control as its argument. The
    // prepared stack keeps the pointer, so the control must stay at its address; only the
    // unique_ptr that owns it is moved.
    savedSp = prepareStackStart(stack->high(), &ThreadScheduler::threadMain, this);
  }

  ExecutionContext ownContext;
  ExecutionContext* context = &ownContext;
  std::uintptr_t savedSp = 0;
  StackEntry body = nullptr;
  void* argument = nullptr;
  std::unique_ptr<KernelStack> stack;
};

ThreadScheduler::ThreadScheduler() : timer_(brevanic_pollBlock.rescheduleFlag, &brevanic_pollBlock.entryLimit) {
  if (theScheduler != nullptr) system::OPL_os_fatalError(u"A second thread scheduler");
  theScheduler = this;
  native_ = newThreadRecord();
  VMThread& native = vmThreadAt(native_);
  native.state = kThreadRunning;
  // A negative index is how control() tells that a record uses nativeControl_ and not a table
  // slot.
  native.tableIndex = -1;
  nativeControl_ = std::make_unique<ThreadControl>(brevanic_currentContext);
  nativeControl_->context->thread = native_;
  brevanic_currentContext = nativeControl_->context;
  current_ = native_;
  attachJavaStack(native_, *nativeControl_->context);
  native.basePriority = native.effectivePriority = kNativeBoostPriority;
  // The native thread must be on the ready list before the first tick, because switchTo stops the
  // VM when the list is empty.
  insertReady(native_);
  lastSwitch_ = lastAccounted_ = now();
  clearSwitch(brevanic_pollBlock);
  timer_.set_time_slice(kTimeSliceMicros);
  timer_.arm();
  if (kernel().roots != nullptr) kernel().roots->addSource(*this);
}

ThreadScheduler::~ThreadScheduler() {
  timer_.disable();
  discardPendingEvents();
  if (kernel().roots != nullptr) kernel().roots->removeSource(*this);
  // Cleared only when it is the native control's own context, which goes away with the scheduler.
  // An adopted context existed before and is left current.
  if (brevanic_currentContext == &nativeControl_->ownContext) brevanic_currentContext = nullptr;
  theScheduler = nullptr;
}

ThreadScheduler& ThreadScheduler::instance() { return *theScheduler; }

bool ThreadScheduler::exists() { return theScheduler != nullptr; }

Address ThreadScheduler::newThreadRecord() {
  // Pinned so the record keeps its address: VMThread references are held across allocations, as
  // initialize does while it makes the join lock, and the lists link records by raw address.
  kernel().heap->pinNextAllocation();
  Address record = kernel().heap->newObject(kernel().classes.vmThread);
  vmThreadAt(record).tableIndex = -1;
  return record;
}

void ThreadScheduler::initialize(Address record, Address threadObject, Address target) {
  VMThread& thread = vmThreadAt(record);
  // Stored before the allocation below, so a moving collection updates them.
  thread.threadObject = threadObject;
  thread.target = target;
  thread.joinLock = kernel().heap->newObject(kernel().classes.lockRecord);
  const VMThread& creator = vmThreadAt(current_);
  thread.task = creator.task;
  thread.inherited = creator.inherited;
  // A thread a suite's code makes is the suite's, and runs its code from the start.
  if ((creator.codeLevel & (kCodeLevelSuiteTask | kCodeLevelSuiteThread)) != 0) {
    // The suite-thread bit is set in any case and the suite-task bit is copied from the creator.
    // With both set the thread starts out dropped, with no grace time. No priority changes here; a
    // later setPriority takes the drop into account.
    thread.codeLevel = kCodeLevelSuiteThread | (creator.codeLevel & kCodeLevelSuiteTask);
    if ((thread.codeLevel & kCodeLevelSuiteTask) != 0) thread.codeLevel |= kCodeLevelDropped;
  }
  thread.parent = current_;
  thread.tableIndex = -1;
  thread.id = ++idCounter_;
}

std::int32_t ThreadScheduler::startChecked(Address record) {
  VMThread& thread = vmThreadAt(record);
  if (thread.threadObject == 0) return 0;
  // A second call answers 1 without taking another slot, so liveCount_ counts the thread once.
  if (thread.tableIndex >= 0) return 1;
  for (int n = 0; n < kThreadTableSize; ++n) {
    // The search begins after the slot given out last and wraps round. With freeHint_ 63 and slot
    // 63 taken, it tries slot 0 next; if that is free, the thread gets it and the hint becomes 1.
    int slot = (freeHint_ + n) % kThreadTableSize;
    if (table_[slot] != 0) continue;
    table_[slot] = record;
    thread.tableIndex = slot;
    freeHint_ = (slot + 1) % kThreadTableSize;
    ++liveCount_;
    return 1;
  }
  throw ThrowRequest{ThrowableKind::kError, nullptr};
}

void ThreadScheduler::start(Address record, bool yield, StackEntry body, void* argument) {
  VMThread& thread = vmThreadAt(record);
  if (thread.state != kThreadNew) {
    throw ThrowRequest{ThrowableKind::kIllegalThreadStateException, nullptr};
  }
  if (thread.tableIndex < 0) system::OPL_os_fatalError(u"Thread started before registration");
  auto control = std::make_unique<ThreadControl>(body, argument);
  control->ownContext.thread = record;
  // Comes before the state changes and the control is stored, so an exception from the allocation
  // leaves the thread new and its slot without a control.
  attachJavaStack(record, control->ownContext);
  thread.state = kThreadStarted;
  thread.generation = ++generation_;
  controls_[thread.tableIndex] = std::move(control);
  makeReady(record);
  if (yield) yieldCurrent();
}

void ThreadScheduler::attachJavaStack(Address record, ExecutionContext& context) {
  // The array is pinned because the thread record and the context keep raw addresses into the
  // middle of it.
  kernel().heap->pinNextAllocation();
  Address stack = kernel().heap->newArray(static_cast<std::int32_t>(kInitialStackBytes),
                                          kernel().classes.byteArray);
  VMThread& thread = vmThreadAt(record);
  thread.stackArray = stack;
  // The stack grows down from the end of the array. Upwards from the first element lie the
  // reserve, stackBase, the native headroom and then stackLimit, so code that stops at the limit
  // still has both stretches below it.
  thread.stackTop = stack + kArrayElementsOffset + kInitialStackBytes;
  thread.startStackPointer = thread.stackTop;
  thread.secondStartStackPointer = thread.stackTop;
  thread.stackBase = stack + kArrayElementsOffset + kStackReserveBytes;
  context.javaStackTop = thread.stackTop;
  context.stackLimit = thread.stackBase + kNativeHeadroomBytes;
}

void ThreadScheduler::threadMain(void* control) {
  ThreadScheduler& scheduler = instance();
  // A thread on its first run enters here and not after the stack switch in switchTo, so it has to
  // free the control of a thread that has just ended itself.
  scheduler.releaseDeadControl();
  auto& self = *static_cast<ThreadControl*>(control);
  self.body(self.argument);
  scheduler.endCurrentThread();
}

void ThreadScheduler::join(Address record, std::int64_t ms, std::int32_t ns) {
  if (ms < 0 || ns < 0 || ns > 999999) {
    throw ThrowRequest{ThrowableKind::kIllegalArgumentException, nullptr};
  }
  if (!isAlive(record)) return;
  // Keeps ms * 1000 + ns / 1000 within 64 bits; a longer wait becomes the largest value. For
  // example, 2 ms and 500000 ns give 2500 microseconds.
  constexpr std::int64_t kLongest = std::numeric_limits<std::int64_t>::max() / 1000 - 1;
  std::int64_t micros = ms > kLongest ? std::numeric_limits<std::int64_t>::max()
                                      : ms * 1000 + ns / 1000;
  ExecutionContext& context = currentContext();
  Address lock = vmThreadAt(record).joinLock;
  lockRecordEnter(context, lock);
  // Checked again because the thread may have ended while the lock was being entered. Its wake-up
  // of the joiners would then be over, and a wait begun now would miss it.
  if (isAlive(record)) monitorWait(context, lock, micros, true);
  lockRecordExit(context, lock);
}

void ThreadScheduler::endCurrentThread() {
  Address record = current_;
  VMThread& thread = vmThreadAt(record);
  // Joiners check the state and wait while they hold the join lock, with no switch in
  // between, so none of them can miss this.
  wakeAllWaiters(thread.joinLock);
  thread.stackArray = 0;
  thread.state = kThreadDead;
  removeReady(record);
  removeFromTimedList(record);
  int slot = thread.tableIndex;
  table_[slot] = 0;
  // Moved and not freed, because this code is still running on the kernel stack the control owns.
  // The thread resumed next frees it.
  deadControl_ = std::move(controls_[slot]);
  thread.tableIndex = -1;
  // A serving thread was already taken off the count by setServing.
  if (thread.serving == 0) --liveCount_;
  thread.generation = ++generation_;
  // This path does not go through tick, so the last stretch of run time is charged here, while
  // current_ still names the dead thread.
  accountRunTime(now());
  switchTo();
  system::OPL_os_fatalError(u"A dead thread was resumed");
}

void ThreadScheduler::releaseDeadControl() { deadControl_.reset(); }

// Leaves the ready list alone. For a thread already on it, repositionReady must follow, as in
// changePriority, or the list loses its order.
void ThreadScheduler::setPriority(Address record, std::int32_t priority) {
  VMThread& thread = vmThreadAt(record);
  thread.initialPriority = priority;
  thread.basePriority = thread.effectivePriority = scheduledPriority(thread, priority);
}

void ThreadScheduler::changePriority(Address record, std::int32_t priority) {
  VMThread& thread = vmThreadAt(record);
  if (scheduledPriority(thread, priority) == thread.basePriority) return;
  setPriority(record, priority);
  if (thread.inReadyList != 0) {
    repositionReady(record);
    yieldCurrent();
  }
}

void ThreadScheduler::setThreadPriority(Address record, std::int32_t priority) {
  if (priority < kMinPriority || priority > kMaxPriority) {
    throw ThrowRequest{ThrowableKind::kIllegalArgumentException, nullptr};
  }
  changePriority(record, priority);
}

// Undoes scheduledPriority, so it is right only while basePriority and codeLevel belong together;
// setCodeLevel therefore calls it before it stores the new level.
std::int32_t ThreadScheduler::javaPriority(Address record) {
  const VMThread& thread = vmThreadAt(record);
  return (thread.codeLevel & kCodeLevelDropped) != 0 ? thread.basePriority + kSuiteDrop
                                                      : thread.basePriority;
}

void ThreadScheduler::setCurrentTask(Address task, bool suiteTask) {
  vmThreadAt(current_).task = task;
  if (current_ != native_) enterTask(current_, suiteTask);
}

void ThreadScheduler::setTaskIsSuite(Address task, bool suiteTask) {
  // The native thread has no table slot, so this walk leaves its priorities alone.
  for (Address record : table_) {
    if (record != 0 && vmThreadAt(record).task == task) enterTask(record, suiteTask);
  }
}

// The suite-thread bit stays through every change of task. Leaving suite code clears the other
// bits, and with them the drop. Entering it drops a suite's own thread at once, while another
// thread only has the start of its grace noted and is dropped by a later tick.
void ThreadScheduler::enterTask(Address record, bool suiteTask) {
  VMThread& thread = vmThreadAt(record);
  const std::uint8_t was = thread.codeLevel;
  std::uint8_t level = was & kCodeLevelSuiteThread;
  if (suiteTask && (was & kCodeLevelSuiteTask) != 0) {
    level = was;  // still in a suite's code: its grace goes on
  } else if (suiteTask) {
    level |= kCodeLevelSuiteTask;
    if ((level & kCodeLevelSuiteThread) != 0) {
      level |= kCodeLevelDropped;
    } else {
      // The grace is counted in the thread's own run time, so time given to other threads does not
      // use it up. Only the low 32 bits are kept; tick subtracts unsigned, which holds across a
      // wrap: from 0xFFFFFF00 to 0x00000100 is 512 microseconds.
      thread.suiteCodeSince = static_cast<std::uint32_t>(thread.runTime);
    }
  }
  setCodeLevel(record, level);
}

void ThreadScheduler::setCodeLevel(Address record, std::uint8_t level) {
  VMThread& thread = vmThreadAt(record);
  const std::int32_t priority = javaPriority(record);
  thread.codeLevel = level;
  const std::int32_t base = scheduledPriority(thread, priority);
  if (base == thread.basePriority) return;
  thread.basePriority = base;
  restoreEffectivePriority(record);
}

std::int32_t ThreadScheduler::sleep(std::int64_t micros) {
  Address record = current_;
  VMThread& thread = vmThreadAt(record);
  if (thread.interrupted != 0) return 1;
  // Tells interrupt that it may pull the thread out of this wait; without it an interrupt would
  // only set the flag and the sleep would run its full time.
  thread.interruptibleWait = 1;
  addToTimedList(record, micros);
  block();
  thread.interruptibleWait = 0;
  // An expired time-out or an interrupt has already unlinked the thread. This covers a wake-up by
  // some other makeReady, after which a leftover entry could end a later wait too soon.
  removeFromTimedList(record);
  return 0;
}

bool ThreadScheduler::interrupted() {
  VMThread& thread = vmThreadAt(current_);
  bool was = thread.interrupted != 0;
  thread.interrupted = 0;
  return was;
}

void ThreadScheduler::interrupt(Address record) {
  VMThread& thread = vmThreadAt(record);
  thread.interrupted = 1;
  // A thread that is not in an interruptible wait only gets the flag, which its next sleep finds.
  if (thread.interruptibleWait == 0 || thread.state != kThreadBlocked) return;
  removeFromTimedList(record);
  leaveWaitSet(record);
  makeReady(record);
}

void ThreadScheduler::yield() {
  repositionReady(current_);
  yieldCurrent();
}

void ThreadScheduler::yieldCurrent() {
  VMThread& thread = vmThreadAt(current_);
  // Only a running thread is marked, so other states are kept. If it is still at the head of the
  // ready list, switchTo marks it running again.
  if (thread.state == kThreadRunning) thread.state = kThreadPreempted;
  tick(false);
}

void ThreadScheduler::block() {
  // Must come before tick, or switchTo could pick this thread again at once. The call returns when
  // something has made the thread ready and its turn has come, which may be within this same tick
  // if its time-out is already over.
  removeReady(current_);
  vmThreadAt(current_).state = kThreadBlocked;
  tick(false);
}

void ThreadScheduler::pollReschedule() {
  if (brevanic_pollBlock.rescheduleFlag.load(std::memory_order_acquire) != 0) tick(true);
}

void ThreadScheduler::setRescheduleFlag() {
  // Raised before the event is set, so a run loop that wakes up finds the request already there.
  requestSwitch(brevanic_pollBlock);
  if (platform::Event* wakeup = runLoopWakeup.load(std::memory_order_acquire)) wakeup->set();
}

void ThreadScheduler::setRunLoopWakeup(platform::Event* wakeup) {
  runLoopWakeup.store(wakeup, std::memory_order_release);
}

void ThreadScheduler::tick(bool fromPoll) {
  if (fromPoll) {
    // Cleared before the events are delivered: a request raised from here on stays up for the next
    // poll and is not lost.
    clearSwitch(brevanic_pollBlock);
    timer_.arm();
    ++tickCount_;
  }
  std::int64_t time = now();
  accountRunTime(time);
  deliverPendingEvents();

  bool nativeExpired = false;
  for (Address record = timedHead_; record != 0;) {
    VMThread& thread = vmThreadAt(record);
    // Read before the record is unlinked, since removal may change its links.
    Address next = thread.timedNext;
    if (thread.wakeTime <= time) {
      removeFromTimedList(record);
      makeReady(record);
      nativeExpired |= record == native_;
    }
    record = next;
  }

  VMThread& current = vmThreadAt(current_);
  // A platform thread whose call into a suite's code outlasted its grace drops to the suite's
  // threads.
  if ((current.codeLevel & (kCodeLevelSuiteTask | kCodeLevelDropped)) == kCodeLevelSuiteTask &&
      static_cast<std::uint32_t>(current.runTime) - current.suiteCodeSince >=
          static_cast<std::uint32_t>(kSuiteCodeGraceMicros)) {
    setCodeLevel(current_, current.codeLevel | kCodeLevelDropped);
  }
  // Ten ticks at the head raise sliceTicks from 0 to 10; the next one moves the thread behind its
  // equals and starts again at 0. With no equal waiting the count stays at 10, so the first tick
  // that finds one gives way.
  if (current.inReadyList != 0 && readyHead_ == current_) {
    if (current.sliceTicks < kSliceTicks) {
      ++current.sliceTicks;
    } else if (current.readyNext != 0 &&
               vmThreadAt(current.readyNext).effectivePriority == current.effectivePriority) {
      repositionReady(current_);
      current.sliceTicks = 0;
    }
  }

  // The run loop gets the processor back when its slice is over, whoever else is ready.
  if (nativeExpired) setNativePriority(kNativeBoostPriority);
  switchTo();
}

void ThreadScheduler::switchTo() {
  Address next = readyHead_;
  if (next == 0) system::OPL_os_fatalError(u"No thread is ready to run");
  vmThreadAt(next).state = kThreadRunning;
  lastSwitch_ = now();
  // The current thread simply carries on; its state was set back to running above, which undoes
  // the mark yieldCurrent made.
  if (next == current_) return;

  Address previous = current_;
  VMThread& left = vmThreadAt(previous);
  if (left.state == kThreadRunning) left.state = kThreadPreempted;
  // A dead thread's table index is already -1, for which control() would answer the native
  // thread's control, so its own is taken from deadControl_.
  ThreadControl& from = left.state == kThreadDead ? *deadControl_ : control(previous);
  checkSwitchRules();
  // Both current_ and the context are set before the swap, because the code that runs straight
  // after it belongs to the next thread and relies on them.
  current_ = next;
  brevanic_currentContext = control(next).context;
  // Saves this thread's stack pointer and continues on the next thread's stack. The call returns
  // only when a later switchTo picks this thread again, and by then another thread may have ended,
  // hence the release below.
  brevanic_switchStacks(&from.savedSp, control(next).savedSp);
  releaseDeadControl();
}

void ThreadScheduler::accountRunTime(std::int64_t time) {
  // Charges the time since the last accounting to current_, so it must run before a switch changes
  // current_. From 1000 to 1250 adds 250 microseconds.
  vmThreadAt(current_).runTime += time - lastAccounted_;
  lastAccounted_ = time;
}

std::int32_t ThreadScheduler::runSlice(std::int32_t ms) {
  if (current_ != native_ || ms > kMaxSliceMillis) {
    throw ThrowRequest{ThrowableKind::kRuntimeException, nullptr};
  }
  // An early return asked for before this slice must not count for it.
  returnEarly_ = false;
  // At this priority the native thread sinks below the class threads, so yieldCurrent hands the
  // processor to any that is ready. It returns when none is left or when tick finds the slice
  // expired and raises the native thread again.
  setNativePriority(kNativePriority);
  if (ms > 0) addToTimedList(native_, std::int64_t{ms} * 1000);
  yieldCurrent();
  setNativePriority(kNativeBoostPriority);

  std::int32_t answer;
  // Still being on the timed list means the slice did not run out: the native thread came back
  // because nothing else was ready. Its own entry is removed first so that it does not count as
  // the earliest wake-up.
  if (vmThreadAt(native_).inTimedList != 0 || ms < 1) {
    removeFromTimedList(native_);
    answer = kNoTimer;
    for (Address record = timedHead_; record != 0; record = vmThreadAt(record).timedNext) {
      // Measured from the switch back to this thread: a wake-up at 1250000 with lastSwitch_ at
      // 1000000 gives 250 ms, and an overdue one gives 0. An endless wait comes out above kNoTimer
      // and so is passed over.
      std::int64_t millis = (vmThreadAt(record).wakeTime - lastSwitch_) / 1000;
      if (millis < answer) answer = static_cast<std::int32_t>(millis < 0 ? 0 : millis);
    }
  } else {
    answer = returnEarly_ ? kReturnedEarly : kSliceUsedUp;
  }
  if (liveCount_ == 0) lastThreadEnded_ = true;
  return answer;
}

std::int32_t ThreadScheduler::runSliceFromNative(std::int32_t ms) {
  std::int32_t answer = runSlice(ms);
  if (lastThreadEnded_ || exitRequested()) {
    lastThreadEnded_ = false;
    return kLastThreadEnded;
  }
  return answer == kReturnedEarly ? kSliceUsedUp : answer;
}

void ThreadScheduler::wakeNative() {
  returnEarly_ = true;
  // The zero time-out has expired by the time yieldCurrent reaches tick, which treats it as the
  // end of the slice and puts the native thread in front. If a slice end was already set, it is
  // overwritten.
  addToTimedList(native_, 0);
  yieldCurrent();
}

std::int64_t ThreadScheduler::quietMicros(std::int64_t limit) const {
  if (brevanic_pollBlock.rescheduleFlag.load(std::memory_order_acquire) != 0) return 0;
  for (Address record = readyHead_; record != 0; record = vmThreadAt(record).readyNext) {
    // The native thread does not count as waiting here; the end of its slice is on the timed list
    // and limits the answer below.
    if (record != current_ && record != native_) return 0;
  }
  if (timedHead_ == 0) return limit;
  const std::int64_t time = now();
  for (Address record = timedHead_; record != 0; record = vmThreadAt(record).timedNext) {
    // With a limit of 5000 and wake-ups 3000 ahead and 200 overdue, this ends at -200, which is
    // answered as 0.
    limit = std::min(limit, vmThreadAt(record).wakeTime - time);
  }
  return std::max<std::int64_t>(limit, 0);
}

std::int32_t ThreadScheduler::countAliveThreads() const {
  std::int32_t count = 0;
  for (Address record : table_) {
    // Goes by the thread's state, while liveCount_ counts from registration on and leaves out
    // serving threads.
    if (record != 0 && isAlive(record)) ++count;
  }
  return count;
}

void ThreadScheduler::setServing(Address record, bool serving) {
  VMThread& thread = vmThreadAt(record);
  // A call that changes nothing must not move liveCount_ a second time, and a thread without a
  // table slot is not in the count.
  if (thread.tableIndex < 0 || (thread.serving != 0) == serving) return;
  thread.serving = serving ? 1 : 0;
  liveCount_ += serving ? -1 : 1;
}

void ThreadScheduler::setNativePriority(std::int32_t priority) {
  VMThread& native = vmThreadAt(native_);
  native.basePriority = native.effectivePriority = priority;
  repositionReady(native_);
}

void ThreadScheduler::makeReady(Address record) {
  // Events, time-outs and interrupts can wake the same thread before it runs, and a second
  // insertion would corrupt the links. The state is not touched here; switchTo sets it when the
  // thread gets the processor.
  if (vmThreadAt(record).inReadyList == 0) insertReady(record);
}

void ThreadScheduler::repositionReady(Address record) {
  if (vmThreadAt(record).inReadyList == 0) return;
  removeReady(record);
  insertReady(record);
}

void ThreadScheduler::insertReady(Address record) {
  VMThread& thread = vmThreadAt(record);
  Address previous = 0;
  Address next = readyHead_;
  // Passing equals as well keeps them first in, first out: into priorities 8, 5, 5, 3 a new 5 goes
  // between the second 5 and the 3.
  while (next != 0 && vmThreadAt(next).effectivePriority >= thread.effectivePriority) {
    previous = next;
    next = vmThreadAt(next).readyNext;
  }
  linkRecord(readyHead_, record, previous, next, kReadyLinks);
}

void ThreadScheduler::removeReady(Address record) {
  unlinkRecord(readyHead_, record, kReadyLinks);
}

void ThreadScheduler::addToTimedList(Address record, std::int64_t micros) {
  VMThread& thread = vmThreadAt(record);
  thread.wakeTime = wakeTimeAfter(micros);
  // A thread already on the list only gets the new wake-up time; as the list is unordered, it need
  // not move.
  if (thread.inTimedList == 0) linkRecord(timedHead_, record, 0, timedHead_, kTimedLinks);
}

void ThreadScheduler::removeFromTimedList(Address record) {
  unlinkRecord(timedHead_, record, kTimedLinks);
}

void ThreadScheduler::enumerateRoots(RootVisitor& visitor) {
  // The native thread has no slot in table_, so it is reported on its own.
  visitor.exactSlot(&native_);
  for (Address& record : table_) {
    if (record != 0) visitor.exactSlot(&record);
  }
  auto suspended = [&](ThreadControl& thread) {
    if (thread.context == brevanic_currentContext) return;  // the collector's own
    // For a suspended thread, savedSp is where its stack was left at the last switch, or the
    // prepared start if it has not run yet.
    enumerateContextRoots(*thread.context, kernel().codeMaps, static_cast<Address>(thread.savedSp),
                          visitor);
  };
  suspended(*nativeControl_);
  for (auto& thread : controls_) {
    if (thread != nullptr) suspended(*thread);
  }
}

ThreadControl& ThreadScheduler::control(Address record) {
  std::int32_t slot = vmThreadAt(record).tableIndex;
  return slot < 0 ? *nativeControl_ : *controls_[slot];
}

}  // namespace brevanic::kernel
