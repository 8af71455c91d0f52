// Compiled-code fixtures run through the real trampoline, call-in, trap stubs and runtime
// entries (ARM only).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "codemap/code_map_builder.h"
#include "exception_world.h"
#include "kernel/calls/call_in.h"
#include "kernel/calls/exception_support.h"
#include "kernel/calls/native_frame.h"
#include "kernel/classes/class_records.h"
#include "kernel/heap/context_roots.h"
#include "kernel/heap/garbage_collector.h"
#include "kernel/heap/kernel_roots.h"
#include "kernel/threads/monitor.h"
#include "layout/compiled_frame.h"
#include "layout/library_layout.h"
#include "layout/lock_record.h"
#include "layout/string_layout.h"
#include "layout/vm_thread.h"
#include "type_hierarchy.h"

extern "C" {
// Global table that setTable() refills. Its five slots hold at most four rows and the empty one
// that ends them.
extern brevanic::kernel::ExceptionTableEntry fixture_outerTable[5];
extern char fixture_outer[], fixture_outerCall[], fixture_outerAfterCall[];
extern char fixture_handler1[], fixture_handler2[], fixture_handler3[];
extern char fixture_divideTwoDeep[], fixture_middleCall[], fixture_divideCall[];
extern char fixture_divide[], fixture_divideReturn[];
extern char fixture_loadField[], fixture_nullCheck[];
extern char fixture_synchronizedLoad[], fixture_releasedThenTrap[];
extern char fixture_throw[], fixture_throwCall[];
extern char fixture_explicitTrap[], fixture_explicitTrapCall[], fixture_rethrowStub[];
extern char fixture_throughKernel[], fixture_nativeCall[];
extern char fixture_recurse[], fixture_recurseLarge[];
extern char fixture_interfaceCall[];
extern char fixture_throwLoop[], fixture_loopHandler[];
extern char fixture_sixArguments[];
extern char fixture_initializerGuard[], fixture_initializerBody[];
extern std::uint32_t fixture_initClass, fixture_initRuns, fixture_initFails;
// The asm labels bind these declarations to entry symbols whose names contain a dot, which a C++
// identifier cannot.
extern char entryIsInstance[] __asm__("TypeCheck.isInstance");
extern char entryCheckCast[] __asm__("TypeCheck.checkCast");
extern char entryCheckArrayStore[] __asm__("TypeCheck.checkArrayStore");
extern char entryNewObject[] __asm__("Heap.newObject");
// These global names are the entries that compiled code calls. Inside the kernel namespace the
// plain names reach the C++ functions taking a context, so tests write ::monitorEnter and
// ::monitorExit when they mean the entries.
extern char monitorEnter[], monitorExit[];
extern char entryNewArray[] __asm__("Heap.newArray");
extern char entryNewArrayOfArrays[] __asm__("Heap.newArrayOfArrays");
extern char copiedString[], bufferToString[];
extern char copyForward[], copyBackward[], zeroFill[], callPointer[];
std::uint32_t fixture_native(std::uint32_t callee, std::uint32_t argument);
std::uint32_t fixture_sum(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t);
}

namespace brevanic::kernel::testing {
namespace {

Address code(const char* symbol) { return addressOf(symbol); }

}  // namespace
}  // namespace brevanic::kernel::testing

// Called from fixture_throughKernel: calls back into compiled code and passes on what it
// throws as the pending exception, as natives do.
extern "C" std::uint32_t fixture_native(std::uint32_t callee, std::uint32_t argument) {
  using namespace brevanic::kernel;
  // This is a second call-in, made while the one that started the test is still active, so
  // compiled and C++ frames alternate on the stack.
  JavaCall call = callJava(currentContext(), callee, {argument});
  // The exception is parked in the context, not thrown through C++. The result word is returned
  // either way, so pendingException alone marks a failure.
  if (call.thrown != 0) currentContext().pendingException = call.thrown;
  return static_cast<std::uint32_t>(call.result);
}

// Called from fixture_sixArguments with six argument words: a weighted sum of them.
extern "C" std::uint32_t fixture_sum(std::uint32_t a0, std::uint32_t a1, std::uint32_t a2,
                                     std::uint32_t a3) {
  using namespace brevanic::kernel;
  // The first four words arrive as ordinary parameters. Indices count all argument words from 0,
  // so 4 and 5 are the two on the caller's stack.
  std::uint32_t a4 = stackArgumentWord(currentContext(), 4);
  std::uint32_t a5 = stackArgumentWord(currentContext(), 5);
  // Each argument has its own decimal place, so a swapped or misread word shows in the sum: 1 to 6
  // in order give 1 + 20 + 300 + 4000 + 50000 + 600000 = 654321.
  return a0 + 10 * a1 + 100 * a2 + 1000 * a3 + 10000 * a4 + 100000 * a5;
}

namespace brevanic::kernel::testing {
namespace {

// Runs compiled fixtures through callJava(). Most tests go by way of fixture_outer: setTable() or
// catchAllInOuter() decides what that frame catches, then outer() calls a fixture through it and
// reports what came back. The fixture object is new for each test, but fixture_outerTable is a
// global that keeps its rows, so a test that expects a catch must set the table first.
class EntriesTest : public ::testing::Test {
 protected:
  EntriesTest() { w.useJavaStack(64 * 1024, 4096); }

  // The empty row written last ends the table, so longer contents from an earlier call no longer
  // count. At most four rows may be passed, as the array has five slots.
  void setTable(const std::vector<ExceptionTableEntry>& entries) {
    std::size_t n = 0;
    for (const ExceptionTableEntry& e : entries) fixture_outerTable[n++] = e;
    fixture_outerTable[n] = ExceptionTableEntry{};
  }
  // The whole call site of fixture_outer, caught by handler1 for any exception.
  void catchAllInOuter() {
    // A row is start, end, handler and caught class. The end is exclusive, and class 0 matches any
    // exception.
    setTable({{code(fixture_outerCall), code(fixture_outerAfterCall), code(fixture_handler1), 0}});
  }

  // fixture_outer(a0, a1, a2, callee): (handler or 0 and result, exception or 0)
  struct Outcome {
    // Without an exception this is the callee's own result, so a 1 or 2 names a handler only when
    // the exception is not 0.
    std::uint32_t r0;
    Address exception;
  };
  // Passes the callee as the fourth argument word and also checks the clean-up: nothing may leave
  // fixture_outer, the chain of call-ins must be empty and the kernel stack back at its top. A
  // test whose exception is meant to escape must use callJava() itself, since the first check
  // would fail here.
  Outcome outer(const char* callee, std::uint32_t a0 = 0, std::uint32_t a1 = 0,
                std::uint32_t a2 = 0) {
    JavaCall call = callJava(w.context, code(fixture_outer), {a0, a1, a2, code(callee)});
    EXPECT_EQ(call.thrown, 0u);
    EXPECT_EQ(w.context.chain, 0u);
    EXPECT_EQ(w.context.kernelPosition, w.context.kernelStackHigh);
    // The 64-bit result carries two words: the low one is the handler number or result, the high
    // one the exception.
    return {static_cast<std::uint32_t>(call.result), static_cast<Address>(call.result >> 32)};
  }

  // Reads elements from the innermost frame outwards. Asking for one more than the frames expected
  // also shows the 0 that ends the trace.
  std::vector<Address> trace(Address exception, int count) {
    std::vector<Address> t;
    for (int n = 0; n < count; ++n) t.push_back(stackTraceElement(exception, n));
    return t;
  }

  ExceptionWorld w;
};

TEST_F(EntriesTest, DivideByZeroTwoFramesDownIsCaughtByTheMatchingEntry) {
  Address call = code(fixture_outerCall), after = code(fixture_outerAfterCall);
  // All three rows cover the same call. The first names another class and must be passed over, and
  // the catch-all comes too late, so handler 2 runs only if rows are matched by class and in table
  // order.
  setTable({{call, after, code(fixture_handler1), w.classes.nullPointerException},
            {call, after, code(fixture_handler2), w.classes.arithmeticException},
            {call, after, code(fixture_handler3), 0}});
  // A divisor of 5 takes the same path without a trap, 42 / 5 = 8, and no handler may touch the
  // result.
  Outcome ok = outer(fixture_divideTwoDeep, 42, 5);
  EXPECT_EQ(ok.r0, 8u);
  EXPECT_EQ(ok.exception, 0u);

  Outcome caught = outer(fixture_divideTwoDeep, 42, 0);
  EXPECT_EQ(caught.r0, 2u);  // not 99: r4 came back from the middle frame's save area
  ASSERT_NE(caught.exception, 0u);
  EXPECT_EQ(classOf(caught.exception), w.classes.arithmeticException);
  // The innermost element is the label of the divide call itself, while the two callers are
  // recorded 3 bytes past their call labels, still inside the range that the table covers. The 0
  // shows that the trace ends at the call-in.
  EXPECT_EQ(trace(caught.exception, 4),
            (std::vector<Address>{code(fixture_divideCall), code(fixture_middleCall) + 3,
                                  call + 3, 0}));
}

TEST_F(EntriesTest, RangesEndBeforeTheirEndAndEntriesMatchInOrder) {
  Address start = code(fixture_outer), call = code(fixture_outerCall);
  Address after = code(fixture_outerAfterCall);
  Address h1 = code(fixture_handler1), h2 = code(fixture_handler2);
  const Address arith = w.classes.arithmeticException;
  struct Case {
    const char* name;
    std::vector<ExceptionTableEntry> table;
    std::uint32_t handler;  // 0: the exception leaves fixture_outer
  };
  // The row {start, call} ends exactly at the call and so does not cover it. In the last case the
  // other row begins only past the call, so neither matches and the exception leaves the frame.
  // The two middle cases hold the same rows in opposite order, and the first that matches wins.
  const Case cases[] = {
      {"range ending at the call", {{start, call, h1, 0}, {call, after, h2, arith}}, 2},
      {"catch-all first", {{call, after, h1, 0}, {call, after, h2, arith}}, 1},
      {"typed first", {{call, after, h2, arith}, {call, after, h1, 0}}, 2},
      {"no entry covers the call", {{start, call, h1, 0}, {after, after + 8, h2, 0}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setTable(c.table);
    // Goes past outer(), which would report the escaping exception of the last case as a failure.
    // The operands 1 and 0 raise the ArithmeticException.
    JavaCall result = callJava(w.context, code(fixture_outer), {1, 0, 0, code(fixture_divideTwoDeep)});
    if (c.handler == 0) {
      ASSERT_NE(result.thrown, 0u);
      EXPECT_EQ(classOf(result.thrown), arith);
    } else {
      EXPECT_EQ(result.thrown, 0u);
      EXPECT_EQ(static_cast<std::uint32_t>(result.result), c.handler);
    }
    // The chain must be empty whether a handler took the exception or it went out to the caller.
    EXPECT_EQ(w.context.chain, 0u);
  }
}

TEST_F(EntriesTest, NullCheckTrapBecomesNullPointerException) {
  catchAllInOuter();
  Address object = w.newPlainObject();
  // fixture_loadField reads the word at offset 12. The run with a real object comes first and
  // shows that the check lets it through.
  wordAt(object + 12) = 1234;
  EXPECT_EQ(outer(fixture_loadField, object).r0, 1234u);
  Outcome caught = outer(fixture_loadField, 0);
  EXPECT_EQ(caught.r0, 1u);
  EXPECT_EQ(classOf(caught.exception), w.classes.nullPointerException);
  // The trap's own address is recorded, without the 3 bytes added for a caller's frame.
  EXPECT_EQ(stackTraceElement(caught.exception, 0), code(fixture_nullCheck));

  // With no frame in between to catch it, the exception must come back through the call-in in
  // thrown.
  JavaCall uncaught = callJava(w.context, code(fixture_loadField), {0});
  ASSERT_NE(uncaught.thrown, 0u);
  EXPECT_EQ(classOf(uncaught.thrown), w.classes.nullPointerException);
}

TEST_F(EntriesTest, UnwindingASynchronizedFrameReleasesItsMonitor) {
  catchAllInOuter();
  Address lock = w.newPlainObject();
  Address object = w.newPlainObject();
  wordAt(object + 12) = 77;
  EXPECT_EQ(outer(fixture_synchronizedLoad, lock, object).r0, 77u);
  // One level of locking never inflates, so the release puts the lock word back to 0. After
  // inflation the word would go on naming the record.
  EXPECT_EQ(at<ObjectHeader>(lock)->lock, 0u);

  // The lock is taken before the null object traps, so only the unwinder can release it: the
  // method's own exit is not reached.
  Outcome caught = outer(fixture_synchronizedLoad, lock, 0);
  EXPECT_EQ(classOf(caught.exception), w.classes.nullPointerException);
  EXPECT_EQ(at<ObjectHeader>(lock)->lock, 0u);

  // Held once already: the method re-enters (inflating) and unwinding gives back its level.
  monitorEnter(w.context, lock);
  caught = outer(fixture_synchronizedLoad, lock, 0);
  EXPECT_EQ(classOf(caught.exception), w.classes.nullPointerException);
  // Exactly the level taken before the call must remain. One release too many fails here, and one
  // too few fails after the monitorExit() below.
  EXPECT_TRUE(isHeldByCurrentThread(w.context, lock));
  monitorExit(w.context, lock);
  EXPECT_FALSE(isHeldByCurrentThread(w.context, lock));
}

TEST_F(EntriesTest, MonitorReleasedByTheMethodItselfSurfacesAsIllegalMonitorState) {
  catchAllInOuter();
  Address lock = w.newPlainObject();
  Outcome caught = outer(fixture_releasedThenTrap, lock);
  // Compared by identity: the exception is the very object in the kernel root, not a new one of
  // its class, and it takes the place of the one that started the unwinding.
  EXPECT_EQ(caught.exception, kernelRoot(KernelRoot::kIllegalMonitorStateException));
}

// The monitor entries' inline paths over a record leave it as the C++ would: re-entry
// counts, only the last exit frees and unlinks, a record under another held one is
// unlinked from the middle of the held list, and exits beyond the entries raise.
TEST_F(EntriesTest, MonitorEntriesKeepAnInflatedRecordExact) {
  // Both helpers return what the entry threw, so 0 means success and an error can be checked by
  // its class.
  auto enter = [&](Address object) {
    return callJava(w.context, code(::monitorEnter), {object}).thrown;
  };
  auto exit = [&](Address object) {
    return callJava(w.context, code(::monitorExit), {object}).thrown;
  };
  VMThread& self = vmThreadAt(w.thread);
  Address object = w.newPlainObject();
  ASSERT_EQ(enter(object), 0u);
  // While the lock is thin, the lock word is simply the address of the owning thread.
  EXPECT_EQ(at<ObjectHeader>(object)->lock, w.thread);
  ASSERT_EQ(enter(object), 0u);  // thin re-entry inflates
  Address record = at<ObjectHeader>(object)->lock;
  ASSERT_EQ(classOf(record), w.classes.lockRecord);
  // A reference to the record itself, so the checks further down see what the entries write there.
  const LockRecord& r = *at<LockRecord>(record);
  // recursion counts the entries beyond the first. It is 1 after the two above, and three more
  // make it 4 for five levels in all.
  for (int depth = 2; depth <= 4; ++depth) ASSERT_EQ(enter(object), 0u);
  EXPECT_EQ(r.recursion, 4);
  for (int depth = 4; depth > 0; --depth) {
    ASSERT_EQ(exit(object), 0u);
    // The exit at depth 4 lowers the count to 3, the one at depth 1 to 0. The thread still owns
    // the record at 0, and only the fifth exit, after the loop, frees it.
    EXPECT_EQ(r.recursion, depth - 1);
    EXPECT_TRUE(isHeldByCurrentThread(w.context, object));
  }
  ASSERT_EQ(exit(object), 0u);
  EXPECT_FALSE(isHeldByCurrentThread(w.context, object));
  // Freeing clears the owner, the locked flag and the thread's held list, but the record stays
  // attached to the object, and the next entry takes it again.
  EXPECT_EQ(r.owner, 0u);
  EXPECT_EQ(r.flags & kLockRecordLocked, 0);
  EXPECT_EQ(self.heldLocks, 0u);
  // The sixth exit has no entry to match, so it must raise and not lower a count that is already
  // 0.
  Address unheld = exit(object);
  ASSERT_NE(unheld, 0u);
  EXPECT_EQ(classOf(unheld), w.classes.illegalMonitorStateException);

  // A free record taken inline goes on the held list; leaving it while a later one is
  // still held unlinks it from behind that one.
  Address later = w.newPlainObject();
  // Two levels taken and left through the C++ functions inflate this lock and leave it a free
  // record, so both objects now enter by way of a record.
  monitorEnter(w.context, later);
  monitorEnter(w.context, later);
  monitorExit(w.context, later);
  monitorExit(w.context, later);
  Address laterRecord = at<ObjectHeader>(later)->lock;
  ASSERT_EQ(enter(object), 0u);
  EXPECT_EQ(r.owner, w.thread);
  EXPECT_EQ(self.heldLocks, record);
  ASSERT_EQ(enter(later), 0u);
  // The newest record heads the list and links to the older one through nextHeld.
  EXPECT_EQ(self.heldLocks, laterRecord);
  EXPECT_EQ(at<LockRecord>(laterRecord)->nextHeld, record);
  // Leaves the older lock first. The head must stay, and its link must go from this record to 0.
  ASSERT_EQ(exit(object), 0u);
  EXPECT_EQ(self.heldLocks, laterRecord);
  EXPECT_EQ(at<LockRecord>(laterRecord)->nextHeld, 0u);
  EXPECT_FALSE(isHeldByCurrentThread(w.context, object));
  ASSERT_EQ(exit(later), 0u);
  EXPECT_EQ(self.heldLocks, 0u);

  // Another thread's record: neither taken nor left by this one.
  Address other = w.world.take(sizeof(VMThread));
  // The owner and the flag are all that is set to make the record look held elsewhere. The exit
  // must raise and leave the owner as it is.
  at<LockRecord>(record)->owner = other;
  at<LockRecord>(record)->flags |= kLockRecordLocked;
  Address foreign = exit(object);
  ASSERT_NE(foreign, 0u);
  EXPECT_EQ(classOf(foreign), w.classes.illegalMonitorStateException);
  EXPECT_EQ(r.owner, other);
}

// An image object (a class record: every static synchronized method) locks in its slot of
// the side table, inline as a heap object in its lock word: only its own slot changes, the
// C++ reads the same state, re-entry inflates into the slot and the record's paths follow,
// and another thread's slot is neither left nor cleared.
TEST_F(EntriesTest, MonitorEntriesLockAnImageObjectInItsSideTableSlot) {
  auto enter = [&](Address object) {
    return callJava(w.context, code(::monitorEnter), {object}).thrown;
  };
  auto exit = [&](Address object) {
    return callJava(w.context, code(::monitorExit), {object}).thrown;
  };
  Address objects = w.world.makeArrayClass(w.world.objectClass(), ElementShift::kWord);
  kernelRoot(KernelRoot::kLockSideTable) = w.heap.newArray(5, objects);
  // Reads the root anew at each use and returns a reference, so a test can both check slot k and
  // store into it.
  auto slot = [&](std::uint32_t k) -> std::uint32_t& {
    return wordAt(kernelRoot(KernelRoot::kLockSideTable) + kArrayElementsOffset + 4 * k);
  };
  Address image = w.world.take(16);
  at<ObjectHeader>(image)->status = kStatusImageBits;
  // An image object's lock word is odd and names its slot: 2 * 3 + 1 = 7 stands for slot 3. It
  // must still read 7 while the object is locked, as the state lives in the slot.
  at<ObjectHeader>(image)->lock = 2 * 3 + 1;

  ASSERT_EQ(enter(image), 0u);
  EXPECT_EQ(slot(3), w.thread);
  // The two neighbours are or-ed together, which gives 0 only if both are untouched.
  EXPECT_EQ(slot(2) | slot(4), 0u);
  EXPECT_EQ(at<ObjectHeader>(image)->lock, 7u);
  EXPECT_TRUE(isHeldByCurrentThread(w.context, image));
  ASSERT_EQ(exit(image), 0u);
  EXPECT_EQ(slot(3), 0u);
  EXPECT_FALSE(isHeldByCurrentThread(w.context, image));

  ASSERT_EQ(enter(image), 0u);
  ASSERT_EQ(enter(image), 0u);  // thin re-entry inflates into the slot
  // Inflation has replaced the thread's address in the slot by that of the record.
  Address record = slot(3);
  ASSERT_EQ(classOf(record), w.classes.lockRecord);
  ASSERT_EQ(enter(image), 0u);
  // Three entries give a recursion of 2, since the first is not counted. It then takes three exits
  // to free the record.
  EXPECT_EQ(at<LockRecord>(record)->recursion, 2);
  for (int depth = 3; depth > 0; --depth) ASSERT_EQ(exit(image), 0u);
  EXPECT_EQ(at<LockRecord>(record)->owner, 0u);
  EXPECT_FALSE(isHeldByCurrentThread(w.context, image));
  Address unheld = exit(image);
  ASSERT_NE(unheld, 0u);
  EXPECT_EQ(classOf(unheld), w.classes.illegalMonitorStateException);

  Address other = w.world.take(sizeof(VMThread));
  // Moves the object to slot 1, as 2 * 1 + 1 = 3, away from the record left in slot 3. Another
  // thread's address in the new slot makes it a thin lock held elsewhere.
  at<ObjectHeader>(image)->lock = 2 * 1 + 1;
  slot(1) = other;
  Address foreign = exit(image);
  ASSERT_NE(foreign, 0u);
  EXPECT_EQ(classOf(foreign), w.classes.illegalMonitorStateException);
  EXPECT_EQ(slot(1), other);
}

TEST_F(EntriesTest, ThrowRaisesTheObjectAndNullRaisesNullPointerException) {
  catchAllInOuter();
  Address thrown = w.heap.newObject(w.classes.arrayStoreException);
  // The same object must arrive at the handler, neither wrapped nor copied.
  EXPECT_EQ(outer(fixture_throw, thrown).exception, thrown);
  Outcome npe = outer(fixture_throw, 0);
  EXPECT_EQ(classOf(npe.exception), w.classes.nullPointerException);
  // For a null operand the trace begins at the throw call itself, as that is where the new
  // exception arises.
  EXPECT_EQ(stackTraceElement(npe.exception, 0), code(fixture_throwCall));
}

TEST_F(EntriesTest, ExplicitTrapAndRethrowDispatchFromTheirCallers) {
  catchAllInOuter();
  Outcome trap = outer(fixture_explicitTrap, 6);
  EXPECT_EQ(classOf(trap.exception), w.classes.classCastException);
  EXPECT_EQ(trace(trap.exception, 2),
            (std::vector<Address>{code(fixture_explicitTrapCall), code(fixture_outerCall) + 3}));
  Address pending = w.heap.newObject(w.classes.arrayStoreException);
  // The stub gets the exception as its argument and must hand on that very object to the handler
  // of the calling frame.
  Outcome rethrown = outer(fixture_rethrowStub, pending);
  EXPECT_EQ(rethrown.r0, 1u);
  EXPECT_EQ(rethrown.exception, pending);
}

TEST_F(EntriesTest, ExceptionCrossingACallInIsRethrownInTheOuterJavaFrame) {
  catchAllInOuter();
  Address object = w.newPlainObject();
  wordAt(object + 12) = 5;
  // fixture_throughKernel calls fixture_native, which calls fixture_loadField through an inner
  // call-in. The value 5 shows that arguments and result survive both crossings.
  EXPECT_EQ(outer(fixture_throughKernel, code(fixture_loadField), object).r0, 5u);

  Outcome caught = outer(fixture_throughKernel, code(fixture_loadField), 0);
  EXPECT_EQ(caught.r0, 1u);
  EXPECT_EQ(classOf(caught.exception), w.classes.nullPointerException);
  // One trace spans both call-ins: the null check, the native call and the outer call. The C++
  // function between them leaves no element of its own.
  EXPECT_EQ(trace(caught.exception, 4),
            (std::vector<Address>{code(fixture_nullCheck), code(fixture_nativeCall) + 3,
                                  code(fixture_outerCall) + 3, 0}));
}

TEST_F(EntriesTest, StackOverflowRaisesThePreallocatedErrorAndTheStackRecovers) {
  catchAllInOuter();
  Address limit = w.context.stackLimit;
  // The large variant is run between two passes of the plain one, so the last pass shows that the
  // stack is still usable after two overflows.
  for (const char* recurse : {fixture_recurse, fixture_recurseLarge, fixture_recurse}) {
    Outcome caught = outer(recurse);
    EXPECT_EQ(caught.r0, 1u);
    EXPECT_EQ(caught.exception, kernelRoot(KernelRoot::kStackOverflowError));
    // A limit left changed would move the point at which the next overflow is noticed.
    EXPECT_EQ(w.context.stackLimit, limit);
  }
}

TEST_F(EntriesTest, CollectionsWhileThrowingKeepWhatCompiledCodeHolds) {
  // Maps of the two call sites on the way: the loop holds its object in r5 alone.
  codemap::CodeMapBuilder builder(code(fixture_divide));
  // Mask words of the registers that hold references at a call site: none at the divide's return,
  // and bit 1, which stands for r5, in the loop.
  const std::uint32_t none[] = {0};
  const std::uint32_t r5[] = {1u << 1};
  ASSERT_TRUE(builder.addCallSite(code(fixture_divideReturn), none));
  ASSERT_TRUE(builder.addCallSite(code(fixture_loopHandler), r5));
  std::vector<std::uint32_t> map = builder.finish(code(fixture_loopHandler) + 4);
  constexpr std::uint32_t kRegion = 7;
  // newRegion() answers nullptr on success. The region number is what removeRegions() takes at the
  // end.
  ASSERT_EQ(kernel().codeMaps.newRegion(map.data(), map.size(), kRegion), nullptr);

  RootSet roots;
  // The roots are the kernel's own slots and the frames of the running context, which are read by
  // means of the code maps registered above. Without the r5 mask nothing would tell the collector
  // about the held object.
  roots.addExactSlots(kernelRootSlots());
  RunningContextRoots running(kernel().codeMaps);
  roots.addSource(running);
  GarbageCollector collector(w.heap, roots, CollectorImage{});
  collector.setVerifyEachCollection(true);
  w.heap.registerCollector(&collector);

  Address held = w.heap.newObject(w.classes.arithmeticException);
  // The loop throws 12000 times and then answers the word at offset 12 of the held object, so a
  // lost or overwritten object shows as a value other than 0x5EED.
  wordAt(held + 12) = 0x5EED;
  // Each throw allocates an exception and its trace: far more than the heap holds.
  JavaCall loop = callJava(w.context, code(fixture_throwLoop), {12000, held});
  EXPECT_EQ(loop.thrown, 0u);
  EXPECT_EQ(static_cast<std::uint32_t>(loop.result), 0x5EEDu);
  EXPECT_GT(collector.collections(), 0u);
  roots.removeSource(running);
  kernel().codeMaps.removeRegions(kRegion);
}

// Over a fragmented free list, the allocation entries leave exactly what the C++
// first-fit search leaves (the same addresses, splits, list head and byte count) whether
// they take the chunk inline or hand over, and every word but the class word and an
// array's length comes out zeroed however dirty the chunk was.
TEST_F(EntriesTest, AllocationEntriesFollowTheFirstFitSearchExactly) {
  Address ints = w.world.makeArrayClass(w.world.makePrimitiveClass(ElementShift::kWord),
                                        ElementShift::kWord);
  Address bytes = w.world.makeArrayClass(w.world.makePrimitiveClass(ElementShift::kByte),
                                         ElementShift::kByte);
  Address object = w.world.objectClass();
  // Takes 40 bytes, more than the first free chunk of 32, so the very first request already has to
  // pass a chunk over.
  Address wide = w.world.makeClass(0, 40, object);
  constexpr std::int32_t kRegionBytes = 8192;
  Address region = w.heap.newArray(kRegionBytes, bytes);
  struct Request {
    Address type;
    std::int32_t length;  // -1: an object
  };
  const Request requests[] = {{wide, -1},  {object, -1}, {bytes, 100}, {ints, 0},
                              {ints, 5},   {object, -1}, {bytes, 300}, {wide, -1},
                              {ints, 60},  {object, -1}, {bytes, 1},   {ints, 1000}};
  auto run = [&](bool entries) {
    // Dirties the whole region first, so that a word an allocation fails to clear shows up in the
    // checks below.
    std::memset(at<void>(region), 0xA5, kRegionBytes);
    w.heap.resetFreeList();
    Address chunk = region;
    // Neighbouring chunks in address order, 8064 bytes in all and so inside the 8192 just filled.
    // An array of 100 bytes fits none of the first four and must split the one of 512.
    for (std::uint32_t size : {32u, 64u, 96u, 32u, 512u, 160u, 7168u}) {
      w.heap.appendFreeChunk(chunk, size);
      chunk += size;
    }
    w.heap.setAllocatedBytes(1000);
    std::vector<std::uint32_t> seen;
    for (const Request& r : requests) {
      Address made;
      if (entries) {
        JavaCall call = r.length < 0
            ? callJava(w.context, code(entryNewObject), {r.type})
            : callJava(w.context, code(entryNewArray), {static_cast<std::uint32_t>(r.length), r.type});
        // Reported with ADD_FAILURE and a return, because gtest's ASSERT macros cannot be used in
        // a function that returns a value.
        if (call.thrown != 0) {
          ADD_FAILURE() << "raised";
          return seen;
        }
        made = static_cast<Address>(call.result);
      } else {
        made = r.length < 0 ? w.heap.newObject(r.type) : w.heap.newArray(r.length, r.type);
      }
      EXPECT_EQ(classOf(made), r.type);
      std::uint32_t bytesUsed = r.length < 0
          ? roundToGranule(classRecordAt(r.type).instanceSize)
          : roundToGranule(arrayBytes(r.length, elementShift(sizeWordOf(classRecordAt(r.type)))));
      // Word 0 is the class word and word 3 an array's length. The check runs on to the rounded
      // size, so the padding counts too: five ints use 16 + 20 = 36 bytes, and what follows up to
      // the granule must also be 0.
      for (std::uint32_t word = 1; word < bytesUsed / 4; ++word) {
        std::uint32_t expected = word == 3 && r.length >= 0 ? static_cast<std::uint32_t>(r.length) : 0;
        EXPECT_EQ(wordAt(made + 4 * word), expected) << "word " << word;
      }
      // Three numbers are noted for each request: where it was placed, the head of the free list
      // and the byte count. The comparison thus covers every step and not just the final state.
      seen.push_back(made - region);
      seen.push_back(w.heap.freeListHead() - region);
      seen.push_back(w.heap.allocatedBytes());
    }
    return seen;
  };
  // The two runs may be evaluated in either order, since each one refills the region and rebuilds
  // the free list and byte count before its first request.
  EXPECT_EQ(run(true), run(false));
}

// Under the collect torture the entries leave the creations it collects before to the C++,
// and count the others down as it would.
TEST_F(EntriesTest, AllocationEntriesKeepTheTortureCountdown) {
  RootSet roots;
  roots.addExactSlots(kernelRootSlots());
  RunningContextRoots running(kernel().codeMaps);
  roots.addSource(running);
  GarbageCollector collector(w.heap, roots, CollectorImage{});
  w.heap.registerCollector(&collector);
  // Every fourth creation is preceded by a collection, so the twelve below give 12 / 4 = 3. An
  // inline path that did not count its objects would give fewer.
  w.heap.setCollectEvery(4);
  for (int n = 0; n < 12; ++n) {
    ASSERT_EQ(callJava(w.context, code(entryNewObject), {w.world.objectClass()}).thrown, 0u);
  }
  EXPECT_EQ(collector.collections(), 3u);
  w.heap.setCollectEvery(0);
  roots.removeSource(running);
}

// A creation past the allocation budget, or with a pin mode set, goes to the C++: the
// first collects once and starts a fresh budget (the floor, with so little live), the
// second is pinned; the others are taken inline and counted off the budget. Budget and pin
// mode share one branch of the entries.
TEST_F(EntriesTest, AllocationEntriesHandOverPastTheBudgetOrWithAPinMode) {
  RootSet roots;
  roots.addExactSlots(kernelRootSlots());
  RunningContextRoots running(kernel().codeMaps);
  roots.addSource(running);
  GarbageCollector collector(w.heap, roots, CollectorImage{});
  w.heap.registerCollector(&collector);
  auto newObject = [&] {
    JavaCall call = callJava(w.context, code(entryNewObject), {w.world.objectClass()});
    EXPECT_EQ(call.thrown, 0u);
    return static_cast<Address>(call.result);
  };
  // The two fields state one limit twice, as a total of allocated bytes and as what is left of it,
  // so they have to be set together.
  auto spendAllBut = [&](std::int32_t left) {
    brevanic_allocationCursor->budgetEnd = w.heap.allocatedBytes() + left;
    brevanic_allocationCursor->budgetLeft = left;
  };
  const std::int32_t fresh = static_cast<std::int32_t>(Heap::kBudgetFloor);
  // Room for exactly two objects of 32 bytes. Both are taken without a collection, which brings
  // the budget to 0 and the byte count up by 64.
  spendAllBut(64);
  const std::uint32_t allocated = w.heap.allocatedBytes();
  newObject();
  newObject();
  EXPECT_EQ(w.heap.budgetLeft(), 0);
  EXPECT_EQ(w.heap.allocatedBytes(), allocated + 64);
  EXPECT_EQ(collector.collections(), 0u);
  EXPECT_FALSE(Heap::isPinned(newObject()));  // past the budget
  EXPECT_EQ(collector.collections(), 1u);
  // The object that caused the collection is charged to the new budget, so 32 bytes of it are
  // already gone.
  EXPECT_EQ(w.heap.budgetLeft(), fresh - 32);
  // A pinned request with the budget left (its escalation may collect for a pin area),
  // then with the budget spent.
  w.heap.pinNextAllocation();
  EXPECT_TRUE(Heap::isPinned(newObject()));
  // Both reasons to leave the inline path now hold at once: the request must still come out
  // pinned, and the spent budget must still bring a collection.
  spendAllBut(0);
  const std::uint32_t before = collector.collections();
  w.heap.pinNextAllocation();
  EXPECT_TRUE(Heap::isPinned(newObject()));
  EXPECT_GT(collector.collections(), before);
  EXPECT_GT(w.heap.budgetLeft(), 0);
  roots.removeSource(running);
}

// copiedString answers a String over a new array holding exactly the first n characters
// (its tail past them zero, the source untouched) whichever way it goes: both allocations
// inline, the String's handed to the C++ (the torture collecting before it: the filled
// array must survive as the C++'s root), or all of it (collecting before the array: the
// source must survive). Counts at, below and one past whole words and steps of eight.
TEST_F(EntriesTest, CopiedStringCopiesIntoAStringOfItsOwnOnEveryPath) {
  RootSet roots;
  roots.addExactSlots(kernelRootSlots());
  RunningContextRoots running(kernel().codeMaps);
  roots.addSource(running);
  GarbageCollector collector(w.heap, roots, CollectorImage{});
  collector.setVerifyEachCollection(true);
  w.heap.registerCollector(&collector);
  const Address chars = w.world.makeArrayClass(w.world.makePrimitiveClass(ElementShift::kShort),
                                               ElementShift::kShort);
  const Address savedCharArray = w.classes.charArray;
  // The String's class is passed as an argument but the array's is not, so the test puts its own
  // class into the shared record and restores the old one at the end.
  w.classes.charArray = chars;
  const Address string = w.world.makeClass(0, kStringObjectBytes, w.world.objectClass());
  constexpr std::int32_t kSourceLength = 40;
  std::uint32_t expectedCollections = 0;
  // With 0 nothing is collected. With 2 the array is only counted, and the String, being the
  // second creation, is preceded by a collection. With 1 both are.
  for (std::uint32_t every : {0u, 2u, 1u}) {
    for (std::int32_t n : {0, 1, 2, 3, 4, 7, 8, 9, 14, 15, 16, 17, 25, kSourceLength}) {
      NativeHandles handles(w.context);
      Address source = w.heap.newArray(kSourceLength, chars);
      // The handle keeps the source alive through the collections during the call, as it is read
      // again in the checks.
      handles.hold(source);
      for (std::int32_t i = 0; i < kSourceLength; ++i) {
        // Every character differs and has its high byte set, from 0xD800 up to 0xD800 + 7 * 39 =
        // 0xD911, so a shifted or truncated copy is noticed.
        at<std::uint16_t>(source + kArrayElementsOffset)[i] = static_cast<std::uint16_t>(0xD800 + 7 * i);
      }
      // Switched on for the call alone, so that making the source does not use up the count.
      w.heap.setCollectEvery(every);
      JavaCall call = callJava(w.context, code(copiedString), {source, static_cast<std::uint32_t>(n), string});
      w.heap.setCollectEvery(0);
      // The 14 lengths add 0, 14 and 28 collections for the three settings, 42 in all.
      expectedCollections += every == 0 ? 0 : every == 2 ? 1 : 2;
      ASSERT_EQ(call.thrown, 0u) << "n " << n << " every " << every;
      const Address made = static_cast<Address>(call.result);
      ASSERT_EQ(classOf(made), string);
      const auto& s = *at<StringObject>(made);
      // The offset field is a number of bytes from the start of the array object, so a String at
      // the first character holds the header size, not 0.
      EXPECT_EQ(s.offset, static_cast<std::int32_t>(kArrayElementsOffset));
      EXPECT_EQ(s.count, n);
      ASSERT_NE(s.value, source);
      ASSERT_EQ(classOf(s.value), chars);
      ASSERT_EQ(at<ArrayHeader>(s.value)->length, n);
      const std::uint32_t end = roundToGranule(arrayBytes(n, 1));
      // Goes past the last character to the rounded end of the array. For n = 1 the object uses 16
      // + 2 = 18 bytes, and the rest of its granule must read 0.
      for (std::uint32_t b = kArrayElementsOffset; b < end; b += 2) {
        const std::int32_t i = static_cast<std::int32_t>(b - kArrayElementsOffset) / 2;
        EXPECT_EQ(at<std::uint16_t>(s.value + b)[0], i < n ? 0xD800 + 7 * i : 0)
            << "character " << i << " of " << n << ", every " << every;
      }
      for (std::int32_t i = 0; i < kSourceLength; ++i) {
        EXPECT_EQ(at<std::uint16_t>(source + kArrayElementsOffset)[i], 0xD800 + 7 * i);
      }
    }
  }
  EXPECT_EQ(collector.collections(), expectedCollections);
  w.classes.charArray = savedCharArray;
  roots.removeSource(running);
}

// bufferToString makes a reused buffer's short line itself (its String over a copy, the
// torture collecting before the String at most) and declines, answering 0 with the buffer in
// r1 and nothing allocated, for a lock held, a buffer not reused, a count past the copied
// length and an array the torture collects before.
TEST_F(EntriesTest, BufferToStringMakesAReusedBuffersLineOrDeclines) {
  RootSet roots;
  roots.addExactSlots(kernelRootSlots());
  RunningContextRoots running(kernel().codeMaps);
  roots.addSource(running);
  GarbageCollector collector(w.heap, roots, CollectorImage{});
  collector.setVerifyEachCollection(true);
  w.heap.registerCollector(&collector);
  const Address chars = w.world.makeArrayClass(w.world.makePrimitiveClass(ElementShift::kShort),
                                               ElementShift::kShort);
  const Address string = w.world.makeClass(0, kStringObjectBytes, w.world.objectClass());
  const Address bufferClass = w.world.makeClass(0, sizeof(StringBufferObject), w.world.objectClass());
  struct Case {
    const char* what;
    std::int32_t count;
    std::uint8_t reused;
    bool locked;
    // The argument for setCollectEvery(), with 0 for no forced collections. The field after it
    // says whether a String is expected or the answer 0.
    std::uint32_t every;
    bool made;
  };
  constexpr std::int32_t kCopied = BREVANIC_BUFFER_COPIED_LENGTH;
  const Case cases[] = {{"empty", 0, 1, false, 0, true},
                        {"odd", 13, 1, false, 0, true},
                        {"the copied length", kCopied, 1, false, 0, true},
                        {"the String collected before", 21, 1, false, 2, true},
                        {"one past the copied length", kCopied + 1, 1, false, 0, false},
                        {"not reused", 5, 0, false, 0, false},
                        {"locked", 5, 1, true, 0, false},
                        {"the array collected before", 5, 1, false, 1, false}};
  for (const Case& c : cases) {
    NativeHandles handles(w.context);
    // Eight characters longer than the copied length, so the count one past that length still lies
    // inside the array and the refusal comes from the limit itself.
    Address value = w.heap.newArray(kCopied + 8, chars);
    handles.hold(value);
    Address buffer = w.heap.newObject(bufferClass);
    handles.hold(buffer);
    auto* b = at<StringBufferObject>(buffer);
    b->value = value;
    b->count = c.count;
    b->reused = c.reused;
    for (std::int32_t i = 0; i < kCopied + 8; ++i) {
      at<std::uint16_t>(value + kArrayElementsOffset)[i] = static_cast<std::uint16_t>(0x41 + i);
    }
    // A lock held by the calling thread itself is enough to make the routine decline.
    if (c.locked) at<ObjectHeader>(buffer)->lock = w.thread;
    // Both counters are read after the test's own allocations, so any difference belongs to the
    // call.
    const std::uint32_t collections = collector.collections();
    const std::uint32_t allocated = w.heap.allocatedBytes();
    w.heap.setCollectEvery(c.every);
    JavaCall call = callJava(w.context, code(bufferToString), {buffer, string});
    w.heap.setCollectEvery(0);
    ASSERT_EQ(call.thrown, 0u) << c.what;
    const Address made = static_cast<Address>(call.result);
    if (!c.made) {
      EXPECT_EQ(made, 0u) << c.what;
      EXPECT_EQ(static_cast<Address>(call.result >> 32), buffer) << c.what;
      EXPECT_EQ(collector.collections(), collections) << c.what;
      EXPECT_EQ(w.heap.allocatedBytes(), allocated) << c.what;
      continue;
    }
    ASSERT_NE(made, 0u) << c.what;
    ASSERT_EQ(classOf(made), string) << c.what;
    const auto& s = *at<StringObject>(made);
    EXPECT_EQ(s.count, c.count) << c.what;
    ASSERT_EQ(at<ArrayHeader>(s.value)->length, c.count) << c.what;
    for (std::int32_t i = 0; i < c.count; ++i) {
      EXPECT_EQ(at<std::uint16_t>(s.value + kArrayElementsOffset)[i], 0x41 + i) << c.what;
    }
    // The buffer keeps its array, as the String was built over a copy.
    EXPECT_EQ(at<StringBufferObject>(buffer)->value, value) << c.what;
    // A setting of 2 collects once, before the String, and 0 not at all. The case with 1 never
    // gets here, since it declines.
    EXPECT_EQ(collector.collections(), collections + (c.every ? 1 : 0)) << c.what;
  }
  roots.removeSource(running);
}

TEST_F(EntriesTest, InterfaceLookupAnswersTheGroupOrRaisesError) {
  catchAllInOuter();
  TypeHierarchy h(w);
  Address c = h.instances[3];
  Outcome found = outer(fixture_interfaceCall, c, h.i);
  EXPECT_EQ(found.exception, 0u);
  // The answer is the address of the group itself, so its first test is to read back the interface
  // that was asked for.
  EXPECT_EQ(at<InterfaceGroup>(found.r0)->interfaceClass, h.i);
  Outcome missing = outer(fixture_interfaceCall, c, h.k);
  EXPECT_EQ(classOf(missing.exception), w.classes.error);
}

TEST_F(EntriesTest, TypeCheckEntriesAgreeWithTheMatrix) {
  TypeHierarchy h(w);
  for (std::size_t row = 0; row < h.instances.size(); ++row) {
    for (std::size_t col = 0; col < h.classes.size(); ++col) {
      SCOPED_TRACE(::testing::Message() << "instance " << row << ", class " << col);
      // Rows are instances and columns classes. The same cell decides both entries: 1 or 0 from
      // isInstance, and the object or a ClassCastException from checkCast.
      bool expected = kInstanceMatrix[row][col] == '1';
      Address object = h.instances[row];
      JavaCall is = callJava(w.context, code(entryIsInstance), {object, h.classes[col]});
      EXPECT_EQ(static_cast<std::uint32_t>(is.result), expected ? 1u : 0u);
      JavaCall cast = callJava(w.context, code(entryCheckCast), {object, h.classes[col]});
      if (expected) {
        EXPECT_EQ(cast.thrown, 0u);
        EXPECT_EQ(static_cast<Address>(cast.result), object);
      } else {
        ASSERT_NE(cast.thrown, 0u);
        EXPECT_EQ(classOf(cast.thrown), w.classes.classCastException);
      }
    }
  }
  // Null is where the two entries differ: it is an instance of no class, yet a cast of it passes.
  EXPECT_EQ(static_cast<std::uint32_t>(callJava(w.context, code(entryIsInstance), {0, h.object}).result), 0u);
  EXPECT_EQ(callJava(w.context, code(entryCheckCast), {0, h.a}).thrown, 0u);
}

TEST_F(EntriesTest, ArrayStoreEntryChecksTypeBeforeIndex) {
  TypeHierarchy h(w);
  for (const ArrayStoreCase& t : arrayStoreCases(h, w.classes)) {
    SCOPED_TRACE(t.name);
    JavaCall call = callJava(w.context, code(entryCheckArrayStore),
                             {t.array, static_cast<std::uint32_t>(t.index), t.value});
    // raised is the expected exception class, or 0 for a store that must succeed. classOf() is
    // asked only when something was thrown.
    EXPECT_EQ(call.thrown == 0 ? 0 : classOf(call.thrown), t.raised);
    if (t.raised == 0) {
      // An accepted store must have reached its element. The elements begin at byte 16 and take 4
      // bytes each, so index 2 lies at 24.
      EXPECT_EQ(wordAt(t.array + 16 + 4 * t.index), t.value);
    }
  }
}

TEST_F(EntriesTest, AllocationEntriesAnswerObjectsOrRaise) {
  JavaCall object = callJava(w.context, code(entryNewObject), {w.classes.arithmeticException});
  ASSERT_EQ(object.thrown, 0u);
  EXPECT_EQ(classOf(static_cast<Address>(object.result)), w.classes.arithmeticException);
  Address ints = w.world.makeArrayClass(w.world.makePrimitiveClass(ElementShift::kWord),
                                        ElementShift::kWord);
  JavaCall array = callJava(w.context, code(entryNewArray), {5, ints});
  ASSERT_EQ(array.thrown, 0u);
  EXPECT_EQ(at<ArrayHeader>(static_cast<Address>(array.result))->length, 5);
  // The length travels as the word 0xFFFFFFFF and must be read as signed, not as a huge size.
  JavaCall negative = callJava(w.context, code(entryNewArray), {static_cast<std::uint32_t>(-1), ints});
  ASSERT_NE(negative.thrown, 0u);
  EXPECT_EQ(classOf(negative.thrown), w.classes.negativeArraySizeException);

  Address intArrays = w.world.makeArrayClass(ints, ElementShift::kWord);
  Address first = static_cast<Address>(array.result);
  // Takes the count, a ready-made first element and the outer class. The given array becomes
  // element 0, and the others are new arrays of the same length.
  JavaCall nested = callJava(w.context, code(entryNewArrayOfArrays), {3, first, intArrays});
  ASSERT_EQ(nested.thrown, 0u);
  Address outer = static_cast<Address>(nested.result);
  ASSERT_EQ(at<ArrayHeader>(outer)->length, 3);
  EXPECT_EQ(wordAt(outer + 16), first);
  // Element 2, the last of three, at 16 + 4 * 2 = 24.
  Address third = wordAt(outer + 24);
  EXPECT_NE(third, first);
  EXPECT_EQ(at<ArrayHeader>(third)->length, 5);
}

// A class's initialiser runs once and a failure sticks (NoClassDefFoundError from then on),
// for a run-time class (its state byte) and a program class of the image (visible by name);
// a platform class initialised on first use (not visible by name) runs its initialiser again
// at its next use after a failure.
TEST_F(EntriesTest, StaticInitialiserRunsOnceAndAFailureSticks) {
  // kInitialized is left out, so the first use has to run the initialiser.
  const std::uint32_t fresh = class_flags::kInitNotFailed | class_flags::kLoaded;
  enum Kind { kRunTime, kProgram, kPlatformOnUse };
  Address stateByte = w.world.take(4);
  for (Kind kind : {kRunTime, kProgram, kPlatformOnUse}) {
    for (bool fails : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "kind " << kind << (fails ? ", failing" : ", succeeding"));
      // Each round needs a record of its own, because the outcome sticks to the class. Visibility
      // by name is all that separates the program class from the platform class here.
      Address cls = w.world.makeClass(fresh | (kind == kPlatformOnUse ? 0 : class_flags::kVisibleByName),
                                      16, w.world.objectClass());
      classRecordAt(cls).staticInitializer = code(fixture_initializerBody);
      // Only this kind has a state byte. The same byte serves both rounds, so it is cleared before
      // the second.
      if (kind == kRunTime) {
        *at<std::uint8_t>(stateByte) = 0;
        classRecordAt(cls).initState = stateByte;
      }
      // The guard takes no arguments: the class to use, the run counter and the switch that makes
      // the initialiser fail all reach it through these globals.
      fixture_initClass = cls;
      fixture_initRuns = 0;
      fixture_initFails = fails;
      JavaCall first = callJava(w.context, code(fixture_initializerGuard));
      JavaCall second = callJava(w.context, code(fixture_initializerGuard));
      EXPECT_EQ(fixture_initRuns, fails && kind == kPlatformOnUse ? 2u : 1u);
      // The class must not stay locked by this thread, even when its initialiser was left by an
      // exception.
      EXPECT_FALSE(isHeldByCurrentThread(w.context, cls));
      if (!fails) {
        EXPECT_EQ(first.thrown, 0u);
        EXPECT_EQ(second.thrown, 0u);
        if (kind == kRunTime) {
          // A run-time class records success as 0xFF in its state byte, the other kinds as a flag
          // in the class record.
          EXPECT_EQ(*at<std::uint8_t>(stateByte), 0xFF);
        } else {
          EXPECT_NE(classRecordAt(cls).flags & class_flags::kInitialized, 0u);
        }
      } else {
        ASSERT_NE(first.thrown, 0u);
        EXPECT_EQ(classOf(first.thrown), w.classes.error);  // the ArithmeticException wrapped
        ASSERT_NE(second.thrown, 0u);
        EXPECT_EQ(classOf(second.thrown),
                  kind == kPlatformOnUse ? w.classes.error : w.classes.noClassDefFoundError);
      }
      // With the failure switched off, the third use runs the initialiser to its end and marks the
      // class, so the two failures left no lasting mark on it.
      if (kind == kPlatformOnUse && fails) {
        fixture_initFails = false;
        EXPECT_EQ(callJava(w.context, code(fixture_initializerGuard)).thrown, 0u);
        EXPECT_NE(classRecordAt(cls).flags & class_flags::kInitialized, 0u);
      }
    }
  }
}

TEST_F(EntriesTest, CopyAndZeroRoutinesHandleEveryAlignment) {
  Address buffer = w.world.take(512);
  auto* bytes = at<std::uint8_t>(buffer);
  std::vector<std::uint8_t> pattern(512), expected(512);
  // As 7 is odd, the bytes repeat only after 256, so a copy shifted by less than that does not
  // match.
  for (std::size_t n = 0; n < pattern.size(); ++n) pattern[n] = static_cast<std::uint8_t>(n * 7 + 3);
  struct Case {
    std::uint32_t from, to, count;
  };
  std::vector<Case> cases = {{0, 256, 0}, {0, 256, 3}, {1, 257, 100}, {3, 258, 200},
                             {0, 256, 31}, {4, 260, 64}, {2, 260, 77}, {0, 4, 200},
                             {5, 9, 150}, {1, 0, 130}};
  // Every count's last 31 bytes go by the bits of the count: each tail after whole blocks,
  // apart and overlapping by less than a step in either direction.
  for (std::uint32_t count = 0; count < 72; ++count) {
    for (Case c : {Case{0, 256, count}, Case{12, 4, count}, Case{4, 12, count},
                   Case{2, 258, count}}) {
      cases.push_back(c);
    }
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to << ", " << c.count);
    for (const char* routine : {copyForward, copyBackward}) {
      bool forward = routine == copyForward;
      // A forward copy onto the upper part of its own source would read bytes it has already
      // written, as in 0 -> 4 with 200 bytes. The next line leaves out the mirrored case: 12 -> 4
      // runs both ways up to 8 bytes, and only forward from 9.
      if (c.to > c.from && c.to < c.from + c.count && forward) continue;  // overlapping upwards
      if (c.to < c.from && c.from < c.to + c.count && !forward) continue;
      std::memcpy(bytes, pattern.data(), 512);
      expected = pattern;
      std::memmove(expected.data() + c.to, pattern.data() + c.from, c.count);
      callJava(w.context, code(routine), {buffer + c.from, buffer + c.to, c.count});
      // All 512 bytes are compared, so a write before or behind the destination shows as well.
      EXPECT_EQ(std::memcmp(bytes, expected.data(), 512), 0) << (forward ? "forward" : "backward");
    }
    std::memcpy(bytes, pattern.data(), 512);
    expected = pattern;
    std::memset(expected.data() + c.from, 0, c.count);
    callJava(w.context, code(zeroFill), {buffer + c.from, c.count});
    EXPECT_EQ(std::memcmp(bytes, expected.data(), 512), 0) << "zero";
  }
}

// Every length to 300 from every source alignment to every destination alignment, apart,
// and overlapping at every distance to 40 bytes either way (the direction the callers
// choose), against memmove; the bytes around the destination are compared as well.
TEST_F(EntriesTest, CopyRoutinesMatchMemmoveForEveryLengthAlignmentAndOverlap) {
  Address buffer = w.world.take(1024);
  auto* bytes = at<std::uint8_t>(buffer);
  std::vector<std::uint8_t> pattern(1024), expected(1024);
  for (std::size_t n = 0; n < pattern.size(); ++n) pattern[n] = static_cast<std::uint8_t>(n * 7 + 3);
  int failures = 0;
  auto copy = [&](const char* routine, std::uint32_t from, std::uint32_t to, std::uint32_t count) {
    std::memcpy(bytes, pattern.data(), pattern.size());
    expected = pattern;
    std::memmove(expected.data() + to, pattern.data() + from, count);
    callJava(w.context, code(routine), {buffer + from, buffer + to, count});
    // There are 301 * 8 * (16 + 81) = 233576 copies, so only the first ten mismatches are printed.
    // Each printed one already fails the test.
    if (std::memcmp(bytes, expected.data(), expected.size()) != 0 && ++failures <= 10) {
      ADD_FAILURE() << (routine == copyForward ? "forward " : "backward ") << from << " -> " << to
                    << ", " << count;
    }
  };
  for (std::uint32_t count = 0; count <= 300; ++count) {
    for (std::uint32_t from = 16; from < 24; ++from) {
      // These pairs never overlap, as the source ends at 23 + 300 = 323 at most and the
      // destination begins at 600, so both directions must work.
      for (std::uint32_t to = 600; to < 608; ++to) {
        copy(copyForward, from, to, count);
        copy(copyBackward, from, to, count);
      }
      for (int distance = -40; distance <= 40; ++distance) {
        // Starting from 216 to 223 leaves room for 40 bytes either way: the lowest destination is
        // 176, and the highest ends at 223 + 40 + 300 = 563. Downward moves and the copy onto
        // itself go forward, upward ones backward.
        copy(distance <= 0 ? copyForward : copyBackward, from + 200, from + 200 + distance, count);
      }
    }
  }
}

TEST_F(EntriesTest, ArgumentWordsBeyondFourAreReadFromTheCallersStack) {
  JavaCall call = callJava(w.context, code(fixture_sixArguments));
  EXPECT_EQ(static_cast<std::uint32_t>(call.result), 654321u);
}

TEST_F(EntriesTest, CallPointerPassesTheArgument) {
  Address object = w.newPlainObject();
  wordAt(object + 12) = 31;
  // The first word is the code to call and the second its argument. The field's value 31 comes
  // back only if both arrive in their places.
  EXPECT_EQ(static_cast<std::uint32_t>(callJava(w.context, code(callPointer), {code(fixture_loadField), object}).result), 31u);
}

}  // namespace
}  // namespace brevanic::kernel::testing
