// Install arguments that name files of this computer: what is copied into the device's file
// system, the device URL that replaces the argument, and the errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "startup/host_install.h"
#include "support/temp_dir.h"

namespace brevanic::startup {
namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

TEST(HostInstall, HostFilesAreCopiedIntoTheDeviceAndInstalledFromThere) {
  brevanic::testing::TempDir temp;
  const fs::path games = temp.path() / "games";
  const fs::path root = temp.path() / "home" / "root";
  writeFile(games / "x.jad", "MIDlet-Name: X\r\nMIDlet-Jar-URL: lib/x%201.jar\r\n");
  writeFile(games / "lib" / "x 1.jar", "jar of x");
  writeFile(games / "y.jar", "jar of y");
  writeFile(games / "web.jad", "MIDlet-Jar-URL: http://h/web.jar\n");
  writeFile(games / "up.jad", "MIDlet-Jar-URL: ../y.jar\n");
  writeFile(games / "a b%.jar", "odd name");
  writeFile(root / "Demo" / "demo.jad", "on the device");
  const FileTypeQuery device = [&](std::u16string_view path) {
    return path == u"Demo/demo.jad" ? 1 : -1;
  };
  const fs::path before = fs::current_path();
  fs::current_path(games);
  const struct {
    std::vector<std::string> arguments;
    std::vector<std::string> result;
    std::vector<std::string> copied;  // under root/Host
  } cases[] = {
      {{"-install", (games / "x.jad").string(), "-force"},
       {"-install", "file:////Host/x.jad", "-force"}, {"lib/x 1.jar", "x.jad"}},
      {{"-installrun", "./y.jar"}, {"-installrun", "file:////Host/y.jar"}, {"y.jar"}},
      {{"-transient", "file://" + (games / "y.jar").string()},
       {"-transient", "file:////Host/y.jar"}, {"y.jar"}},
      {{"-install", "web.jad"}, {"-install", "file:////Host/web.jad"}, {"web.jad"}},
      {{"-install", "up.jad"}, {"-install", "file:////Host/up.jad"}, {"up.jad"}},
      {{"-install", "a b%.jar"}, {"-install", "file:////Host/a%20b%25.jar"}, {"a b%.jar"}},
      {{"-install", "file:////Demo/demo.jad"}, {"-install", "file:////Demo/demo.jad"}, {}},
      {{"-install", "file:///Demo/demo.jad"}, {"-install", "file:///Demo/demo.jad"}, {}},
      {{"-install", "http://h/a.jad", "-list"}, {"-install", "http://h/a.jad", "-list"}, {}},
      {{"-run", "y.jar"}, {"-run", "y.jar"}, {}},
  };
  for (const auto& c : cases) {
    fs::remove_all(root / "Host");
    std::vector<std::string> arguments = c.arguments;
    EXPECT_EQ(bringHostFiles(arguments, root, device), "") << c.arguments[1];
    EXPECT_EQ(arguments, c.result) << c.arguments[1];
    std::vector<std::string> copied;
    if (fs::exists(root / "Host"))
      for (const auto& entry : fs::recursive_directory_iterator(root / "Host"))
        if (entry.is_regular_file())
          copied.push_back(fs::relative(entry.path(), root / "Host").string());
    std::sort(copied.begin(), copied.end());
    EXPECT_EQ(copied, c.copied) << c.arguments[1];
  }
  const struct {
    std::string argument;
    std::string error;
  } failures[] = {
      {"./missing.jad", "-install ./missing.jad: no such file on this computer"},
      {"file:////Demo/gone.jad", "-install file:////Demo/gone.jad: the device's file system has "
                                 "no file /Demo/gone.jad (its root is " + root.string() + ")"},
      {"file:///Demo/gone.jad", "-install file:///Demo/gone.jad: the device's file system has "
                                "no file /Demo/gone.jad (its root is " + root.string() +
                                "), and this computer has none either"},
  };
  for (const auto& f : failures) {
    std::vector<std::string> arguments{"-install", f.argument};
    EXPECT_EQ(bringHostFiles(arguments, root, device), f.error);
  }
  fs::current_path(before);
}

}  // namespace
}  // namespace brevanic::startup
