#include <sys/stat.h>

#include <cstring>
#include <string>

#include "file_layer_fixture.h"

namespace brevanic::files {
namespace {

const uint8_t* bytesOf(const char* text) { return reinterpret_cast<const uint8_t*>(text); }

std::string readAll(FileLayer& layer, int handle, int count) {
  std::string out(static_cast<size_t>(count), '\0');
  const int n = layer.read(handle, reinterpret_cast<uint8_t*>(out.data()), count);
  out.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return out;
}

TEST_F(FileLayerTest, WriteCreatesWithoutTruncatingAndReadsBack) {
  const int created = openFile(u"/data.bin", kModeWrite);
  EXPECT_EQ(layer.write(created, bytesOf("hello world"), 11), 11);
  EXPECT_EQ(layer.write(created, bytesOf("x"), 0), 0);
  EXPECT_EQ(layer.close(created), kSuccess);

  const int both = openFile(u"\\data.bin", kModeRead | kModeWrite);
  EXPECT_EQ(layer.write(both, bytesOf("J"), 1), 1);
  EXPECT_EQ(layer.setLength(both, 0), kSuccess);
  EXPECT_EQ(readAll(layer, both, 100), "Jello world");
  EXPECT_EQ(layer.flush(both), kSuccess);
  EXPECT_EQ(layer.close(both), kSuccess);
  EXPECT_EQ(contents("data.bin"), "Jello world");
}

TEST_F(FileLayerTest, ReadAnswersWhatRemainsThenEndOfFile) {
  put("four", "abcd");
  const int handle = openFile(u"/four", kModeRead);
  uint8_t buffer[10];
  EXPECT_EQ(layer.read(handle, buffer, 0), 0);
  EXPECT_EQ(layer.read(handle, buffer, 10), 4);
  EXPECT_EQ(std::memcmp(buffer, "abcd", 4), 0);
  EXPECT_EQ(layer.read(handle, buffer, 10), kEndOfFile);
  EXPECT_EQ(layer.read(handle, buffer, -1), kFailure);
  EXPECT_EQ(layer.write(handle, buffer, 1), kFailure) << "opened for reading only";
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
  EXPECT_EQ(handle, -1);
  EXPECT_FALSE(exists("nofolder"));
  EXPECT_FALSE(std::filesystem::exists(dir / "escape"));

  handle = openFile(u"/locked", kModeRead);
  EXPECT_EQ(layer.close(handle), kSuccess);
  EXPECT_EQ(layer.close(handle), kFailure) << "a closed handle is gone";
  uint8_t byte;
  for (const int unknown : {handle, 0, -1, 12345}) {
    EXPECT_EQ(layer.read(unknown, &byte, 1), kFailure);
    EXPECT_EQ(layer.write(unknown, &byte, 1), kFailure);
    EXPECT_EQ(layer.flush(unknown), kFailure);
    EXPECT_EQ(layer.truncate(unknown, 0), kFailure);
    EXPECT_EQ(layer.setLength(unknown, 0), kFailure);
  }
}

TEST_F(FileLayerTest, SetLengthMovesAndExtendsButNeverShortens) {
  put("f", "abcdef");
  const int handle = openFile(u"/f", kModeRead | kModeWrite);
  EXPECT_EQ(layer.setLength(handle, 2), kSuccess);
  EXPECT_EQ(readAll(layer, handle, 2), "cd");
  EXPECT_EQ(std::filesystem::file_size(host("f")), 6u);

  EXPECT_EQ(layer.setLength(handle, 10), kSuccess);
  EXPECT_EQ(std::filesystem::file_size(host("f")), 10u);
  EXPECT_EQ(layer.write(handle, bytesOf("Z"), 1), 1);
  EXPECT_EQ(contents("f"), std::string("abcdef\0\0\0\0Z", 11));
  EXPECT_EQ(layer.setLength(handle, -1), kFailure);
}

TEST_F(FileLayerTest, TruncateKeepsAnEarlierPositionOrMovesToTheNewEnd) {
  put("f", "0123456789");
  const int handle = openFile(u"/f", kModeRead | kModeWrite);
  EXPECT_EQ(layer.setLength(handle, 2), kSuccess);
  EXPECT_EQ(layer.truncate(handle, 6), kSuccess);
  EXPECT_EQ(readAll(layer, handle, 100), "2345") << "position 2 kept";
  EXPECT_EQ(layer.truncate(handle, 3), kSuccess);
  EXPECT_EQ(layer.write(handle, bytesOf("X"), 1), 1) << "position 6 moved to the end, 3";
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

  EXPECT_EQ(layer.setLength(handle, 5), kSuccess);
  EXPECT_EQ(layer.write(handle, bytesOf("abcdef"), 6), kFailure) << "growth 6 > 5 free";
  EXPECT_EQ(layer.setLength(handle, 11), kFailure);
  EXPECT_EQ(contents("f"), "12345");

  EXPECT_EQ(layer.setLength(handle, 3), kSuccess);
  EXPECT_EQ(layer.write(handle, bytesOf("abcdefg"), 7), 7) << "growth 5 fits";
  EXPECT_EQ(layer.setLength(handle, 0), kSuccess);
  EXPECT_EQ(layer.write(handle, bytesOf("ABCDEFGHIJ"), 10), 10) << "no growth";
  layer.overrideFreeSpace(0);
  EXPECT_EQ(layer.setLength(handle, 10), kSuccess);
  EXPECT_EQ(layer.write(handle, bytesOf("!"), 1), kFailure);
  EXPECT_EQ(contents("f"), "ABCDEFGHIJ");
}

TEST_F(FileLayerTest, InjectedFailuresRefuseChangesFromTheNthOnOrOnlyThere) {
  put("f", "12345");
  const int handle = openFile(u"/f", kModeRead | kModeWrite);
  const int start = layer.changeCount();

  layer.failChangesFrom(2, false);
  EXPECT_EQ(layer.write(handle, bytesOf("a"), 1), 1);
  EXPECT_EQ(layer.setLength(handle, 2), kSuccess) << "moving is no change";
  EXPECT_EQ(layer.write(handle, bytesOf("b"), 1), kFailure);
  EXPECT_EQ(layer.truncate(handle, 1), kFailure);
  EXPECT_EQ(layer.setLength(handle, 9), kFailure) << "growing is a change";
  EXPECT_EQ(contents("f"), "a2345");

  layer.failChangesFrom(2, true);
  EXPECT_EQ(layer.write(handle, bytesOf("c"), 1), 1);
  EXPECT_EQ(layer.write(handle, bytesOf("d"), 1), kFailure);
  EXPECT_EQ(layer.write(handle, bytesOf("e"), 1), 1);
  layer.failChangesFrom(0, false);
  EXPECT_EQ(layer.truncate(handle, 4), kSuccess);
  EXPECT_EQ(contents("f"), "a2ce");
  EXPECT_EQ(layer.changeCount() - start, 8);
}

}  // namespace
}  // namespace brevanic::files
