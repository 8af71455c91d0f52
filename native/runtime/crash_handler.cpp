#include "runtime/crash_handler.h"

#include <pthread.h>
#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>

#include "kernel/classes/code_owner.h"
#include "kernel/classes/kernel_classes.h"
#include "kernel/threads/execution_context.h"
#include "layout/string_layout.h"
#include "platform/descriptor_io.h"
#include "platform/process_signals.h"
#include "runtime/heap_area.h"

namespace brevanic::runtime {

namespace {

using kernel::Address;

struct FaultSignal {
  int number;
  const char* name;
};
constexpr FaultSignal kFaultSignals[] = {
    {SIGSEGV, "SIGSEGV"}, {SIGBUS, "SIGBUS"}, {SIGILL, "SIGILL"}, {SIGFPE, "SIGFPE"},
    {SIGTRAP, "SIGTRAP"}, {SIGSYS, "SIGSYS"}, {SIGABRT, "SIGABRT"},
};

constexpr std::size_t kAlternateStackBytes = 64 * 1024;
constexpr int kMostFrames = 64;

alignas(16) char alternateStack[kAlternateStackBytes];
pthread_t vmThread;
std::atomic<bool> handling{false};

// A report built in a fixed buffer and written with write(2): nothing here allocates or
// takes a lock, since the fault may have struck inside either.
class Report {
 public:
  Report& text(const char* s) {
    while (*s != '\0') put(*s++);
    return *this;
  }
  Report& bytes(std::span<const std::uint8_t> b) {
    for (std::uint8_t c : b) put(c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?');
    return *this;
  }
  Report& decimal(unsigned value) {
    char digits[10];
    int n = 0;
    do {
      digits[n++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value != 0);
    while (n > 0) put(digits[--n]);
    return *this;
  }
  Report& hex(std::uint32_t value) {
    text("0x");
    for (int shift = 28; shift >= 0; shift -= 4) put("0123456789abcdef"[(value >> shift) & 15]);
    return *this;
  }
  explicit Report(int status) : status_(status) {}

  // A standard error that takes nothing for kStallMs (a full pipe nobody reads) has the rest
  // of the report given up: nowhere is left to report the loss, and the process must still
  // end. A non-blocking one fails the write; a blocking one holds it until the bound ends the
  // process with the crash's status.
  void flush() {
    if (!lost_) {
      platform::bound_last_words(status_);
      lost_ = platform::write_all(STDERR_FILENO, buffer_, used_, -1, kStallMs).error != 0;
    }
    used_ = 0;
  }

 private:
  void put(char c) {
    if (used_ == sizeof buffer_) flush();
    buffer_[used_++] = c;
  }
  static constexpr int kStallMs = 1000;
  int status_;
  char buffer_[1024];
  std::size_t used_ = 0;
  bool lost_ = false;
};

const char* signalName(int number) {
  for (const FaultSignal& s : kFaultSignals) {
    if (s.number == number) return s.name;
  }
  return "signal";
}

// A frame pointer worth reading: Java stacks are objects of the heap area.
bool plausibleFrame(Address frame) {
  return (frame & 3) == 0 && frame >= kHeapAreaAddress + 12 &&
         frame <= kHeapAreaAddress + kHeapAreaBytes;
}

bool inCompiledCode(Address pc) { return kernel::kernel().codeMaps.regionFor(pc + 4) != nullptr; }

// "<class>.<method>" of the image method whose code holds the address, as far as known.
void describe(Report& report, Address pc) {
  const auto& image = *kernel::at<kernel::ImageHeader>(kernel::kernel().imageHeader);
  const kernel::CodeOwner owner = kernel::codeOwner(image, pc);
  report.text("\tat ");
  if (owner.classRecord == 0) {
    report.text("unknown method");
  } else {
    const Address name = kernel::at<kernel::ClassRecord>(owner.classRecord)->name;
    if (name != 0) {
      const auto& string = *kernel::at<kernel::StringObject>(name);
      const auto* chars = kernel::at<std::uint16_t>(kernel::firstCharacter(string));
      for (std::int32_t i = 0; i < string.count; ++i) {
        const std::uint8_t c = chars[i] < 0x80 ? static_cast<std::uint8_t>(chars[i]) : '?';
        report.bytes({&c, 1});
      }
    }
    report.text(".").bytes(kernel::imageName(image.methodNameTable, owner.methodName));
  }
  report.text(" (pc ").hex(pc).text(")\n");
}

// The innermost anchor of the stretch enclosing the one `record` belongs to.
Address enclosingAnchor(Address record) {
  while (record != 0 && kernel::chainRecordAt(record).kind != kernel::kChainCallIn) {
    record = kernel::chainRecordAt(record).link;
  }
  if (record == 0) return 0;
  record = kernel::chainRecordAt(record).link;
  return record != 0 && kernel::chainRecordAt(record).kind != kernel::kChainCallIn ? record : 0;
}

// The frames of every stretch of compiled code on the running thread, innermost first: the
// faulting code itself when the fault struck there, else the code that called the kernel.
void reportJavaStack(Report& report, const mcontext_t& registers) {
  const kernel::ExecutionContext* context = kernel::brevanic_currentContext;
  if (context == nullptr || kernel::kernel().imageHeader == 0) {
    report.text("no class thread is running\n");
    return;
  }
  report.text("Java frames of the running thread:\n");
  Address record = context->chain;
  Address pc = registers.arm_pc;
  Address frame = registers.arm_fp;
  if (!inCompiledCode(pc)) {
    if (record == 0 || kernel::chainRecordAt(record).kind == kernel::kChainCallIn) {
      record = enclosingAnchor(record);
    }
    if (record == 0) {
      report.text("\tnone\n");
      return;
    }
    pc = kernel::chainRecordAt(record).pc - 4;
    frame = kernel::chainRecordAt(record).regs[11];
  }
  for (int frames = 0; frames < kMostFrames;) {
    describe(report, pc);
    ++frames;
    while (frames < kMostFrames) {
      if (!plausibleFrame(frame)) {
        report.text("\t(frame chain broken at ").hex(frame).text(")\n");
        return;
      }
      const Address caller = kernel::wordAt(frame - 12);
      if (caller == 0) break;
      const Address returnAddress = kernel::wordAt(frame - 4);
      if (!inCompiledCode(returnAddress - 4)) {
        report.text("\t(return address ").hex(returnAddress).text(" outside compiled code)\n");
        return;
      }
      describe(report, returnAddress - 4);
      ++frames;
      frame = caller;
    }
    record = enclosingAnchor(record);
    if (record == 0) return;
    pc = kernel::chainRecordAt(record).pc - 4;
    frame = kernel::chainRecordAt(record).regs[11];
  }
  report.text("\t...\n");
}

void onFault(int number, siginfo_t* info, void* context) {
  // A fault inside the report ends the process at once.
  if (handling.exchange(true)) ::_exit(kCrashStatusBase + number);
  Report report(kCrashStatusBase + number);
  report.text("brevanic: fatal ").text(signalName(number)).text(" (signal ").decimal(number)
      .text(") at address ").hex(static_cast<std::uint32_t>(
          reinterpret_cast<std::uintptr_t>(info->si_addr)));
  const mcontext_t& registers = static_cast<const ucontext_t*>(context)->uc_mcontext;
  report.text(", pc ").hex(registers.arm_pc).text(", lr ").hex(registers.arm_lr).text("\n");
  report.flush();
  if (pthread_equal(pthread_self(), vmThread)) {
    reportJavaStack(report, registers);
  } else {
    report.text("not on the VM thread: no Java frames\n");
  }
  report.flush();
  ::_exit(kCrashStatusBase + number);
}

}  // namespace

void installCrashHandler() {
  vmThread = pthread_self();
  stack_t stack{};
  stack.ss_sp = alternateStack;
  stack.ss_size = sizeof alternateStack;
  sigaltstack(&stack, nullptr);
  struct sigaction action{};
  action.sa_sigaction = onFault;
  // SA_NODEFER: a fault while the report reads a broken stack re-enters the handler, which
  // then ends the process at once.
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
  sigfillset(&action.sa_mask);
  for (const FaultSignal& s : kFaultSignals) sigaction(s.number, &action, nullptr);
}

void blockAsynchronousSignals() {
  sigset_t blocked;
  sigfillset(&blocked);
  for (const FaultSignal& s : kFaultSignals) sigdelset(&blocked, s.number);
  pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
}

}  // namespace brevanic::runtime
