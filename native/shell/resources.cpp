/*
 * Looks up strings and menus by id and turns menu descriptions into live pop-up menus.
 */
#include "shell/resources.h"

namespace brevanic::shell {

std::u16string ResourceSet::string(std::uint32_t id) const {
  const auto it = strings.find(id);
  return it == strings.end() ? std::u16string() : it->second;
}

// Builds a new menu at each call, which the caller has to destroy.
window::Hmenu ResourceSet::loadMenu(std::uint32_t id) const {
  const auto it = menus.find(id);
  return it == menus.end() ? window::kNoMenu : buildMenu(it->second.entries);
}

// Recurses into sub-menus. The separator flag outranks a pop-up, and an entry that opens a pop-up
// does not use its id.
window::Hmenu buildMenu(const std::vector<MenuEntryResource>& entries) {
  const window::Hmenu menu = window::createPopupMenu();
  for (const MenuEntryResource& e : entries) {
    if (e.separator)
      window::appendMenu(menu, window::MF_SEPARATOR, 0, u"");
    else if (!e.popup.empty())
      window::appendMenu(menu, window::MF_POPUP,
                         static_cast<std::uintptr_t>(buildMenu(e.popup)), e.text);
    else
      window::appendMenu(menu, window::MF_STRING, e.id, e.text);
  }
  return menu;
}

}  // namespace brevanic::shell
