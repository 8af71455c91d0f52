// Decoding players share the render loop's thread: AMR players opened, started and closed
// one after another, and eight playing at once, start no thread of their own (under
// qemu-arm every thread that ended kept about a megabyte resident), so the process's
// thread count and resident size stay where the first players left them.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "media/amr_decoder.h"
#include "media/audio_output.h"
#include "media/audio_sink.h"
#include "media/decoding_player.h"

namespace brevanic::media {
namespace {

// A field of /proc/self/status (kilobytes for sizes).
size_t status(const std::string& field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::stoul(line.substr(field.size() + 1));
  }
  return 0;
}

// Five seconds of AMR-NB at 12.2 kbit/s: 250 frames of header 0x3C and 31 bytes of speech.
std::vector<uint8_t> amrFile() {
  std::vector<uint8_t> file = {'#', '!', 'A', 'M', 'R', '\n'};
  for (int frame = 0; frame < 250; ++frame) {
    file.push_back(0x3C);
    for (int i = 0; i < 31; ++i) file.push_back(static_cast<uint8_t>(frame * 31 + i));
  }
  return file;
}

TEST(DecodingPlayerTest, PlayersShareOneThread) {
  const std::vector<uint8_t> file = amrFile();
  AudioSink sink([] { return makeSilentOutput(); });
  auto cycle = [&](bool started) {
    DecodingPlayer player(sink, std::make_unique<AmrDecoder>(), [] {});
    player.initialData(file);
    ASSERT_EQ(player.open(), 0);
    EXPECT_EQ(player.duration(), 5000);
    if (started) player.start();
    player.close();
  };
  for (int i = 0; i < 4; ++i) cycle(i % 2 == 0);
  const size_t threadsBefore = status("Threads");
  const size_t residentBefore = status("VmRSS");
  for (int i = 0; i < 30; ++i) cycle(i % 2 == 0);
  EXPECT_EQ(status("Threads"), threadsBefore);
  {
    std::vector<std::unique_ptr<DecodingPlayer>> open;
    for (int i = 0; i < 8; ++i) {
      open.push_back(std::make_unique<DecodingPlayer>(sink, std::make_unique<AmrDecoder>(), [] {}));
      open.back()->initialData(file);
      ASSERT_EQ(open.back()->open(), 0);
      open.back()->start();
    }
    EXPECT_EQ(status("Threads"), threadsBefore) << "eight players playing at once";
  }
  // A thread of each player left about a megabyte resident for good.
  EXPECT_LT(status("VmRSS"), residentBefore + 4096);
  sink.stopMixer();
}

}  // namespace
}  // namespace brevanic::media
