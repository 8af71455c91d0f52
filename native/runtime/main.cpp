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
// is translated again when it runs once more. So the first thread is made before any C++
// constructor and before `main`, and bare: a clone that runs nothing, on a stack of its own,
// so that not even the thread library's creation path (its allocations, the thread's TLS)
// runs before the drop. Only the C library's own start is translated twice.
int noWork(void*) { return 0; }

void firstThread() {
  alignas(16) static char stack[4096];
  static pid_t child = 1;  // cleared by the kernel when the thread has ended
  constexpr int kFlags = CLONE_VM | CLONE_FS | CLONE_FILES | CLONE_SIGHAND | CLONE_THREAD |
                         CLONE_SYSVSEM | CLONE_CHILD_CLEARTID;
  if (clone(noWork, stack + sizeof stack, kFlags, nullptr, nullptr, nullptr, &child) == -1)
    return;
  while (__atomic_load_n(&child, __ATOMIC_ACQUIRE) != 0)
    syscall(SYS_futex, &child, FUTEX_WAIT, 1, nullptr, nullptr, 0);
}

__attribute__((section(".preinit_array"), used)) void (*const firstThreadEntry)() = firstThread;

}  // namespace

int main(int argc, char** argv) {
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
