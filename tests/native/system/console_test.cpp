/*
 * Checks how console bytes become lines of debug output. A ConsoleWriter gathers bytes and hands
 * its sink a line, prefixed with [JAVA], at a line feed, when the line is full or on a flush. The
 * first tests give a writer of their own a sink that collects lines; the last two go through the
 * process-wide console, so they swap the debug sink and put the old one back.
 */
#include "system/console.h"

#include "system/debug_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brevanic::system {
namespace {

// Nothing here flushes the writer, so bytes after the last line feed do not show up in the result.
std::vector<std::u16string> linesFor(const std::string& bytes) {
  std::vector<std::u16string> lines;
  ConsoleWriter console([&lines](std::u16string_view line) { lines.emplace_back(line); });
  for (const char byte : bytes) console.write(static_cast<unsigned char>(byte));
  return lines;
}

std::u16string javaLine(size_t units, bool lineFeed) {
  return u"[JAVA]" + std::u16string(units, u'x') + (lineFeed ? u"\n" : u"");
}

TEST(Console, LinesEndAtLineFeedsOrAfter505Bytes) {
  struct Case {
    size_t bytes;
    std::vector<std::u16string> lines;
  };
  // The line feed counts only when it still fits: 504 bytes and their line feed make one line,
  // while 505 bytes fill a line that goes out without one, leaving the line feed to a line of its
  // own. 600 bytes split into 505 and 95.
  const Case cases[] = {
      {0, {u"[JAVA]\n"}},
      {504, {javaLine(504, true)}},
      {505, {javaLine(505, false), u"[JAVA]\n"}},
      {600, {javaLine(505, false), javaLine(95, true)}},
      {1010, {javaLine(505, false), javaLine(505, false), u"[JAVA]\n"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(linesFor(std::string(c.bytes, 'x') + "\n"), c.lines) << c.bytes << " bytes";
  }
  EXPECT_TRUE(linesFor(std::string(504, 'x')).empty()) << "no line before it ends";
}

TEST(Console, EachByteShowsAsItsLatin1Character) {
  std::vector<std::u16string> lines;
  ConsoleWriter console([&lines](std::u16string_view line) { lines.emplace_back(line); });
  // Only the low eight bits count: 0x141 becomes 0x41, which is A, and -1 becomes 0xFF.
  for (const int value : {int{'a'}, 0xE9, 0x141, -1, int{'\n'}, int{'b'}, int{'\n'}}) console.write(value);
  EXPECT_EQ(lines, (std::vector<std::u16string>{u"[JAVA]a\u00E9A\u00FF\n", u"[JAVA]b\n"}));
}

TEST(Console, FlushWritesThePartLineOnce) {
  std::vector<std::u16string> lines;
  ConsoleWriter console([&lines](std::u16string_view line) { lines.emplace_back(line); });
  // With nothing pending, a flush writes nothing, not even the prefix.
  console.flush();
  for (const char byte : std::string("ab")) console.write(byte);
  console.flush();
  console.flush();
  for (const char byte : std::string("c\n")) console.write(byte);
  EXPECT_EQ(lines, (std::vector<std::u16string>{u"[JAVA]ab", u"[JAVA]c\n"}));
}

std::u16string processOutput;

TEST(Console, ProcessConsoleWritesToTheDebugOutput) {
  const DebugSink previous = setDebugSink([](std::u16string_view text) { processOutput += text; });
  for (const char byte : std::string("hi\n")) OPL_os_consoleWrite(byte);
  setDebugSink(previous);
  EXPECT_EQ(processOutput, u"[JAVA]hi\n");
}

// A platform line that names a suite's CJK text: after the pending part line, whole, each
// character as itself (its UTF-8 bytes written one by one showed as six Latin-1 characters);
// a byte that is not UTF-8 is a U+FFFD.
TEST(Console, APlatformLineComesAfterThePendingPartAndKeepsItsCharacters) {
  std::u16string output;
  // The sink captures nothing, so it reaches the local string through this static pointer, which
  // is set anew on each run.
  static std::u16string* into = nullptr;
  into = &output;
  const DebugSink previous = setDebugSink([](std::u16string_view text) { *into += text; });
  for (const char byte : std::string("part")) OPL_os_consoleWrite(byte);
  OPL_os_consoleLine(std::string_view("suite \xE6\xB5\x8B\xE8\xAF\x95 \xFF!"));
  OPL_os_consoleLine(std::u16string_view(u"MIDlet \u63a2"));
  setDebugSink(previous);
  EXPECT_EQ(output, u"[JAVA]part[JAVA]suite \u6d4b\u8bd5 \uFFFD!\n[JAVA]MIDlet \u63a2\n");
}

}  // namespace
}  // namespace brevanic::system
