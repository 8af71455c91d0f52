#include "midp/url_requests.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/process_signals.h"

extern char** environ;

namespace brevanic::midp {

namespace {

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

std::mutex handoffMutex;
UrlHandoff urlHandoff;

// Starts the program with the arguments given, without a shell, and reaps it in the
// background.
int spawn(const std::string& opener, std::vector<std::string> arguments) {
  // Checked before the start: where the process is emulated, a failed exec in the child is
  // not reported back to posix_spawn.
  if (!browserAvailable(opener.c_str())) return -1;
  std::string program = opener;
  std::vector<char*> argv{program.data()};
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The opener starts with the signals a shell would give it, not the runtime's.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  platform::reset_signals_for_program(attributes);
  pid_t child = 0;
  const int failed = posix_spawn(&child, program.c_str(), nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  if (failed != 0) return -1;
  std::thread([child] {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return 0;
}

}  // namespace

UrlTarget urlTarget(std::string_view url) {
  if (startsWith(url, "tel:")) return UrlTarget::kPhone;
  if (startsWith(url, "http:") || startsWith(url, "https:")) return UrlTarget::kBrowser;
  return UrlTarget::kNone;
}

int makePhoneCall(std::string_view /*number*/) { return -1; }

bool browserAvailable(const char* opener) {
  struct stat file {};
  return opener != nullptr && *opener != '\0' && stat(opener, &file) == 0 && S_ISREG(file.st_mode) &&
         access(opener, X_OK) == 0;
}

int launchBrowser(const std::string& opener, const std::string& url) { return spawn(opener, {url}); }

int openBrowser(const std::string& opener) { return spawn(opener, {}); }

void setUrlHandoff(UrlHandoff handoff) {
  std::lock_guard lock(handoffMutex);
  urlHandoff = std::move(handoff);
}

int notifyPlatform(int code, std::string_view url, const char* opener) {
  if (code != kOpenUrl) return 0;
  switch (urlTarget(url)) {
    case UrlTarget::kPhone:
      return makePhoneCall(url.substr(4)) == 0 ? kHandled : 0;
    case UrlTarget::kBrowser: {
      if (!browserAvailable(opener)) return 0;
      UrlHandoff handoff;
      {
        std::lock_guard lock(handoffMutex);
        handoff = urlHandoff;
      }
      if (handoff && handoff(std::string(url))) return kHandled;
      return launchBrowser(opener, std::string(url)) == 0 ? kHandled : 0;
    }
    case UrlTarget::kNone:
      break;
  }
  return 0;
}

}  // namespace brevanic::midp
