// The locale and the localised texts.
//
// The texts are loaded when first needed: the user's interface language selects a locale row,
// which sets "microedition.locale", and the row's text library is taken, else the US English
// one: the one built into the executable (system/builtin_files.h), else the one in the
// program's directory; else the program's own (empty) texts serve.
#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <string>

#include "system/property_store.h"
#include "system/text_library.h"

namespace brevanic::system {

class Localisation {
 public:
  Localisation(std::string directory, PropertyStore& properties, int userLanguage);

  // A row of 22 or less becomes the selected one and sets "microedition.locale"; larger rows
  // are ignored.
  void selectLocale(int row);
  int selectedRow() const { return row_.load(std::memory_order_acquire); }

  // Selects the user's locale and loads its texts, once.
  void loadTexts();

  // The loaded texts (loading them on first use).
  const TextLibrary& texts();

  // The text of group × 1000 + id for groups 2, 3, 4, 6 and 7, at most 1023 units;
  // "<unknown>" for other groups and missing texts.
  std::u16string localizedString(int group, int id);

 private:
  std::string directory_;
  PropertyStore& properties_;
  int userLanguage_;
  std::atomic<int> row_{0};
  std::once_flag loaded_;
  TextLibrary texts_;
};

// The process's localisation: texts next to the executable, the process's properties and the
// user's interface language.
Localisation& processLocalisation();

void OPL_i18n_selectLocale(int row);
void OPL_i18n_loadTexts();
const TextLibrary& OPL_i18n_getString();
std::u16string OPL_i18n_getLocalizedString(int group, int id);

}  // namespace brevanic::system
