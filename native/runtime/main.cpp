// Entry point of the Brevanic Java runtime. The heap area is mapped first of all, at its
// fixed address (a first thread has been made before `main`), and the process starts
// (startup/process_start.h) and runs the VM thread.
#include <linux/futex.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <string_view>

#include "files/process_files.h"
#include "image_layout.h"
#include "platform/instance_directory.h"
#include "runtime/heap_area.h"
#include "runtime/program_entry.h"
#include "runtime/vm_main.h"
#include "startup/process_start.h"

namespace {

// The kind of a device path, for the preinstall rule; the file layer is made for it alone.
int deviceFileType(std::u16string_view path) {
  namespace files = brevanic::files;
  if (files::OPL_file_init() != files::kSuccess)
    return files::kTypeMissing;
  const int type = files::processFileLayer().getType(path);
  files::OPL_file_finalize();
  return type;
}

// Under qemu-arm the process's first thread makes the emulator drop every translation it has
// made (its code then changes to the form threads need), so everything run before that thread
// is translated again when it runs once more. So the first thread is made as early as the
// process can make it: by the resolver of an indirect function, which the C library's start
// calls right after reading its tunables, before its thread-local storage, its heap, its
// exit list and every constructor. Nothing of the C library works yet (no errno, no
// thread-local storage), so the thread is a bare `clone` system call whose child only exits,
// and the wait for its end a bare `futex`: only the C library's first steps (the auxiliary
// vector and the tunables) are translated twice.
void firstThread() {
  alignas(16) static char stack[256];
  static volatile pid_t child = 1;  // cleared by the kernel when the thread has ended
  constexpr unsigned kFlags = CLONE_VM | CLONE_FS | CLONE_FILES | CLONE_SIGHAND | CLONE_THREAD |
                              CLONE_SYSVSEM | CLONE_CHILD_CLEARTID;
  // clone(flags, stack, parent tid, tls, child tid); the child returns 0 and exits at once.
  register long r0 asm("r0") = kFlags;
  register long r1 asm("r1") = reinterpret_cast<long>(stack + sizeof stack);
  register long r2 asm("r2") = 0;
  register long r3 asm("r3") = 0;
  register long r4 asm("r4") = reinterpret_cast<long>(&child);
  register long r7 asm("r7") = SYS_clone;
  asm volatile(
      "svc #0\n\t"
      "cmp r0, #0\n\t"
      "bne 1f\n\t"
      "mov r7, %[exit]\n\t"
      "svc #0\n"
      "1:"
      : "+r"(r0), "+r"(r7)
      : "r"(r1), "r"(r2), "r"(r3), "r"(r4), [exit] "I"(SYS_exit)
      : "memory", "cc");
  if (r0 < 0) return;
  while (child != 0) {
    register long f0 asm("r0") = reinterpret_cast<long>(&child);
    register long f1 asm("r1") = FUTEX_WAIT;
    register long f2 asm("r2") = 1;
    register long f3 asm("r3") = 0;
    register long f7 asm("r7") = SYS_futex;
    asm volatile("svc #0" : "+r"(f0) : "r"(f1), "r"(f2), "r"(f3), "r"(f7) : "memory");
  }
}

void noWork() {}

// The C library's start calls this resolver once, through the relocation that `early` needs.
extern "C" void (*resolveEarly())() {
  firstThread();
  return noWork;
}

extern "C" void early() __attribute__((ifunc("resolveEarly")));

}  // namespace

int main(int argc, char** argv) {
  early();  // a no-op: its call keeps the resolver in the executable
  const char* error = nullptr;
  if (!brevanic::runtime::mapHeapArea(error)) {
    std::fprintf(stderr, "brevanic: cannot map the heap at 0x%08x: %s\n",
                 brevanic::runtime::kHeapAreaAddress, error);
    return 1;
  }
  brevanic::startup::ProcessSetup setup;
  setup.instanceDirectory = brevanic::platform::instance_directory();
  setup.fileType = deviceFileType;
  setup.vmMain = brevanic::runtime::runVm;
  setup.buildIdentifier = ci_header.buildConstant;
  setup.checkManagerArguments = brevanic::runtime::programEntry().mainClassName == nullptr;
  return brevanic::startup::startProcess(argc, argv, setup);
}
