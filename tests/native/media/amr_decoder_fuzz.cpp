// A libFuzzer target for the AMR-NB decoding: the file's index, every frame decoded, then a
// seek back and a few frames again (the decoder starts afresh there). The library's decoder
// is compiled from its source with the sanitizers, so a frame it reads past the file's end
// stops the run.

#include <cstdint>
#include <vector>

#include "media/amr_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  brevanic::media::AmrDecoder decoder;
  if (!decoder.open({bytes, size})) return 0;
  std::vector<uint8_t> pcm(8 * 320);
  while (decoder.read(pcm) > 0) {
  }
  decoder.seek(decoder.totalFrames() / 2);
  decoder.read(pcm);
  return 0;
}
