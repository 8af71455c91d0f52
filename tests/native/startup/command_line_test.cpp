// Splitting a command line, the argument list from the process's arguments, the preinstall
// rule and the normalisation of install URLs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "startup/command_line.h"
#include "startup/install_url.h"

namespace brevanic::startup {
namespace {

using Arguments = std::vector<std::string>;

TEST(CommandLine, SplitsOnBlanksAndLineFeedsWithQuotedArguments) {
  // A quote opens a quoted argument only at the start of a token; inside one, as in a"b"c, it is
  // an ordinary character. The closing quote ends the argument even with no blank after it, so
  // "a"b gives a and b. An empty pair gives an empty argument, and an unterminated quote drops the
  // rest of the line.
  const struct {
    const char* line;
    Arguments expected;  // after the program name
  } cases[] = {
      {"", {}},
      {"  \n ", {}},
      {"-a b\nc", {"-a", "b", "c"}},
      {"\tx", {"\tx"}},  // only blanks and line feeds separate
      {"\"two words\" after", {"two words", "after"}},
      {"\"\" x", {"", "x"}},
      {"\"a\"b", {"a", "b"}},
      {"a\"b\"c d", {"a\"b\"c", "d"}},
      {"x \"unterminated y z", {"x"}},
      {"-preinstall \\Windows\\JPreinstall\\ -manage",
       {"-preinstall", "\\Windows\\JPreinstall\\", "-manage"}},
  };
  for (const auto& c : cases) {
    // The program name leads the list even when the line is empty.
    Arguments expected{"vorx.exe"};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(splitCommandLine(c.line), expected) << '[' << c.line << ']';
  }
}

// The limit counts the program name, so of 25 tokens t1 to t19 are kept and t20 to t25 are
// dropped.
TEST(CommandLine, KeepsAtMostTwentyArguments) {
  std::string line;
  std::vector<const char*> argv{"/usr/bin/brevanic"};
  std::vector<std::string> tokens;
  for (int i = 1; i <= 25; ++i)
    tokens.push_back("t" + std::to_string(i));
  // The tokens are all in place before their c_str pointers are taken; a vector still growing
  // could move the strings and leave argv dangling.
  for (const std::string& token : tokens) {
    line += token + " ";
    argv.push_back(token.c_str());
  }
  Arguments expected{"vorx.exe"};
  expected.insert(expected.end(), tokens.begin(), tokens.begin() + 19);
  EXPECT_EQ(splitCommandLine(line), expected);
  EXPECT_EQ(argumentsOf(static_cast<int>(argv.size()), argv.data()), expected);
  // The path in argv[0] is replaced by the fixed program name.
  EXPECT_EQ(argumentsOf(1, argv.data()), Arguments{"vorx.exe"});
}

// The selector path prevents the line only when its type is 1; -1 and 2 both let it through. The
// folder must answer exactly 2.
TEST(CommandLine, PreinstallLineOnlyWithoutSuiteDatabaseAndWithPreinstallFolder) {
  const struct {
    int selector;    // type of \Windows\appdb\selector.utf
    int preinstall;  // type of \Windows\JPreinstall\ .
    bool replaced;
  } cases[] = {
      {-1, 2, true}, {2, 2, true}, {1, 2, false}, {-1, -1, false}, {-1, 1, false},
  };
  for (const auto& c : cases) {
    auto type = [&](std::u16string_view path) {
      if (path == u"\\Windows\\appdb\\selector.utf")
        return c.selector;
      if (path == u"\\Windows\\JPreinstall\\")
        return c.preinstall;
      // Any other spelling of the two paths, such as a missing final backslash, fails the test.
      ADD_FAILURE() << "unexpected path";
      return -1;
    };
    const std::vector<std::string> wanted =
        c.replaced ? std::vector<std::string>{"-preinstall", "\\Windows\\JPreinstall\\"}
                   : std::vector<std::string>{};
    EXPECT_EQ(preinstallArguments(type), wanted)
        << c.selector << ' ' << c.preinstall;
  }
}

TEST(InstallUrl, NormalisesSchemesAndBackslashes) {
  // A backslash right after file: becomes three slashes and each other one becomes a single slash,
  // so two in a row there give four. Where a slash already follows file:, none are added.
  const struct {
    const char* url;
    const char* expected;
  } cases[] = {
      {"wsp://host/a.jad", "http://host/a.jad"},
      {"WSP://host/a.jad", "WSP://host/a.jad"},
      {"file:\\Storage Card\\a.jad", "file:///Storage Card/a.jad"},
      {"file:\\\\x", "file:////x"},
      {"file:/x\\y", "file:/x/y"},
      {"http://h/wsp://x", "http://h/wsp://x"},
      {"wsp:/", "wsp:/"},
      {"", ""},
      {"h\xC3\xA9\\x", "h\xC3\xA9/x"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(normaliseInstallUrl(c.url), c.expected) << c.url;
}

TEST(InstallUrl, TheArgumentAfterGinstallIsNormalisedInPlace) {
  Arguments arguments{"vorx.exe", "-x", "wsp://a", "-ginstall", "wsp://h/a.jad", "wsp://b"};
  // The answer is the index of the URL argument. 0 can mean none, since that place belongs to the
  // program name.
  EXPECT_EQ(normaliseInstallArguments(arguments), 4u);
  EXPECT_EQ(arguments, (Arguments{"vorx.exe", "-x", "wsp://a", "-ginstall", "http://h/a.jad",
                                  "wsp://b"}));

  Arguments last{"vorx.exe", "wsp://a", "-ginstall"};
  EXPECT_EQ(normaliseInstallArguments(last), 0u) << "no URL follows";
  EXPECT_EQ(last[1], "wsp://a");

  Arguments twice{"vorx.exe", "-ginstall", "-ginstall", "wsp://x"};
  // The second -ginstall, at index 2, is taken as the URL and the search ends there, so the wsp
  // address at index 3 keeps its scheme.
  EXPECT_EQ(normaliseInstallArguments(twice), 2u) << "the URL is not read as an option";
  EXPECT_EQ(twice[3], "wsp://x");
}

}  // namespace
}  // namespace brevanic::startup
