// The platform's services as the UI thread's windows use them: the media and socket layers'
// hooks, the native form window's menu mode, storage-card changes, the phone, the browser,
// the help viewer and the localised texts.
//
// The process's services (processPlatformServices): with an owner window (a person sees
// the screen) the help viewer is a box with the help page's text (uithread/help_page.h) and
// a browser that cannot start says so in a box; without one (headless) each is a line of
// the debug output ("HELP <url>", "BROWSER cannot start <url>"). No question is asked here:
// a URL reaches the browser only after the user's yes on the class side. The browser is
// the opener that the property "com.vorx.midp.browser" names (midp/url_requests.h). This
// platform has no telephony: a call is a debug line ("PHONE <number>"), never placed. An
// install URL a second instance hands to the form window goes where those from the
// instance channel go: the process's instance inbox, which posts it to the application
// manager. The menu mode is the form window's flag.
#pragma once

#include <cstdint>
#include <string>

#include "window/types.h"

namespace brevanic::uithread {

class PlatformServices {
 public:
  virtual ~PlatformServices() = default;
  // The media layer's window hook, offered every message first; true when it answered
  // (with `result`).
  virtual bool mediaHook(std::uint32_t /*message*/, window::WParam /*wParam*/,
                         window::LParam /*lParam*/, std::int32_t& /*result*/) {
    return false;
  }
  // Wave-output notifications for the media layer.
  virtual void waveOutput(std::uint32_t /*message*/, window::WParam /*wParam*/,
                          window::LParam /*lParam*/) {}
  // A socket notification for the socket layer.
  virtual void socketEvent(window::WParam /*wParam*/, window::LParam /*lParam*/) {}
  // Whether the native form window shows its menu (activation is then left alone).
  virtual bool formMenuMode();
  // A storage card was added (0) or removed (1), its folder with one leading separator: the
  // file-system root events hear of it (files/root_events.h).
  virtual void rootChanged(std::int32_t change, const std::u16string& path);

  virtual void makePhoneCall(const std::u16string& number);
  virtual void launchBrowser(window::Hwnd owner, const std::u16string& url);
  // Shows the help page `page` of the program's directory.
  virtual void launchHelp(window::Hwnd owner, const std::string& page);
  virtual std::u16string localizedText(std::int32_t group, std::int32_t id);
  // A suite to install, from a URL a second instance handed to the form window: through the
  // process's instance inbox to the application manager (startup/instance_inbox.h).
  virtual void installRequest(const std::string& url);
};

PlatformServices& processPlatformServices();

}  // namespace brevanic::uithread
