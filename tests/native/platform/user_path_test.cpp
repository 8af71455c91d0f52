// A path the user names reaches what the kernel reaches with it, read in the directory it
// was given in: a fixture where lexical collapsing, dropping a final "/", re-encoding a
// name or expanding "~" would each open another file.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/user_path.h"
#include "support/temp_dir.h"

namespace brevanic::platform {
namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// What open(2) finds at the path: the file's text, or "errno N".
std::string opened(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "errno " + std::to_string(errno);
  char buffer[64];
  const ssize_t n = ::read(fd, buffer, sizeof buffer);
  ::close(fd);
  return n < 0 ? "read failed" : std::string(buffer, static_cast<size_t>(n));
}

TEST(UserPath, NamesWhatTheKernelOpensFromTheDirectoryItWasGivenIn) {
  brevanic::testing::TempDir temp;
  const fs::path t = temp.path();
  fs::create_directories(t / "a");
  fs::create_directories(t / "b" / "c");
  fs::create_directory_symlink(t / "b" / "c", t / "a" / "link");
  writeFile(t / "a" / "x", "under a");
  writeFile(t / "b" / "x", "under b");
  writeFile(t / "f", "plain");
  writeFile(t / "\xff-\xfe", "not utf-8");
  writeFile(t / "~", "tilde");
  const fs::path before = fs::current_path();
  fs::current_path(t);
  const struct {
    const char* named;
    std::string found;
  } cases[] = {
      {"a/link/../x", "under b"},  // ".." after the link: b/c/.. is b
      {"./a//link/./../x", "under b"},
      {"f", "plain"},
      {"f/", "errno " + std::to_string(ENOTDIR)},  // a file is no folder
      {"\xff-\xfe", "not utf-8"},
      {"~", "tilde"},
  };
  std::vector<fs::path> paths;
  for (const auto& c : cases) {
    paths.push_back(user_path(c.named));
    EXPECT_TRUE(paths.back().is_absolute()) << c.named;
  }
  EXPECT_EQ(user_path("./a//x/"), fs::current_path().string() + "/./a//x/") << "one \"/\" added, the bytes kept";
  // Elsewhere now: each path still names what it named where it was given.
  fs::current_path(t / "b" / "c");
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(opened(paths[i]), cases[i].found) << cases[i].named;
  EXPECT_EQ(user_path((t / "a/link/../x//").string()), (t / "a/link/../x//").string()) << "absolute: as given";
  EXPECT_EQ(user_path(""), "");
  fs::current_path(before);
}

}  // namespace
}  // namespace brevanic::platform
