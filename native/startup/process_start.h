// The start of the process, up to the VM thread:
//
//  1. the instance directory is made when missing, and the registry's properties are read
//     (registry_properties.h);
//  2. the command line is the preinstall line when the device asks for it
//     (command_line.h), else the process's arguments;
//  3. the single-instance lock is taken and the instance channel served at once; a second
//     process hands the "-ginstall" URL (normalised, install_url.h) to the first and ends
//     (single_instance.h);
//  4. the native options are consumed (options.h) and the memory check is made
//     (memory_check.h: its message goes to standard output);
//  5. the VM thread sets the directory properties (directories.h) and runs the VM; the
//     main thread waits for the close event it sets when the VM has ended.
//
// Every failure writes its reason and ends the start with a nonzero status.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "startup/command_line.h"
#include "startup/directories.h"
#include "startup/instance_inbox.h"
#include "startup/options.h"
#include "system/property_store.h"

namespace brevanic::startup {

// What the VM thread receives.
struct StartBlock {
  std::vector<std::string> arguments;  // left for the application manager
  NativeOptions options;
  Directories directories;
};

struct ProcessSetup {
  std::filesystem::path instanceDirectory;
  // The kind of a device path, for the preinstall rule; none means no preinstall.
  FileTypeQuery fileType;
  // Runs on the VM thread once the directory properties are set; answers the process's
  // exit status.
  std::function<int(StartBlock& block)> vmMain;
  InstanceInbox* inbox = &processInstanceInbox();
  system::PropertyStore* properties = &system::processProperties();
};

// The stack the VM thread is created with.
constexpr size_t kVmThreadStackBytes = 0x810000;

// Starts the process as above; answers its exit status: 0 after a hand-over to the running
// instance, the VM's status after a run, nonzero after a failure.
int startProcess(int argc, const char* const* argv, const ProcessSetup& setup);

}  // namespace brevanic::startup
