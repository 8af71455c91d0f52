// Layout of a VMThread, the kernel's record of one class-level thread (and of the native
// thread, the VM thread's own context). Records are pinned heap objects: the scheduler,
// lock words and lock records name them by address, and they never move.
#pragma once

// Read by the monitor entries of compiled code (arm/entries.S).
#define BREVANIC_THREAD_HELD_LOCKS_OFFSET 148

#ifndef __ASSEMBLER__
#include <cstddef>
#include <cstdint>

#include "layout/memory_words.h"
#include "layout/object_layout.h"

namespace brevanic::kernel {

enum ThreadState : std::uint32_t {
  kThreadNew = 0,
  kThreadStarted = 1,
  kThreadBlocked = 2,  // sleeping, waiting, joining or waiting for a monitor
  kThreadRunning = 3,
  kThreadDead = 4,
  kThreadPreempted = 5,  // ready again after giving way
};

constexpr bool isAliveState(std::uint32_t state) {
  return state == 1 || state == 2 || state == 3 || state == 5 || state == 6;
}

inline constexpr std::int32_t kMinPriority = 1;
inline constexpr std::int32_t kMaxPriority = 10;
// A thread running a suite's code is scheduled this far below its priority, so below every
// thread running the platform's (the End key, the platform's stop, native events).
inline constexpr std::int32_t kSuiteDrop = 10;
// The native thread's priority while it lets class threads run (inside the run loop's slice):
// below every class thread.
inline constexpr std::int32_t kNativePriority = kMinPriority - kSuiteDrop - 1;
// Its priority at any other time, above every class thread: when its slice is over it comes
// first, and the class code it calls itself (delivering an event, a state hook) is never
// overtaken by a class thread that this code, or a tick, makes ready.
inline constexpr std::int32_t kNativeBoostPriority = 11;

// codeLevel bits. A thread runs a suite's code while its task is an untrusted MIDlet's. A
// thread made by a suite's code (its creator ran one) is the suite's for its whole life and
// is scheduled kSuiteDrop lower while it runs suite code; a platform thread that calls into a
// suite (a life-cycle call, an event) keeps the platform's place for kSuiteCodeGraceMicros of
// its run time, then drops too, so a callback that never returns cannot starve the suite's
// own threads.
inline constexpr std::uint8_t kCodeLevelSuiteTask = 1;
inline constexpr std::uint8_t kCodeLevelSuiteThread = 2;
inline constexpr std::uint8_t kCodeLevelDropped = 4;
inline constexpr std::int64_t kSuiteCodeGraceMicros = 200000;

struct VMThread {
  ObjectHeader header;
  std::uint32_t stackTop;  // just past the Java stack's last byte
  std::uint32_t startStackPointer;
  std::uint32_t savedContext;  // kept by the thread's ThreadControl (a kernel-stack pointer)
  std::uint32_t secondStartStackPointer;
  std::uint32_t stackBase;   // first data byte of the stack array + the overflow reserve
  std::uint32_t stackArray;  // pinned byte[]; 0 for the native thread and a dead thread
  std::uint32_t nativeCallContext;
  std::uint32_t threadObject;  // the java.lang.Thread
  std::uint32_t target;        // the Runnable
  std::uint32_t joinLock;      // LockRecord joiners wait on
  std::int32_t basePriority;
  std::int32_t effectivePriority;  // raised by priority inheritance
  std::int32_t initialPriority;
  std::int32_t id;  // thread number + 1; 0 for the native thread
  std::uint32_t state;
  std::uint32_t suiteCodeSince;  // low 32 bits of runTime when a platform thread entered suite code
  std::int64_t wakeTime;  // absolute, microseconds of the monotonic clock
  std::int64_t runTime;   // accumulated, microseconds
  std::uint32_t sliceTicks;
  std::uint8_t inReadyList;
  std::uint8_t inTimedList;
  std::uint8_t interrupted;
  std::uint8_t interruptibleWait;
  std::uint8_t inherited;
  std::uint8_t generation;
  std::uint8_t serving;  // a service thread waiting for work: the class side's end does not wait for it
  std::uint8_t codeLevel;  // kCodeLevel* bits: whose code the thread runs
  std::int32_t tableIndex;  // -1 when not registered
  std::uint32_t parent;
  std::uint32_t timedNext;
  std::uint32_t timedPrevious;
  std::uint32_t readyNext;
  std::uint32_t readyPrevious;
  std::uint32_t waitSetNext;
  std::uint32_t entryQueueNext;
  std::uint32_t entryQueueLock;  // the LockRecord whose entry queue holds the thread
  std::uint32_t waitSetLock;     // the LockRecord whose wait set holds the thread
  std::uint32_t heldLocks;       // first LockRecord the thread owns
  std::uint32_t task;  // the task object (a MIDletMap), inherited from the creator; 0 for none
  std::uint32_t savedNativeFrame;
  std::uint32_t event;  // WaitableEvent, created on first use
  std::uint32_t name;   // the java.lang.String Thread.getName reports; 0 until named
};
static_assert(offsetof(VMThread, stackTop) == 12 && offsetof(VMThread, joinLock) == 48);
static_assert(offsetof(VMThread, wakeTime) == 80 && offsetof(VMThread, runTime) == 88);
static_assert(offsetof(VMThread, name) == 164 && sizeof(VMThread) == 168);
static_assert(offsetof(VMThread, heldLocks) == BREVANIC_THREAD_HELD_LOCKS_OFFSET);

inline VMThread& vmThreadAt(Address record) { return *at<VMThread>(record); }

}  // namespace brevanic::kernel
#endif
