/*
 * Checks two tests on names: checkName accepts or refuses a file name by its length, characters
 * and mode, and checkRoot compares a UTF-16 root with a UTF-8 base directory.
 */
#include <string>

#include "files/file_layer.h"
#include <gtest/gtest.h>

namespace brevanic::files {
namespace {

TEST(FileNames, CheckName) {
  struct Case {
    std::u16string name;
    int mode;
    int answer;
  };
  // 259 units are the most a name may have. A colon passes in "C:" but not at the start or after
  // two letters, and the wildcard passes in mode 3 but not in mode 1.
  const Case cases[] = {
      {u"file.txt", 1, kSuccess},
      {u"a/b", 1, kSuccess},
      {u"C:", 1, kSuccess},
      {u"", 1, kFailure},
      {std::u16string(259, u'n'), 1, kSuccess},
      {std::u16string(260, u'n'), 1, kFailure},
      {u"a\\b", 1, kFailure},
      {std::u16string(u"a\0b", 3), 1, kFailure},
      {u":a", 1, kFailure},
      {u"ab:", 1, kFailure},
      {u"*.txt", 1, kFailure},
      {u"*.txt", 3, kSuccess},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(checkName(c.name, c.mode), c.answer) << c.name.size() << " units, mode " << c.mode;
  }
}

TEST(FileNames, CheckRootComparesWithTheBaseDirectoryIgnoringAsciiCase) {
  // Without a base directory the root is accepted. With one, the whole text must match, its final
  // separator included; only ASCII letters ignore case, so a capital accented E differs from the
  // small one.
  EXPECT_EQ(checkRoot(u"/anything/", nullptr), kSuccess);
  EXPECT_EQ(checkRoot(u"/Windows/appdb/", "/Windows/appdb/"), kSuccess);
  EXPECT_EQ(checkRoot(u"/WINDOWS/APPDB/", "/Windows/appdb/"), kSuccess);
  EXPECT_EQ(checkRoot(u"/Windows/appdb", "/Windows/appdb/"), kOtherRoot);
  EXPECT_EQ(checkRoot(u"/Windows/appdb/x", "/Windows/appdb/"), kOtherRoot);
  EXPECT_EQ(checkRoot(u"/Windows/other/", "/Windows/appdb/"), kOtherRoot);
  EXPECT_EQ(checkRoot(u"/Caf\u00E9/", "/Caf\xC3\xA9/"), kSuccess);
  EXPECT_EQ(checkRoot(u"/Caf\u00C9/", "/Caf\xC3\xA9/"), kOtherRoot);
}

}  // namespace
}  // namespace brevanic::files
