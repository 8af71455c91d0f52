#include "startup/manager_options.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

#include "startup/manager_option_table.h"

namespace brevanic::startup {
namespace {


const ManagerOption* find(std::string_view name) {
  const auto* end = std::end(kManagerOptionTable);
  const auto* found = std::find_if(std::begin(kManagerOptionTable), end,
                                   [&](const ManagerOption& o) { return name == o.name; });
  return found == end ? nullptr : found;
}

bool isNumber(std::string_view text) {
  return !text.empty() && text.size() < 10 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether a number isNumber took is 1 or more: one of its digits is not 0.
bool positive(std::string_view digits) { return digits.find_first_not_of('0') != std::string_view::npos; }

// The options that name what the program does; one command a line.
bool isCommand(std::string_view option) {
  static constexpr std::string_view kCommands[] = {
      "-install", "-installrun", "-ginstall", "-ginstallrun", "-transient", "-linstall",
      "-preinstall", "-list", "-storageNames", "-run", "-remove", "-rename", "-select", "-idle"};
  return std::find(std::begin(kCommands), std::end(kCommands), option) != std::end(kCommands);
}

// A preinstall run may hand over to an install at its end.
bool combine(std::string_view first, std::string_view second) {
  return (first == "-preinstall" && second == "-ginstall") ||
         (first == "-ginstall" && second == "-preinstall");
}

// What a suite or MIDlet number given to the option must be, when `value` is a number
// (with its sign) that is not one; else null. Run for every launch's "-run N": plain
// views and digit tests, no copies and no conversion.
const char* numberOutOfRange(std::string_view option, std::string_view value) {
  if (option != "-run" && option != "-remove" && option != "-rename" && option != "-midletNum")
    return nullptr;
  const bool negative = value.starts_with("-");
  const std::string_view digits = negative ? value.substr(1) : value;
  const std::string_view suite = option == "-rename" ? digits.substr(0, digits.find('.')) : digits;
  if (!isNumber(suite) || (!negative && positive(suite))) return nullptr;
  if (option == "-run") return "expected a suite number from 1 or a storage name";
  if (option == "-remove") return "expected a suite number from 1, a storage name or all";
  if (option == "-midletNum") return "expected a MIDlet number from 1";
  return "expected SUITE or SUITE.MIDLET, numbers from 1";
}

// The longest name "-rename" gives a suite or MIDlet, in characters.
constexpr std::size_t kLongestName = 255;

// Whether "-rename" takes the name: 1 to kLongestName characters (UTF-8 code points).
bool nameFits(const std::string& name) {
  const auto characters = std::count_if(name.begin(), name.end(),
                                        [](char c) { return (static_cast<unsigned char>(c) & 0xc0) != 0x80; });
  return characters >= 1 && static_cast<std::size_t>(characters) <= kLongestName;
}

// An argument as the messages show it: an empty one as "".
std::string shown(const std::string& argument) { return argument.empty() ? "\"\"" : argument; }

// What a launch ("-jar JAR CLASS [arguments]", "-suite" alike) lacks, or empty.
std::string launchProblem(const std::vector<std::string>& arguments) {
  const std::string& option = arguments[0];
  if (arguments.size() < 2) return "command line option " + option + " lacking mandatory argument";
  const std::string given = option + " " + shown(arguments[1]);
  if (arguments[1].empty()) return given + ": expected the JAR's device path, then its class";
  if (arguments.size() < 3 || arguments[2].empty())
    return given + (arguments.size() < 3 ? "" : " \"\"") +
           ": expected the MIDlet or main class after the JAR";
  return {};
}

}  // namespace

std::span<const ManagerOption> managerOptions() { return kManagerOptionTable; }

std::string checkManagerArguments(const std::vector<std::string>& arguments,
                                  const std::string& testRunner) {
  if (!arguments.empty() && (arguments[0] == "-jar" || arguments[0] == "-suite"))
    return launchProblem(arguments);
  std::string command = testRunner;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const ManagerOption* option = find(argument);
    if (option == nullptr) {
      return argument.starts_with("-") ? "unknown option " + argument
                                       : "unexpected argument " + argument;
    }
    if (isCommand(argument)) {
      if (!command.empty() && !combine(command, argument))
        return "two commands, " + command + " and " + argument + ": give one at a time";
      command = argument;
    }
    if (option->arguments > 0 && i + 1 < arguments.size()) {
      if (const char* wrong = numberOutOfRange(argument, arguments[i + 1]))
        return argument + " " + arguments[i + 1] + ": " + wrong;
    }
    for (int n = 0; n < option->arguments; ++n) {
      // A password may begin with '-'; any other argument that does is the next option.
      const bool dashed = i + 1 < arguments.size() && arguments[i + 1].starts_with("-");
      if (i + 1 >= arguments.size() || (dashed && argument != "-password"))
        return "command line option " + argument + " lacking mandatory argument";
      ++i;
    }
    if (argument == "-midletNum" && (!isNumber(arguments[i]) || !positive(arguments[i])))
      return "-midletNum " + arguments[i] + ": expected a MIDlet number from 1";
    if (argument == "-rename" && !nameFits(arguments[i]))
      return "-rename " + arguments[i - 1] + " " +
             (arguments[i].empty() ? "\"\"" : "(a name of " + std::to_string(arguments[i].size()) + " bytes)") +
             ": expected a name of 1 to " + std::to_string(kLongestName) + " characters";
  }
  return {};
}

std::string managerCommand(const std::vector<std::string>& arguments) {
  if (!arguments.empty() && (arguments[0] == "-jar" || arguments[0] == "-suite")) return arguments[0];
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (isCommand(arguments[i])) return arguments[i];
    if (const ManagerOption* option = find(arguments[i])) i += static_cast<size_t>(option->arguments);
  }
  return {};
}

}  // namespace brevanic::startup
