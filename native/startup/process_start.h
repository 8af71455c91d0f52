// The start of the process, up to the VM thread:
//
//  0. "-help", "-h", "--help" and "-version" print their text (help_text.h) and end;
//  1. the instance directory is made when missing, "vm.buildID" is set to the build
//     identifier, and the registry's properties are read (registry_properties.h);
//  2. the native options are consumed (options.h) and, for the plain runtime, the rest
//     checked against the manager's options (manager_options.h): a wrong command line
//     ends the start with status 2; a "-snapshot" file whose folder is missing or not
//     writable ends it with status 1;
//  3. the single-instance lock is taken and the instance channel served at once; a second
//     process hands the "-ginstall" URL (normalised, install_url.h; a file of this computer
//     brought into the device first, host_install.h) to the first, says so on standard
//     output and ends (single_instance.h), with status 1 when it was given a command it
//     cannot hand over;
//  4. install arguments that name files of this computer bring them into the device's file
//     system (host_install.h); when the device still has to install its preinstalled
//     suites (command_line.h), the preinstall becomes the manager's arguments, or, with a
//     command given, runs before it (StartBlock::preinstall); the memory check is made
//     (memory_check.h: its message goes to standard output);
//  5. the VM thread sets the directory properties (directories.h) and runs the VM; the
//     main thread waits for the close event it sets when the VM has ended.
//
// Every failure writes its reason and ends the start with a nonzero status. Closed standard
// descriptors are opened first, and a command whose answer could not be written to standard
// output ends with status 1 and says why on standard error (standard_streams.h).
#pragma once

#include <cstdint>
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
  // The preinstall's arguments, run before `arguments` when the device still has to install
  // its preinstalled suites and a command was given; empty otherwise.
  std::vector<std::string> preinstall;
  NativeOptions options;
  Directories directories;
  // The folders the start made in the device for the command's host files (host_install.h).
  std::vector<std::filesystem::path> hostCopies;
};

struct ProcessSetup {
  std::string instanceDirectory;
  // The kind of a device path, for the preinstall rule; none means no preinstall.
  FileTypeQuery fileType;
  // Runs on the VM thread once the directory properties are set; answers the process's
  // exit status.
  std::function<int(StartBlock& block)> vmMain;
  // The arguments left by the native options are the application manager's, and checked
  // (the plain runtime); a program runtime's go to its main class unchecked.
  bool checkManagerArguments = false;
  // The class image's build identifier: "-version" prints it, "vm.buildID" holds it.
  std::uint32_t buildIdentifier = 0;
  InstanceInbox* inbox = &processInstanceInbox();
  system::PropertyStore* properties = &system::processProperties();
};

// The stack the VM thread is created with.
constexpr size_t kVmThreadStackBytes = 0x810000;

// Starts the process as above; answers its exit status: 0 after help, the version or a
// hand-over to the running instance, the VM's status after a run, 2 for a wrong command
// line, 1 after another failure.
int startProcess(int argc, const char* const* argv, const ProcessSetup& setup);

}  // namespace brevanic::startup
