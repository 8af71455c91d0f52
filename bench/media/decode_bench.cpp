// How fast MP3 and AMR-NB files decode, as multiples of real time: each file decoded to the
// end by its library called directly from C (libmpg123 from memory; opencore-amr frame by
// frame) and through the runtime's own decoders (media/mp3_decoder.h, media/amr_decoder.h,
// what the players run), taking turns: the median of seven rounds each, and the runtime's
// time over the library's. Run under qemu-arm or on a board:
//   qemu-arm -cpu arm926 <arm build>/bench/media/decode_bench file.mp3 file.amr
#include <mpg123.h>
#include <opencore-amrnb/interf_dec.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "bench_clock.h"
#include "media/amr_decoder.h"
#include "media/mp3_decoder.h"

namespace media = brevanic::media;

namespace {

std::vector<uint8_t> readFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Frames decoded by the library itself.
int64_t mp3ByLibrary(const std::vector<uint8_t>& file) {
  mpg123_handle* handle = mpg123_new(nullptr, nullptr);
  mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
  mpg123_open_feed(handle);
  mpg123_feed(handle, file.data(), file.size());
  std::vector<uint8_t> out(8192);
  int64_t bytes = 0;
  int channels = 1;
  for (;;) {
    size_t done = 0;
    const int answer = mpg123_read(handle, out.data(), out.size(), &done);
    bytes += static_cast<int64_t>(done);
    if (answer == MPG123_NEW_FORMAT) {
      long rate;
      int encoding;
      mpg123_getformat(handle, &rate, &channels, &encoding);
    } else if (answer != MPG123_OK) {
      break;
    }
  }
  mpg123_delete(handle);
  return bytes / (2 * channels);
}

int64_t amrByLibrary(const std::vector<uint8_t>& file) {
  static constexpr uint8_t kPayload[16] = {12, 13, 15, 17, 19, 20, 26, 31, 5, 0, 0, 0, 0, 0, 0, 0};
  void* state = Decoder_Interface_init();
  int16_t pcm[160];
  int64_t frames = 0;
  for (size_t at = 6; at < file.size();) {
    const size_t size = 1 + kPayload[(file[at] >> 3) & 0x0f];
    if (at + size > file.size()) break;
    Decoder_Interface_Decode(state, file.data() + at, pcm, 0);
    frames += 160;
    at += size;
  }
  Decoder_Interface_exit(state);
  return frames;
}

int64_t byRuntime(media::Decoder& decoder, const std::vector<uint8_t>& file) {
  if (!decoder.open(file)) return 0;
  std::vector<uint8_t> out(8192);
  int64_t bytes = 0;
  for (int32_t n; (n = decoder.read(out)) > 0;) bytes += n;
  return bytes / decoder.format().blockSize();
}

// Seconds of a decode of the whole file, and the frames it gave.
struct Round {
  double seconds;
  int64_t frames;
};

Round timed(const std::function<int64_t()>& decode) {
  const double begin = brevanic::bench::monotonicSeconds();
  const int64_t frames = decode();
  return {brevanic::bench::monotonicSeconds() - begin, frames};
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The library from C and the runtime's decoder take turns, seven rounds each, so a change
// of the machine's load falls on both alike; the medians, and the runtime's time over the
// library's.
void report(const char* library, const char* runtime, const char* file, int rate,
            const std::function<int64_t()>& byLibrary, const std::function<int64_t()>& byRuntime) {
  std::vector<double> libraryTimes, runtimeTimes;
  int64_t frames = 0;
  for (int round = 0; round < 7; ++round) {
    const Round a = timed(byLibrary);
    const Round b = timed(byRuntime);
    libraryTimes.push_back(a.seconds);
    runtimeTimes.push_back(b.seconds);
    frames = a.frames;
  }
  const double audio = static_cast<double>(frames) / rate;
  const double l = median(libraryTimes), r = median(runtimeTimes);
  std::printf("%-28s %-16s %6.2f s of audio in %6.3f s: %6.1f x real time\n", library, file, audio, l,
              audio / l);
  std::printf("%-28s %-16s %6.2f s of audio in %6.3f s: %6.1f x real time (%.2f x the library's time)\n",
              runtime, file, audio, r, audio / r, r / l);
}

}  // namespace

int main(int argc, char** argv) {
  mpg123_init();
  for (int i = 1; i < argc; ++i) {
    const std::vector<uint8_t> file = readFile(argv[i]);
    const std::string name = argv[i];
    const char* base = std::strrchr(argv[i], '/') ? std::strrchr(argv[i], '/') + 1 : argv[i];
    if (name.ends_with(".amr")) {
      report("opencore-amr from C", "runtime's AMR decoder", base, 8000,
             [&] { return amrByLibrary(file); },
             [&] {
               media::AmrDecoder decoder;
               return byRuntime(decoder, file);
             });
    } else {
      media::Mp3Decoder probe;
      const int rate = probe.open(file) ? probe.format().rate : 44100;
      report("libmpg123 from C", "runtime's MP3 decoder", base, rate,
             [&] { return mp3ByLibrary(file); },
             [&] {
               media::Mp3Decoder decoder;
               return byRuntime(decoder, file);
             });
    }
  }
  return 0;
}
