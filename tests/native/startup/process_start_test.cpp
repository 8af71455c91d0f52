// The start of the process, run in real child processes: the VM thread's start block, the
// hand-over from second instances to a first that is still starting, and the failures that
// end a start.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/instance_channel.h"
#include "platform/named_mutex.h"
#include "startup/process_start.h"
#include "startup/standard_streams.h"
#include "support/temp_dir.h"

namespace brevanic::startup {
namespace {

namespace fs = std::filesystem;

std::string join(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& part : parts)
    text += (text.empty() ? "" : "|") + part;
  return text;
}

std::string property(const char* key) {
  const char* value = system::processProperties().get(key);
  return value ? value : "(unset)";
}

std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeLine(int fd, const std::string& line) {
  const std::string text = line + "\n";
  (void)!write(fd, text.data(), text.size());
}

// A child process whose standard output and error go to files, talking to the test through
// two pipes.
class Child {
 public:
  struct Outcome {
    int status;  // exit status, or -1 when it did not exit normally
    std::string out;
    std::string err;
  };

  Child(const fs::path& scratch, const std::string& name,
        const std::function<int(int fromTest, int toTest)>& body)
      : out_(scratch / (name + ".out")), err_(scratch / (name + ".err")) {
    int down[2], up[2];
    if (pipe(down) != 0 || pipe(up) != 0)
      std::abort();
    pid_ = fork();
    if (pid_ == 0) {
      close(down[1]);
      close(up[0]);
      int out = open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      int err = open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(out, 1);
      dup2(err, 2);
      const int status = body(down[0], up[1]);
      std::fflush(nullptr);
      std::_Exit(status);
    }
    close(down[0]);
    close(up[1]);
    toChild_ = down[1];
    fromChild_ = up[0];
  }

  std::string readLine() {
    std::string line;
    char c;
    while (read(fromChild_, &c, 1) == 1 && c != '\n')
      line += c;
    return line;
  }
  void go() { (void)!write(toChild_, "g", 1); }

  Outcome finish() {
    close(toChild_);
    close(fromChild_);
    int status = 0;
    waitpid(pid_, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(out_), readFile(err_)};
  }

 private:
  fs::path out_, err_;
  pid_t pid_ = -1;
  int toChild_ = -1, fromChild_ = -1;
};

int start(const fs::path& home, std::vector<const char*> argv,
          const std::function<int(StartBlock&)>& vmMain, FileTypeQuery fileType = {}) {
  argv.insert(argv.begin(), "/usr/bin/brevanic");
  ProcessSetup setup;
  setup.instanceDirectory = home;
  setup.vmMain = vmMain;
  setup.fileType = std::move(fileType);
  setup.buildIdentifier = 0x0123abcd;
  return startProcess(static_cast<int>(argv.size()), argv.data(), setup);
}

int vmMustNotRun(StartBlock&) {
  std::puts("VM ran");
  return 99;
}

TEST(ProcessStart, SecondInstancesHandTheirUrlsToAFirstThatIsStillStarting) {
  brevanic::testing::TempDir temp;
  const fs::path home = temp.path() / "home";

  Child first(temp.path(), "first", [&](int fromTest, int toTest) {
    return start(home, {"-Dx=y", "app", "-heapsize", "1M", "last"}, [&](StartBlock& block) {
      int foregrounds = 0;
      processInstanceInbox().attachForegroundReceiver([&] { ++foregrounds; });
      writeLine(toTest, "started " + join(block.arguments) + " x=" + property("x") +
                            " root=" + block.directories.root +
                            " heap=" + std::to_string(block.options.heapSize));
      char go;
      (void)!read(fromTest, &go, 1);
      // The application manager's queue exists from here on.
      std::vector<std::string> urls;
      processInstanceInbox().attachInstallReceiver(
          [&](const std::string& url) { urls.push_back(url); });
      writeLine(toTest, "urls " + join(urls) + " foregrounds " + std::to_string(foregrounds));
      return 7;
    });
  });
  ASSERT_EQ(first.readLine(), "started app|last x=y root=/Windows/ heap=1048576");

  // One that hands a URL over says so; one with nothing to hand over says why it ends; a
  // command it was given fails.
  const std::string handed = " over to the instance running in " + home.string() + "\n";
  const struct {
    std::vector<const char*> argv;
    int status;
    std::string out;
    std::string err;
  } seconds[] = {
      {{"-ginstall", "wsp://h/a.jad"}, 0, "Handed http://h/a.jad" + handed, ""},
      {{"-Dx=z"}, 0, "", "brevanic: another instance is running in " + home.string() + "\n"},
      {{"-ginstall", "file:\\Storage Card\\b.jar", "-heapsize", "600K"}, 0,
       "Handed file:///Storage Card/b.jar" + handed, ""},
      {{"-list"}, 1, "",
       "brevanic: another instance is running in " + home.string() +
           "; the command is not carried out\n"},
  };
  for (size_t i = 0; i < std::size(seconds); ++i) {
    Child second(temp.path(), "second" + std::to_string(i), [&](int, int) {
      return start(home, seconds[i].argv, vmMustNotRun);
    });
    Child::Outcome outcome = second.finish();
    EXPECT_EQ(outcome.status, seconds[i].status) << i;
    EXPECT_EQ(outcome.out, seconds[i].out);
    EXPECT_EQ(outcome.err, seconds[i].err);
  }
  // In the test exit mode that ending is a failure.
  Child testMode(temp.path(), "test-mode", [&](int, int) {
    setenv("BREVANIC_TEST_EXIT", "1", 1);
    return start(home, {"-Dx=z"}, vmMustNotRun);
  });
  Child::Outcome failed = testMode.finish();
  EXPECT_EQ(failed.status, 1);
  EXPECT_NE(failed.err.find("another instance is running in " + home.string()), std::string::npos);

  first.go();
  EXPECT_EQ(first.readLine(),
            "urls http://h/a.jad|file:///Storage Card/b.jar foregrounds 5");
  Child::Outcome outcome = first.finish();
  EXPECT_EQ(outcome.status, 7) << "the VM's status is the process's";
  EXPECT_EQ(outcome.err, "");
}

TEST(ProcessStart, SecondInstanceThatCannotReachTheFirstEnds) {
  brevanic::testing::TempDir temp;
  // The lock is held, but no instance serves the channel.
  platform::NamedMutex holder(temp.path(), "Vorx_NativeUI");
  ASSERT_EQ(holder.outcome(), platform::NamedMutex::Outcome::created);
  Child second(temp.path(), "second", [&](int, int) {
    return start(temp.path(), {"-ginstall", "wsp://h/a.jad"}, vmMustNotRun);
  });
  Child::Outcome outcome = second.finish();
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out, "");
  EXPECT_NE(outcome.err.find("another instance runs on " + temp.path().string() +
                             ", but the running instance does not answer"),
            std::string::npos)
      << outcome.err;
}

TEST(ProcessStart, SecondInstanceTakesOverWhenTheFirstEndsDuringTheHandOver) {
  brevanic::testing::TempDir temp;
  Child dying(temp.path(), "dying", [&](int, int toTest) {
    platform::NamedMutex instance(temp.path(), "Vorx_NativeUI");
    platform::InstanceChannelServer channel(temp.path(), "Vorx_NativeUI",
                                            [](const platform::InstanceMessage&) -> int32_t {
                                              std::_Exit(0);  // ends without an answer
                                            });
    writeLine(toTest, "ready");
    pause();
    return 1;
  });
  ASSERT_EQ(dying.readLine(), "ready");
  Child second(temp.path(), "second", [&](int, int) {
    return start(temp.path(), {"-ginstall", "wsp://h/a.jad"}, [](StartBlock& block) {
      std::printf("VM %s\n", join(block.arguments).c_str());
      return 5;
    });
  });
  Child::Outcome outcome = second.finish();
  EXPECT_EQ(outcome.status, 5) << outcome.err;
  EXPECT_EQ(outcome.out, "VM -ginstall|http://h/a.jad\n");
  EXPECT_EQ(dying.finish().status, 0);
}

TEST(ProcessStart, FailuresEndTheStartWithAStatus) {
  const struct {
    const char* name;
    std::vector<const char*> argv;
    const char* availableMemory;
    const char* registry;  // text of the registry file, when there is one
    bool homeIsAFile;
    int status;
    const char* out;
    const char* errPart;
  } cases[] = {
      {"memory for the default heap", {}, "1000000", nullptr, false, 1, "",
       "brevanic: Memory not enough : avil 1000000, need 8454144\n"},
      {"memory with heap size", {"-heapsize", "512K"}, "589824", nullptr, false, 1, "",
       "brevanic: Memory not enough : avil 589824, need 589824\n"},
      {"enough memory", {"-heapsize", "512K"}, "589825", nullptr, false, 0, "VM args= root=/Windows/\n",
       ""},
      {"registry", {"a"}, nullptr,
       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Apps\\Brevanic Java\\Properties]\n"
       "\"File.rootdir\"=\"/Storage\"\n",
       false, 0, "VM args=a root=/Storage/\n", ""},
      {"bad registry", {}, nullptr, "[HKEY_LOCAL_MACHINE\\A]\nnonsense\n", false, 1, "",
       "registry.reg, line 2: "},
      {"home", {}, nullptr, nullptr, true, 1, "", "cannot make the instance directory"},
      {"snapshot folder", {"-snapshot", "/no/such/s.png"}, nullptr, nullptr, false, 1, "",
       "brevanic: -snapshot /no/such/s.png: no folder /no/such\n"},
      // A path that is not UTF-8, or would steer the terminal, is shown escaped.
      {"snapshot folder not UTF-8", {"-snapshot", "/no/\xff\x1b[2J\xe2\x80\xae/s.png"}, nullptr,
       nullptr, false, 1, "",
       "brevanic: -snapshot /no/\\xff\\u001b[2J\\u202e/s.png: no folder /no/\\xff\\u001b[2J\\u202e\n"},
  };
  for (const auto& c : cases) {
    brevanic::testing::TempDir temp;
    fs::path home = temp.path() / "home";
    if (c.homeIsAFile)
      temp.write("home", "");
    if (c.registry)
      temp.write("home/registry.reg", c.registry);
    Child child(temp.path(), "child", [&](int, int) {
      if (c.availableMemory)
        setenv("BREVANIC_AVAILABLE_MEMORY", c.availableMemory, 1);
      return start(c.homeIsAFile ? home / "below" : home, c.argv, [](StartBlock& block) {
        std::printf("VM args=%s root=%s\n", join(block.arguments).c_str(),
                    block.directories.root.c_str());
        return 0;
      });
    });
    Child::Outcome outcome = child.finish();
    EXPECT_EQ(outcome.status, c.status) << c.name << ": " << outcome.err;
    EXPECT_EQ(outcome.out, c.out) << c.name;
    EXPECT_NE(outcome.err.find(c.errPart), std::string::npos) << c.name << ": " << outcome.err;
  }
}

// On a device that has its preinstalled suites to install, the preinstall becomes the
// manager's arguments, and the manager's list follows; a command given runs after it. The
// native options given still hold.
TEST(ProcessStart, PreinstallRunsFirst) {
  for (const bool command : {false, true}) {
    brevanic::testing::TempDir temp;
    const std::string snapshot = (temp.path() / "s.png").string();
    Child child(temp.path(), "child", [&](int, int) {
      std::vector<const char*> argv = {"-screen", "320x240", "-scale", "3", "-orientation",
                                       "90", "-snapshot", snapshot.c_str(), "-Dk=v"};
      if (command) argv.push_back("-list");
      return start(
          temp.path(), argv,
          [](StartBlock& block) {
            const NativeOptions& o = block.options;
            std::printf("%s / %s %dx%d %d %d %s %s %s\n", join(block.preinstall).c_str(),
                        join(block.arguments).c_str(), o.screenSize ? o.screenSize->first : 0,
                        o.screenSize ? o.screenSize->second : 0, o.scale,
                        o.orientation.value_or(-1), o.snapshotPath.c_str(), property("k").c_str(),
                        property("vm.buildID").c_str());
            return 0;
          },
          [](std::u16string_view path) { return path == u"\\Windows\\JPreinstall\\" ? 2 : -1; });
    });
    Child::Outcome outcome = child.finish();
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, (command ? "-preinstall|\\Windows\\JPreinstall\\ / -list"
                                    : " / -preinstall|\\Windows\\JPreinstall\\|-manage") +
                               std::string(" 320x240 3 90 ") + snapshot + " v 0123abcd\n");
    EXPECT_EQ(outcome.err, "");
  }
}

// Standard output closed at the start: the instance's files (the lock) do not take its
// descriptor, which reads from /dev/null, and an answer written to it fails the command,
// as does one that does not fit (/dev/full). A failure's own status stands.
TEST(ProcessStart, AnAnswerThatCannotBeWrittenFailsTheCommand) {
  const struct {
    const char* output;  // nullptr: closed
    int vmStatus;
    int status;
    const char* reason;
  } cases[] = {
      {nullptr, 0, 1, "Bad file descriptor"},
      {"/dev/full", 0, 1, "No space left on device"},
      {"/dev/full", 2, 2, "No space left on device"},
      {"/dev/null", 0, 0, nullptr},
  };
  for (const auto& c : cases) {
    brevanic::testing::TempDir temp;
    Child child(temp.path(), "child", [&](int, int toTest) {
      close(1);
      if (c.output != nullptr && open(c.output, O_WRONLY) != 1) return 98;
      return start(temp.path() / "home", {"-list"}, [&](StartBlock&) {
        struct stat one, null;
        const bool onNull = fstat(1, &one) == 0 && stat("/dev/null", &null) == 0 &&
                            one.st_rdev == null.st_rdev;
        writeLine(toTest, c.output != nullptr || onNull ? "fine" : "descriptor 1 taken");
        writeAnswer("[1]\n");
        return c.vmStatus;
      });
    });
    EXPECT_EQ(child.readLine(), "fine") << c.output;
    Child::Outcome outcome = child.finish();
    EXPECT_EQ(outcome.status, c.status) << c.output;
    EXPECT_EQ(outcome.err, c.reason == nullptr ? std::string() :
              "brevanic: the answer could not be written to standard output: " +
              std::string(c.reason) + "\n") << c.output;
    const fs::path lock = temp.path() / "home";
    for (const auto& entry : fs::directory_iterator(lock))
      if (entry.is_regular_file()) EXPECT_EQ(readFile(entry.path()).find("[1]"), std::string::npos);
  }
}

// Help and the version are printed, and a wrong command line is named, before anything is
// made or locked.
TEST(ProcessStart, HelpVersionAndWrongCommandLines) {
  const struct {
    std::vector<const char*> argv;
    int status;
    const char* outPart;
    const char* err;
  } cases[] = {
      {{"-help"}, 0, "Usage: brevanic [options]\n", ""},
      {{"-list", "-h"}, 0, "  -scale N ", ""},
      {{"--help", "-bad"}, 0, "  F3, F4 ", ""},
      {{"-version"}, 0, ", build ID 00c0ffee (", ""},
      {{"-scale", "9"}, 2, "",
       "brevanic: -scale 9: expected a whole number from 1 to 8 (brevanic -help lists the "
       "options)\n"},
      {{"-instal", "x"}, 2, "",
       "brevanic: unknown option -instal (brevanic -help lists the options)\n"},
      {{"-run", "ab\xED\xA0\x80" "c"}, 2, "",
       "brevanic: ab\\xed\\xa0\\x80c: expected UTF-8 text (brevanic -help lists the options)\n"},
      {{"-Dkey=\xC0\x80"}, 2, "",
       "brevanic: -Dkey=\\xc0\\x80: expected UTF-8 text (brevanic -help lists the options)\n"},
  };
  for (const auto& c : cases) {
    brevanic::testing::TempDir temp;
    const fs::path home = temp.path() / "home";
    Child child(temp.path(), "child", [&](int, int) {
      std::vector<const char*> argv = c.argv;
      argv.insert(argv.begin(), "/usr/bin/brevanic");
      ProcessSetup setup;
      setup.instanceDirectory = home;
      setup.vmMain = vmMustNotRun;
      setup.checkManagerArguments = true;
      setup.buildIdentifier = 0xc0ffee;
      return startProcess(static_cast<int>(argv.size()), argv.data(), setup);
    });
    Child::Outcome outcome = child.finish();
    EXPECT_EQ(outcome.status, c.status) << c.argv[0];
    EXPECT_NE(outcome.out.find(c.outPart), std::string::npos) << c.argv[0] << ": " << outcome.out;
    EXPECT_EQ(outcome.err, c.err) << c.argv[0];
    EXPECT_EQ(fs::exists(home), c.status == 2) << c.argv[0];
  }
}

}  // namespace
}  // namespace brevanic::startup
