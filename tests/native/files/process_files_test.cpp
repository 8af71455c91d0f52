/*
 * Starts the process-wide file layer from environment variables, which must be set before
 * OPL_file_init, and checks its root, its free-space figure and a start that fails.
 */
#include "files/process_files.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace brevanic::files {
namespace {

TEST(ProcessFiles, RootIsMadeInTheInstanceDirectoryWithTheFreeSpaceOverride) {
  brevanic::testing::TempDir home;
  ::setenv("BREVANIC_HOME", (home / "instance").c_str(), 1);
  ::setenv("BREVANIC_FREE_BYTES", "4096", 1);
  ASSERT_EQ(OPL_file_init(), kSuccess);
  EXPECT_EQ(processFileLayer().root().hostDirectory(),
            std::filesystem::canonical(home.path()) / "instance" / "root");
  EXPECT_EQ(processFileLayer().mkdir(u"\\Windows"), kSuccess);
  EXPECT_TRUE(std::filesystem::is_directory(home / "instance/root/Windows"));
  EXPECT_EQ(processFileLayer().availableSize(u"/Windows/"), 4096);
  OPL_file_finalize();

  // A regular file cannot hold the root folder, so init has to fail here.
  home.write("blocked", "a file where the instance directory should be");
  ::setenv("BREVANIC_HOME", (home / "blocked").c_str(), 1);
  EXPECT_EQ(OPL_file_init(), kFailure);
}

}  // namespace
}  // namespace brevanic::files
