/*
 * Exercises files opened through the layer: reading, writing, resizing, refusals and the reasons
 * kept for them. Tests prepare files on the host, work through integer handles with explicit
 * positions, and then often compare the file's contents on the host. Two controls on the layer
 * stand in for hard conditions: a pretended amount of free space and failures injected by count.
 * Both stay in force until changed, so the order of calls within a test matters.
 */
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "file_layer_fixture.h"

namespace brevanic::files {
namespace {

const uint8_t* bytesOf(const char* text) { return reinterpret_cast<const uint8_t*>(text); }

// End of file and failure both come back as an empty string, so tests that care about the
// difference call read directly.
std::string readAll(FileLayer& layer, int handle, int64_t position, int count) {
  std::string out(static_cast<size_t>(count), '\0');
  const int n = layer.read(handle, position, reinterpret_cast<uint8_t*>(out.data()), count);
  out.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return out;
}

TEST_F(FileLayerTest, WriteCreatesWithoutTruncatingAndReadsBack) {
  const int created = openFile(u"/data.bin", kModeWrite);
  EXPECT_EQ(layer.write(created, 0, bytesOf("hello world"), 11), 11);
  EXPECT_EQ(layer.write(created, 11, bytesOf("x"), 0), 0);
  EXPECT_EQ(layer.close(created), kSuccess);

  // Opening for both modes keeps the contents: the one byte written next replaces only the first
  // letter.
  const int both = openFile(u"\\data.bin", kModeRead | kModeWrite);
  EXPECT_EQ(layer.write(both, 0, bytesOf("J"), 1), 1);
  EXPECT_EQ(readAll(layer, both, 0, 100), "Jello world");
  EXPECT_EQ(readAll(layer, both, 6, 3), "wor");
  EXPECT_EQ(layer.flush(both), kSuccess);
  EXPECT_EQ(layer.close(both), kSuccess);
  EXPECT_EQ(contents("data.bin"), "Jello world");
}

TEST_F(FileLayerTest, ReadAnswersWhatRemainsThenEndOfFile) {
  put("four", "abcd");
  const int handle = openFile(u"/four", kModeRead);
  uint8_t buffer[10];
  EXPECT_EQ(layer.read(handle, 0, buffer, 0), 0);
  EXPECT_EQ(layer.read(handle, 0, buffer, 10), 4);
  EXPECT_EQ(std::memcmp(buffer, "abcd", 4), 0);
  EXPECT_EQ(layer.read(handle, 2, buffer, 10), 2);
  EXPECT_EQ(std::memcmp(buffer, "cd", 2), 0);
  // Position 4 is the file's end. The answer is a code of its own, distinct from the 0 given for a
  // count of 0.
  EXPECT_EQ(layer.read(handle, 4, buffer, 10), kEndOfFile);
  EXPECT_EQ(layer.read(handle, 0, buffer, -1), kFailure);
  EXPECT_EQ(layer.read(handle, -1, buffer, 1), kFailure);
  EXPECT_EQ(layer.write(handle, 0, buffer, 1), kFailure) << "opened for reading only";
}

// Transfers go to the kernel without the C library's wrappers: the position's high word must
// reach it (on 32-bit ARM in its own register pair), so bytes written past 2 GB and 4 GB are
// read back there and nowhere lower.
TEST_F(FileLayerTest, PositionsBeyondThirtyTwoBitsReachTheirPlace) {
  // The file grows past 4 GB in length, though hardly in stored data. A pretended terabyte keeps
  // the free-space check from depending on the real disk.
  layer.overrideFreeSpace(int64_t{1} << 40);
  const int handle = openFile(u"/sparse.bin", kModeRead | kModeWrite);
  for (const int64_t position : {(int64_t{1} << 31) + 1, (int64_t{1} << 32) + 3}) {
    SCOPED_TRACE(position);
    ASSERT_EQ(layer.write(handle, position, bytesOf("far"), 3), 3);
    EXPECT_EQ(readAll(layer, handle, position, 3), "far");
    // This is where the bytes would land if the high bits were lost: 2^31 + 1 becomes 1 and 2^32 +
    // 3 becomes 3. Zeros there show that they did not.
    EXPECT_EQ(readAll(layer, handle, position & 0xFFFFFFFF & ~(int64_t{1} << 31), 3),
              std::string(3, '\0'));
  }
  uint8_t byte;
  // The last write ended at 2^32 + 6, so this is the exact end of the file.
  EXPECT_EQ(layer.read(handle, (int64_t{1} << 32) + 6, &byte, 1), kEndOfFile);
  EXPECT_EQ(layer.close(handle), kSuccess);
}

TEST_F(FileLayerTest, OpenRefusals) {
  put("dir/file", "x");
  put("locked", "x");
  makeReadOnly("locked");
  int handle = -1;
  EXPECT_EQ(layer.open(u"/missing", kModeRead, handle), kFailure);
  EXPECT_EQ(layer.open(u"/dir/file", 0, handle), kFailure);
  EXPECT_EQ(layer.open(u"/dir", kModeRead, handle), kFailure);
  EXPECT_EQ(layer.open(u"/dir/", kModeWrite, handle), kFailure);
  EXPECT_EQ(layer.open(u"/nofolder/new", kModeWrite, handle), kFailure);
  EXPECT_EQ(layer.open(u"/../escape", kModeWrite, handle), kFailure);
  EXPECT_EQ(layer.open(u"/locked", kModeWrite, handle), kFailure);
  EXPECT_EQ(layer.open(u"/locked", kModeRead | kModeWrite, handle), kFailure);
  // None of the refused calls may touch the caller's handle.
  EXPECT_EQ(handle, -1);
  // A refused open must leave nothing behind: no missing folder made on the way, no file beside
  // the root.
  EXPECT_FALSE(exists("nofolder"));
  EXPECT_FALSE(std::filesystem::exists(dir / "escape"));

  handle = openFile(u"/locked", kModeRead);
  EXPECT_EQ(layer.close(handle), kSuccess);
  EXPECT_EQ(layer.close(handle), kFailure) << "a closed handle is gone";
  uint8_t byte;
  // The first of these is the handle just closed; the others were never given out in this test.
  for (const int unknown : {handle, 0, -1, 12345}) {
    EXPECT_EQ(layer.read(unknown, 0, &byte, 1), kFailure);
    EXPECT_EQ(layer.write(unknown, 0, &byte, 1), kFailure);
    EXPECT_EQ(layer.flush(unknown), kFailure);
    EXPECT_EQ(layer.truncate(unknown, 0), kFailure);
    EXPECT_EQ(layer.setLength(unknown, 0), kFailure);
  }
}

// A failure keeps the system's reason, whether the system refused or the layer did for it;
// forgetReason starts the next operation without one.
TEST_F(FileLayerTest, FailuresKeepTheSystemsReason) {
  put("dir/file", "x");
  put("locked", "x");
  makeReadOnly("locked");
  const struct {
    const char16_t* path;
    int mode;
    int reason;
  } opens[] = {
      {u"/missing", kModeRead, ENOENT},        {u"/nofolder/new", kModeWrite, ENOENT},
      {u"/dir", kModeRead, EISDIR},            {u"/dir", kModeRead | kModeWrite, EISDIR},
      {u"/locked", kModeWrite, EACCES},        {u"/dir/file", 0, EINVAL},
      {u"/../escape", kModeWrite, ENOENT},
  };
  for (const auto& open : opens) {
    int handle = -1;
    // Clears the previous row's reason, so that a stale one cannot satisfy the check.
    layer.forgetReason();
    EXPECT_EQ(layer.open(open.path, open.mode, handle), kFailure);
    EXPECT_EQ(layer.reason(), open.reason) << std::strerror(layer.reason());
  }

  const int handle = openFile(u"/dir/file", kModeRead | kModeWrite);
  layer.forgetReason();
  layer.overrideFreeSpace(0);
  // The file holds one byte, so writing at position 1 grows it by one, more than the 0 bytes free.
  EXPECT_EQ(layer.write(handle, 1, bytesOf("y"), 1), kFailure);
  EXPECT_EQ(layer.reason(), ENOSPC) << "a growth past the free space";
  layer.forgetReason();
  EXPECT_EQ(layer.setLength(handle, 100), kFailure);
  EXPECT_EQ(layer.reason(), ENOSPC);
  layer.overrideFreeSpace(std::nullopt);

  // A file-size limit (ulimit -f): the write goes as far as it, the next one fails by it.
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default this signal ends the process. Ignored, it lets the write fail with EFBIG instead.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = saved;
  // Only the soft limit is lowered, which lets the process raise it again afterwards.
  limited.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  const std::vector<uint8_t> bytes(8192, 'a');
  // Stops at the limit and answers the 4096 bytes it managed, not a failure.
  const int past = layer.write(handle, 0, bytes.data(), 8192);
  layer.forgetReason();
  const int beyond = layer.write(handle, 4096, bytes.data(), 16);
  // The results are held back and checked only after the limit and the handler are restored, so a
  // failed check does not leave the test under them.
  const int reason = layer.reason();
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(past, 4096);
  EXPECT_EQ(beyond, kFailure);
  EXPECT_EQ(reason, EFBIG) << std::strerror(reason);

  EXPECT_EQ(layer.close(handle), kSuccess);
  layer.forgetReason();
  EXPECT_EQ(layer.flush(handle), kFailure);
  EXPECT_EQ(layer.reason(), EBADF) << "a closed handle";
}

TEST_F(FileLayerTest, SetLengthExtendsButNeverShortens) {
  put("f", "abcdef");
  const int handle = openFile(u"/f", kModeRead | kModeWrite);
  // A length below the present 6 succeeds and changes nothing; cutting a file is left to truncate.
  EXPECT_EQ(layer.setLength(handle, 2), kSuccess);
  EXPECT_EQ(std::filesystem::file_size(host("f")), 6u);

  EXPECT_EQ(layer.setLength(handle, 10), kSuccess);
  EXPECT_EQ(std::filesystem::file_size(host("f")), 10u);
  EXPECT_EQ(layer.write(handle, 10, bytesOf("Z"), 1), 1);
  // The explicit length, 11, is needed because the text contains zeros.
  EXPECT_EQ(contents("f"), std::string("abcdef\0\0\0\0Z", 11));
  EXPECT_EQ(layer.write(handle, 13, bytesOf("Y"), 1), 1) << "past the end: a gap of zeros";
  // The file had 11 bytes, so a write at 13 leaves zeros at 11 and 12 and makes it 14 long.
  EXPECT_EQ(contents("f"), std::string("abcdef\0\0\0\0Z\0\0Y", 14));
  EXPECT_EQ(layer.setLength(handle, -1), kFailure);
}

TEST_F(FileLayerTest, TruncateCutsTheFile) {
  put("f", "0123456789");
  const int handle = openFile(u"/f", kModeRead | kModeWrite);
  EXPECT_EQ(layer.truncate(handle, 6), kSuccess);
  EXPECT_EQ(readAll(layer, handle, 2, 100), "2345");
  EXPECT_EQ(layer.truncate(handle, 3), kSuccess);
  // Writing at the new end shows that the digits cut off do not come back.
  EXPECT_EQ(layer.write(handle, 3, bytesOf("X"), 1), 1);
  EXPECT_EQ(contents("f"), "012X");
  EXPECT_EQ(layer.truncate(handle, -1), kFailure);

  const int reader = openFile(u"/f", kModeRead);
  EXPECT_EQ(layer.truncate(reader, 0), kFailure) << "reported, not ignored";
  EXPECT_EQ(contents("f"), "012X");
}

TEST_F(FileLayerTest, GrowthBeyondTheFreeSpaceFailsAndChangesNothing) {
  put("f", "12345");
  layer.overrideFreeSpace(5);
  const int handle = openFile(u"/f", kModeRead | kModeWrite);

  // The write would end at 11 in a file of 5. The whole write is refused, although 5 of its 6
  // bytes would fit.
  EXPECT_EQ(layer.write(handle, 5, bytesOf("abcdef"), 6), kFailure) << "growth 6 > 5 free";
  EXPECT_EQ(layer.setLength(handle, 11), kFailure);
  EXPECT_EQ(contents("f"), "12345");

  // Ends at 10, and overwriting bytes 3 and 4 costs nothing, so growth is 5 although 7 bytes are
  // written.
  EXPECT_EQ(layer.write(handle, 3, bytesOf("abcdefg"), 7), 7) << "growth 5 fits";
  EXPECT_EQ(layer.write(handle, 0, bytesOf("ABCDEFGHIJ"), 10), 10) << "no growth";
  layer.overrideFreeSpace(0);
  EXPECT_EQ(layer.write(handle, 10, bytesOf("!"), 1), kFailure);
  EXPECT_EQ(contents("f"), "ABCDEFGHIJ");
}

// Each handle keeps the file's size it learnt; a change through another handle must not
// leave it believing a write needs no room.
TEST_F(FileLayerTest, GrowthIsMeasuredAfterChangesThroughAnotherHandle) {
  put("f", "0123456789");
  const int a = openFile(u"/f", kModeRead | kModeWrite);
  const int b = openFile(u"/f", kModeRead | kModeWrite);
  // Lets the first handle learn the size 10, which the truncation through the second one then
  // makes wrong.
  EXPECT_EQ(layer.write(a, 0, bytesOf("x"), 1), 1);
  // The pretended figure is not used up: the writes below add 2, 1 and 2 bytes, and each is
  // compared with 2 on its own.
  layer.overrideFreeSpace(2);
  EXPECT_EQ(layer.truncate(b, 0), kSuccess);
  EXPECT_EQ(layer.write(a, 0, bytesOf("abcd"), 4), kFailure) << "growth 4 > 2 free";
  EXPECT_EQ(layer.write(b, 0, bytesOf("ab"), 2), 2);
  EXPECT_EQ(layer.setLength(a, 2), kSuccess);
  EXPECT_EQ(layer.write(a, 1, bytesOf("BC"), 2), 2) << "growth 1";
  EXPECT_EQ(layer.write(b, 3, bytesOf("DE"), 2), 2) << "growth 2";
  // The file is 5 long by now, partly through the other handle, and this write would end at 8.
  EXPECT_EQ(layer.write(a, 5, bytesOf("FGH"), 3), kFailure) << "growth 3 > 2 free";
  EXPECT_EQ(contents("f"), "aBCDE");
}

TEST_F(FileLayerTest, InjectedFailuresRefuseChangesFromTheNthOnOrOnlyThere) {
  put("f", "12345");
  const int handle = openFile(u"/f", kModeRead | kModeWrite);
  const int start = layer.changeCount();

  // Counts from this call on: the first change passes, and the second and those after it fail.
  layer.failChangesFrom(2, false);
  EXPECT_EQ(layer.write(handle, 0, bytesOf("a"), 1), 1);
  EXPECT_EQ(layer.setLength(handle, 2), kSuccess) << "no growth is no change";
  EXPECT_EQ(layer.write(handle, 2, bytesOf("b"), 1), kFailure);
  EXPECT_EQ(layer.truncate(handle, 1), kFailure);
  EXPECT_EQ(layer.setLength(handle, 9), kFailure) << "growing is a change";
  EXPECT_EQ(contents("f"), "a2345");

  // With true only the second change fails, and the third goes through again. The count starts
  // afresh here.
  layer.failChangesFrom(2, true);
  EXPECT_EQ(layer.write(handle, 2, bytesOf("c"), 1), 1);
  EXPECT_EQ(layer.write(handle, 3, bytesOf("d"), 1), kFailure);
  EXPECT_EQ(layer.write(handle, 3, bytesOf("e"), 1), 1);
  // Zero turns the injection off.
  layer.failChangesFrom(0, false);
  EXPECT_EQ(layer.truncate(handle, 4), kSuccess);
  EXPECT_EQ(contents("f"), "a2ce");
  // Refused changes count too: four in the first part, three in the second and the final
  // truncation. The setLength that did not grow the file is left out.
  EXPECT_EQ(layer.changeCount() - start, 8);
}

// Many files open at once, their handles sharing the layer's slots of recent files: each handle
// reaches its own file, through a slot another handle took meanwhile too, and a closed handle
// reaches none, also after its slot went to a file opened later.
TEST_F(FileLayerTest, HandlesSharingASlotEachReachTheirOwnFile) {
  std::vector<int> handles;
  // 150 files are more than twice 64, the distance between neighbours checked further down. The
  // two letters keep names distinct: 0 gives /fAa and 149 gives /fFt.
  for (int n = 0; n < 150; n++) {
    const std::u16string name = u"/f" + std::u16string(1, static_cast<char16_t>(u'A' + n / 26)) +
                                std::u16string(1, static_cast<char16_t>(u'a' + n % 26));
    handles.push_back(openFile(name, kModeRead | kModeWrite));
  }
  // The second round writes after the reads of the first have gone through the other handles.
  for (int round = 0; round < 2; round++) {
    for (size_t n = 0; n < handles.size(); n++) {
      const std::string text = std::to_string(n);
      ASSERT_EQ(layer.write(handles[n], 0, bytesOf(text.c_str()), static_cast<int>(text.size())),
                static_cast<int>(text.size()));
    }
    // Reading backwards meets the handles in another order than the writes did. Eight bytes are
    // more than the longest number needs.
    for (size_t n = handles.size(); n-- > 0;) {
      EXPECT_EQ(readAll(layer, handles[n], 0, 8), std::to_string(n));
    }
  }
  // Closed in turns of slot sharers: the handle closed is refused, its neighbours still reach
  // their files, and a file opened after takes the slot without reaching the closed one.
  for (size_t n = 0; n < handles.size(); n += 3) {
    EXPECT_EQ(layer.close(handles[n]), kSuccess);
    // Opened after the close and before the checks, so a closed handle that still reached a file
    // could hit this one.
    const int later = openFile(u"/later", kModeRead | kModeWrite);
    EXPECT_EQ(layer.write(handles[n], 0, bytesOf("x"), 1), kFailure);
    EXPECT_EQ(layer.truncate(handles[n], 0), kFailure);
    uint8_t byte;
    EXPECT_EQ(layer.read(handles[n], 0, &byte, 1), kFailure);
    EXPECT_EQ(layer.close(handles[n]), kFailure);
    // n is a multiple of 3 and 64 is not, so the neighbour at n + 64 is never among the handles
    // this loop closes.
    if (n + 64 < handles.size()) EXPECT_EQ(readAll(layer, handles[n + 64], 0, 8), std::to_string(n + 64));
    EXPECT_EQ(layer.close(later), kSuccess);
  }
  // 0, -64 and 1 << 30 are all multiples of 64, so a handle must be refused by its whole value and
  // not by its remainder.
  for (const int handle : {0, -1, -64, 1 << 30}) {
    EXPECT_EQ(layer.write(handle, 0, bytesOf("x"), 1), kFailure) << handle;
  }
}

}  // namespace
}  // namespace brevanic::files
