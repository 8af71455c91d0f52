// The synthesiser's configuration: programs the patch set lacks play a neighbour of their
// General MIDI family, or the nearest program when the family has none; drum sets and the
// set's own lines stay as they are.
#include "media/patch_set.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace brevanic::media {
namespace {

std::string programLine(const std::string& config, int program) {
  const std::string tail = config.substr(config.find("# programs the set lacks"));
  const std::string key = "\n " + std::to_string(program) + "\t";
  const size_t at = tail.find(key);
  if (at == std::string::npos) return {};
  return tail.substr(at + key.size(), tail.find('\n', at + 1) - at - key.size());
}

TEST(PatchSetTest, MissingProgramsPlayANeighbourOfTheirFamily) {
  const std::string config =
      "dir /p\ndrumset 0\n 35\tDrum/kick.pat\nbank 0\n 0\tpiano.pat amp=120\n 2\tgrand.pat\n"
      " 75\tflute.pat\n";
  const std::string done = completedConfig(config);
  EXPECT_EQ(done.rfind(config, 0), 0u);
  EXPECT_EQ(programLine(done, 1), "piano.pat amp=120");  // nearer to 0 than to 2: ties go low
  EXPECT_EQ(programLine(done, 3), "grand.pat");
  EXPECT_EQ(programLine(done, 72), "flute.pat");          // the flute family
  EXPECT_EQ(programLine(done, 8), "grand.pat");           // an empty family: the nearest
  EXPECT_EQ(programLine(done, 127), "flute.pat");
  EXPECT_EQ(programLine(done, 0), "");                     // present programs are not repeated
  EXPECT_EQ(programLine(done, 35), "grand.pat");           // not the drum set's program 35
  EXPECT_EQ(completedConfig("drumset 0\n 35\tkick.pat\n"), "");
}

// The folder line of the configuration against what the synthesiser reads: a folder holding a
// space, tab, carriage return or line break sounds nothing there (each tried with the host's
// player), so it is refused; other bytes pass as they are.
TEST(PatchSetTest, FolderLinesCarryOnlyWhatTheSynthesiserReadsAsOneWord) {
  const struct {
    std::string folder;
    bool named;
  } cases[] = {
      {"/usr/share/freepats", true},     {"/p/a#b;\"q\\", true},  {"/p/\xC3\xA9\xF0\x9F\x98\x80", true},
      {"/p/a\vb\fc\x01", true},         {"/p/a b", false},         {"/p/a\tb", false},
      {"/p/a\rb", false},                {"/p/a\nbank 0", false},   {"/p/trailing ", false},
  };
  for (const auto& c : cases) {
    const std::optional<std::string> line = directoryLine(c.folder);
    EXPECT_EQ(line.has_value(), c.named) << testing::PrintToString(c.folder);
    if (line) EXPECT_EQ(*line, "dir " + c.folder + "\n");
  }
}

// A set whose folder cannot be named writes no configuration and says why.
TEST(PatchSetTest, AFolderTheConfigurationCannotNameIsRefused) {
  namespace fs = std::filesystem;
  const fs::path work = fs::temp_directory_path() / ("patch-set-" + std::to_string(::getpid()));
  const fs::path set = work / "my\npatches";
  fs::create_directories(set);
  std::ofstream(set / "set.cfg") << "bank 0\n 0\tpiano.pat\n";
  const char* before = std::getenv("BREVANIC_MIDI_PATCHES");
  const std::string saved = before != nullptr ? before : "";
  ::setenv("BREVANIC_MIDI_PATCHES", (set / "set.cfg").c_str(), 1);
  testing::internal::CaptureStderr();
  const std::optional<fs::path> written = writeSynthConfig(work / "instance");
  const std::string said = testing::internal::GetCapturedStderr();
  if (before != nullptr) ::setenv("BREVANIC_MIDI_PATCHES", saved.c_str(), 1);
  else ::unsetenv("BREVANIC_MIDI_PATCHES");
  EXPECT_EQ(written, std::nullopt);
  EXPECT_FALSE(fs::exists(work / "instance" / "midi-patches.cfg"));
  EXPECT_NE(said.find("brevanic: no MIDI patches: the folder"), std::string::npos) << said;
  fs::remove_all(work);
}

// A set that names its own folder needs no folder line, so the folder it lives in may hold a
// space: the synthesiser takes "dir" in any case, after blanks, followed by a tab (each form
// tried with the host's player). A word that only begins with "dir" names nothing.
TEST(PatchSetTest, ASetNamingItsOwnFolderIsTakenWhereverItLives) {
  namespace fs = std::filesystem;
  const fs::path work = fs::temp_directory_path() / ("patch-own-" + std::to_string(::getpid()));
  const fs::path set = work / "my patches";
  fs::create_directories(set);
  const char* before = std::getenv("BREVANIC_MIDI_PATCHES");
  const std::string saved = before != nullptr ? before : "";
  ::setenv("BREVANIC_MIDI_PATCHES", (set / "set.cfg").c_str(), 1);
  const struct {
    std::string own;
    bool written;
  } cases[] = {
      {"dir /usr/share/midi/freepats\n", true},   {"dir\t/usr/share/midi/freepats\n", true},
      {"  dir /usr/share/midi/freepats\r\n", true}, {"DIR /usr/share/midi/freepats\n", true},
      {"# x\n\tDir\t/usr/share/midi/freepats\n", true}, {"directory /usr/share\n", false},
      {"", false},
  };
  for (const auto& c : cases) {
    std::ofstream(set / "set.cfg") << c.own << "bank 0\n 0\tpiano.pat\n";
    testing::internal::CaptureStderr();
    const std::optional<fs::path> written = writeSynthConfig(work / "instance");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(written.has_value(), c.written) << testing::PrintToString(c.own) << said;
    if (written) EXPECT_EQ(said, "");
  }
  if (before != nullptr) ::setenv("BREVANIC_MIDI_PATCHES", saved.c_str(), 1);
  else ::unsetenv("BREVANIC_MIDI_PATCHES");
  fs::remove_all(work);
}

}  // namespace
}  // namespace brevanic::media
