/*
 * Checks how device paths, in UTF-16 with either separator, become UTF-8 host paths below one root
 * directory. Each test builds a fresh root and compares the answer of map with a host path, or
 * with nullopt when the path is refused. Refusal has several grounds: dot components, units that
 * cannot be converted, excess length, and symbolic links that lead outside. The last test covers
 * splitting a device path into its folder, which needs no root.
 */
#include "files/device_root.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "support/temp_dir.h"
#include "system/text_conversion.h"

namespace brevanic::files {
namespace {

using brevanic::testing::TempDir;

// The order of the fields matters: root is built from dir, so dir must be constructed first and
// destroyed last.
class DeviceRootTest : public ::testing::Test {
 protected:
  TempDir dir;
  DeviceRoot root{dir / "root"};

  // The root itself has no trailing separator, hence the separate case for an empty name.
  std::string inRoot(const std::string& name) const {
    return name.empty() ? root.hostDirectory() : root.hostDirectory() + "/" + name;
  }
};

TEST_F(DeviceRootTest, BothSeparatorsMapIntoTheRoot) {
  // Runs of separators count as one and a trailing one is dropped. Only the exact names "." and
  // ".." are special, so "..." and "..x" pass as plain names.
  const std::pair<std::u16string, std::string> cases[] = {
      {u"\\Windows\\appdb\\x", "Windows/appdb/x"},
      {u"/Windows/appdb/x", "Windows/appdb/x"},
      {u"\\Windows/appdb\\x", "Windows/appdb/x"},
      {u"Windows\\x", "Windows/x"},
      {u"\\\\Windows\\\\x\\", "Windows/x"},
      {u"\\", ""},
      {u"", ""},
      {u"/etc/passwd", "etc/passwd"},
      {u"\\...\\..x\\x..", ".../..x/x.."},
      {u"\\caf\u00E9\\\U0001F600", "caf\xC3\xA9/\xF0\x9F\x98\x80"},
  };
  for (const auto& [device, host] : cases) {
    EXPECT_EQ(root.map(device), inRoot(host)) << system::utf16ToUtf8String(device);
  }
}

TEST_F(DeviceRootTest, PathsThatCouldLeaveTheRootDoNotMap) {
  // A dot component is refused even where the path would end inside the root, as in
  // \Windows\..\Windows. The explicit lengths keep the zero units in the strings, and 0xD800 is
  // half of a surrogate pair.
  const std::u16string refused[] = {
      u"\\..\\x",         u"/Windows/../../etc/passwd", u"..\\",      u"..",
      u"\\Windows\\.",    u"./a",                       u"a/..",      u"\\Windows\\..\\Windows",
      std::u16string(u"a\0/../x", 7), std::u16string(u"\\x\0", 3),  u"\\a\xD800",
  };
  for (const std::u16string& path : refused) {
    EXPECT_EQ(root.map(path), std::nullopt) << system::utf16ToUtf8String(path);
  }
}

TEST_F(DeviceRootTest, LengthLimitIs258Units) {
  // 1 + 200 + 1 + 56 is 258 units and maps; one unit more does not.
  EXPECT_NE(root.map(u"\\" + std::u16string(200, u'a') + u"\\" + std::u16string(56, u'b')), std::nullopt);
  EXPECT_EQ(root.map(u"\\" + std::u16string(200, u'a') + u"\\" + std::u16string(57, u'b')), std::nullopt);
}

TEST_F(DeviceRootTest, SymbolicLinksMustStayInside) {
  std::filesystem::create_directories(inRoot("Windows/appdb"));
  std::filesystem::create_directories(dir / "outside");
  std::filesystem::create_directory_symlink(dir.path() / "outside", inRoot("out"));
  // Relative to the folder Windows, "../.." is the parent of the root, so this link leads out
  // without naming an absolute path.
  std::filesystem::create_directory_symlink("../..", inRoot("Windows/up"));
  std::filesystem::create_directory_symlink(inRoot("Windows"), inRoot("in"));
  std::filesystem::create_directory_symlink("appdb", inRoot("Windows/rel"));
  std::filesystem::create_symlink(dir / "nowhere", inRoot("dangling"));
  std::filesystem::create_symlink("loop", inRoot("loop"));

  for (const char16_t* path : {u"\\out", u"\\out\\x", u"\\Windows\\up\\x", u"\\dangling",
                               u"\\dangling\\x", u"\\loop", u"\\loop\\x"}) {
    EXPECT_EQ(root.map(path), std::nullopt) << system::utf16ToUtf8String(path);
  }
  // The answer keeps the link's own name instead of its target, and the last component need not
  // exist.
  EXPECT_EQ(root.map(u"\\in\\appdb\\new"), inRoot("in/appdb/new"));
  EXPECT_EQ(root.map(u"\\Windows\\rel\\x"), inRoot("Windows/rel/x"));
}

TEST_F(DeviceRootTest, RootThatIsALinkIsResolved) {
  // Here the link is the root itself, and it is replaced by its target; otherwise the two roots
  // would answer with different paths for one file.
  std::filesystem::create_directory_symlink(root.hostDirectory(), dir / "alias");
  const DeviceRoot alias(dir / "alias");
  EXPECT_EQ(alias.hostDirectory(), root.hostDirectory());
  EXPECT_EQ(alias.map(u"\\x"), inRoot("x"));
}

TEST(DevicePath, FolderIsThePathUpToItsLastSeparator) {
  // The separator stays on the folder, and a bare name gives an empty folder.
  EXPECT_EQ(folderOf(u"/Windows/appdb/x"), u"/Windows/appdb/");
  EXPECT_EQ(folderOf(u"\\Windows\\"), u"\\Windows\\");
  EXPECT_EQ(folderOf(u"name"), u"");
}

}  // namespace
}  // namespace brevanic::files
