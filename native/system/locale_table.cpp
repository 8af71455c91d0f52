/*
 * Maps Windows language ids and POSIX locale names onto a fixed table of locales. The user's
 * language is read from the environment as an id, given directly or found by matching a name, and
 * a row is then selected by that id. Both lookups fall back to the first row.
 */
#include "system/locale_table.h"

#include <charconv>
#include <cstdlib>
#include <initializer_list>

namespace brevanic::system {
namespace {

constexpr LocaleRow kRows[kLocaleRowCount] = {
    {1033, "en-US"}, {1036, "fr-FR"}, {1031, "de-DE"}, {1040, "it-IT"}, {2068, "nn-NO"},
    {1043, "nl-NL"}, {1053, "sv-SE"}, {1030, "da-DK"}, {3082, "es-ES"}, {1049, "ru-RU"},
    {2052, "zh-CN"}, {1028, "zh-TW"}, {2070, "pt-PT"}, {1042, "ko-KR"}, {1041, "ja-JP"},
    {1029, "cs-CZ"}, {1032, "el-GR"}, {1045, "pl-PL"}, {1035, "fi_FI"}, {1038, "hu_HU"},
    {1048, "ro-RO"}, {1051, "sk_SK"}, {1055, "tr-TR"},
};

struct FurtherLanguages {
  int row;
  std::initializer_list<int> languageIds;
};

// Ids without a row of their own, each list tied to a row by its index in kRows, so reordering
// kRows means renumbering these. Id 3084 selects row 1, fr-FR.
const FurtherLanguages kFurtherLanguages[] = {
    {1, {2060, 3084, 4108, 5132, 6156}},
    {2, {2055, 3079, 4103, 5127}},
    {3, {2064}},
    {4, {1044}},
    {5, {2067}},
    {6, {2077}},
    {8, {1034, 2058, 4106, 5130, 6154, 7178, 8202, 9226, 10250, 11274, 12298, 13322, 14346,
         15370, 16394, 17418, 18442, 19466, 20490}},
    {10, {3076, 4100, 5124}},
    {12, {1046}},
};

// Takes '-' and '_' as equal but keeps case: "en_US" matches "en-US", "en_us" does not.
bool sameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const char x = a[i] == '-' ? '_' : a[i];
    const char y = b[i] == '-' ? '_' : b[i];
    if (x != y) return false;
  }
  return true;
}

}  // namespace

// The index is not checked; callers pass 0 to kLocaleRowCount - 1.
const LocaleRow& localeRow(int row) { return kRows[row]; }

int OPL_i18n_rowForLanguage(int languageId) {
  for (int row = 0; row < kLocaleRowCount; ++row) {
    if (kRows[row].languageId == languageId) return row;
  }
  for (const FurtherLanguages& entry : kFurtherLanguages) {
    for (const int id : entry.languageIds) {
      if (id == languageId) return entry.row;
    }
  }
  return 0;
}

int languageIdForLocaleName(std::string_view name) {
  // Cuts "de_DE.UTF-8" to "de_DE"; a name with neither mark stays whole.
  name = name.substr(0, name.find_first_of(".@"));
  for (const LocaleRow& row : kRows) {
    if (sameLetters(row.locale, name)) return row.languageId;
  }
  const std::string_view language = name.substr(0, name.find('_'));
  // The first row of the language wins, so "zh_HK" gives 2052 and not 1028.
  for (const LocaleRow& row : kRows) {
    if (sameLetters(std::string_view(row.locale).substr(0, 2), language)) return row.languageId;
  }
  return kRows[0].languageId;
}

int userDefaultUiLanguage() {
  if (const char* id = std::getenv("BREVANIC_UI_LANGID"); id != nullptr && *id != '\0') {
    int value = 0;
    const std::string_view text(id);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number; "1036x" is passed over and the locale variables decide.
    if (error == std::errc() && end == text.data() + text.size()) return value;
  }
  // The first variable that is set and not empty decides, even when its name matches no row.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (const char* name = std::getenv(variable); name != nullptr && *name != '\0') {
      return languageIdForLocaleName(name);
    }
  }
  return kRows[0].languageId;
}

}  // namespace brevanic::system
