/*
 * Lists folders through the file layer's open, read and close calls and compares the entries with
 * files placed on the host. The helper drives one whole listing: it opens a state, reads one entry
 * per call until the length is 0, then closes. Besides the entries it checks the protocol itself,
 * such as the terminating zero, an end that stays ended, and the refusal to read after closing.
 * The tests vary the path and the buffer's capacity, which is counted in bytes.
 */
#include <string>
#include <vector>

#include "file_layer_fixture.h"

namespace brevanic::files {
namespace {

class ListingTest : public FileLayerTest {
 protected:
  // Every entry of a listing, or nothing when a read fails.
  std::optional<std::vector<std::u16string>> list(std::u16string_view path, int capacity = 2048) {
    // Starts with arbitrary values, so the checks below show that opening sets both fields.
    DirectoryState state{7, 7};
    EXPECT_EQ(layer.openDirectory(state), kSuccess);
    EXPECT_EQ(state.open, 1);
    EXPECT_EQ(state.handle, -1);
    // One unit more than the capacity allows, filled with '#', so that a terminating zero found
    // later was really written by the call.
    std::vector<char16_t> buffer(static_cast<size_t>(capacity / 2) + 1, u'#');
    std::vector<std::u16string> entries;
    for (;;) {
      const int length = layer.readDirectory(path, buffer.data(), capacity, state);
      if (length < 0) {
        // The state is closed on the failing path as well, before giving up.
        layer.closeDirectory(state.handle);
        return std::nullopt;
      }
      if (length == 0) {
        EXPECT_EQ(buffer[0], u'\0');
        EXPECT_EQ(layer.readDirectory(path, buffer.data(), capacity, state), 0) << "stays ended";
        break;
      }
      EXPECT_EQ(buffer[static_cast<size_t>(length)], u'\0');
      entries.emplace_back(buffer.data(), static_cast<size_t>(length));
    }
    EXPECT_EQ(layer.closeDirectory(state.handle), kSuccess);
    EXPECT_EQ(layer.readDirectory(path, buffer.data(), capacity, state), kFailure) << "closed";
    return entries;
  }
};

TEST_F(ListingTest, EntriesInNameOrderWithPrefixAndFolderMark) {
  put("dir/b", "");
  put("dir/a", "");
  put("dir/C/inner", "");
  put("dir/\xC3\xA9t\xC3\xA9", "");
  std::filesystem::create_directory_symlink(host("dir/C"), host("dir/linked"));
  // The order follows the character codes: capital C before a, and the accented name last. A link
  // to a folder carries the folder mark too.
  const std::vector<std::u16string> expected = {u"/dir/C/", u"/dir/a", u"/dir/b", u"/dir/linked/",
                                                u"/dir/\u00E9t\u00E9"};
  EXPECT_EQ(list(u"/dir/"), expected);
  // Entries repeat the caller's prefix with its own separators.
  EXPECT_EQ(list(u"\\dir\\C\\"), (std::vector<std::u16string>{u"\\dir\\C\\inner"}));
  EXPECT_EQ(list(u"/dir/b"), expected) << "a name prefix lists its folder";
}

TEST_F(ListingTest, EntriesThatDoNotFitArePassedOver) {
  put("d/" + std::string(20, 'x'), "");
  put("d/y", "");
  EXPECT_EQ(list(u"/d/", 12), (std::vector<std::u16string>{u"/d/y"}));
  // "/d/y" is 4 units and a zero, 10 bytes in all. With 9 bytes nothing fits, and the result is an
  // empty listing, not a failure.
  EXPECT_EQ(list(u"/d/", 10), (std::vector<std::u16string>{u"/d/y"})) << "4 units and the zero";
  EXPECT_EQ(list(u"/d/", 9), std::vector<std::u16string>{});
}

TEST_F(ListingTest, FailuresAndTheLengthLimit) {
  put("file", "");
  EXPECT_EQ(list(u"/missing/"), std::nullopt);
  EXPECT_EQ(list(u"/file/"), std::nullopt);
  EXPECT_EQ(list(u"/../"), std::nullopt);
  EXPECT_EQ(list(u"/"), (std::vector<std::u16string>{u"/file"}));

  const std::u16string parent = u"/" + std::u16string(200, u'a') + u"/";
  const std::u16string path257 = parent + std::u16string(54, u'b') + u"/";
  const std::u16string path258 = parent + std::u16string(55, u'b') + u"/";
  // 1 + 200 + 1 + 55 + 1 units. The folder can still be made at this length, but no longer listed.
  ASSERT_EQ(path258.size(), 258u);
  ASSERT_EQ(layer.mkdir(parent), kSuccess);
  ASSERT_EQ(layer.mkdir(path257), kSuccess);
  ASSERT_EQ(layer.mkdir(path258), kSuccess);
  EXPECT_EQ(list(path257), std::vector<std::u16string>{});
  EXPECT_EQ(list(path258), std::nullopt) << "the search pattern would not fit";
}

}  // namespace
}  // namespace brevanic::files
