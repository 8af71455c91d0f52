#include "media/amr_decoder.h"

#include <opencore-amrnb/interf_dec.h>

#include <algorithm>
#include <cstring>

namespace brevanic::media {

namespace {

constexpr char kAmrMagic[] = "#!AMR\n";
constexpr size_t kAmrMagicSize = sizeof kAmrMagic - 1;
constexpr int32_t kAmrFrameSamples = 160;

// The bytes of a frame after its header byte, by frame type: the eight speech modes, the
// comfort noise of AMR and of the three EFR codecs, the reserved types and "no data". The
// library's decoder reads exactly this many (its own table, which the file's index must
// match: sizing the EFR comfort noise 0 had it read past the file's end).
constexpr uint8_t kAmrPayloadBytes[16] = {12, 13, 15, 17, 19, 20, 26, 31, 5, 6, 5, 5, 0, 0, 0, 0};
constexpr size_t kAmrLongestFrame = 1 + 31;

}  // namespace

AmrDecoder::~AmrDecoder() {
  if (state_ != nullptr) Decoder_Interface_exit(state_);
}

bool AmrDecoder::open(std::span<const uint8_t> file) {
  if (file.size() < kAmrMagicSize || std::memcmp(file.data(), kAmrMagic, kAmrMagicSize) != 0) return false;
  file_ = file;
  for (size_t at = kAmrMagicSize; at < file.size();) {
    const size_t size = 1 + kAmrPayloadBytes[(file[at] >> 3) & 0x0f];
    if (at + size > file.size()) break;  // a truncated last frame is not played
    frames_.push_back(at);
    at += size;
  }
  if (frames_.empty()) return false;
  state_ = Decoder_Interface_init();
  return state_ != nullptr;
}

int64_t AmrDecoder::totalFrames() { return static_cast<int64_t>(frames_.size()) * kAmrFrameSamples; }

int32_t AmrDecoder::read(std::span<uint8_t> out) {
  constexpr size_t kFrameBytes = kAmrFrameSamples * 2;
  size_t written = 0;
  int16_t pcm[kAmrFrameSamples];
  while (next_ < frames_.size() && out.size() - written >= kFrameBytes) {
    // The decoder is handed a copy padded to the longest frame: whatever a header says,
    // it reads nothing beyond what the index measured.
    uint8_t frame[kAmrLongestFrame] = {};
    const size_t at = frames_[next_++];
    std::memcpy(frame, file_.data() + at, 1 + kAmrPayloadBytes[(file_[at] >> 3) & 0x0f]);
    Decoder_Interface_Decode(state_, frame, pcm, 0);
    for (int32_t i = 0; i < kAmrFrameSamples; ++i) {  // little-endian whatever the host
      out[written++] = static_cast<uint8_t>(pcm[i] & 0xff);
      out[written++] = static_cast<uint8_t>((pcm[i] >> 8) & 0xff);
    }
  }
  return static_cast<int32_t>(written);
}

int64_t AmrDecoder::seek(int64_t frame) {
  if (frame < 0) return -1;
  next_ = std::min(static_cast<size_t>(frame / kAmrFrameSamples), frames_.size());
  Decoder_Interface_exit(state_);
  state_ = Decoder_Interface_init();
  return static_cast<int64_t>(next_) * kAmrFrameSamples;
}

}  // namespace brevanic::media
