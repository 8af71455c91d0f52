// The format of linear PCM: 8-bit unsigned or 16-bit signed little-endian samples, one or
// two channels, interleaved.
#pragma once

#include <cstdint>

namespace brevanic::media {

struct PcmFormat {
  int32_t rate = 11025;
  int32_t bits = 16;
  int32_t channels = 1;

  int32_t blockSize() const { return bits * channels / 8; }
  int32_t byteRate() const { return rate * blockSize(); }
  bool valid() const {
    return rate > 0 && (bits == 8 || bits == 16) && (channels == 1 || channels == 2);
  }
};

// Sample gain: 0xffff is unity, applied to no sample, so PCM at full volume stays exact.
constexpr uint32_t kUnityGain = 0xffff;

inline uint32_t gainForLevel(int32_t level) { return static_cast<uint32_t>(level) * 0xffff / 100; }
inline int32_t levelForGain(uint32_t gain) { return static_cast<int32_t>((gain + 327) / 655); }

// A 16-bit sample scaled by a gain below unity (rounded towards zero).
inline int32_t scaleSample(int32_t sample, uint32_t gain) {
  return gain >= kUnityGain ? sample : sample * static_cast<int32_t>(gain) / 0xffff;
}

}  // namespace brevanic::media
