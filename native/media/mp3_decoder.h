// MPEG audio files (layers I-III, with or without ID3 tags) decoded by libmpg123 from
// memory: 16-bit at the file's own rate and channel count, gapless (the encoder's delay and
// padding removed), its length counted by a scan of the frames.
#pragma once

#include "media/decoder.h"

struct mpg123_handle_struct;

namespace brevanic::media {

class Mp3Decoder final : public Decoder {
 public:
  ~Mp3Decoder() override;

  // False when no MPEG audio frame is found.
  bool open(std::span<const uint8_t> file) override;
  PcmFormat format() const override { return format_; }
  int64_t totalFrames() override { return total_; }
  int32_t read(std::span<uint8_t> out) override;
  int64_t seek(int64_t frame) override;

  // What libmpg123's reader calls read from.
  struct Memory {
    std::span<const uint8_t> bytes;
    int64_t position = 0;
  };

 private:
  mpg123_handle_struct* handle_ = nullptr;
  Memory memory_;
  PcmFormat format_;
  int64_t total_ = -1;
};

}  // namespace brevanic::media
