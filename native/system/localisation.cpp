/*
 * Chooses a locale row from the user's language, publishes it as a property and loads one text
 * library, all when a text is first needed. The library is loaded once and then only read.
 * Selecting another row later changes the row and the property but not the loaded texts.
 */
#include "system/localisation.h"

#include "system/builtin_files.h"

#include <utility>

#include "system/locale_table.h"
#include "system/program_directory.h"

namespace brevanic::system {
namespace {

constexpr int kUsEnglish = 1033;
constexpr size_t kTextLimit = 1023;

bool isLocalisedGroup(int group) {
  return group == 2 || group == 3 || group == 4 || group == 6 || group == 7;
}

}  // namespace

Localisation::Localisation(std::string directory, PropertyStore& properties, int userLanguage)
    : directory_(std::move(directory)), properties_(properties), userLanguage_(userLanguage) {}

void Localisation::selectLocale(int row) {
  if (row < 0 || row >= kLocaleRowCount) return;
  row_.store(row, std::memory_order_release);
  properties_.set("microedition.locale", localeRow(row).locale);
}

void Localisation::loadTexts() {
  // Concurrent first callers wait here until texts_ is filled, so the reference texts() returns is
  // not written to afterwards.
  std::call_once(loaded_, [this] {
    const int row = OPL_i18n_rowForLanguage(userLanguage_);
    selectLocale(row);
    std::optional<TextLibrary> library;
    for (int language : {localeRow(row).languageId, kUsEnglish}) {
      // The program's directory is tried only for a language with no built-in file. A built-in
      // file that does not parse leads to the next language, not to the directory.
      const std::optional<std::string_view> builtIn = builtinFile(TextLibrary::fileName(language));
      library = builtIn ? TextLibrary::parse(*builtIn) : TextLibrary::load(directory_, language);
      if (library) break;
    }
    if (library) texts_ = std::move(*library);
  });
}

const TextLibrary& Localisation::texts() {
  loadTexts();
  return texts_;
}

std::u16string Localisation::localizedString(int group, int id) {
  if (!isLocalisedGroup(group)) return u"<unknown>";
  // Group 3 with id 12 looks up text 3012.
  const std::optional<std::u16string_view> text = texts().find(group * 1000 + id);
  if (!text) return u"<unknown>";
  return std::u16string(text->substr(0, kTextLimit));
}

Localisation& processLocalisation() {
  // Never deleted, so it can still be used while static destructors run.
  static Localisation* const localisation =
      new Localisation(programDirectory(), processProperties(), userDefaultUiLanguage());
  return *localisation;
}

void OPL_i18n_selectLocale(int row) { processLocalisation().selectLocale(row); }
void OPL_i18n_loadTexts() { processLocalisation().loadTexts(); }
const TextLibrary& OPL_i18n_getString() { return processLocalisation().texts(); }
std::u16string OPL_i18n_getLocalizedString(int group, int id) {
  return processLocalisation().localizedString(group, id);
}

}  // namespace brevanic::system
