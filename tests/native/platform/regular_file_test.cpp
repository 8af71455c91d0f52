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
#include <iterator>
#include <optional>
#include <string>
#include <vector>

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

// Into the caller's vector: a file larger than one read, one whose length the system does
// not tell (a /proc file says 0), the limit exactly and one under it, and the special files.
TEST_F(RegularFileTest, AFileReadsWholeIntoTheCallersVector) {
  std::string big(200000, 0);
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + i / 251);
  std::ofstream(temp.path() / "big", std::ios::binary) << big;
  // Read by the C++ library for comparison (mounts are many lines here: more than one read).
  std::ifstream in("/proc/self/mountinfo");
  const std::string mounts{std::istreambuf_iterator<char>(in), {}};
  ASSERT_FALSE(mounts.empty());
  const struct {
    std::string path;
    std::size_t limit;
    std::optional<std::string> read;  // none: refused with `error`
    int error;
  } cases[] = {
      {(temp.path() / "big").string(), big.size(), big, 0},
      {(temp.path() / "big").string(), big.size() - 1, std::nullopt, EFBIG},
      {"/proc/self/mountinfo", 1 << 20, mounts, 0},
      {"/proc/self/mountinfo", mounts.size() - 1, std::nullopt, EFBIG},
      {(temp.path() / "pipe").string(), 100, std::nullopt, EINVAL},
      {(temp.path() / "folder").string(), 100, std::nullopt, EISDIR},
      {(temp.path() / "missing").string(), 100, std::nullopt, ENOENT},
  };
  for (const auto& c : cases) {
    std::vector<std::uint8_t> bytes{1, 2, 3};
    errno = 0;
    EXPECT_EQ(read_regular_file(c.path, c.limit, bytes), c.read.has_value()) << c.path;
    if (!c.read) {
      EXPECT_EQ(errno, c.error) << c.path;
      EXPECT_TRUE(bytes.empty()) << c.path;
      continue;
    }
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), *c.read) << c.path;
  }
}

TEST_F(RegularFileTest, ARegistryThatIsAPipeFailsInsteadOfWaiting) {
  Registry registry(temp.path() / "pipe");
  bool existed = false;
  EXPECT_TRUE(registry.create_key("HKEY_LOCAL_MACHINE\\SOFTWARE\\X\\", existed));
}

}  // namespace
}  // namespace brevanic::platform
