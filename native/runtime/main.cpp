// Entry point of the Brevanic Java runtime. The heap area is mapped first of all, at its
// fixed address; then a first thread is made, and the process starts
// (startup/process_start.h) and runs the VM thread.
#include <pthread.h>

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
// made (its code then changes to the form threads need), so everything the start ran
// before that thread is translated again when it runs once more. A first thread made here,
// before the start's work, leaves only the C library's start to translate twice.
void firstThread() {
  pthread_t thread;
  if (pthread_create(&thread, nullptr, [](void*) -> void* { return nullptr; }, nullptr) == 0)
    pthread_join(thread, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  const char* error = nullptr;
  if (!brevanic::runtime::mapHeapArea(error)) {
    std::fprintf(stderr, "brevanic: cannot map the heap at 0x%08x: %s\n",
                 brevanic::runtime::kHeapAreaAddress, error);
    return 1;
  }
  firstThread();
  brevanic::startup::ProcessSetup setup;
  setup.instanceDirectory = brevanic::platform::instance_directory();
  setup.fileType = deviceFileType;
  setup.vmMain = brevanic::runtime::runVm;
  setup.buildIdentifier = ci_header.buildConstant;
  setup.checkManagerArguments = brevanic::runtime::programEntry().mainClassName == nullptr;
  return brevanic::startup::startProcess(argc, argv, setup);
}
