#include "uithread/platform_services.h"

#include <cstdlib>
#include <cstring>

#include "files/root_events.h"
#include "forms/command_manager.h"
#include "platform/debug_output.h"
#include "system/localisation.h"
#include "system/program_directory.h"
#include "system/text_conversion.h"

namespace brevanic::uithread {

namespace {

std::string utf8(const std::u16string& text) { return system::utf16ToUtf8String(text); }

}  // namespace

bool PlatformServices::askYesNo(const std::u16string& caption, const std::u16string& text) {
  const char* setting = std::getenv("BREVANIC_MSGBOX");
  const bool yes = setting == nullptr || std::strcmp(setting, "no") != 0;
  platform::debug_write("MSGBOX " + utf8(caption) + ": " + utf8(text) + (yes ? " -> yes\n" : " -> no\n"));
  return yes;
}

void PlatformServices::makePhoneCall(const std::u16string& number) {
  platform::debug_write("PHONE " + utf8(number) + "\n");
}

void PlatformServices::launchBrowser(const std::u16string& url) {
  platform::debug_write("BROWSER " + utf8(url) + "\n");
}

void PlatformServices::launchHelp(const std::string& page) {
  platform::debug_write("HELP peghelp.exe file://" + system::programDirectory() + "/" + page + "\n");
}

bool PlatformServices::formMenuMode() { return forms::getMenuMode(); }

void PlatformServices::rootChanged(std::int32_t change, const std::u16string& path) {
  files::processRootEvents().notifyRootChanged(change, path);
}

void PlatformServices::installRequest(const std::string& url) {
  platform::debug_write("INSTALL " + url + "\n");
}

std::u16string PlatformServices::localizedText(std::int32_t group, std::int32_t id) {
  return system::OPL_i18n_getLocalizedString(group, id);
}

PlatformServices& processPlatformServices() {
  static PlatformServices services;
  return services;
}

}  // namespace brevanic::uithread
