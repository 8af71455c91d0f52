// Methods made by the code generator, linked against the real runtime entries and run
// through the call-in (ARM only): the frames, method words and stack checks the generator
// emits are the ones exception dispatch walks.
#include <sys/mman.h>

#include <gtest/gtest.h>

#include <optional>

#include "compiler/codegen/arm_code_generator.h"
#include "compiler/codegen/block_code_sink.h"
#include "compiler/codegen/code_address.h"
#include "exception_world.h"
#include "kernel/calls/call_in.h"
#include "kernel/calls/exception_support.h"
#include "kernel/classes/class_records.h"
#include "kernel/heap/kernel_roots.h"
#include "kernel/threads/monitor.h"
#include "layout/compiled_frame.h"

// Small methods are put together with the ARM code generator, linked into executable memory and
// run through callJava. While emitting, positions are the generator's virtual addresses; link()
// writes the finished code into the mapping, and real() turns a virtual address into the one that
// runs. Calls into the runtime are resolved by runtimeEntries. Methods therefore have to be
// emitted and ended first, then linked, and only then patched or called.
extern "C" char trapNullPointer[], trapError[], trapNoClassDef[], stackOverflow[],
    stackOverflowLargeFrame[], ensureInitialized[], lookupInterfaceMethod[],
    saveNativeCallRegisters[];
// Only the addresses of these entries are wanted, so they are declared as char arrays. The asm
// label names the linker symbol while the C++ name stays different, so it cannot collide with a
// function of that name.
extern "C" char monitorEnterEntry[] __asm__("monitorEnter");
extern "C" char monitorExitEntry[] __asm__("monitorExit");
extern "C" char methodMonitorEnterEntry[] __asm__("methodMonitorEnter");

namespace brevanic::kernel::testing {
namespace {

namespace cg = codegen;

// Maps a runtime entry to its address in this process. Any other kind of target, and any entry
// without a case, gives nullopt, so a test method that needs a further entry needs a case here.
std::optional<std::uint32_t> runtimeEntries(const cg::Target& target) {
  if (target.kind != cg::TargetKind::RuntimeEntry) return std::nullopt;
  switch (cg::RuntimeEntry(target.id)) {
    case cg::RuntimeEntry::TrapNullPointer: return addressOf(trapNullPointer);
    case cg::RuntimeEntry::ErrorTrap: return addressOf(trapError);
    case cg::RuntimeEntry::NoClassDefTrap: return addressOf(trapNoClassDef);
    case cg::RuntimeEntry::StackOverflow: return addressOf(stackOverflow);
    case cg::RuntimeEntry::StackOverflowLargeFrame: return addressOf(stackOverflowLargeFrame);
    case cg::RuntimeEntry::MonitorEnter: return addressOf(monitorEnterEntry);
    case cg::RuntimeEntry::MethodMonitorEnter: return addressOf(methodMonitorEnterEntry);
    case cg::RuntimeEntry::MonitorExit: return addressOf(monitorExitEntry);
    case cg::RuntimeEntry::EnsureInitialized: return addressOf(ensureInitialized);
    case cg::RuntimeEntry::LookupInterfaceMethod: return addressOf(lookupInterfaceMethod);
    case cg::RuntimeEntry::SaveNativeCallRegisters: return addressOf(saveNativeCallRegisters);
    default: return std::nullopt;
  }
}

// Arguments occupy the first locals, as outer's x and o in locals 0 and 1 show, so maxLocals must
// be at least argWords.
cg::MethodShape wordMethod(std::uint16_t argWords, std::uint16_t maxLocals) {
  cg::MethodShape shape;
  shape.argWords = argWords;
  shape.maxLocals = maxLocals;
  shape.maxStack = 2;
  shape.makesCalls = true;
  shape.result = cg::ResultKind::Word;
  return shape;
}

class GeneratedCodeTest : public ::testing::Test {
 protected:
  static constexpr std::size_t kSize = 4 * cg::kBlockSize;

  GeneratedCodeTest() {
    w.useJavaStack(64 * 1024, 4096);
    // Writable as well as executable: link() writes the code here, and a test may still patch a
    // method word afterwards.
    void* p = mmap(nullptr, kSize, PROT_READ | PROT_WRITE | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS,
                   -1, 0);
    EXPECT_NE(p, MAP_FAILED);
    memory_ = static_cast<std::uint8_t*>(p);
    base_ = addressOf(p);
    // The sink must exist before the generator, which is built on it. Declared in the same order,
    // they are destroyed in reverse, generator first.
    sink_.emplace(runtimeEntries, 4, base_);
    gen_.emplace(*sink_);
  }
  ~GeneratedCodeTest() override { munmap(memory_, kSize); }

  // For example, kCodeBase + 0x40 becomes base_ + 0x40.
  Address real(std::uint32_t virtualAddress) const { return base_ + (virtualAddress - cg::kCodeBase); }

  void link() {
    sink_->link(memory_, base_);
    // ARM does not keep the instruction cache in step with data writes; without this the processor
    // could run stale bytes.
    __builtin___clear_cache(reinterpret_cast<char*>(memory_), reinterpret_cast<char*>(memory_ + kSize));
  }

  ExceptionWorld w;
  std::uint8_t* memory_ = nullptr;
  Address base_ = 0;
  std::optional<cg::BlockCodeSink> sink_;
  std::optional<cg::ArmCodeGenerator> gen_;
};

TEST_F(GeneratedCodeTest, TrapInASynchronizedCalleeIsCaughtByItsCallersTable) {
  Address lock = w.newPlainObject();
  cg::ArmCodeGenerator& g = *gen_;

  // static synchronized int inner(Object o): o's word 3, with the null check.
  cg::MethodShape innerShape = wordMethod(1, 1);
  innerShape.isSynchronized = true;
  // A static synchronized method locks its class. A plain object stands in its place, so the test
  // can ask whether that lock is held.
  innerShape.classRecord = cg::Target::absolute(lock);
  std::uint32_t inner = g.beginMethod(innerShape, nullptr).entry;
  cg::Reg argument = g.frame().local(0).reg;
  g.nullCheck(argument, 0);
  // Byte offset 12 is word 3. The result is left in r5 here, while the unsynchronized outer leaves
  // its own in r0; the 99 expected below shows that it reaches the caller.
  g.emit(cg::loadWord(cg::r5, cg::Address::imm(argument, 12)));
  g.endMethod(false);

  // static int outer(int x, Object o): try { return inner(o); } catch (NPE e) { e + x }
  cg::MethodShape outerShape = wordMethod(2, 2);
  outerShape.hasExceptionTable = true;
  std::uint32_t outer = g.beginMethod(outerShape, nullptr).entry;
  cg::Reg x = g.frame().local(0).reg, o = g.frame().local(1).reg;
  g.mov(cg::r0, o);
  // Taken directly before the call, so that the table's range, callSite to callSite + 4, covers
  // exactly that one instruction.
  std::uint32_t callSite = g.position();
  g.call(cg::Target::code(inner), 0);
  cg::Label done;
  // On a normal return inner's result is already in r0 and the handler must be skipped.
  g.branch(cg::Cond::AL, done);
  std::uint32_t handler = g.position();
  // The handler starts with the exception in r0. Adding x shows that outer's register local
  // survived the unwinding through inner.
  g.dp(cg::DpOp::ADD, cg::r0, cg::r0, cg::Operand2::reg(x));
  g.bind(done);
  g.endMethod(false);
  std::uint32_t tagLocation = g.frameTagLocation();
  ASSERT_NE(tagLocation, 0u);
  link();

  static ExceptionTableEntry table[2];
  table[0] = {real(callSite), real(callSite) + 4, real(handler), w.classes.nullPointerException};
  table[1] = {};
  // This has to follow link(), which writes the code memory. The flag shares the word with the
  // table's address.
  wordAt(real(tagLocation)) = addressOf(table) | kMethodWordHasTable;

  Address object = w.newPlainObject();
  wordAt(object + 12) = 99;
  JavaCall ok = callJava(w.context, real(outer), {1000, object});
  EXPECT_EQ(ok.thrown, 0u);
  EXPECT_EQ(static_cast<std::uint32_t>(ok.result), 99u);
  EXPECT_FALSE(isHeldByCurrentThread(w.context, lock));

  JavaCall caught = callJava(w.context, real(outer), {1000, 0});
  ASSERT_EQ(caught.thrown, 0u);
  // The handler returned exception + 1000, so taking 1000 off gives the object back.
  Address exception = static_cast<Address>(caught.result) - 1000;  // x came back in its register
  EXPECT_EQ(classOf(exception), w.classes.nullPointerException);
  EXPECT_FALSE(isHeldByCurrentThread(w.context, lock));
  // Element 1 is the caller, outer. The return address is callSite + 4, and the recorded one lies
  // a byte before it, still inside the call.
  EXPECT_EQ(stackTraceElement(exception, 1), real(callSite) + 3);
}

TEST_F(GeneratedCodeTest, DeepRecursionEndsInTheStackOverflowError) {
  cg::ArmCodeGenerator& g = *gen_;
  // static int down(int n): down(n + 1), with a frame large enough for the large check.
  for (std::uint16_t locals : {std::uint16_t(1), std::uint16_t(60)}) {
    SCOPED_TRACE(locals);
    std::uint32_t down = g.beginMethod(wordMethod(1, locals), nullptr).entry;
    cg::Reg n = g.frame().local(0).reg;
    g.addConstant(cg::r0, n, 1, cg::ip);
    // The method can call itself because beginMethod gives the entry before the body is emitted.
    g.call(cg::Target::code(down), 0);
    g.endMethod(false);
    link();
    JavaCall call = callJava(w.context, real(down), {0});
    ASSERT_NE(call.thrown, 0u);
    // Compares the object itself, not just its class: the error thrown is the one held in the
    // kernel's roots.
    EXPECT_EQ(call.thrown, kernelRoot(KernelRoot::kStackOverflowError));
    // Both rounds share one context, so a limit left changed by the first would carry over into
    // the second.
    EXPECT_EQ(w.context.stackLimit, w.world.spare() + 4096) << "the reserve came back";
  }
}

}  // namespace
}  // namespace brevanic::kernel::testing
