/*
 * Builds small folder trees in a temporary directory, scans them through the file layer and
 * compares the resulting list of suites as text. Each entry is a full path followed by a
 * semicolon, so order and omissions show in one string comparison. The cases cover card order,
 * hidden and read-only entries, name lengths and the size limit.
 */
#include "ams/install_scan.h"

#include <gtest/gtest.h>

#include <string>

#include "files/file_layer.h"
#include "support/temp_dir.h"
#include "system/text_conversion.h"

namespace {

using brevanic::ams::kInstallScanCapacity;
using brevanic::ams::scanInstallFiles;
using brevanic::files::FileLayer;
using brevanic::testing::TempDir;

std::string utf8(const std::u16string& text) { return brevanic::system::utf16ToUtf8String(text); }

class InstallScanTest : public ::testing::Test {
 protected:
  std::string scan() { return utf8(scanInstallFiles(layer, {u"Storage Card"})); }

  // Must be declared before the layer, which is built on its path.
  TempDir dir;
  FileLayer layer{dir.path().string()};
};

TEST_F(InstallScanTest, CardsFirstThenTheRootWithoutTheCardsAgain) {
  dir.write("apps/x.jad", "");
  dir.write("apps/x.jar", "");
  dir.write("apps/readme.txt", "");
  dir.write("Storage Card/games/G.JAR", "");
  dir.write("Storage Card/Game.Jad", "");
  EXPECT_EQ(scan(),
            "/Storage Card/Game.Jad;/Storage Card/games/G.JAR;/apps/x.jad;/apps/x.jar;");
}

TEST_F(InstallScanTest, HiddenAndReadOnlyFoldersAndHiddenDescriptorsAreLeftOut) {
  dir.write("hidden/a.jad", "");
  dir.write("locked/b.jad", "");
  dir.write("shown/c.jad", "");
  dir.write("shown/d.jar", "");
  ASSERT_EQ(layer.setHidden(u"/hidden", true), 0);
  ASSERT_EQ(layer.setWritable(u"/locked", false), 0);
  ASSERT_EQ(layer.setHidden(u"/shown/c.jad", true), 0);
  ASSERT_EQ(layer.setHidden(u"/shown/d.jar", true), 0);
  EXPECT_EQ(scan(), "/shown/d.jar;");
}

// The limit is 64 characters: 61 plus ".jad" makes 65 and is dropped, 60 plus 4 just fits. The
// archive passes with 65, but a folder of 65 is not entered.
TEST_F(InstallScanTest, LongNamesOnlyForArchives) {
  const std::string stem(61, 'n');
  dir.write("l/" + stem + ".jad", "");
  dir.write("l/" + stem + ".jar", "");
  dir.write("l/" + stem.substr(1) + ".jad", "");
  dir.write(std::string(65, 'f') + "/e.jad", "");
  EXPECT_EQ(scan(), "/l/" + stem.substr(1) + ".jad;/l/" + stem + ".jar;");
}

// Each entry, such as "/many/suite1000.jar;", takes 20 bytes, so 400 files make 8000. The list
// must stop within 30 bytes of the capacity and end on a whole entry.
TEST_F(InstallScanTest, FilesPastTheCapacityAreNotOffered) {
  for (int i = 0; i < 400; i++) dir.write("many/suite" + std::to_string(1000 + i) + ".jar", "");
  const std::string result = scan();
  EXPECT_LE(result.size(), kInstallScanCapacity);
  EXPECT_GT(result.size(), kInstallScanCapacity - 30);
  EXPECT_EQ(result.back(), ';');
  EXPECT_EQ(result.rfind("/many/suite", 0), 0U);
}

TEST_F(InstallScanTest, NothingFoundIsEmpty) { EXPECT_EQ(scan(), ""); }

}  // namespace
