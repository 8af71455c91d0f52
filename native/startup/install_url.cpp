#include "startup/install_url.h"

#include <algorithm>

namespace brevanic::startup {

std::string normaliseInstallUrl(std::string_view url) {
  std::string result;
  if (url.starts_with("file:\\"))
    result = "file:///" + std::string(url.substr(6));
  else if (url.starts_with("wsp://"))
    result = "http://" + std::string(url.substr(6));
  else
    result = url;
  std::replace(result.begin(), result.end(), '\\', '/');
  return result;
}

size_t normaliseInstallArguments(std::vector<std::string>& arguments) {
  size_t last = 0;
  for (size_t i = 0; i + 1 < arguments.size(); ++i) {
    if (arguments[i] == "-ginstall") {
      arguments[i + 1] = normaliseInstallUrl(arguments[i + 1]);
      last = ++i;
    }
  }
  // A normalised value follows its option, so its index is at least 1 and 0 can only mean none.
  return last;
}

}  // namespace brevanic::startup
