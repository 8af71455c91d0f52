// AMR-NB files ("#!AMR\n" and 20 ms frames of the storage format) decoded by opencore-amr's
// decoder: 8000 Hz, 16-bit mono, 160 frames per AMR frame.
#pragma once

#include <vector>

#include "media/decoder.h"

namespace brevanic::media {

class AmrDecoder final : public Decoder {
 public:
  ~AmrDecoder() override;

  // Indexes the frames; false without the magic or without a whole frame.
  bool open(std::span<const uint8_t> file) override;
  PcmFormat format() const override { return PcmFormat{8000, 16, 1}; }
  int64_t totalFrames() override;
  int32_t read(std::span<uint8_t> out) override;
  // Rounds down to the start of an AMR frame; the decoder's state starts afresh there.
  int64_t seek(int64_t frame) override;

 private:
  std::span<const uint8_t> file_;
  std::vector<size_t> frames_;  // the offset of each AMR frame in the file
  size_t next_ = 0;
  void* state_ = nullptr;
};

}  // namespace brevanic::media
