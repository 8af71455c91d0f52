// How fast WildMIDI renders MIDI files with the runtime's patch map, as a multiple of real
// time: each file named on the command line (default: the public test set's file of all 128
// General MIDI sounds, 352 s) rendered to the end at 44100 Hz stereo. Run under qemu-arm or
// on a board:
//   qemu-arm -cpu arm926 <arm build>/bench/media/midi_render_bench [file.mid...]
#include <wildmidi_lib.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <vector>

#include "bench_clock.h"
#include "media/patch_set.h"

int main(int argc, char** argv) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "midi_render_bench";
  const std::optional<std::filesystem::path> config = brevanic::media::writeSynthConfig(folder);
  if (!config || WildMidi_Init(config->c_str(), 44100, 0) != 0) {
    std::fprintf(stderr, "no MIDI patches\n");
    return 1;
  }
  std::vector<const char*> files(argv + 1, argv + argc);
  if (files.empty()) files.push_back(BENCH_MIDI_FILE);
  std::vector<int8_t> buffer(16384);
  for (const char* file : files) {
    const double begin = brevanic::bench::monotonicSeconds();
    midi* song = WildMidi_Open(file);
    if (song == nullptr) {
      std::fprintf(stderr, "cannot open %s\n", file);
      continue;
    }
    uint64_t bytes = 0;
    for (int n; (n = WildMidi_GetOutput(song, buffer.data(), static_cast<uint32_t>(buffer.size()))) > 0;)
      bytes += static_cast<uint64_t>(n);
    WildMidi_Close(song);
    const double seconds = brevanic::bench::monotonicSeconds() - begin;
    const double audio = static_cast<double>(bytes) / 4 / 44100;
    std::printf("%-40s %7.2f s of audio in %6.3f s: %6.1f x real time\n",
                std::filesystem::path(file).filename().c_str(), audio, seconds, audio / seconds);
  }
  WildMidi_Shutdown();
  std::filesystem::remove_all(folder);
  return 0;
}
