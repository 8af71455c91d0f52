// The push registrations file: which lines are entries, and when the file is rewritten.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "neighbours/push_list.h"
#include "support/temp_dir.h"

namespace brevanic::neighbours {
namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> lines(const PushList& list) {
  std::vector<std::string> result;
  for (const PushList::Entry& entry : list.entries()) result.push_back(entry.line);
  return result;
}

TEST(PushListTest, LoadKeepsOnlyEntryLines) {
  testing::TempDir dir;
  const std::string path = dir / "pushlist.txt";
  writeFile(path,
            "# Psocket://:5000,a.B,*\n"   // a comment, however it goes on
            "P2345678\n"                  // 8 characters: too short
            "P23456789\n"                 // 9: an entry
            "\n"
            " Psocket://:5001,a.B,*\n"    // does not begin with "P"
            "psocket://:5002,a.B,*\n"
            "Xsocket://:5003,a.B,*\n"
            "Psocket://:5004,a.B,*\r\n"   // the line end goes, CR and all
            "Psms://:5005,a.C,*");        // the last line needs no line end
  PushList list(path);
  list.load(true);
  EXPECT_EQ(lines(list), (std::vector<std::string>{"P23456789", "Psocket://:5004,a.B,*",
                                                   "Psms://:5005,a.C,*"}));
  for (const PushList::Entry& entry : list.entries()) EXPECT_TRUE(entry.persistent);

  PushList missing(dir / "none.txt");
  missing.load(true);
  EXPECT_TRUE(missing.entries().empty());
  missing.shutdown();
  EXPECT_FALSE(std::filesystem::exists(dir / "none.txt"));  // nothing changed, nothing saved
}

TEST(PushListTest, FileIsRewrittenOnlyWhenTheListChanged) {
  testing::TempDir dir;
  const std::string path = dir / "pushlist.txt";
  const std::string original = "# kept while nothing changes\nPsocket://:5000,a.B,*\n";
  writeFile(path, original);
  PushList list(path);
  list.load(true);
  list.suspendAll();
  list.reviveEntries();
  EXPECT_EQ(readFile(path), original);

  // A registration that does not outlive the class side is dropped when it ends.
  list.add("Psocket://:6000,a.Gone,*", false);
  list.add("Psocket://:6001,a.Stays,*", true);
  list.reviveEntries();
  EXPECT_EQ(readFile(path), "Psocket://:5000,a.B,*\nPsocket://:6001,a.Stays,*\n");
  EXPECT_FALSE(std::filesystem::exists(path + ".new"));

  // Saved already: shutdown leaves the file alone.
  writeFile(path, original);
  list.shutdown();
  EXPECT_EQ(readFile(path), original);
  EXPECT_TRUE(list.entries().empty());
}

TEST(PushListTest, UnsavedChangeIsSavedByTheNextChance) {
  testing::TempDir dir;
  const std::string path = dir / "appdb/pushlist.txt";
  PushList list(path);
  list.load(true);
  list.add("Psocket://:5000,a.B,*", true);
  list.reviveEntries();  // the folder is missing: the change stays unsaved
  EXPECT_FALSE(std::filesystem::exists(path));
  std::filesystem::create_directory(dir / "appdb");
  list.shutdown();
  EXPECT_EQ(readFile(path), "Psocket://:5000,a.B,*\n");
}

}  // namespace
}  // namespace brevanic::neighbours
