// Paths the user names for the runtime's output, written the way the kernel would write
// them: a name of one of the process's own descriptors is written through that descriptor
// (its position and append mode hold); a symbolic link is opened by the kernel and written
// into where it leads, never replaced; a regular file (or a new name) is replaced whole; a
// device or named pipe is written into and stays what it was. Device stand-ins are made with
// mknod in a temporary folder (as root), never the machine's own /dev. An alarm ends the
// test process if an open hangs.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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

#include "platform/descriptor_io.h"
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

TEST_F(NamedOutputTest, ASymbolicLinkIsWrittenWhereTheKernelLeadsAndStays) {
  fs::create_directory(temp.path() / "pictures");
  const fs::path real = temp.path() / "pictures" / "real.png";
  std::ofstream(real) << "an older and longer picture";
  struct stat before;
  ASSERT_EQ(::stat(real.c_str(), &before), 0);
  fs::create_symlink("pictures/real.png", temp.path() / "link.png");
  fs::create_symlink(temp.path() / "pictures" / "later.png", temp.path() / "dangling.png");
  EXPECT_EQ(write_named_file(temp / "link.png", "through the link"), "");
  EXPECT_EQ(write_named_file(temp / "dangling.png", "made at the target"), "");
  EXPECT_TRUE(fs::is_symlink(temp.path() / "link.png"));
  EXPECT_TRUE(fs::is_symlink(temp.path() / "dangling.png"));
  EXPECT_EQ(fileContents(real), "through the link");
  struct stat after;
  ASSERT_EQ(::stat(real.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "written in place, never renamed over";
  EXPECT_EQ(fileContents(temp.path() / "pictures" / "later.png"), "made at the target");
  EXPECT_EQ(namesIn(temp.path() / "pictures"), (std::vector<std::string>{"later.png", "real.png"}));

  // What the kernel refuses is refused: links that go round, a link to a folder.
  fs::create_symlink("loop-b", temp.path() / "loop-a");
  fs::create_symlink("loop-a", temp.path() / "loop-b");
  fs::create_symlink("pictures", temp.path() / "to-folder");
  EXPECT_EQ(write_named_file(temp / "loop-a", "x"), std::strerror(ELOOP));
  EXPECT_EQ(named_output_problem(temp / "loop-a"), std::strerror(ELOOP));
  EXPECT_EQ(write_named_file(temp / "to-folder", "x"), "it is a folder");
  EXPECT_TRUE(fs::is_symlink(temp.path() / "loop-a"));
  EXPECT_TRUE(fs::is_directory(temp.path() / "pictures"));
}

// A link another user planted in a sticky world-writable folder: written only where the
// kernel's own open of it succeeds (fs.protected_symlinks decides), and then in place.
TEST_F(NamedOutputTest, ALinkOfAnotherOwnerInAStickyFolderIsTheKernelsToFollow) {
  if (::geteuid() != 0) GTEST_SKIP() << "making a link of another owner needs root";
  const fs::path sticky = temp.path() / "shared";
  fs::create_directory(sticky);
  ASSERT_EQ(::chmod(sticky.c_str(), 01777), 0);
  const fs::path victim = temp.path() / "victim";
  std::ofstream(victim) << "kept";
  struct stat before;
  ASSERT_EQ(::stat(victim.c_str(), &before), 0);
  const fs::path link = sticky / "shot.png";
  fs::create_symlink(victim, link);
  ASSERT_EQ(::lchown(link.c_str(), 4242, 4242), 0);
  const int probe = ::open(link.c_str(), O_WRONLY);
  const int kernelError = probe < 0 ? errno : 0;
  if (probe >= 0) ::close(probe);
  const std::string reason = write_named_file(link, "picture");
  struct stat after;
  ASSERT_EQ(::stat(victim.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_TRUE(fs::is_symlink(link));
  if (kernelError != 0) {
    EXPECT_EQ(reason, std::strerror(kernelError));
    EXPECT_EQ(named_output_problem(link), std::strerror(kernelError));
    EXPECT_EQ(fileContents(victim), "kept");
  } else {
    EXPECT_EQ(reason, "");
    EXPECT_EQ(fileContents(victim), "picture");
  }
}

TEST_F(NamedOutputTest, ADescriptorsNameIsWrittenThroughTheDescriptor) {
  // A file opened as a shell opens "> run.log" and ">> run.log", with lines written before.
  for (const bool append : {false, true}) {
    const fs::path log = temp.path() / (append ? "appended.log" : "redirected.log");
    std::ofstream(log) << "earlier\n";
    const int fd = ::open(log.c_str(), O_WRONLY | (append ? O_APPEND : 0));
    ASSERT_GE(fd, 3);
    if (!append) ASSERT_EQ(::lseek(fd, 0, SEEK_END), 8);
    ASSERT_EQ(::write(fd, "line\n", 5), 5);
    const std::string n = std::to_string(fd);
    const std::string pid = std::to_string(::getpid());
    for (const std::string& name : {"/dev/fd/" + n, "/proc/self/fd/" + n, "//proc/./self//fd/" + n,
                                    "/proc/" + pid + "/fd/" + n})
      EXPECT_EQ(write_named_file(name, "[" + name + "]"), "") << name;
    std::string reason;
    const int copy = open_named_output("/dev/fd/" + n, false, reason);
    ASSERT_GE(copy, 0) << reason;
    EXPECT_EQ(write_all(copy, "stream\n").error, 0);
    ::close(copy);
    ASSERT_EQ(::write(fd, "after\n", 6), 6);
    EXPECT_EQ(fileContents(log), "earlier\nline\n[/dev/fd/" + n + "][/proc/self/fd/" + n +
                                     "][//proc/./self//fd/" + n + "][/proc/" + pid + "/fd/" + n +
                                     "]stream\nafter\n")
        << append;
    ::close(fd);
  }
  EXPECT_EQ(namesIn(temp.path()), (std::vector<std::string>{"appended.log", "redirected.log"}));

  // What no descriptor of the process can take is refused, and nothing is made for it.
  const int reading = ::open(temp.path().c_str(), O_RDONLY | O_DIRECTORY);
  const int own = ::open((temp / "appended.log").c_str(), O_WRONLY | O_CLOEXEC);
  const struct {
    std::string name;
    std::string problem;
  } refused[] = {
      {"/dev/fd/" + std::to_string(reading), "descriptor " + std::to_string(reading) + " is not open for writing"},
      {"/proc/self/fd/" + std::to_string(own), "descriptor " + std::to_string(own) + " is the runtime's own"},
      {"/dev/fd/987654", "descriptor 987654 is not open"},
  };
  for (const auto& c : refused) {
    EXPECT_EQ(named_output_problem(c.name), c.problem) << c.name;
    EXPECT_EQ(write_named_file(c.name, "x"), c.problem) << c.name;
  }
  ::close(reading);
  ::close(own);
  EXPECT_EQ(fileContents(temp.path() / "appended.log").find('x'), std::string::npos);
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
  EXPECT_EQ(write_all(ends[1], "lost").error, EPIPE);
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
      {temp / "to-gone", ""},  // the kernel makes what a link leads to, or says why not
      {temp / "pipe", ""},
      {temp / "new.png", ""},
      {"relative.png", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(named_output_problem(c.path), c.problem) << c.path;
  EXPECT_EQ(write_named_file(temp / "folder", "x"), "it is a folder");
  EXPECT_TRUE(fs::is_directory(temp.path() / "folder"));
  EXPECT_EQ(write_named_file(temp / "to-gone", "x"), std::strerror(ENOENT));

  // A socket and a block device (an unattached loop device's open fails with ENXIO, the
  // errno of a pipe without a reader) are named for what they are, as stream or whole file.
  const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = temp / "socket";
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, socketPath.c_str());
  ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  std::vector<std::pair<std::string, std::string>> kinds{{socketPath, "it is a socket"}};
  if (::mknod((temp / "block").c_str(), S_IFBLK | 0666, makedev(7, 250)) == 0)
    kinds.emplace_back(temp / "block", "it is a block device");
  for (const auto& [path, kind] : kinds) {
    std::string reason;
    EXPECT_EQ(open_named_output(path, true, reason), -1) << path;
    EXPECT_EQ(reason, kind);
    EXPECT_EQ(write_named_file(path, "x"), kind);
    EXPECT_EQ(named_output_problem(path), kind);
  }
  ::close(listening);
}

TEST_F(NamedOutputTest, AStreamAppendsOrStartsAfresh) {
  const std::string log = temp / "debug.log";
  std::ofstream(log) << "earlier\n";
  std::string reason;
  int fd = open_named_output(log, true, reason);
  ASSERT_GE(fd, 0) << reason;
  EXPECT_EQ(write_all(fd, "later\n").error, 0);
  ::close(fd);
  EXPECT_EQ(fileContents(log), "earlier\nlater\n");
  fd = open_named_output(log, false, reason);
  ASSERT_GE(fd, 0) << reason;
  ::close(fd);
  EXPECT_EQ(fileContents(log), "");
}

}  // namespace
}  // namespace brevanic::platform
