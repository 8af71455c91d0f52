#include "midp/url_requests.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

extern char** environ;

namespace brevanic::midp {

namespace {

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

UrlTarget urlTarget(std::string_view url) {
  if (startsWith(url, "tel:")) return UrlTarget::kPhone;
  if (startsWith(url, "http:") || startsWith(url, "https:")) return UrlTarget::kBrowser;
  return UrlTarget::kNone;
}

int makePhoneCall(std::string_view /*number*/) { return -1; }

int launchBrowser(const std::string& opener, const std::string& url) {
  // Checked before the start: where the process is emulated, a failed exec in the child is
  // not reported back to posix_spawn.
  if (opener.empty() || access(opener.c_str(), X_OK) != 0) return -1;
  std::string program = opener;
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t child = 0;
  if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
  std::thread([child] {
    int status = 0;
    waitpid(child, &status, 0);
  }).detach();
  return 0;
}

int notifyPlatform(int code, std::string_view url, const char* opener) {
  if (code != kOpenUrl) return 0;
  switch (urlTarget(url)) {
    case UrlTarget::kPhone:
      return makePhoneCall(url.substr(4)) == 0 ? kHandled : 0;
    case UrlTarget::kBrowser:
      return launchBrowser(opener == nullptr ? std::string() : opener, std::string(url)) == 0
                 ? kHandled
                 : 0;
    case UrlTarget::kNone:
      break;
  }
  return 0;
}

}  // namespace brevanic::midp
