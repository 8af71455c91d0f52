/*
 * Runs the file layer's path operations on real files and checks both the value returned and what
 * is left on the host. The fixture's helpers prepare and inspect files by host name relative to
 * the root, while the layer is given UTF-16 paths with either separator, so a result can be
 * confirmed without asking the layer itself. A refusal comes back as kFailure, and its errno value
 * stays in the layer until it is forgotten.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

#include "file_layer_fixture.h"

namespace brevanic::files {
namespace {

TEST_F(FileLayerTest, TypeAndSize) {
  put("dir/file", "12345");
  EXPECT_EQ(layer.getType(u"/dir/file"), kTypeFile);
  // Backslashes and a trailing separator name the same folder as the plain form, and a lone
  // separator is the root.
  EXPECT_EQ(layer.getType(u"\\dir\\"), kTypeDirectory);
  EXPECT_EQ(layer.getType(u"\\"), kTypeDirectory);
  EXPECT_EQ(layer.getType(u"/dir/missing"), kTypeMissing);
  // A path that goes on below a regular file counts as missing, not as an error of its own.
  EXPECT_EQ(layer.getType(u"/dir/file/below"), kTypeMissing);
  EXPECT_EQ(layer.sizeOf(u"/dir/file"), 5);
  EXPECT_EQ(layer.sizeOf(u"/dir"), kFailure);
  EXPECT_EQ(layer.sizeOf(u"/missing"), kFailure);
}

TEST_F(FileLayerTest, DeleteRemovesFilesAndEmptyFoldersOnly) {
  put("full/file", "x");
  // The file is written only to get its parent folder made; removing it leaves the folder empty.
  put("empty/.keep", "");
  std::filesystem::remove(host("empty/.keep"));
  put("locked", "x");
  makeReadOnly("locked");

  EXPECT_EQ(layer.deletePath(u"/full"), kFailure);
  EXPECT_EQ(layer.deletePath(u"/full/file"), kSuccess);
  EXPECT_EQ(layer.deletePath(u"/empty/"), kSuccess);
  EXPECT_EQ(layer.deletePath(u"/missing"), kFailure);
  // On POSIX, removing a file depends on the permissions of its folder, so this refusal has to
  // come from the layer's own read-only check.
  EXPECT_EQ(layer.deletePath(u"/locked"), kFailure);
  EXPECT_TRUE(exists("locked"));
  std::filesystem::remove(host("locked"));
  EXPECT_EQ(layer.deletePath(u"\\"), kFailure);
  EXPECT_EQ(layer.deletePath(u""), kFailure);
  EXPECT_TRUE(std::filesystem::exists(layer.root().hostDirectory()));
  EXPECT_FALSE(exists("full/file"));
  EXPECT_FALSE(exists("empty"));
}

TEST_F(FileLayerTest, RenameNeverOverwrites) {
  put("a", "A");
  put("b", "B");
  put("folder/inside", "I");
  EXPECT_EQ(layer.rename(u"/a", u"/b"), kFailure);
  // An existing folder as the target is a refusal too: the file is not moved into it, as the mv
  // command would do.
  EXPECT_EQ(layer.rename(u"/a", u"/folder"), kFailure);
  EXPECT_EQ(layer.rename(u"/missing", u"/c"), kFailure);
  EXPECT_EQ(layer.rename(u"/a", u"/../a"), kFailure);
  EXPECT_EQ(layer.rename(u"/a", u"\\"), kFailure);
  EXPECT_EQ(layer.rename(u"\\", u"/z"), kFailure);
  EXPECT_EQ(contents("a"), "A");
  EXPECT_EQ(contents("b"), "B");

  // After these two renames the old "a" is at moved/c, because a renamed folder takes its contents
  // along.
  EXPECT_EQ(layer.rename(u"/a", u"\\folder\\c"), kSuccess);
  EXPECT_EQ(layer.rename(u"/folder", u"/moved"), kSuccess);
  EXPECT_EQ(contents("moved/c"), "A");
  EXPECT_EQ(contents("moved/inside"), "I");
  EXPECT_FALSE(exists("a"));
}

TEST_F(FileLayerTest, MkdirMakesOneNewFolder) {
  EXPECT_EQ(layer.mkdir(u"/Windows"), kSuccess);
  EXPECT_EQ(layer.mkdir(u"/Windows/appdb/"), kSuccess);
  EXPECT_EQ(layer.mkdir(u"/Windows"), kFailure);
  // The parent /a does not exist, and missing parents are not made on the way.
  EXPECT_EQ(layer.mkdir(u"/a/b"), kFailure);
  // The first ".." leads back to the root and the second leaves it. Resolved to /x it would be a
  // valid new folder, so the refusal is about leaving the root.
  EXPECT_EQ(layer.mkdir(u"/Windows/../../x"), kFailure);
  EXPECT_TRUE(std::filesystem::is_directory(host("Windows/appdb")));
}

// Each refusal of an operation on paths keeps the system's reason (or the layer's own, as the
// system would give it).
TEST_F(FileLayerTest, PathFailuresKeepTheSystemsReason) {
  put("dir/file", "x");
  put("full/file", "x");
  put("locked", "x");
  makeReadOnly("locked");
  // Each row wraps one call that must fail; its text names the row in the test output, since all
  // rows share the same two checks.
  const struct {
    const char* what;
    std::function<int()> operation;
    int reason;
  } failures[] = {
      {"size of a folder", [&] { return layer.sizeOf(u"/dir"); }, EISDIR},
      {"size of a missing file", [&] { return layer.sizeOf(u"/none"); }, ENOENT},
      {"delete of a missing file", [&] { return layer.deletePath(u"/none"); }, ENOENT},
      {"delete of a full folder", [&] { return layer.deletePath(u"/full"); }, ENOTEMPTY},
      {"delete of a read-only file", [&] { return layer.deletePath(u"/locked"); }, EACCES},
      {"delete of the root", [&] { return layer.deletePath(u"/"); }, EBUSY},
      {"rename onto a file", [&] { return layer.rename(u"/locked", u"/dir/file"); }, EEXIST},
      {"rename of a missing file", [&] { return layer.rename(u"/none", u"/new"); }, ENOENT},
      {"mkdir of an existing folder", [&] { return layer.mkdir(u"/dir"); }, EEXIST},
      {"mkdir in a missing folder", [&] { return layer.mkdir(u"/none/new"); }, ENOENT},
      {"free space of a missing folder", [&] { return layer.availableSize(u"/none/x"); }, ENOENT},
      {"size of a missing folder", [&] { return layer.directorySize(u"/none", true); }, ENOENT},
      {"hiding a missing file", [&] { return layer.setHidden(u"/none", true); }, ENOENT},
      {"locking a missing file", [&] { return layer.setWritable(u"/none", false); }, ENOENT},
  };
  for (const auto& failure : failures) {
    // Without this, a reason left by the row before could pass for this row's own.
    layer.forgetReason();
    EXPECT_EQ(failure.operation(), kFailure) << failure.what;
    EXPECT_EQ(layer.reason(), failure.reason) << failure.what << ": " << std::strerror(layer.reason());
  }
  DirectoryState state;
  char16_t buffer[64];
  layer.forgetReason();
  // The size handed over is in bytes, 128 for the 64 units.
  EXPECT_EQ(layer.readDirectory(u"/none/", buffer, sizeof buffer, state), kFailure);
  EXPECT_EQ(layer.reason(), ENOENT) << "a listing of a missing folder";
}

TEST_F(FileLayerTest, VolumeSizes) {
  put("dir/file", "x");
  EXPECT_GT(layer.totalSize(u"/"), 0);
  // The total is that of the volume, so the path need not exist; the free space below does need
  // its folder.
  EXPECT_EQ(layer.totalSize(u"/dir/not/yet/there"), layer.totalSize(u"/"));
  EXPECT_GE(layer.availableSize(u"/dir/file"), 0);

  // The real free space changes from moment to moment, so a fixed figure is set to compare
  // exactly.
  layer.overrideFreeSpace(12345);
  EXPECT_EQ(layer.availableSize(u"/dir/file"), 12345);
  EXPECT_EQ(layer.availableSize(u"/dir/"), 12345);
  EXPECT_EQ(layer.availableSize(u"/missing/file"), kFailure);
  // The trailing separator asks for a folder, and this name is a file.
  EXPECT_EQ(layer.availableSize(u"/dir/file/"), kFailure);
  // 2^40 bytes do not fit the result, which stops at 2^31 - 1 instead of wrapping.
  layer.overrideFreeSpace(int64_t{1} << 40);
  EXPECT_EQ(layer.availableSize(u"/dir/"), 0x7fffffff);
}

TEST_F(FileLayerTest, DirectorySizeAddsFileSizes) {
  put("d/a", "123");
  put("d/b", "4567");
  put("d/sub/c", "89");
  put("d/sub/deeper/e", "0");
  put("empty/.keep", "");
  std::filesystem::remove(host("empty/.keep"));
  // The link points at a 3-byte file and must not count. The flat sum is 3 + 4 = 7 and the deep
  // one adds 2 + 1 for 10; following the link would give 10 and 13.
  std::filesystem::create_symlink(host("d/a"), host("d/link"));
  EXPECT_EQ(layer.directorySize(u"/d/", false), 7);
  EXPECT_EQ(layer.directorySize(u"/d", true), 10);
  EXPECT_EQ(layer.directorySize(u"/empty", true), 0);
  EXPECT_EQ(layer.directorySize(u"/d/a", false), kFailure);
  EXPECT_EQ(layer.directorySize(u"/missing", false), kFailure);
}

TEST_F(FileLayerTest, ReadOnlyAttributeIsTheLayersOwnCheck) {
  put("f", "x");
  EXPECT_EQ(layer.canWrite(u"/f"), kSuccess);
  EXPECT_EQ(layer.setWritable(u"/f", false), kSuccess);
  EXPECT_EQ(layer.canWrite(u"/f"), kFailure);
  EXPECT_EQ(layer.canRead(u"/f"), kSuccess);
  int handle = -1;
  EXPECT_EQ(layer.open(u"/f", kModeWrite, handle), kFailure);
  EXPECT_EQ(layer.deletePath(u"/f"), kFailure);

  EXPECT_EQ(layer.setWritable(u"/f", true), kSuccess);
  EXPECT_EQ(layer.canWrite(u"/f"), kSuccess);
  EXPECT_EQ(layer.open(u"/f", kModeWrite, handle), kSuccess);
  EXPECT_EQ(layer.close(handle), kSuccess);
  EXPECT_EQ(layer.deletePath(u"/f"), kSuccess);

  EXPECT_EQ(layer.canWrite(u"/missing"), kFailure);
  EXPECT_EQ(layer.setWritable(u"/missing", true), kFailure);
  // Unlike setWritable, this succeeds even for a missing file.
  EXPECT_EQ(layer.setReadable(u"/missing", false), kSuccess);
}

TEST_F(FileLayerTest, HiddenAttributeAndAttributeMasks) {
  put("f", "x");
  // The hidden attribute needs extended attributes, which not every file system offers, so a probe
  // decides whether the test can run.
  if (::setxattr(host("f").c_str(), "user.probe", "1", 1, 0) != 0) {
    GTEST_SKIP() << "no extended attributes here (errno " << errno << ")";
  }
  EXPECT_EQ(layer.isHidden(u"/f"), kFailure);
  EXPECT_EQ(layer.setHidden(u"/f", true), kSuccess);
  EXPECT_EQ(layer.isHidden(u"/f"), kSuccess);
  EXPECT_EQ(layer.setHidden(u"/f", false), kSuccess);
  // Clearing a flag that is already clear is still a success.
  EXPECT_EQ(layer.setHidden(u"/f", false), kSuccess);
  EXPECT_EQ(layer.isHidden(u"/f"), kFailure);

  int value = kAttributeHidden | kAttributeReadOnly;
  // The mask limits what changes, and value comes back holding the attributes the file then has.
  EXPECT_EQ(layer.changeAttributes(u"/f", kAttributeHidden, value), kSuccess);
  EXPECT_EQ(value, kAttributeHidden) << "read-only outside the mask stays as it was";
  EXPECT_EQ(layer.canWrite(u"/f"), kSuccess);
  value = kAttributeReadOnly;
  // With both bits in the mask, the one absent from value is cleared: hidden goes, read-only
  // comes.
  EXPECT_EQ(layer.changeAttributes(u"/f", kAttributeReadOnly | kAttributeHidden, value), kSuccess);
  EXPECT_EQ(value, kAttributeReadOnly);
  EXPECT_EQ(layer.isHidden(u"/f"), kFailure);
  EXPECT_EQ(layer.canWrite(u"/f"), kFailure);
  EXPECT_EQ(layer.isHidden(u"/missing"), kFailure);
  EXPECT_EQ(layer.changeAttributes(u"/missing", kAttributeHidden, value), kFailure);
}

TEST_F(FileLayerTest, LastModifiedInMillisecondsSince1970) {
  put("f", "x");
  const auto setTime = [this](time_t seconds, long nanoseconds) {
    const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
    // An ASSERT in a lambda leaves only the lambda, not the test.
    ASSERT_EQ(::utimensat(AT_FDCWD, host("f").c_str(), times, 0), 0);
  };
  setTime(1700000000, 123456789);
  // 1700000000 s and 123456789 ns make 1700000000123 ms; the rest of the nanoseconds is dropped.
  EXPECT_EQ(layer.lastModified(u"/f"), int64_t{1700000000123});
  setTime(0, 0);
  // A time of exactly zero is reported as a failure, just like a missing file.
  EXPECT_EQ(layer.lastModified(u"/f"), kFailure);
  EXPECT_EQ(layer.lastModified(u"/missing"), kFailure);
}

TEST_F(FileLayerTest, PathOf259UnitsFailsEverywhereWhere258Works) {
  const std::u16string folder = u"/" + std::u16string(200, u'a');
  // One separator and 200 units make 201; another separator and 56 units bring it to 258, and 57
  // to 259.
  const std::u16string path258 = folder + u"/" + std::u16string(56, u'b');
  const std::u16string path259 = folder + u"/" + std::u16string(57, u'b');
  ASSERT_EQ(path258.size(), 258u);
  ASSERT_EQ(layer.mkdir(folder), kSuccess);
  // The file with the longer path really exists, so the failures below come from its length and
  // not from its absence.
  put(std::string(200, 'a') + "/" + std::string(57, 'b'), "made on the host");

  int handle = -1;
  EXPECT_EQ(layer.open(path259, kModeRead, handle), kFailure);
  EXPECT_EQ(layer.getType(path259), kTypeMissing);
  EXPECT_EQ(layer.sizeOf(path259), kFailure);
  EXPECT_EQ(layer.lastModified(path259), kFailure);
  EXPECT_EQ(layer.canWrite(path259), kFailure);
  EXPECT_EQ(layer.rename(path259, path258), kFailure);
  EXPECT_EQ(layer.deletePath(path259), kFailure);
  EXPECT_EQ(layer.mkdir(path259 + u"/"), kFailure);

  ASSERT_EQ(layer.open(path258, kModeWrite, handle), kSuccess);
  EXPECT_EQ(layer.close(handle), kSuccess);
  EXPECT_EQ(layer.getType(path258), kTypeFile);
  EXPECT_EQ(layer.sizeOf(path258), 0);
  EXPECT_EQ(layer.availableSize(path258), kFailure) << "258 units are too many for this one";
  // One unit shorter is accepted, though no file has that name: only its folder has to exist.
  EXPECT_GE(layer.availableSize(path258.substr(0, 257)), 0);
  EXPECT_EQ(layer.deletePath(path258), kSuccess);
}

}  // namespace
}  // namespace brevanic::files
