// Entry point of the Brevanic Java runtime. The heap area is mapped first of all, at its
// fixed address; then the process starts (startup/process_start.h) and runs the VM thread.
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
