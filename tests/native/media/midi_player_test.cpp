// MIDI players give back what they took: after the first few players (which load what the
// synthesiser keeps and start the renderer), players of a song that uses every General MIDI
// sound, opened and closed one after another, started or not, leave the process's resident
// size and the allocator's count where they were.
#include <malloc.h>
#include <stdlib.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "media/audio_output.h"
#include "media/audio_sink.h"
#include "media/midi_player.h"
#include "support/temp_dir.h"

namespace brevanic::media {
namespace {

std::vector<uint8_t> testSong(const std::string& name) {
  const char* data = std::getenv("BREVANIC_TEST_DATA");
  std::ifstream in(std::string(data != nullptr ? data : "tests/data") + "/midi/" + name,
                   std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Kilobytes.
size_t resident() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stoul(line.substr(6));
  }
  return 0;
}

// Kilobytes in use: in the arenas and in chunks of their own mapping (large samples).
size_t allocated() {
  const struct mallinfo2 m = mallinfo2();
  return (m.uordblks + m.hblkhd) / 1024;
}

TEST(MidiPlayerTest, ClosedPlayersGiveTheirMemoryBack) {
  brevanic::testing::TempDir home;
  setenv("BREVANIC_HOME", home.path().c_str(), 1);
  if (!MidiPlayer::synthesiserReady()) GTEST_SKIP() << "no instrument patches";
  const std::vector<uint8_t> song = testSong("test-all-gm-sounds.mid");
  ASSERT_FALSE(song.empty());
  AudioSink sink([] { return makeSilentOutput(); });
  auto cycle = [&](bool started) {
    MidiPlayer player(sink, [] {});
    player.initialData(song);
    ASSERT_EQ(player.open(), 0);
    if (started) player.start();
    player.close();
  };
  for (int i = 0; i < 4; ++i) cycle(i % 2 == 0);
  const size_t residentBefore = resident();
  const size_t allocatedBefore = allocated();
  for (int i = 0; i < 20; ++i) cycle(i % 2 == 0);
  // A thread of each player left about a megabyte resident for good.
  EXPECT_LT(resident(), residentBefore + 4096);
  EXPECT_LT(allocated(), allocatedBefore + 512);
  sink.stopMixer();
}

}  // namespace
}  // namespace brevanic::media
