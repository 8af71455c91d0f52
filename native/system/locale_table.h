// The locales the system knows: 23 rows, each with its language id (the Windows numbering the
// text files are named by) and its value of "microedition.locale".
#pragma once

#include <string_view>

namespace brevanic::system {

constexpr int kLocaleRowCount = 23;

struct LocaleRow {
  int languageId;
  const char* locale;
};

const LocaleRow& localeRow(int row);

// The row that a language id selects; row 0 (US English) for ids the table does not list.
int OPL_i18n_rowForLanguage(int languageId);

// The language id of the row that a POSIX locale name such as "fr_CA.UTF-8" selects, matched
// on language and country first, then on the language alone; 1033 when nothing matches.
int languageIdForLocaleName(std::string_view name);

// The user's interface language: BREVANIC_UI_LANGID (a decimal language id) when set, else
// from LC_ALL, LC_MESSAGES or LANG, else 1033.
int userDefaultUiLanguage();

}  // namespace brevanic::system
