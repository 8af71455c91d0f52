// The debug output: text reaches the log file (appended) or standard error, one whole
// write per call.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/debug_output.h"
#include "support/temp_dir.h"

namespace brevanic::platform {
namespace {

namespace fs = std::filesystem;

// Binary mode and a whole-buffer copy keep NUL and non-ASCII bytes as they are; a file that cannot
// be opened reads as an empty string.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

class DebugOutput : public ::testing::Test {
 protected:
  // The variable is unset before the reopen, so the output lets go of a log inside the temporary
  // directory that is about to go.
  void TearDown() override {
    unsetenv("BREVANIC_DEBUG_LOG");
    reopen_debug_output();
  }

  void log_to(const fs::path& path) {
    setenv("BREVANIC_DEBUG_LOG", path.c_str(), 1);
    reopen_debug_output();
  }

  brevanic::testing::TempDir temp;
  // Bound to `temp`, so it must stay declared after it.
  const fs::path& dir = temp.path();
};

TEST_F(DebugOutput, AppendsToTheNamedLogFile) {
  fs::path log = dir / "debug.log";
  // The temporary stream closes at the end of the statement, so its text is in the file before the
  // log is opened.
  std::ofstream(log) << "earlier\n";
  log_to(log);
  debug_write("[JAVA]caf\xC3\xA9\n");
  debug_write("");
  // The explicit length carries the write past the NUL; a plain literal would end after "no".
  debug_write(std::string_view("no\0end", 6));
  using namespace std::string_literals;
  EXPECT_EQ(read_file(log), "earlier\n[JAVA]caf\xC3\xA9\nno\0end"s);
}

TEST_F(DebugOutput, LinesFromManyThreadsStayWhole) {
  fs::path log = dir / "threads.log";
  log_to(log);
  constexpr int kThreads = 4, kLines = 200, kWidth = 2000;
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t)
    writers.emplace_back([t] {
      // Each thread has its own letter: 1999 of them and a newline, so a torn or mixed write shows
      // as a wrong letter or length.
      std::string line(kWidth, static_cast<char>('a' + t));
      line.back() = '\n';
      for (int i = 0; i < kLines; ++i)
        debug_write(line);
    });
  for (std::thread& writer : writers)
    writer.join();

  std::istringstream lines(read_file(log));
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count)
    ASSERT_EQ(line, std::string(kWidth - 1, line[0])) << "line " << count;
  EXPECT_EQ(count, kThreads * kLines);
}

TEST_F(DebugOutput, WritesToStandardErrorWithoutAUsableLog) {
  struct Case {
    const char* log;
    const char* expected;
  };
  std::string missing = (dir / "missing" / "debug.log").string();
  for (Case c : {Case{"", "[JAVA]\xC3\xBF\n"},
                 Case{missing.c_str(), "brevanic: cannot open the debug log "}}) {
    fs::path captured = dir / "stderr";
    int fd = open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    int saved = dup(STDERR_FILENO);
    dup2(fd, STDERR_FILENO);
    close(fd);
    // Reopened only after the redirection, so that a complaint about the log is captured too.
    log_to(c.log);
    debug_write("[JAVA]\xC3\xBF\n");
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::string text = read_file(captured);
    EXPECT_EQ(text.substr(0, std::strlen(c.expected)), c.expected) << c.log;
    // The last 9 bytes: 6 for the tag, 2 for the UTF-8 character, 1 for the newline.
    EXPECT_EQ(text.substr(text.size() - 9), "[JAVA]\xC3\xBF\n") << c.log;
  }
}

}  // namespace
}  // namespace brevanic::platform
