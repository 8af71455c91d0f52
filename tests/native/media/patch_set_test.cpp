// The synthesiser's configuration: programs the patch set lacks play a neighbour of their
// General MIDI family, or the nearest program when the family has none; drum sets and the
// set's own lines stay as they are.
#include "media/patch_set.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace brevanic::media
