// Platform requests of MIDlets: which URLs the platform takes, and the browser opener.
//
// "tel:", "http:" and "https:" (lower case, as the system writes them) reach the platform.
// This platform has no telephony, so a call request is refused rather than pretended. A web
// URL goes to the opener command that the property "com.vorx.midp.browser" names: a program
// path run with the URL as its one argument, never through a shell; without the property,
// or when the program cannot be started, the request is refused. Nothing here asks: the
// class side asks the user before it hands a web URL over (docs/ams.md), so every path
// below may start the opener. While a main window exists, the URL is handed to it, which
// starts the opener and keeps the class side running while the browser takes the front
// (uithread/main_window.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace brevanic::midp {

enum class UrlTarget { kNone, kPhone, kBrowser };

// Which platform service a URL asks for.
UrlTarget urlTarget(std::string_view url);

// Answers 0 when the call was placed, -1 when refused (always, on this platform).
int makePhoneCall(std::string_view number);

// Whether `opener` (null or "" for none) names an executable file.
bool browserAvailable(const char* opener);

// Starts `opener` with the URL as its only argument, without a shell, and reaps it when it
// ends. Answers 0 when the program started, -1 otherwise (no opener, or it cannot run).
int launchBrowser(const std::string& opener, const std::string& url);
// Starts `opener` without an argument: the browser on its own start page. Answers as
// launchBrowser.
int openBrowser(const std::string& opener);

// Where web URLs go while a main window takes them (UTF-8); it answers false when no window
// took the URL (the opener is then started here). None by default.
using UrlHandoff = std::function<bool(const std::string& url)>;
void setUrlHandoff(UrlHandoff handoff);

// The platform-request notification: for kOpenUrl, answers kHandled when the URL went to a
// platform service (the opener, or the main window that starts it) and 0 when nothing took
// it; every other code answers 0. The build writes
// the class side's com.vorx.midp.PlatformRequestCodes from the `k...` lines here
// (kResumeRequest only class code sends, and it has no effect).
inline constexpr std::int32_t kOpenUrl = 10;
inline constexpr std::int32_t kResumeRequest = 15;
inline constexpr std::int32_t kHandled = 9;
int notifyPlatform(int code, std::string_view url, const char* opener);

}  // namespace brevanic::midp
