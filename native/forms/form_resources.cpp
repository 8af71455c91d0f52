/*
 * Builds the form window's resource tables in memory on first use, and looks up localised texts by
 * number with English words to fall back on.
 */
#include "forms/form_resources.h"

#include "system/localisation.h"

namespace brevanic::forms {

const shell::ResourceSet& formResources() {
  // Built once and never freed, so the returned reference stays valid even while other statics are
  // destroyed at exit.
  static const shell::ResourceSet* const resources = [] {
    auto* r = new shell::ResourceSet;
    r->strings = {{kTitleString, u"Vorx NativeUI"}, {40001, u" "}, {40002, u"Menu"}, {40003, u"Done"}};
    const shell::MenuEntryResource placeholder{u" ", 0xFFFF, false, {}};
    r->menus[128] = {{{u" ", 102, false, {}}, {u"Menu", 0, false, {placeholder}}}};
    r->menuBars[128] = {128, {{102, 40001, false, -1}, {103, 40002, true, 1}}};
    r->menuBars[129] = {0, {{102, 40001, false, -1}, {103, 40001, false, -1}}};
    r->menuBars[130] = {0, {{102, 40001, false, -1}, {103, 40001, false, -1}}};
    r->menuBars[kPopupMenuBar] = {0, {{1, 40003, false, -1}}};
    return r;
  }();
  return *resources;
}

std::u16string localisedFormText(std::uint32_t id) {
  const auto found = system::OPL_i18n_getString().find(static_cast<int>(id));
  // A text that is found wins even when it is empty; the defaults below serve only a missing id.
  if (found) return std::u16string(found->substr(0, 260));
  switch (id) {
    case 4000: return u"Menu";
    case 4633: return u"Open";
    case 4235: return u"Manage";
    case 46666: return u"Menu mode";
    default: return u"";
  }
}

std::u16string selectCommandLabel() { return system::OPL_i18n_getLocalizedString(2, 5); }

}  // namespace brevanic::forms
