/*
 * Carries out the requests of the UI thread's windows by passing each to the module that does the
 * work, such as the form commands, the root events, the browser opener or the instance inbox. For
 * the browser and the help, the owner window picks how the outcome is told: in a message box over
 * that window, or as a debug line when it is kNoWindow. The class keeps no state of its own.
 */
#include "uithread/platform_services.h"

#include <optional>

#include "files/root_events.h"
#include "forms/command_manager.h"
#include "midp/url_requests.h"
#include "platform/debug_output.h"
#include "platform/instance_channel.h"
#include "startup/instance_inbox.h"
#include "system/localisation.h"
#include "system/program_directory.h"
#include "system/property_store.h"
#include "system/text_conversion.h"
#include "uithread/help_page.h"
#include "window/message_box.h"

namespace brevanic::uithread {

namespace {

std::string utf8(const std::u16string& text) { return system::utf16ToUtf8String(text); }

}  // namespace

void PlatformServices::makePhoneCall(const std::u16string& number) {
  platform::debug_write("PHONE " + utf8(number) + "\n");
}

void PlatformServices::launchBrowser(window::Hwnd owner, const std::u16string& url) {
  // The property may be missing, and a std::string must not be built from null, so an empty opener
  // name is passed then. A result of 0 means there is nothing to report.
  const char* opener = system::processProperties().recorded("com.vorx.midp.browser");
  if (midp::launchBrowser(opener == nullptr ? std::string() : opener, utf8(url)) == 0) return;
  if (owner != window::kNoWindow)
    window::messageBox(owner, u"The browser could not be started.", u"Sorry",
                       window::MB_OK | window::MB_ICONINFORMATION);
  else
    platform::debug_write("BROWSER cannot start " + utf8(url) + "\n");
}

void PlatformServices::launchHelp(window::Hwnd owner, const std::string& page) {
  const std::string folder = system::programDirectory();
  if (owner == window::kNoWindow) {
    platform::debug_write("HELP file://" + folder + "/" + page + "\n");
    return;
  }
  const std::optional<HelpPage> help = readHelpPage(folder, page);
  if (help)
    window::messageBox(owner, help->text, help->title, window::MB_OK);
  else
    window::messageBox(owner, u"There is no help on this device.", u"Help",
                       window::MB_OK | window::MB_ICONINFORMATION);
}

bool PlatformServices::formMenuMode() { return forms::getMenuMode(); }

void PlatformServices::rootChanged(std::int32_t change, const std::u16string& path) {
  files::processRootEvents().notifyRootChanged(change, path);
}

void PlatformServices::installRequest(const std::string& url) {
  // Wrapped as the copy-data message of a second instance, so both ways in share one path.
  startup::processInstanceInbox().receive(
      {platform::InstanceMessage::Kind::copy_data, startup::kInstallUrlDataCode, url});
}

std::u16string PlatformServices::localizedText(std::int32_t group, std::int32_t id) {
  return system::OPL_i18n_getLocalizedString(group, id);
}

PlatformServices& processPlatformServices() {
  // Built once, on the first call, even when several threads race to it.
  static PlatformServices services;
  return services;
}

}  // namespace brevanic::uithread
