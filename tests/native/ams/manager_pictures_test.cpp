#include "ams/manager_pictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_dir.h"

namespace brevanic::ams {
namespace {

void write(const std::string& path, std::size_t size) {
  std::ofstream(path, std::ios::binary) << std::string(size, 'p');
}

// The pictures built into the executable, then plain files of the pictures folder: a name that climbs out of it, names a
// sub-folder, hides or runs long reads nothing, and neither does a file past the limit.
TEST(ManagerPictures, ReadsPlainNamesOfItsFolderOnly) {
  testing::TempDir top;
  std::filesystem::create_directory(top.path() / "pictures");
  std::filesystem::create_directory(top.path() / "pictures" / "sub");
  const std::string folder = top / "pictures";
  write(folder + "/_folder_8.png", 10);
  write(folder + "/mine.png", 10);
  write(folder + "/sub/inner.png", 10);
  write(folder + "/.hidden", 10);
  write(top / "secret.png", 10);
  write(folder + "/big.png", kManagerPictureLimit + 1);

  const auto picture = readManagerPicture(folder, u"mine.png");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->size(), 10u);
  // A picture built into the executable is its own, whatever the folder holds.
  const auto builtIn = readManagerPicture(folder, u"_folder_8.png");
  ASSERT_TRUE(builtIn);
  EXPECT_GT(builtIn->size(), 10u);
  EXPECT_EQ(std::string(builtIn->begin() + 1, builtIn->begin() + 4), "PNG");
  for (std::u16string_view name : {u"../secret.png", u"sub/inner.png", u".hidden", u"",
                                   u"missing.png", u"big.png", u"sub"}) {
    EXPECT_FALSE(readManagerPicture(folder, name)) << std::string(name.begin(), name.end());
  }
  EXPECT_FALSE(readManagerPicture(folder, std::u16string(65, u'a')));
}

}  // namespace
}  // namespace brevanic::ams
