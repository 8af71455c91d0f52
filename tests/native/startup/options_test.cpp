// The native options: what each consumes, the properties it sets and what it leaves for the
// application manager, and the errors that name a wrong one; the check of the manager's
// options; the directory properties; the memory check.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "startup/directories.h"
#include "startup/manager_options.h"
#include "startup/memory_check.h"
#include "startup/options.h"
#include "system/property_store.h"

namespace brevanic::startup {
namespace {

using Arguments = std::vector<std::string>;
using Properties = std::map<std::string, std::string>;

// The property that holds the manager's class. Ordinary arguments leave it at
// com.vorx.ams.screens.Manager, and the test options "-tck", "-tck1" and "-autotest" switch it to
// kTestRunner.
constexpr const char* kManager = "com.vorx.ams.Main.manager";
constexpr const char* kTestRunner = "com.vorx.ams.screens.TCKRunner";

TEST(Options, ConsumeWhatTheyNameAndLeaveTheRest) {
  // Names are case-sensitive, so "-TCK" is left for the manager, and "-Da=b=c" splits at its first
  // "=". Heap sizes take K or M in either case and a plus sign: "600k" is 600 * 1024 = 614400 and
  // "8M" is 8 * 1048576 = 0x800000.
  const struct {
    Arguments arguments;  // after the program name
    Arguments left;
    Properties properties;  // expected values; "" = not set
    // 0 means that no heap size was given; it cannot be confused with a real one, since sizes
    // below 512K are refused.
    int32_t heapSize;
    // Optional because 0 degrees is a valid choice: "-orientation 0" must give 0, and a missing
    // option must give no value.
    std::optional<int> orientation;
  } cases[] = {
      {{}, {}, {{kManager, "com.vorx.ams.screens.Manager"}, {"TCKRunnerMIDP.URL", ""}}, 0, {}},
      {{"a", "-x", "b"}, {"a", "-x", "b"}, {}, 0, {}},
      {{"-tck", "http://t/", "z"},
       {"z"},
       {{kManager, kTestRunner}, {"TCKRunnerMIDP.URL", "http://t/"}, {"TCKRunnerMIDP.single", ""}},
       0, {}},
      {{"-autotest", "u"}, {}, {{kManager, kTestRunner}, {"TCKRunnerMIDP.URL", "u"}}, 0, {}},
      {{"-tck1", "u"},
       {},
       {{kManager, kTestRunner}, {"TCKRunnerMIDP.URL", "u"}, {"TCKRunnerMIDP.single", "1"}},
       0, {}},
      {{"-TCK", "u"}, {"-TCK", "u"}, {{kManager, "com.vorx.ams.screens.Manager"}}, 0, {}},
      {{"-Dkey=value", "-Da=b=c"}, {}, {{"key", "value"}, {"a", "b=c"}}, 0, {}},
      {{"-heapsize", "524288"}, {}, {}, 524288, {}},
      {{"-heapsize", "8M"}, {}, {}, 0x800000, {}},
      {{"-heapsize", "600k"}, {}, {}, 614400, {}},
      {{"-heapsize", "+1M"}, {}, {}, 1048576, {}},
      {{"-heapsize", "600000"}, {}, {}, 600000, {}},
      {{"-help", "x"}, {"-help", "x"}, {}, 0, {}},
      {{"-orientation", "90"}, {}, {}, 0, 90},
      {{"-orientation", "0"}, {}, {}, 0, 0},
      {{"-orientation", "270", "y"}, {"y"}, {}, 0, 270},
      {{"-ginstall", "http://h/a.jad"}, {"-ginstall", "http://h/a.jad"}, {}, 0, {}},
  };
  for (const auto& c : cases) {
    std::string name;
    for (const std::string& argument : c.arguments)
      name += argument + ' ';
    // A new store and new options for each case, so that nothing set by an earlier row can satisfy
    // a later one.
    system::PropertyStore properties;
    NativeOptions options;
    // parseOptions expects the program name as the first element and does not return it: with no
    // further arguments the result is empty.
    Arguments arguments{"vorx.exe"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    std::string error;
    EXPECT_EQ(parseOptions(arguments, properties, options, error), c.left) << name;
    EXPECT_EQ(error, "") << name;
    // Properties that a row does not list are not checked, so a row names just those that matter
    // to it.
    for (const auto& [key, value] : c.properties) {
      // get returns null for a property that is not set. It is turned into "" here, since a
      // std::string cannot be built or compared from null, and so "" in the table stands for not
      // set.
      const char* actual = properties.get(key.c_str());
      EXPECT_EQ(actual ? actual : "", value) << name << key;
    }
    EXPECT_EQ(options.heapSize, c.heapSize) << name;
    EXPECT_EQ(options.orientation, c.orientation) << name;
  }
}

// The snapshot's file is the path as given, taken from the directory the runtime started in:
// no step of it collapsed, its bytes kept.
TEST(Options, TheSnapshotIsThePathAsGivenFromTheStartingDirectory) {
  // Taken before parsing, because the relative path is expected to be joined to this directory.
  const std::string here = std::filesystem::current_path().string();
  // If "link" is a symbolic link, "a/link/../s.png" may lie elsewhere than "a/s.png", so the ".."
  // must stay. The second path checks that a double slash and a byte that is not UTF-8 survive.
  for (const std::string& given : {std::string("a/link/../s.png"), std::string("/x//y/\xff.png")}) {
    system::PropertyStore properties;
    NativeOptions options;
    std::string error;
    parseOptions({"vorx.exe", "-snapshot", given}, properties, options, error);
    // An absolute path is expected unchanged, and a relative one gets the directory and one "/" in
    // front.
    EXPECT_EQ(options.snapshotPath, given.front() == '/' ? given : here + "/" + given);
  }
}

// An option without its argument or with a value it does not take is named; nothing after
// it is read, and it sets nothing.
TEST(Options, WrongValuesAreErrorsThatNameThem) {
  // The sizes sit at the edges: 524287 is one byte under 512K, 8193K is 1K over 8M, and 2048M is
  // 2147483648, one over the image budget's maximum. 4096M is 2 to the 32nd, which would become 0
  // in 32 bits. For UTF-8, ED A0 80 encodes a surrogate and F0 9F 98 is a four-byte character
  // without its end. The snapshot path with FF is passed over, since it is a file name and keeps
  // its bytes, so the error is about "-Dk".
  const struct {
    Arguments arguments;
    const char* error;
  } cases[] = {
      {{"-tck"}, "command line option -tck lacking mandatory argument"},
      {{"-tck1"}, "command line option -tck1 lacking mandatory argument"},
      {{"-heapsize"}, "command line option -heapsize lacking mandatory argument"},
      {{"-orientation"}, "command line option -orientation lacking mandatory argument"},
      {{"-a", "-snapshot"}, "command line option -snapshot lacking mandatory argument"},
      {{"-D=x"}, "-D=x: expected -Dkey=value, key and value not empty"},
      {{"-Dy="}, "-Dy=: expected -Dkey=value, key and value not empty"},
      {{"-D"}, "-D: expected -Dkey=value, key and value not empty"},
      {{"-Dnone", "-Dz=1"}, "-Dnone: expected -Dkey=value, key and value not empty"},
      {{"-tck", ""}, "-tck : expected the test server's URL"},
      // Text that becomes a property's value or the manager's must be UTF-8.
      {{"-tck", "http://h/\xFF"}, "-tck http://h/\xFF: expected UTF-8 text"},
      {{"-snapshot", "/tmp/\xFF.png", "-Dk=\xED\xA0\x80"}, "-Dk=\xED\xA0\x80: expected UTF-8 text"},
      {{"-list", "\xF0\x9F\x98"}, "\xF0\x9F\x98: expected UTF-8 text"},
      {{"-Dcom.vorx.imagebufferlimit=8MB"},
       "-Dcom.vorx.imagebufferlimit=8MB: expected the image budget, 256K to 2147483647 bytes (a number, K or M after it)"},
      {{"-Dcom.vorx.imagebufferlimit=bogus"},
       "-Dcom.vorx.imagebufferlimit=bogus: expected the image budget, 256K to 2147483647 bytes (a number, K or M after it)"},
      {{"-Dcom.vorx.imagebufferlimit=0"},
       "-Dcom.vorx.imagebufferlimit=0: expected the image budget, 256K to 2147483647 bytes (a number, K or M after it)"},
      {{"-Dcom.vorx.imagebufferlimit=-5"},
       "-Dcom.vorx.imagebufferlimit=-5: expected the image budget, 256K to 2147483647 bytes (a number, K or M after it)"},
      {{"-Dcom.vorx.imagebufferlimit=1G"},
       "-Dcom.vorx.imagebufferlimit=1G: expected the image budget, 256K to 2147483647 bytes (a number, K or M after it)"},
      {{"-Dcom.vorx.imagebufferlimit=2048M"},
       "-Dcom.vorx.imagebufferlimit=2048M: expected the image budget, 256K to 2147483647 bytes (a number, K or M after it)"},
      {{"-heapsize", "0"}, "-heapsize 0: expected 512K to 8M bytes"},
      {{"-heapsize", "-5M"}, "-heapsize -5M: expected 512K to 8M bytes"},
      {{"-heapsize", "1"}, "-heapsize 1: expected 512K to 8M bytes"},
      {{"-heapsize", "524287"}, "-heapsize 524287: expected 512K to 8M bytes"},
      {{"-heapsize", "300K"}, "-heapsize 300K: expected 512K to 8M bytes"},
      {{"-heapsize", "8193K"}, "-heapsize 8193K: expected 512K to 8M bytes"},
      {{"-heapsize", "100M"}, "-heapsize 100M: expected 512K to 8M bytes"},
      {{"-heapsize", "2147483647"}, "-heapsize 2147483647: expected 512K to 8M bytes"},
      {{"-heapsize", "4096M"}, "-heapsize 4096M: expected 512K to 8M bytes"},
      {{"-heapsize", "2G"}, "-heapsize 2G: expected 512K to 8M bytes"},
      {{"-heapsize", "12x"}, "-heapsize 12x: expected 512K to 8M bytes"},
      {{"-heapsize", "M"}, "-heapsize M: expected 512K to 8M bytes"},
      {{"-orientation", "45"}, "-orientation 45: expected 0, 90, 180 or 270"},
      {{"-screen", "240X320"}, "-screen 240X320: expected WIDTHxHEIGHT, each 64 to 2048"},
      {{"-screen", "50x50"}, "-screen 50x50: expected WIDTHxHEIGHT, each 64 to 2048"},
      {{"-screen", "240x4000"}, "-screen 240x4000: expected WIDTHxHEIGHT, each 64 to 2048"},
      {{"-scale", "10"}, "-scale 10: expected a whole number from 1 to 8"},
      {{"-scale", "0"}, "-scale 0: expected a whole number from 1 to 8"},
      {{"-scale", "1.5"}, "-scale 1.5: expected a whole number from 1 to 8"},
  };
  for (const auto& c : cases) {
    system::PropertyStore properties;
    NativeOptions options;
    Arguments arguments{"vorx.exe"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    std::string error;
    parseOptions(arguments, properties, options, error);
    // Just the beginning is compared, so a message may go on after the expected text. The table
    // has no empty text, so a missing error fails here too.
    EXPECT_TRUE(error.starts_with(c.error)) << c.arguments[0] << ": " << error;
    // "z" stands after a wrong option in the "-Dnone" row; if it were set, parsing would have gone
    // on past the error.
    EXPECT_EQ(properties.get("z"), nullptr);
    // The rows with a bad "-tck" value must not have stored the URL before checking it.
    EXPECT_EQ(properties.get("TCKRunnerMIDP.URL"), nullptr);
    // The wrong values must leave the options at their defaults: no heap size, scale 2, and
    // neither a screen size nor an orientation.
    EXPECT_EQ(options.heapSize, 0);
    EXPECT_EQ(options.scale, 2);
    EXPECT_FALSE(options.screenSize || options.orientation);
  }
}

TEST(ManagerOptions, KnownOptionsWithTheirArgumentsPass) {
  const struct {
    Arguments arguments;
    const char* error;  // "" = accepted
  } cases[] = {
      {{}, ""},
      {{"-install", "./a.jad", "-force", "-username", "u", "-password", "-p"}, ""},
      {{"-run", "2", "-midletNum", "1"}, ""},
      {{"-rename", "1.1", "New name"}, ""},
      {{"-remove", "all"}, ""},
      {{"-jar", "/a.jar", "Main", "-anything", "x"}, ""},
      {{"-suite", "/a.jar", "Main"}, ""},
      // A launch names its JAR and its class.
      {{"-jar", "/a.jar"}, "-jar /a.jar: expected the MIDlet or main class after the JAR"},
      {{"-jar", "/a.jar", ""}, "-jar /a.jar \"\": expected the MIDlet or main class after the JAR"},
      {{"-jar", ""}, "-jar \"\": expected the JAR's device path, then its class"},
      {{"-suite", "", "Main"}, "-suite \"\": expected the JAR's device path, then its class"},
      {{"-jar"}, "command line option -jar lacking mandatory argument"},
      {{"-instal", "x"}, "unknown option -instal"},
      {{"-list", "extra"}, "unexpected argument extra"},
      {{"-install"}, "command line option -install lacking mandatory argument"},
      {{"-install", "-force"}, "command line option -install lacking mandatory argument"},
      {{"-run", "-list"}, "command line option -run lacking mandatory argument"},
      {{"-rename", "1"}, "command line option -rename lacking mandatory argument"},
      {{"-midletNum", "0"}, "-midletNum 0: expected a MIDlet number from 1"},
      {{"-midletNum", "x"}, "-midletNum x: expected a MIDlet number from 1"},
      {{"-run", "1", "-midletNum", "-5"}, "-midletNum -5: expected a MIDlet number from 1"},
      {{"-run", "-1"}, "-run -1: expected a suite number from 1 or a storage name"},
      {{"-run", "0"}, "-run 0: expected a suite number from 1 or a storage name"},
      {{"-remove", "-1"}, "-remove -1: expected a suite number from 1, a storage name or all"},
      {{"-rename", "-1", "x"}, "-rename -1: expected SUITE or SUITE.MIDLET, numbers from 1"},
      {{"-rename", "0.1", "x"}, "-rename 0.1: expected SUITE or SUITE.MIDLET, numbers from 1"},
      {{"-install", "0"}, ""},
      // A number is its digits' value, leading zeros and all; ten digits or more are a name.
      {{"-run", "01"}, ""},
      {{"-run", "000000000"}, "-run 000000000: expected a suite number from 1 or a storage name"},
      {{"-run", "-0"}, "-run -0: expected a suite number from 1 or a storage name"},
      {{"-run", "0000000000"}, ""},
      {{"-run", "+1"}, ""},
      {{"-rename", "00.1", "x"}, "-rename 00.1: expected SUITE or SUITE.MIDLET, numbers from 1"},
      {{"-run", "2", "-midletNum", "010"}, ""},
      {{"-run", "2", "-midletNum", "00"}, "-midletNum 00: expected a MIDlet number from 1"},
      {{"-run", "2", "-midletNum", "2147483648"}, "-midletNum 2147483648: expected a MIDlet number from 1"},
      // A name is 1 to 255 characters (counted as characters, not bytes).
      {{"-rename", "1", ""}, "-rename 1 \"\": expected a name of 1 to 255 characters"},
      {{"-rename", "1.1", std::string(256, 'n')},
       "-rename 1.1 (a name of 256 bytes): expected a name of 1 to 255 characters"},
      {{"-rename", "1", std::string(102400, 'n')},
       "-rename 1 (a name of 102400 bytes): expected a name of 1 to 255 characters"},
      {{"-rename", "1", std::string(255, 'n')}, ""},
      {{"-rename", "1", [] { std::string name; for (int i = 0; i < 255; ++i) name += "\u6d4b"; return name; }()}, ""},
      // One command a line: a second would be dropped unseen.
      {{"-install", "a.jad", "-install", "b.jar"}, "two commands, -install and -install: give one at a time"},
      {{"-remove", "1", "-list"}, "two commands, -remove and -list: give one at a time"},
      {{"-list", "-storageNames"}, "two commands, -list and -storageNames: give one at a time"},
      {{"-preinstall", "file:///d/", "-ginstall", "http://h/a.jad"}, ""},
  };
  // checkManagerArguments gets the arguments without the program name, in the form parseOptions
  // leaves them, and returns "" when it accepts them.
  for (const auto& c : cases) {
    std::string name;
    for (const std::string& argument : c.arguments)
      name += argument + ' ';
    EXPECT_EQ(checkManagerArguments(c.arguments), c.error) << name;
  }
  // The test options are a command of their own.
  EXPECT_EQ(checkManagerArguments({"-list"}, "-tck"), "two commands, -tck and -list: give one at a time");
  // "-domain" is not a command, so it may stand beside a test option, while "-list" above may not.
  EXPECT_EQ(checkManagerArguments({"-domain", "x"}, "-tck1"), "");
}

TEST(Directories, DefaultsAndSlashRules) {
  // A property that is not set gets a default built on the root, but one set to "" stays "", as
  // the pending folder in the third row shows. A root "/" or a base "/Installed/" is replaced as
  // if it had not been given, whereas an empty root becomes "/".
  const struct {
    Properties set;
    Properties expected;
    // The returned copies can differ from the properties. With the base "/data" the property stays
    // as given and the copy is "/data/", but "/local" gets no slash in either. A root that ends in
    // a backslash already counts as ended, so "\Disk\" is kept and its base becomes
    // "\Disk\appdb/".
    Directories copies;
  } cases[] = {
      {{},
       {{"File.rootdir", "/Windows/"},
        {"File.basedir", "/Windows/appdb/"},
        {"Ams.local-install-dir", "/Windows/LocalInstall/"},
        {"Ams.pending-install-dir", "/Windows/PendingInstall/"}},
       {"/Windows/", "/Windows/appdb/", "/Windows/LocalInstall/", "/Windows/PendingInstall/"}},
      {{{"File.rootdir", "/"}, {"File.basedir", "/Installed/"}},
       {{"File.rootdir", "/Windows/"}, {"File.basedir", "/Windows/appdb/"}},
       {"/Windows/", "/Windows/appdb/", "/Windows/LocalInstall/", "/Windows/PendingInstall/"}},
      {{{"File.rootdir", "/Storage"},
        {"File.basedir", "/data"},
        {"Ams.local-install-dir", "/local"},
        {"Ams.pending-install-dir", ""}},
       {{"File.rootdir", "/Storage/"},
        {"File.basedir", "/data"},
        {"Ams.local-install-dir", "/local"},
        {"Ams.pending-install-dir", ""}},
       {"/Storage/", "/data/", "/local", ""}},
      {{{"File.rootdir", "\\Disk\\"}, {"File.basedir", "/Installed/"}},
       {{"File.rootdir", "\\Disk\\"}, {"File.basedir", "\\Disk\\appdb/"}},
       {"\\Disk\\", "\\Disk\\appdb/", "\\Disk\\LocalInstall/", "\\Disk\\PendingInstall/"}},
      {{{"File.rootdir", ""}, {"File.basedir", ""}},
       {{"File.rootdir", "/"}, {"File.basedir", ""}, {"Ams.local-install-dir", "/LocalInstall/"}},
       {"/", "/", "/LocalInstall/", "/PendingInstall/"}},
  };
  for (const auto& c : cases) {
    system::PropertyStore properties;
    // The row's values must be in the store before setDirectories runs, because it reads them to
    // decide which defaults to fill in.
    for (const auto& [key, value] : c.set)
      properties.set(key.c_str(), value.c_str());
    Directories copies = setDirectories(properties);
    EXPECT_EQ(copies.root, c.copies.root);
    EXPECT_EQ(copies.base, c.copies.base);
    EXPECT_EQ(copies.localInstall, c.copies.localInstall);
    EXPECT_EQ(copies.pendingInstall, c.copies.pendingInstall);
    // As in the options test, only the listed keys are compared; the copies above cover the
    // folders that a row leaves out.
    for (const auto& [key, value] : c.expected)
      EXPECT_STREQ(properties.get(key.c_str()), value.c_str()) << key;
    // A default that get could supply by itself is not enough: setDirectories has to have stored
    // the value. If recorded returned null while get returned a path, this comparison would fail.
    EXPECT_STREQ(properties.recorded("File.basedir"), properties.get("File.basedir"))
        << "class code reads only recorded values before its own table";
  }
}

TEST(MemoryCheck, DemandsMoreThanTheHeapAndSixtyFourKilobytes) {
  // The need is the heap plus 64K: 524288 + 65536 = 589824. The 65536 bytes available here would
  // cover the extra part alone.
  EXPECT_EQ(memoryShortage(65536, 0x80000), "Memory not enough : avil 65536, need 589824");
  // One byte more than the need is enough.
  EXPECT_EQ(memoryShortage(589825, 0x80000), "");
  // Exactly the need is still too little: 8388608 + 65536 = 8454144 on both sides, and the check
  // asks for more than that.
  EXPECT_EQ(memoryShortage(0x800000 + 65536, 0x800000),
            "Memory not enough : avil 8454144, need 8454144");
  // 2 to the 40th would be cut to 0 in 32 bits and reported as a shortage, so the amount has to
  // stay 64 bits wide.
  EXPECT_EQ(memoryShortage(int64_t{1} << 40, 0x800000), "");
  EXPECT_EQ(memoryShortage(-1, 0x800000), "") << "unknown memory is not checked";
  // Without "-heapsize" the heap is the default 8M.
  EXPECT_EQ(memoryShortage(1000000, 0), "Memory not enough : avil 1000000, need 8454144");
  // With a heap size of 0 the limit is that of 8M, and one byte above 8454144 passes.
  EXPECT_EQ(memoryShortage(0x800000 + 65537, 0), "");
}

}  // namespace
}  // namespace brevanic::startup
