#include "startup/manager_options.h"

#include <algorithm>
#include <iterator>

#include "startup/manager_option_table.h"

namespace brevanic::startup {
namespace {


const ManagerOption* find(const std::string& name) {
  const auto* end = std::end(kManagerOptionTable);
  const auto* found = std::find_if(std::begin(kManagerOptionTable), end,
                                   [&](const ManagerOption& o) { return name == o.name; });
  return found == end ? nullptr : found;
}

bool isNumber(const std::string& text) {
  return !text.empty() && text.size() < 10 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::span<const ManagerOption> managerOptions() { return kManagerOptionTable; }

std::string checkManagerArguments(const std::vector<std::string>& arguments) {
  if (arguments.size() >= 3 && (arguments[0] == "-jar" || arguments[0] == "-suite"))
    return {};
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const ManagerOption* option = find(argument);
    if (option == nullptr) {
      return argument.starts_with("-") ? "unknown option " + argument
                                       : "unexpected argument " + argument;
    }
    for (int n = 0; n < option->arguments; ++n) {
      // A password may begin with '-'; any other argument that does is the next option.
      const bool dashed = i + 1 < arguments.size() && arguments[i + 1].starts_with("-");
      if (i + 1 >= arguments.size() || (dashed && argument != "-password"))
        return "command line option " + argument + " lacking mandatory argument";
      ++i;
    }
    if (argument == "-midletNum" && (!isNumber(arguments[i]) || std::stoi(arguments[i]) < 1))
      return "-midletNum " + arguments[i] + ": expected a MIDlet number from 1";
  }
  return {};
}

}  // namespace brevanic::startup
