// Paths the user names for the runtime's output: a regular file (or a new name, or what a
// symbolic link leads to) is replaced whole; a device or named pipe is written into and
// stays what it was; nothing else is ever renamed over. Device stand-ins are made with
// mknod in a temporary folder (as root), never the machine's own /dev. An alarm ends the
// test process if an open hangs.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/named_output.h"
#include "support/temp_dir.h"

namespace brevanic::platform {
namespace {

namespace fs = std::filesystem;

std::string fileContents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The names in the folder, so a test sees that no temporary file stayed behind.
std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(folder)) found.push_back(entry.path().filename());
  std::sort(found.begin(), found.end());
  return found;
}

class NamedOutputTest : public ::testing::Test {
 protected:
  void SetUp() override { alarm(60); }
  void TearDown() override { alarm(0); }

  brevanic::testing::TempDir temp;
};

TEST_F(NamedOutputTest, ARegularFileIsReplacedWholeAndKeepsItsMode) {
  const fs::path plain = temp.path() / "shot.png";
  std::ofstream(plain) << "an older and longer picture";
  ASSERT_EQ(::chmod(plain.c_str(), 0640), 0);
  struct stat before;
  ASSERT_EQ(::stat(plain.c_str(), &before), 0);
  EXPECT_EQ(write_named_file(plain, "new"), "");
  struct stat after;
  ASSERT_EQ(::stat(plain.c_str(), &after), 0);
  EXPECT_EQ(fileContents(plain), "new");
  EXPECT_NE(after.st_ino, before.st_ino) << "replaced through a new file, never rewritten in place";
  EXPECT_EQ(after.st_mode & 07777, 0640u);

  EXPECT_EQ(write_named_file(temp / "fresh.png", "first"), "");
  EXPECT_EQ(fileContents(temp.path() / "fresh.png"), "first");
  EXPECT_EQ(namesIn(temp.path()), (std::vector<std::string>{"fresh.png", "shot.png"}));
}

TEST_F(NamedOutputTest, ASymbolicLinkIsFollowedAndStays) {
  fs::create_directory(temp.path() / "pictures");
  std::ofstream(temp.path() / "pictures" / "real.png") << "old";
  fs::create_symlink("pictures/real.png", temp.path() / "link.png");
  fs::create_symlink(temp.path() / "pictures" / "later.png", temp.path() / "dangling.png");
  EXPECT_EQ(write_named_file(temp / "link.png", "through the link"), "");
  EXPECT_EQ(write_named_file(temp / "dangling.png", "made at the target"), "");
  EXPECT_TRUE(fs::is_symlink(temp.path() / "link.png"));
  EXPECT_TRUE(fs::is_symlink(temp.path() / "dangling.png"));
  EXPECT_EQ(fileContents(temp.path() / "pictures" / "real.png"), "through the link");
  EXPECT_EQ(fileContents(temp.path() / "pictures" / "later.png"), "made at the target");
  EXPECT_EQ(namesIn(temp.path() / "pictures"), (std::vector<std::string>{"later.png", "real.png"}));

  fs::create_symlink("loop-b", temp.path() / "loop-a");
  fs::create_symlink("loop-a", temp.path() / "loop-b");
  EXPECT_EQ(write_named_file(temp / "loop-a", "x"), std::strerror(ELOOP));
  EXPECT_TRUE(fs::is_symlink(temp.path() / "loop-a"));
}

TEST_F(NamedOutputTest, ANamedPipeIsWrittenIntoOrRefusedWithoutWaiting) {
  const fs::path pipe = temp.path() / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // Nobody reads: refused at once.
  EXPECT_EQ(write_named_file(pipe, "picture"), "nothing reads the named pipe");
  std::string reason;
  EXPECT_EQ(open_named_output(pipe, true, reason), -1);
  EXPECT_EQ(reason, "nothing reads the named pipe");
  // A reader takes the bytes, and the pipe stays a pipe. A writer of the test's own keeps
  // the reader from seeing the end before the bytes were written.
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const int holder = ::open(pipe.c_str(), O_WRONLY);
  ASSERT_GE(holder, 0);
  ::fcntl(reader, F_SETFL, 0);
  std::string received;
  std::thread reading([&] {
    char buffer[4096];
    for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) != 0;) {
      if (n > 0) received.append(buffer, static_cast<std::size_t>(n));
    }
  });
  const std::string picture(200000, 'p');  // more than the pipe holds at once
  EXPECT_EQ(write_named_file(pipe, picture), "");
  ::close(holder);
  reading.join();
  ::close(reader);
  EXPECT_EQ(received, picture);
  EXPECT_TRUE(fs::is_fifo(pipe));
  EXPECT_EQ(namesIn(temp.path()), std::vector<std::string>{"pipe"});
}

TEST_F(NamedOutputTest, AReaderThatGoesAwayFailsTheWriteNotTheProcess) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ::close(ends[0]);
  EXPECT_EQ(write_all(ends[1], "lost"), EPIPE);
  ::close(ends[1]);
}

TEST_F(NamedOutputTest, DeviceStandInsAreWrittenIntoAndStayDevices) {
  const fs::path null = temp.path() / "null", full = temp.path() / "full";
  if (::mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 ||
      ::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
    GTEST_SKIP() << "mknod is not permitted here (" << std::strerror(errno)
                 << "): the device cases need root";
  EXPECT_EQ(write_named_file(null, "picture"), "");
  EXPECT_EQ(write_named_file(full, "picture"), std::strerror(ENOSPC));
  EXPECT_TRUE(fs::is_character_file(null));
  EXPECT_TRUE(fs::is_character_file(full));
  EXPECT_EQ(namesIn(temp.path()), (std::vector<std::string>{"full", "null"}));
  std::string reason;
  const int fd = open_named_output(null, false, reason);
  EXPECT_GE(fd, 0) << reason;
  ::close(fd);
  EXPECT_TRUE(fs::is_character_file(null));
}

TEST_F(NamedOutputTest, WhatCannotBeWrittenIsNamedBeforehand) {
  fs::create_directory(temp.path() / "folder");
  ASSERT_EQ(::mkfifo((temp / "pipe").c_str(), 0600), 0);
  fs::create_symlink(temp.path() / "gone" / "x.png", temp.path() / "to-gone");
  const struct {
    std::string path;
    std::string problem;
  } cases[] = {
      {temp / "folder", "it is a folder"},
      {temp / "none/x.png", "no folder " + (temp / "none")},
      {temp / "to-gone", "no folder " + (temp / "gone")},
      {temp / "pipe", ""},
      {temp / "new.png", ""},
      {"relative.png", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(named_output_problem(c.path), c.problem) << c.path;
  EXPECT_EQ(write_named_file(temp / "folder", "x"), "it is a folder");
  EXPECT_TRUE(fs::is_directory(temp.path() / "folder"));
}

TEST_F(NamedOutputTest, AStreamAppendsOrStartsAfresh) {
  const std::string log = temp / "debug.log";
  std::ofstream(log) << "earlier\n";
  std::string reason;
  int fd = open_named_output(log, true, reason);
  ASSERT_GE(fd, 0) << reason;
  EXPECT_EQ(write_all(fd, "later\n"), 0);
  ::close(fd);
  EXPECT_EQ(fileContents(log), "earlier\nlater\n");
  fd = open_named_output(log, false, reason);
  ASSERT_GE(fd, 0) << reason;
  ::close(fd);
  EXPECT_EQ(fileContents(log), "");
}

}  // namespace
}  // namespace brevanic::platform
