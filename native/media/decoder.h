// A decoder of a whole compressed file held in memory into 16-bit PCM: what the decoding
// player (decoding_player.h) renders from. Used from one thread at a time.
#pragma once

#include <cstdint>
#include <span>

#include "media/pcm_format.h"

namespace brevanic::media {

class Decoder {
 public:
  virtual ~Decoder() = default;

  // Takes the file (the decoder keeps its own copy or reads the caller's bytes, which stay
  // alive for the decoder's life); false for data it cannot decode.
  virtual bool open(std::span<const uint8_t> file) = 0;
  // 16-bit, the file's rate and channel count.
  virtual PcmFormat format() const = 0;
  // The frames of the whole file; -1 when unknown.
  virtual int64_t totalFrames() = 0;
  // Decodes into `out` (whole frames): the bytes written, 0 at the end of the file.
  virtual int32_t read(std::span<uint8_t> out) = 0;
  // Positions the decoder at a frame: the frame reached, or -1.
  virtual int64_t seek(int64_t frame) = 0;
};

}  // namespace brevanic::media
