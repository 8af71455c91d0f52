// A file layer over a fresh root directory, with helpers to look at the host side.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "files/file_layer.h"
#include "support/temp_dir.h"

namespace brevanic::files {

// The layer is built from dir, so dir has to stay declared before it.
class FileLayerTest : public ::testing::Test {
 protected:
  brevanic::testing::TempDir dir;
  FileLayer layer{dir / "root"};

  std::string host(const std::string& name) const { return layer.root().hostDirectory() + "/" + name; }
  // Writes on the host directly, so a test's starting files do not depend on the layer under test.
  void put(const std::string& name, const std::string& contents) const { dir.write("root/" + name, contents); }
  // A file that cannot be opened reads as empty; use exists to tell the two apart.
  std::string contents(const std::string& name) const {
    std::ifstream file(host(name), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(host(name)); }
  // Takes away only the write bits. The root user is not held back by them, so tests that expect a
  // refusal need an ordinary user.
  void makeReadOnly(const std::string& name) const {
    std::filesystem::permissions(host(name),
                                 std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                     std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
  }
  int openFile(std::u16string_view path, int mode) {
    int handle = -1;
    // EXPECT rather than ASSERT, which cannot be used in a function returning a value.
    EXPECT_EQ(layer.open(path, mode, handle), kSuccess);
    return handle;
  }
};

}  // namespace brevanic::files
