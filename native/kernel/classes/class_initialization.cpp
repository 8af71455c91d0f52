#include "kernel/classes/class_initialization.h"

#include "kernel/calls/call_in.h"
#include "kernel/calls/exception_support.h"
#include "kernel/classes/class_records.h"
#include "kernel/classes/kernel_classes.h"
#include "kernel/threads/monitor.h"

namespace brevanic::kernel {

namespace {

// State byte of a run-time class (word 13 points at it).
constexpr std::uint8_t kStateFresh = 0;
constexpr std::uint8_t kStateRunning = 1;
constexpr std::uint8_t kStateFailed = 2;
constexpr std::uint8_t kStateDone = 0xFF;  // any negative byte reads as done

bool isDone(std::uint8_t state) { return static_cast<std::int8_t>(state) < 0; }

// Superclass first, then the initialiser; answers the exception that escaped, or 0.
Address runInitializers(ExecutionContext& context, Address classRecord) {
  const ClassRecord& c = classRecordAt(classRecord);
  try {
    if (c.superclass != 0) ensureInitialized(context, c.superclass);
  } catch (const JavaThrow& raised) {
    return raised.throwable;
  }
  if (c.staticInitializer == 0) return 0;
  return callJava(context, c.staticInitializer).thrown;
}

[[noreturn]] void fail(ExecutionContext& context, Address classRecord, Address thrown) {
  monitorExit(context, classRecord);
  if (isSubclassOf(classOf(thrown), kernel().classes.error)) throwJava(thrown);
  throwJava(newException(kernel().classes.error));
}

// A platform class initialised on first use (an image class not visible by name) whose
// initialiser failed is not failed for good: what failed it came from the code that used it
// first (a heap it had filled, a stack it had used up), which an initialisation at start-up
// never met, so its next use runs the initialiser again.
bool triedAgainAfterFailure(const ClassRecord& c) {
  return (c.flags & class_flags::kVisibleByName) == 0;
}

[[noreturn]] void failedEarlier(ExecutionContext& context, Address classRecord) {
  monitorExit(context, classRecord);
  throwJava(newException(kernel().classes.noClassDefFoundError));
}

}  // namespace

void ensureInitialized(ExecutionContext& context, Address classRecord) {
  ClassRecord& c = classRecordAt(classRecord);
  if ((c.flags & class_flags::kInitialized) != 0) return;
  if (c.initState != 0) {
    auto* state = at<std::uint8_t>(c.initState);
    if (isDone(*state)) return;
    monitorEnter(context, classRecord);
    if (*state == kStateFresh) {
      *state = kStateRunning;
      if (Address thrown = runInitializers(context, classRecord)) {
        *state = kStateFailed;
        fail(context, classRecord, thrown);
      }
      *state = kStateDone;
    } else if (*state != kStateRunning && !isDone(*state)) {
      failedEarlier(context, classRecord);
    }
    monitorExit(context, classRecord);
    return;
  }
  monitorEnter(context, classRecord);
  if ((c.flags & class_flags::kInitStarted) == 0) {
    c.flags |= class_flags::kInitStarted;
    if (Address thrown = runInitializers(context, classRecord)) {
      c.flags &= triedAgainAfterFailure(c) ? ~class_flags::kInitStarted : ~class_flags::kInitNotFailed;
      fail(context, classRecord, thrown);
    }
    c.flags |= class_flags::kInitialized;
  } else if ((c.flags & class_flags::kInitNotFailed) == 0) {
    failedEarlier(context, classRecord);
  }
  monitorExit(context, classRecord);
}

}  // namespace brevanic::kernel
