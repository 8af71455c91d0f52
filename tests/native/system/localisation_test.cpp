/*
 * Checks how a user language becomes the texts shown. A language id selects a row of the locale
 * table, the row names a library file, and the parsed library maps numeric ids to texts.
 * Localisation joins these steps on first use, records the locale as a property, and falls back to
 * the built-in English library when the language's own does not load.
 */
#include "system/localisation.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.h"
#include "system/builtin_files.h"
#include "system/locale_table.h"

namespace brevanic::system {
namespace {

using brevanic::testing::TempDir;

// The library's name comes from the row's language id in four hex digits, not from the id asked
// for: 1046 is 0x0416, but its row gives 0816. Several ids can share a row, as 1033 and 2057 do.
TEST(LocaleTable, LanguageIdsSelectRowsAndLibraries) {
  struct Case {
    int languageId;
    const char* locale;
    const char* library;
  };
  const Case cases[] = {
      {1033, "en-US", "vorx.exe.0409.mui"}, {3084, "fr-FR", "vorx.exe.040c.mui"},
      {1046, "pt-PT", "vorx.exe.0816.mui"}, {1044, "nn-NO", "vorx.exe.0814.mui"},
      {20490, "es-ES", "vorx.exe.0c0a.mui"}, {1035, "fi_FI", "vorx.exe.040b.mui"},
      {1051, "sk_SK", "vorx.exe.041b.mui"}, {2057, "en-US", "vorx.exe.0409.mui"},
  };
  for (const Case& c : cases) {
    const LocaleRow& row = localeRow(OPL_i18n_rowForLanguage(c.languageId));
    EXPECT_STREQ(row.locale, c.locale) << c.languageId;
    EXPECT_EQ(TextLibrary::fileName(row.languageId), c.library) << c.languageId;
  }
}

// An encoding after the dot or a modifier after the at sign does not affect the result. Names
// without a language, the empty one included, give 1033.
TEST(LocaleTable, PosixLocaleNamesMapToLanguageIds) {
  const std::pair<const char*, int> cases[] = {
      {"fr_CA.UTF-8", 1036}, {"zh_TW", 1028}, {"zh_SG", 2052}, {"pt_BR.UTF-8", 2070},
      {"fi_FI@euro", 1035},  {"C", 1033},     {"POSIX", 1033}, {"", 1033},
  };
  for (const auto& [name, id] : cases) EXPECT_EQ(languageIdForLocaleName(name), id) << name;
}

TEST(TextLibrary, ParsesIdsTextsAndEscapes) {
  // The doubled backslashes reach the parser as single ones, so it sees its own escapes for tab,
  // line feed and backslash. Comments and blank lines are skipped, and a carriage return before
  // the line feed is not part of the text.
  const auto library = TextLibrary::parse(
      "# comment\n\n2001\tYes\r\n4065\tOpen\\tthis\\nnow \\\\ \xC3\xA9\n3002\t\n");
  ASSERT_TRUE(library);
  EXPECT_EQ(library->find(2001), u"Yes");
  EXPECT_EQ(library->find(4065), u"Open\tthis\nnow \\ \u00E9");
  // An id with an empty text is present; only an id with no line gives nullopt.
  EXPECT_EQ(library->find(3002), u"");
  EXPECT_EQ(library->find(2002), std::nullopt);

  // One bad line fails the parse: no tab, an id that is not a number, an empty id, an unknown
  // escape, a lone backslash at the end, an id given twice, or cut-off UTF-8.
  for (const char* malformed : {"2001 Yes\n", "x1\tYes\n", "\tYes\n", "2001\tA\\q\n",
                                "2001\ttrailing\\\n", "2001\tA\n2001\tB\n", "2001\t\xC3\n"}) {
    EXPECT_FALSE(TextLibrary::parse(malformed)) << malformed;
  }
}

// The English library the runtime ships loads (a malformed one would silently leave every
// text "<unknown>") and holds the texts the native code asks for.
TEST(TextLibrary, TheShippedEnglishLibraryHoldsTheTextsInUse) {
  const auto library = TextLibrary::load(BREVANIC_TEXTS_DIR, 1033);
  ASSERT_TRUE(library);
  for (int id : {2005, 2006, 4000, 4049, 4065, 4146, 4235, 4633, 46666}) {
    EXPECT_TRUE(library->find(id)) << id;
  }
}

class LocalisationTest : public ::testing::Test {
 protected:
  TempDir dir;
  PropertyStore properties;
};

TEST_F(LocalisationTest, UsesTheUserLanguageAndSetsTheLocaleOnFirstUse) {
  dir.write("vorx.exe.040c.mui", "4065\tOuvrir\n2001\tOui\n");
  dir.write("vorx.exe.0409.mui", "4065\tOpen\n7003\tOnly English\n");
  properties.set("microedition.locale", "xx-XX");
  Localisation localisation(dir.path().string(), properties, 3084);
  // Construction alone leaves the property as it was; the first text asked for selects the locale
  // and overwrites it.
  EXPECT_STREQ(properties.get("microedition.locale"), "xx-XX");

  // The two numbers form the id as group times 1000 plus index, so 4 and 65 give 4065.
  EXPECT_EQ(localisation.localizedString(4, 65), u"Ouvrir");
  EXPECT_STREQ(properties.get("microedition.locale"), "fr-FR");
  EXPECT_EQ(localisation.selectedRow(), 1);
  EXPECT_EQ(localisation.localizedString(2, 1), u"Oui");
  EXPECT_EQ(localisation.localizedString(7, 3), u"<unknown>") << "no fallback per text";
  EXPECT_EQ(localisation.localizedString(5, 0), u"<unknown>");
  EXPECT_EQ(localisation.localizedString(1, 1), u"<unknown>");
}

// A language whose texts do not load falls back to US English, which is built into the
// executable: a folder's own US English file is not read, and an empty folder loses nothing.
TEST_F(LocalisationTest, FallsBackToTheBuiltInUsEnglish) {
  // 1031 is 0x0407, so this is the file tried first; its line has no tab and does not parse.
  dir.write("vorx.exe.0407.mui", "not a library\n");
  dir.write("vorx.exe.0409.mui", "4065\tThe folder's\n");
  const auto builtIn = TextLibrary::parse(*builtinFile("vorx.exe.0409.mui"));
  ASSERT_TRUE(builtIn && builtIn->find(4065));
  const std::u16string open(*builtIn->find(4065));
  Localisation german(dir.path().string(), properties, 1031);
  EXPECT_EQ(german.localizedString(4, 65), open);
  // The locale still names the user's language, although the texts are English.
  EXPECT_STREQ(properties.get("microedition.locale"), "de-DE");

  TempDir empty;
  Localisation english(empty.path().string(), properties, 1033);
  EXPECT_EQ(english.localizedString(4, 65), open);
}

TEST_F(LocalisationTest, LongTextsAreCutToTheLimit) {
  dir.write("vorx.exe.040c.mui", "6001\t" + std::string(1500, 'z') + "\n");
  Localisation french(dir.path().string(), properties, 3084);
  EXPECT_EQ(french.localizedString(6, 1), std::u16string(1023, u'z'));
}

TEST_F(LocalisationTest, SelectLocaleIgnoresRowsPastTheTable) {
  Localisation localisation(dir.path().string(), properties, 1033);
  localisation.selectLocale(19);
  EXPECT_STREQ(properties.get("microedition.locale"), "hu_HU");
  // A row past the table changes neither the selected row nor the property.
  localisation.selectLocale(23);
  EXPECT_EQ(localisation.selectedRow(), 19);
  EXPECT_STREQ(properties.get("microedition.locale"), "hu_HU");
}

}  // namespace
}  // namespace brevanic::system
