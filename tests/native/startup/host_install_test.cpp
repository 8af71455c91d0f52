// Install arguments that name files of this computer: what is copied into the device's file
// system, the device URL that replaces the argument, and the errors.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "startup/host_install.h"
#include "support/temp_dir.h"

namespace brevanic::startup {
namespace {

namespace fs = std::filesystem;

// The parent folders are made first because an ofstream does not create them. Binary mode keeps
// the "\r\n" of the JAD texts and odd bytes as they are, and the temporary stream closes at the
// end of the statement, so the file is complete before the next step reads it.
void writeFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// The files under root/Host, relative to it, in name order.
std::vector<std::string> copiedFiles(const fs::path& root) {
  // A missing Host folder gives an empty list, which is what the failure cases compare with. Empty
  // folders below Host are listed as well, so a numbered folder that a failed install left behind
  // shows up even without a file in it; an empty Host itself does not.
  std::vector<std::string> copied;
  if (fs::exists(root / "Host"))
    for (const auto& entry : fs::recursive_directory_iterator(root / "Host"))
      if (!entry.is_directory() || fs::is_empty(entry.path()))
        copied.push_back(fs::relative(entry.path(), root / "Host").string());
  // The directory iterator promises no order, so the list is sorted to be compared with a fixed
  // one.
  std::sort(copied.begin(), copied.end());
  return copied;
}

TEST(HostInstall, HostFilesAreCopiedIntoTheDeviceAndInstalledFromThere) {
  brevanic::testing::TempDir temp;
  const fs::path games = temp.path() / "games";
  const fs::path root = temp.path() / "home" / "root";
  // The URL is percent-encoded and has a subfolder: "lib/x%201.jar" must find "lib/x 1.jar" beside
  // the JAD, and the copy must keep "lib" so that the JAD's relative URL still works on the
  // device.
  writeFile(games / "x.jad", "MIDlet-Name: X\r\nMIDlet-Jar-URL: lib/x%201.jar\r\n");
  writeFile(games / "lib" / "x 1.jar", "jar of x");
  writeFile(games / "y.jar", "jar of y");
  // A JAR on a server is not a host file, so this JAD is copied alone.
  writeFile(games / "web.jad", "MIDlet-Jar-URL: http://h/web.jar\n");
  // No y.jar exists one folder up. The expected error still speaks of leaving the folder, so that
  // rule is applied before the file is looked for.
  writeFile(games / "up.jad", "MIDlet-Jar-URL: ../y.jar\n");
  writeFile(games / "a b%.jar", "odd name");
  // This URL names a file that exists, and it is refused all the same because it is absolute.
  writeFile(games / "absolute.jad", "MIDlet-Jar-URL: " + (games / "y.jar").string() + "\n");
  writeFile(games / "file.jad", "MIDlet-Jar-URL: file:///y.jar\n");
  writeFile(games / "nojar.jad", "MIDlet-Jar-URL: gone.jar\n");
  writeFile(games / "out.jad", "MIDlet-Jar-URL: out.jar\n");
  writeFile(temp.path() / "elsewhere" / "out.jar", "a JAR outside the JAD's folder");
  // Two links test the folder rule from both sides: out.jar leads to another folder and is
  // refused, while inside.jar resolves within games (its relative target counts from the link's
  // own folder) and is copied under the link's name.
  fs::create_symlink(temp.path() / "elsewhere" / "out.jar", games / "out.jar");
  fs::create_symlink("lib/x 1.jar", games / "inside.jar");
  writeFile(root / "Demo" / "demo.jad", "on the device");
  // This stands in for the device's file system: 1 for the one file it holds, -1 for everything
  // else. The path is asked for relative to the root, without a leading slash.
  const FileTypeQuery device = [&](std::u16string_view path) {
    return path == u"Demo/demo.jad" ? 1 : -1;
  };
  // The working directory belongs to the whole process, so it is saved here and put back at the
  // end; later tests would otherwise start in games.
  const fs::path before = fs::current_path();
  fs::current_path(games);
  // Read back instead of reusing games, because the system reports the directory with links
  // resolved, and the expected messages for relative arguments hold that spelling.
  const fs::path here = fs::current_path();
  // The message prints where the link finally leads, so the expected path has to be resolved the
  // same way.
  const fs::path outside = fs::canonical(temp.path() / "elsewhere" / "out.jar");
  // The URL is encoded but the copy's name is not: "a b%.jar" is copied as it is and named
  // "a%20b%25.jar". A device file is left alone with either three or four slashes, and so are an
  // http URL and the argument of "-run", which is no install option.
  const struct {
    std::vector<std::string> arguments;
    std::vector<std::string> result;
    std::vector<std::string> copied;  // under root/Host
  } cases[] = {
      {{"-install", (games / "x.jad").string(), "-force"},
       {"-install", "file:////Host/1/x.jad", "-force"}, {"1/lib/x 1.jar", "1/x.jad"}},
      {{"-installrun", "./y.jar"}, {"-installrun", "file:////Host/1/y.jar"}, {"1/y.jar"}},
      {{"-transient", "file://" + (games / "y.jar").string()},
       {"-transient", "file:////Host/1/y.jar"}, {"1/y.jar"}},
      {{"-install", "web.jad"}, {"-install", "file:////Host/1/web.jad"}, {"1/web.jad"}},
      {{"-install", "a b%.jar"}, {"-install", "file:////Host/1/a%20b%25.jar"}, {"1/a b%.jar"}},
      {{"-install", "inside.jar"}, {"-install", "file:////Host/1/inside.jar"}, {"1/inside.jar"}},
      {{"-install", "file:////Demo/demo.jad"}, {"-install", "file:////Demo/demo.jad"}, {}},
      {{"-install", "file:///Demo/demo.jad"}, {"-install", "file:///Demo/demo.jad"}, {}},
      {{"-install", "http://h/a.jad", "-list"}, {"-install", "http://h/a.jad", "-list"}, {}},
      {{"-run", "y.jar"}, {"-run", "y.jar"}, {}},
  };
  for (const auto& c : cases) {
    // Without this the copies of the previous case would appear in the list, and the expected
    // URLs, which all name folder 1, rely on an empty Host.
    fs::remove_all(root / "Host");
    // bringHostFiles rewrites its arguments in place, so it gets a copy and the table stays intact
    // for the comparison and the messages.
    std::vector<std::string> arguments = c.arguments;
    EXPECT_EQ(bringHostFiles(arguments, root, device), "") << c.arguments[1];
    EXPECT_EQ(arguments, c.result) << c.arguments[1];
    EXPECT_EQ(copiedFiles(root), c.copied) << c.arguments[1];
  }
  // Each error begins with the option and the argument as typed. The two gone.jad rows show the
  // difference in slashes: four mean the device alone, three mean the device first and then this
  // computer, so that message reports both as lacking the file.
  const struct {
    std::string argument;
    std::string error;
  } failures[] = {
      {"./missing.jad", "-install ./missing.jad: no such file on this computer"},
      {"lib", "-install lib: it is a folder, not a file"},
      {"up.jad", "-install up.jad: its MIDlet-Jar-URL ../y.jar leaves the JAD's folder"},
      {"absolute.jad", "-install absolute.jad: its MIDlet-Jar-URL " + (games / "y.jar").string() +
                           " is absolute; it must name a file beside the JAD"},
      {"file.jad", "-install file.jad: its MIDlet-Jar-URL file:///y.jar is absolute; it must "
                   "name a file beside the JAD"},
      {"nojar.jad", "-install nojar.jad: its JAR " + (here / "gone.jar").string() +
                        ": no such file on this computer"},
      {"out.jad", "-install out.jad: " + (here / "out.jar").string() +
                      " is a symbolic link that leads out of its folder (to " +
                      outside.string() + ")"},
      {"out.jar", "-install out.jar: " + (here / "out.jar").string() +
                      " is a symbolic link that leads out of its folder (to " +
                      outside.string() + ")"},
      {"file:////Demo/gone.jad", "-install file:////Demo/gone.jad: the device's file system has "
                                 "no file /Demo/gone.jad (its root is " + root.string() + ")"},
      {"file:///Demo/gone.jad", "-install file:///Demo/gone.jad: the device's file system has "
                                "no file /Demo/gone.jad (its root is " + root.string() +
                                "), and this computer has none either"},
      {"file:", "-install file:: the URL names no file"},
      {"file:///", "-install file:///: the URL names no file"},
      {"http://", "-install http://: the URL names no server (http://SERVER/PATH)"},
      {"HTTPS:///a.jad", "-install HTTPS:///a.jad: the URL names no server (https://SERVER/PATH)"},
      {"http:a.jad", "-install http:a.jad: the URL names no server (http://SERVER/PATH)"},
  };
  // Cleared once, not in the loop: no failing install may leave a copy, so there is nothing to
  // clear between cases, and a leftover would fail its own case and those after it.
  fs::remove_all(root / "Host");
  for (const auto& f : failures) {
    std::vector<std::string> arguments{"-install", f.argument};
    EXPECT_EQ(bringHostFiles(arguments, root, device), f.error);
    EXPECT_EQ(copiedFiles(root), std::vector<std::string>{}) << f.argument;
  }
  // Failed EXPECTs do not leave the function, so this is reached after them too.
  fs::current_path(before);
}

// The path given is read as the kernel reads it from the directory it was given in: ".."
// after a link, a final "/", "~" as a name; a name that is not UTF-8 is refused, never copied
// under another name.
TEST(HostInstall, PathsAreTheKernelsAndNamesKeepTheirBytes) {
  brevanic::testing::TempDir temp;
  const fs::path games = temp.path() / "games";
  const fs::path root = temp.path() / "root";
  writeFile(games / "deep" / "inner" / "keep", "");
  // For "hop/../z.jar" the kernel follows hop to deep/inner and ".." then gives deep, so "deep z"
  // is the right text. Collapsing "hop/.." as text would give games/z.jar and "top z".
  fs::create_directory_symlink(games / "deep" / "inner", games / "hop");
  writeFile(games / "deep" / "z.jar", "deep z");
  writeFile(games / "z.jar", "top z");
  // Expanding "~" is a shell's work; here it is a folder's name, and the argument must reach this
  // file.
  writeFile(games / "~" / "z.jar", "tilde z");
  writeFile(games / "\xff.jar", "not utf-8");
  // "%FF" decodes to the same byte as the name above, so the refusal must also hold for a name
  // that comes from a JAD.
  writeFile(games / "ff.jad", "MIDlet-Jar-URL: %FF.jar\n");
  // "%00" decodes to a byte no file name holds: the name stops there for every call that
  // takes it, so "z.jar%00.jad" must not pass as the file "z.jar" and be copied as it.
  writeFile(games / "nul.jad", "MIDlet-Jar-URL: z.jar%00.txt\n");
  // The device reads "\" as a folder separator: a copy named so could not be named there.
  writeFile(games / "a\\b.jar", "backslash");
  writeFile(games / "slash.jad", "MIDlet-Jar-URL: a%5Cb.jar\n");
  // "/Host/1/" and 251 characters: past the longest path the device names (258).
  const std::string longName = std::string(247, 'l') + ".jar";
  // The name is 247 + 4 = 251 characters and "/Host/1/" adds 8, so the device path has 259, one
  // more than fits. The host itself can hold such a name.
  writeFile(games / longName, "long");
  writeFile(games / "long.jad", "MIDlet-Jar-URL: " + longName + "\n");
  const FileTypeQuery device = [](std::u16string_view) { return -1; };
  const fs::path before = fs::current_path();
  fs::current_path(games);
  const std::string notUtf8 = ": the name \xff.jar is not UTF-8, and the device's file system "
                              "holds only UTF-8 names; rename the file";
  const std::string separator = ": the name a\\b.jar holds a \"\\\", which the device's file "
                                "system reads as a folder separator; rename the file";
  const std::string tooLong = ": its copy in the device would have a path longer than 258 "
                              "characters, which the device's file system cannot name; rename "
                              "the file";
  // The strings with "\0" are built with an explicit length, 11 and 10 bytes, because a plain
  // literal would end at the zero byte and drop ".jad" or ".txt" from the expected message.
  const struct {
    std::string argument;
    std::string error;
    std::string copied;  // the text of root/Host/1/z.jar
  } cases[] = {
      {"hop/../z.jar", "", "deep z"},
      {"~/z.jar", "", "tilde z"},
      {"z.jar/", "-install z.jar/: no such file on this computer", ""},
      {"\xff.jar", "-install \xff.jar" + notUtf8, ""},
      {"file://" + games.string() + "/%FF.jar", "-install file://" + games.string() + "/%FF.jar" + notUtf8, ""},
      {"ff.jad", "-install ff.jad" + notUtf8, ""},
      {"file://" + games.string() + "/z.jar%00.jad",
       "-install file://" + games.string() + "/z.jar%00.jad: the device's file system has no file " +
           games.string() + std::string("/z.jar\0.jad", 11) + " (its root is " + root.string() +
           "), and this computer has none either",
       ""},
      {"nul.jad", "-install nul.jad: its JAR " + fs::current_path().string() + "/" +
           std::string("z.jar\0.txt", 10) + ": no such file on this computer", ""},
      {"a\\b.jar", "-install a\\b.jar" + separator, ""},
      {"slash.jad", "-install slash.jad" + separator, ""},
      {longName, "-install " + longName + tooLong, ""},
      {"long.jad", "-install long.jad" + tooLong, ""},
  };
  for (const auto& c : cases) {
    fs::remove_all(root / "Host");
    std::vector<std::string> arguments{"-install", c.argument};
    EXPECT_EQ(bringHostFiles(arguments, root, device), c.error) << c.argument;
    // A refused file must leave no trace in Host, and there is then no rewritten argument or copy
    // to look at.
    if (!c.error.empty()) {
      EXPECT_EQ(copiedFiles(root), std::vector<std::string>{}) << c.argument;
      continue;
    }
    // The accepted cases share this URL, so it cannot tell which z.jar was taken; the text read
    // from the copy below does.
    EXPECT_EQ(arguments[1], "file:////Host/1/z.jar") << c.argument;
    std::ifstream copy(root / "Host" / "1" / "z.jar");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}), c.copied) << c.argument;
  }
  fs::current_path(before);
}

// Two installs of files with the same names each get their own copies, and a read-only
// source is copied with the modes of the instance's own files, so it can be given again.
TEST(HostInstall, EachInstallHasItsOwnCopies) {
  brevanic::testing::TempDir temp;
  const fs::path root = temp.path() / "root";
  const FileTypeQuery device = [](std::u16string_view) { return -1; };
  // Both folders get the same two file names, and each JAR holds its folder's name, so a mixed-up
  // copy can be recognised by its text.
  for (const char* suite : {"one", "two"}) {
    writeFile(temp.path() / suite / "game.jad", std::string("MIDlet-Jar-URL: game.jar\n"));
    writeFile(temp.path() / suite / "game.jar", suite);
    // This replaces the whole mode, leaving a file that its owner can read but not write.
    fs::permissions(temp.path() / suite / "game.jar", fs::perms::owner_read);
  }
  std::vector<std::string> arguments{"-install", (temp.path() / "one" / "game.jad").string(),
                                     "-install", (temp.path() / "two" / "game.jad").string()};
  // Both install arguments go through a single call, which must give them folders 1 and 2.
  EXPECT_EQ(bringHostFiles(arguments, root, device), "");
  EXPECT_EQ(arguments, (std::vector<std::string>{"-install", "file:////Host/1/game.jad",
                                                 "-install", "file:////Host/2/game.jad"}));
  EXPECT_EQ(copiedFiles(root), (std::vector<std::string>{"1/game.jad", "1/game.jar",
                                                         "2/game.jad", "2/game.jar"}));
  // Reading "two" here shows that the second JAD was paired with its own JAR and not with the
  // first one's.
  std::ifstream second(root / "Host" / "2" / "game.jar");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(second), {}), "two");
  EXPECT_NE(fs::status(root / "Host" / "1" / "game.jar").permissions() & fs::perms::owner_write,
            fs::perms::none);
}

// A copy that the volume or the file-size limit cuts short fails the install argument with
// the write's reason, and leaves no copy: a JAR cut at the limit and handed on read as a
// corrupt JAR. In a forked process, whose limit and signals it changes.
TEST(HostInstall, ACopyCutShortFailsAndLeavesNothing) {
  brevanic::testing::TempDir temp;
  const fs::path games = temp.path() / "games";
  const fs::path root = temp.path() / "home" / "root";
  // 20000 bytes lie well above the 4096 byte limit set below, so the copy starts and then fails
  // partway.
  writeFile(games / "y.jar", std::string(20000, 'y'));
  const pid_t child = fork();
  // The default action of SIGXFSZ ends the process. With the signal ignored, the write past the
  // limit fails with EFBIG instead, whose text "File too large" the expected message ends with.
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    // The current limits are read first so that only the soft one changes and the hard one is
    // passed back as it was.
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &limit);
    std::vector<std::string> arguments{"-install", (games / "y.jar").string()};
    const std::string error =
        bringHostFiles(arguments, root.string(), [](std::u16string_view) { return -1; });
    const bool said = error == "-install " + (games / "y.jar").string() +
                                   ": cannot copy it into the device: File too large";
    // A failed expectation in the child would not reach the parent's results, so the child prints
    // the text and reports through its exit code.
    if (!said) std::fprintf(stderr, "%s\n", error.c_str());
    // _exit skips destructors and exit handlers, so the child neither runs temp's destructor nor
    // goes on with the test program; both are left to the parent.
    _exit(said ? (copiedFiles(root).empty() ? 0 : 2) : 1);
  }
  int status = 0;
  // A signal can interrupt the wait before the child ends, so EINTR means wait again.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // The exit code has a meaning only if the child ended by itself, so a child killed by a signal
  // stops the test here.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: no error or another text, 2: a copy left";
}

}  // namespace
}  // namespace brevanic::startup
