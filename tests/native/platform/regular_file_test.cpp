// Files that outside input names: anything but a regular file is refused at once, whatever
// waits behind it (a named pipe nobody writes or reads, a device, a folder), and a regular
// file opens in blocking mode. An alarm ends the test process if an open hangs.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/registry.h"
#include "platform/regular_file.h"
#include "support/temp_dir.h"

namespace brevanic::platform {
namespace {

namespace fs = std::filesystem;

class RegularFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    alarm(60);
    ASSERT_EQ(mkfifo((temp.path() / "pipe").c_str(), 0600), 0);
    fs::create_directory(temp.path() / "folder");
    fs::create_symlink("/dev/zero", temp.path() / "zero");
    fs::create_symlink(temp.path() / "pipe", temp.path() / "to-pipe");
    std::ofstream(temp.path() / "plain") << "contents";
  }
  void TearDown() override { alarm(0); }

  brevanic::testing::TempDir temp;
};

TEST_F(RegularFileTest, SpecialFilesAreRefusedWithoutWaiting) {
  const struct {
    const char* name;
    int flags;
    int error;
  } cases[] = {
      {"pipe", O_RDONLY, EINVAL},   {"pipe", O_WRONLY, ENXIO},  {"pipe", O_RDWR, EINVAL},
      {"to-pipe", O_RDONLY, EINVAL}, {"zero", O_RDONLY, EINVAL}, {"folder", O_RDONLY, EISDIR},
      {"pipe", O_WRONLY | O_CREAT, ENXIO}, {"missing", O_RDONLY, ENOENT},
  };
  for (const auto& c : cases) {
    errno = 0;
    EXPECT_EQ(open_regular_file((temp.path() / c.name).c_str(), c.flags, 0600), -1) << c.name;
    EXPECT_EQ(errno, c.error) << c.name << " " << c.flags;
    EXPECT_EQ(read_regular_file((temp.path() / c.name).string(), 100), std::nullopt) << c.name;
  }
}

TEST_F(RegularFileTest, ARegularFileOpensBlockingAndReadsWhole) {
  const int fd = open_regular_file((temp.path() / "plain").c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
  EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
  close(fd);
  EXPECT_EQ(read_regular_file((temp.path() / "plain").string(), 8), "contents");
  EXPECT_EQ(read_regular_file((temp.path() / "plain").string(), 7), std::nullopt) << "over the limit";
}

TEST_F(RegularFileTest, ARegistryThatIsAPipeFailsInsteadOfWaiting) {
  Registry registry(temp.path() / "pipe");
  bool existed = false;
  EXPECT_TRUE(registry.create_key("HKEY_LOCAL_MACHINE\\SOFTWARE\\X\\", existed));
}

}  // namespace
}  // namespace brevanic::platform
