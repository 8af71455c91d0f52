// The instance directory and the single-instance mutex, contended by two processes.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/instance_directory.h"
#include "platform/user_path.h"
#include "support/temp_dir.h"
#include "platform/named_mutex.h"

namespace brevanic::platform {
namespace {

namespace fs = std::filesystem;
using Outcome = NamedMutex::Outcome;

class ScratchDirectory : public ::testing::Test {
 protected:
  brevanic::testing::TempDir temp;
  const fs::path& dir = temp.path();
};

// Runs `body` in a child process and returns its exit status; the child tells the parent
// it is ready by writing to `ready`, then waits until it is killed or its pipe closes.
struct Child {
  pid_t pid = -1;
  int ready_fd = -1;
  int hold_fd = -1;
};

template <typename Body>
Child start_child(Body body) {
  int ready[2], hold[2];
  if (pipe(ready) != 0 || pipe(hold) != 0)
    return {};
  pid_t pid = fork();
  if (pid == 0) {
    close(ready[0]);
    close(hold[1]);
    int status = body();
    char byte = static_cast<char>(status);
    (void)!write(ready[1], &byte, 1);
    (void)!read(hold[0], &byte, 1);
    _exit(status);
  }
  close(ready[1]);
  close(hold[0]);
  return {pid, ready[0], hold[1]};
}

// The child's report: the status its body returned.
int report(const Child& child) {
  char byte = -1;
  return read(child.ready_fd, &byte, 1) == 1 ? byte : -1;
}

int finish(Child& child) {
  close(child.hold_fd);
  close(child.ready_fd);
  int status = 0;
  waitpid(child.pid, &status, 0);
  return status;
}

TEST_F(ScratchDirectory, SecondCreatorInAnotherProcessFindsItExisting) {
  NamedMutex first(dir, "Vorx_NativeUI");
  ASSERT_EQ(first.outcome(), Outcome::created);
  EXPECT_TRUE(fs::exists(dir / "Vorx_NativeUI.lock"));

  Child child = start_child([&] {
    NamedMutex second(dir, "Vorx_NativeUI");
    NamedMutex other(dir, "Another");
    return (second.outcome() == Outcome::existed_already ? 1 : 0) +
           (other.outcome() == Outcome::created ? 2 : 0);
  });
  EXPECT_EQ(report(child), 3);
  int status = finish(child);
  EXPECT_TRUE(WIFEXITED(status));
}

TEST_F(ScratchDirectory, MutexIsFreeAgainWhenItsHolderIsKilled) {
  Child holder = start_child([&] {
    auto* held = new NamedMutex(dir, "Vorx_NativeUI");  // held until the process dies
    return held->outcome() == Outcome::created ? 1 : 0;
  });
  ASSERT_EQ(report(holder), 1);
  EXPECT_EQ(NamedMutex(dir, "Vorx_NativeUI").outcome(), Outcome::existed_already);

  kill(holder.pid, SIGKILL);
  int status = finish(holder);
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(NamedMutex(dir, "Vorx_NativeUI").outcome(), Outcome::created);
}

TEST_F(ScratchDirectory, MutexIsFreeAgainWhenItsHolderIsDestroyed) {
  std::optional<NamedMutex> first(std::in_place, dir, "Vorx_NativeUI");
  ASSERT_EQ(first->outcome(), Outcome::created);
  EXPECT_EQ(NamedMutex(dir, "Vorx_NativeUI").outcome(), Outcome::existed_already);
  first.reset();
  EXPECT_EQ(NamedMutex(dir, "Vorx_NativeUI").outcome(), Outcome::created);
}

TEST_F(ScratchDirectory, MutexFailsWithoutItsDirectoryOrWithABadName) {
  NamedMutex missing(dir / "missing", "Vorx_NativeUI");
  EXPECT_EQ(missing.outcome(), Outcome::failed);
  EXPECT_EQ(missing.error(), ENOENT);
  for (const char* name : {"", "a/b", "..", "."}) {
    NamedMutex bad(dir, name);
    EXPECT_EQ(bad.outcome(), Outcome::failed) << '"' << name << '"';
    EXPECT_EQ(bad.error(), EINVAL) << '"' << name << '"';
  }
}

TEST_F(ScratchDirectory, CreatesTheDirectoryTreeForTheUserAlone) {
  fs::path nested = dir / "a" / "b" / "c";
  EXPECT_FALSE(create_directory_tree(nested));
  struct stat info;
  ASSERT_EQ(stat(nested.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_FALSE(create_directory_tree(nested)) << "an existing tree is fine";
  // Spellings the kernel reads as the same folders: doubled and final "/", ".", and a
  // relative path from the current directory.
  const fs::path before = fs::current_path();
  fs::current_path(dir);
  for (const std::string& spelled : {dir.string() + "//d//e/", dir.string() + "/f/./g", std::string("r/s")})
    EXPECT_FALSE(create_directory_tree(spelled)) << spelled;
  fs::current_path(before);
  for (const char* made : {"d/e", "f/g", "r/s"}) EXPECT_TRUE(fs::is_directory(dir / made)) << made;

  // What is in the way is named as the kernel names it.
  fs::path file = dir / "file";
  std::ofstream(file).put('x');
  fs::create_symlink(dir / "nowhere", dir / "dangling");
  const struct {
    std::string path;
    std::errc error;
  } refused[] = {
      {(file / "below").string(), std::errc::not_a_directory},
      {file.string(), std::errc::not_a_directory},
      {(dir / "dangling").string(), std::errc::no_such_file_or_directory},
      {(dir / "dangling/").string(), std::errc::no_such_file_or_directory},
      {(dir / "dangling/below").string(), std::errc::no_such_file_or_directory},
      {"", std::errc::no_such_file_or_directory},
  };
  for (const auto& c : refused)
    EXPECT_EQ(create_directory_tree(c.path), std::make_error_code(c.error)) << c.path;
}

class Environment : public ::testing::Test {
 protected:
  void set(const char* name, const char* value) {
    saved.emplace_back(name, std::getenv(name) ? std::optional<std::string>(std::getenv(name)) : std::nullopt);
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  void TearDown() override {
    for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
      if (it->second)
        setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        unsetenv(it->first.c_str());
    }
  }

  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(Environment, InstanceDirectoryComesFromTheEnvironment) {
  struct Case {
    const char* brevanic_home;
    const char* xdg_data_home;
    const char* home;
    fs::path expected;
  };
  fs::path cwd = fs::current_path();
  const Case cases[] = {
      {"/srv/brevanic", "/data", "/home/u", "/srv/brevanic"},
      {"/srv/brevanic/", nullptr, "/home/u", "/srv/brevanic"},
      {"relative/home", nullptr, "/home/u", cwd / "relative/home"},
      {"", "/data", "/home/u", "/data/brevanic"},
      {nullptr, "/data", "/home/u", "/data/brevanic"},
      {nullptr, "data", "/home/u", "/home/u/.local/share/brevanic"},
      {nullptr, "", "/home/u", "/home/u/.local/share/brevanic"},
      {nullptr, nullptr, "/home/u", "/home/u/.local/share/brevanic"},
      {nullptr, "/data/", "/home/u", "/data/brevanic"},
      {nullptr, nullptr, "/home/u/", "/home/u/.local/share/brevanic"},
      {nullptr, nullptr, "/", "/.local/share/brevanic"},
  };
  for (const Case& c : cases) {
    set("BREVANIC_HOME", c.brevanic_home);
    set("XDG_DATA_HOME", c.xdg_data_home);
    set("HOME", c.home);
    EXPECT_EQ(instance_directory(), c.expected.string())
        << (c.brevanic_home ? c.brevanic_home : "(unset)") << " / " << (c.xdg_data_home ? c.xdg_data_home : "(unset)");
  }
}

// BREVANIC_HOME names a folder the way the kernel reaches it from where the runtime started:
// ".." after a link goes up from where the link leads, not back over the link.
TEST_F(Environment, InstanceDirectoryIsTheFolderTheKernelReaches) {
  brevanic::testing::TempDir temp;
  fs::create_directories(temp.path() / "a");
  fs::create_directories(temp.path() / "b" / "c");
  fs::create_directory_symlink(temp.path() / "b" / "c", temp.path() / "a" / "link");
  const fs::path before = fs::current_path();
  fs::current_path(temp.path());
  set("BREVANIC_HOME", "a/link/../home\xff/");
  const std::string directory = instance_directory();
  fs::current_path(before);
  EXPECT_EQ(directory, (temp.path() / "a/link/../home\xff").string());
  EXPECT_FALSE(create_directory_tree(directory));
  EXPECT_TRUE(fs::is_directory(temp.path() / "b" / "home\xff"));
  EXPECT_FALSE(fs::exists(temp.path() / "a" / "home\xff"));
}

// The current directory made `length` bytes long as a path, by folders below the one the
// process is in; left, and taken away again, relative to it, since no path from the root
// reaches the bottom.
class DeepDirectory {
 public:
  explicit DeepDirectory(size_t length) {
    size_t at = fs::current_path().string().size();
    while (at < length) {
      const std::string name(std::min<size_t>(200, length - at - 1), 'd');
      EXPECT_EQ(::mkdir(name.c_str(), 0700), 0);
      EXPECT_EQ(::chdir(name.c_str()), 0);
      names_.push_back(name);
      at += 1 + name.size();
    }
  }
  ~DeepDirectory() {
    for (auto it = names_.rbegin(); it != names_.rend(); ++it) {
      EXPECT_EQ(::chdir(".."), 0);
      EXPECT_EQ(::rmdir(it->c_str()), 0) << "all made below it was taken away";
    }
  }

 private:
  std::vector<std::string> names_;
};

// A relative name below a current directory whose path from the root is near or past the
// kernel's limit: the kernel reads it from the current directory, and so does the runtime.
TEST_F(Environment, RelativeNamesWorkBelowACurrentDirectoryTooDeepToJoin) {
  brevanic::testing::TempDir temp;
  const fs::path before = fs::current_path();
  fs::current_path(temp.path());
  const std::string home = "home-" + std::string(100, 'h');
  // The home's own path just under PATH_MAX but its lock's past it; under PATH_MAX itself but
  // not with a name joined; past PATH_MAX itself.
  for (size_t length : {size_t{PATH_MAX - 2} - home.size(), size_t{4080}, size_t{4300}}) {
    SCOPED_TRACE(length);
    DeepDirectory deep(length);
    std::ofstream(home + ".txt") << "found";
    std::string text;
    std::getline(std::ifstream(user_path(home + ".txt")), text);
    EXPECT_EQ(text, "found");

    set("BREVANIC_HOME", home.c_str());
    const std::string named = instance_directory();
    EXPECT_FALSE(create_directory_tree(named));
    EXPECT_TRUE(fs::is_directory(home));
    EXPECT_EQ(NamedMutex(named, "Vorx_NativeUI").outcome(), NamedMutex::Outcome::created);
    // Without HOME: below the current directory.
    set("BREVANIC_HOME", nullptr);
    set("XDG_DATA_HOME", nullptr);
    set("HOME", nullptr);
    const std::string fallback = instance_directory();
    EXPECT_FALSE(create_directory_tree(fallback));
    EXPECT_TRUE(fs::is_directory(".local/share/brevanic"));
    EXPECT_EQ(NamedMutex(fallback, "Vorx_NativeUI").outcome(), NamedMutex::Outcome::created);
    for (const std::string& made : {home, home + ".txt", std::string(".local")})
      fs::remove_all(made);
  }
  fs::current_path(before);
}

}  // namespace
}  // namespace brevanic::platform
