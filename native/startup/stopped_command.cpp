/*
 * Words the reason given when a stop cuts a command short, empty when there is nothing to report,
 * and deletes the folders of files brought in for that command.
 */
#include "startup/stopped_command.h"

#include <system_error>

#include "startup/manager_options.h"

namespace brevanic::startup {

namespace {

constexpr const char* kInterrupted = "the install was interrupted: the program was asked to stop";
constexpr const char* kNotCarriedOut = "; the command is not carried out";

bool installs(const std::string& command) {
  return command == "-install" || command == "-installrun" || command == "-ginstall" ||
         command == "-ginstallrun" || command == "-transient" || command == "-linstall" ||
         command == "-preinstall";
}

}  // namespace

std::string stoppedCommandReason(const StartBlock& block, bool preinstallPending) {
  const std::string command = managerCommand(block.arguments);
  const bool commandGiven = !command.empty() && command != "-preinstall";
  // With a separate preinstall waiting, the given command is lost as well, so both texts are
  // joined; when the preinstall is itself the command, the first text suffices.
  if (preinstallPending && (!block.preinstall.empty() || command == "-preinstall"))
    return std::string(kInterrupted) + (block.preinstall.empty() ? "" : kNotCarriedOut);
  if (!commandGiven) return {};
  if (installs(command)) return kInterrupted;
  return std::string("the program was asked to stop") + kNotCarriedOut;
}

void removeHostCopies(const StartBlock& block) {
  for (const std::filesystem::path& folder : block.hostCopies) {
    // Passing an error_code makes a failed removal return instead of throw, so the remaining
    // folders are still tried.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
}

}  // namespace brevanic::startup
