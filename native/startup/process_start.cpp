#include "startup/process_start.h"

#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "platform/event.h"
#include "platform/instance_channel.h"
#include "platform/instance_directory.h"
#include "platform/memory_status.h"
#include "platform/named_mutex.h"
#include "platform/named_output.h"
#include "platform/path_text.h"
#include "platform/registry.h"
#include "platform/process_signals.h"
#include "platform/stop_signals.h"
#include "startup/help_text.h"
#include "startup/host_install.h"
#include "startup/install_url.h"
#include "startup/manager_options.h"
#include "startup/memory_check.h"
#include "startup/registry_properties.h"
#include "startup/shown_text.h"
#include "startup/single_instance.h"
#include "startup/standard_streams.h"
#include "startup/stopped_command.h"

namespace brevanic::startup {
namespace {

constexpr int kFailureStatus = 1;
constexpr int kUsageStatus = 2;
constexpr int kHandOverRetryDelayMs = 1000;

// The start's messages name paths and arguments as they were given: shown escaped.
int failure(const std::string& reason) {
  std::fprintf(stderr, "brevanic: %s\n", shownText(reason).c_str());
  return kFailureStatus;
}

// Why no snapshot can be written at the path; empty when it can.
std::string snapshotProblem(const std::string& path) {
  const std::string problem = platform::named_output_problem(path);
  return problem == "it is a folder" ? problem + "; give the snapshot's file name" : problem;
}

struct VmThread {
  const ProcessSetup* setup;
  StartBlock* block;
  platform::Event close{platform::Event::Reset::automatic};
  int status = 0;
};

void* vmThreadMain(void* argument) {
  auto* vm = static_cast<VmThread*>(argument);
  vm->block->directories = setDirectories(*vm->setup->properties);
  vm->status = vm->setup->vmMain(*vm->block);
  vm->close.set();
  return nullptr;
}

int runVmThread(const ProcessSetup& setup, StartBlock& block) {
  VmThread vm{&setup, &block};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, kVmThreadStackBytes);
  pthread_t thread;
  int error = pthread_create(&thread, &attributes, vmThreadMain, &vm);
  pthread_attr_destroy(&attributes);
  if (error != 0)
    return failure(std::string("cannot start the VM thread: ") + std::strerror(error));
  vm.close.wait();
  pthread_join(thread, nullptr);
  return vm.status;
}

// The steps of the start; answers the status before the answers' check.
int startSteps(int argc, const char* const* argv, const ProcessSetup& setup) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "-help" || argument == "-h" || argument == "--help") {
      writeAnswer(helpText());
      return 0;
    }
    if (argument == "-version") {
      writeAnswer(versionText(setup.buildIdentifier));
      return 0;
    }
  }

  const std::string& directory = setup.instanceDirectory;
  if (std::error_code error = platform::create_directory_tree(directory))
    return failure("cannot make the instance directory " + directory + ": " +
                   error.message());

  // First of the records: the registry's and the command line's may still hide it.
  setup.properties->set("vm.buildID", buildIdentifierText(setup.buildIdentifier).c_str());
  platform::Registry registry(platform::join_path(directory, "registry.reg"));
  if (std::error_code error = readRegistryProperties(registry, *setup.properties)) {
    std::string where = registry.file();
    if (registry.bad_line() != 0)
      where += ", line " + std::to_string(registry.bad_line());
    return failure("cannot read the registry " + where + ": " + error.message());
  }

  std::vector<std::string> arguments = argumentsOf(argc, argv);
  if (static_cast<size_t>(argc) > kMaxArguments) {
    std::fprintf(stderr, "brevanic: %d arguments past the first %zu ignored\n",
                 argc - static_cast<int>(kMaxArguments), kMaxArguments - 1);
  }
  const size_t url = normaliseInstallArguments(arguments);
  StartBlock block;
  std::string error;
  block.arguments = parseOptions(arguments, *setup.properties, block.options, error);
  if (error.empty() && setup.checkManagerArguments)
    error = checkManagerArguments(block.arguments, block.options.testRunner);
  if (!error.empty()) {
    std::fprintf(stderr, "brevanic: %s (brevanic -help lists the options)\n",
                 shownText(error).c_str());
    return kUsageStatus;
  }

  if (!block.options.snapshotPath.empty()) {
    const std::string problem = snapshotProblem(block.options.snapshotPath);
    if (!problem.empty()) return failure("-snapshot " + block.options.snapshotPath + ": " + problem);
  }

  // The process that holds the lock is the instance. A hand-over that fails is tried once
  // more after a second, lock first: an instance that was ending has freed it by then.
  std::optional<platform::NamedMutex> instance;
  std::optional<std::string> handedUrl;
  for (int attempt = 1;; ++attempt) {
    instance.emplace(directory, kInstanceName);
    if (instance->outcome() == platform::NamedMutex::Outcome::failed)
      return failure("cannot lock the instance directory " + directory + ": " +
                     std::strerror(instance->error()));
    if (instance->outcome() == platform::NamedMutex::Outcome::created)
      break;
    if (!handedUrl) {
      // A file of this computer goes into the device first, as for the instance's own install.
      std::vector<std::string> ginstall{"-ginstall", url != 0 ? arguments[url] : ""};
      if (url != 0 && setup.checkManagerArguments && setup.fileType) {
        const std::string error = bringHostFiles(
            ginstall, platform::join_path(directory, platform::kDeviceRootFolder), setup.fileType);
        if (!error.empty()) return failure(error);
      }
      handedUrl = ginstall[1];
    }
    std::string handOverError;
    if (handOverToRunningInstance(directory, *handedUrl, handOverError)) {
      if (url != 0) {
        writeAnswer("Handed " + *handedUrl + " over to the instance running in " +
                    directory + "\n");
        return 0;
      }
      // Only an install URL is handed over: a command is not carried out, and a plain start
      // brought the running instance to the front (in the test exit mode, a failure too).
      std::fprintf(stderr, "brevanic: another instance is running in %s%s\n",
                   shownText(directory).c_str(),
                   block.arguments.empty() ? "" : "; the command is not carried out");
      const char* testExit = std::getenv("BREVANIC_TEST_EXIT");
      const bool testMode = testExit != nullptr && std::string_view(testExit) == "1";
      return block.arguments.empty() && !testMode ? 0 : kFailureStatus;
    }
    if (attempt == 2)
      return failure("another instance runs on " + directory + ", but " + handOverError);
    platform::Event never(platform::Event::Reset::manual);
    never.wait_for(kHandOverRetryDelayMs);
  }
  InstanceInbox* inbox = setup.inbox;
  platform::InstanceChannelServer channel(
      directory, kInstanceName,
      [inbox](const platform::InstanceMessage& message) { return inbox->receive(message); });
  if (channel.error())
    return failure("cannot serve the instance channel in " + directory + ": " +
                   channel.error().message());

  // Install arguments that name files of this computer are checked and brought into the
  // device before anything runs.
  if (setup.checkManagerArguments && setup.fileType) {
    const std::string error = bringHostFiles(block.arguments, platform::join_path(directory, platform::kDeviceRootFolder),
                                             setup.fileType, &block.hostCopies);
    if (!error.empty()) return failure(error);
  }
  // The instance of a device that still has to install its preinstalled suites does that
  // first: without a command the manager then shows its list; a command follows once the
  // preinstall has succeeded. The native options given (screen, window, snapshot,
  // properties) stand.
  if (setup.fileType) {
    std::vector<std::string> preinstall = preinstallArguments(setup.fileType);
    if (!preinstall.empty() && block.arguments.empty()) {
      preinstall.push_back("-manage");
      block.arguments = std::move(preinstall);
    } else {
      block.preinstall = std::move(preinstall);
    }
  }
  const std::string shortage =
      memoryShortage(platform::available_physical_memory(), block.options.heapSize);
  if (!shortage.empty()) {
    removeHostCopies(block);
    return failure(shortage);
  }
  // A stop that came during the start: the command is not begun.
  if (platform::noted_stop_signal() != 0 && setup.checkManagerArguments) {
    const std::string reason = stoppedCommandReason(block, true);
    removeHostCopies(block);
    if (!reason.empty()) return failure(reason);
  }
  return runVmThread(setup, block);
}

}  // namespace

int startProcess(int argc, const char* const* argv, const ProcessSetup& setup) {
  // A stop from now on is noted, and the command it cuts short said to be undone; a write past
  // the file-size limit fails instead of ending the process.
  platform::set_process_signals();
  occupyClosedStandardDescriptors();
  const int status = startSteps(argc, argv, setup);
  const std::string problem = answerProblem();
  if (problem.empty()) return status;
  std::fprintf(stderr, "brevanic: the answer could not be written to standard output: %s\n",
               problem.c_str());
  return status == 0 ? kFailureStatus : status;
}

}  // namespace brevanic::startup
