// A native player: what the media layer (media_layer.h) runs its numbered operations on.
// Answers follow the layer's protocol: 0 or a value on success, -1 on failure, -2 where the
// player posts its own end of media, -3 where a stream write must be offered again later.
#pragma once

#include <cstdint>
#include <span>

#include "media/media_codes.h"
#include "media/pcm_format.h"

namespace brevanic::media {

constexpr int32_t kFailed = -1;
// kPostsOwnEnd, kWriteFull and the stream write flags are media_codes.h's.

class NativePlayer {
 public:
  virtual ~NativePlayer() = default;

  virtual int32_t start() = 0;
  virtual int32_t pause() = 0;
  virtual int32_t clearPause() = 0;
  virtual int32_t stop() = 0;
  // At media shutdown.
  virtual void release() = 0;
  // 0 on success.
  virtual int32_t open() = 0;
  // True for a player whose open reads the whole of its data (a decoder's scan): the layer
  // opens it on its opening thread (opening_thread.h), not on the VM thread.
  virtual bool opensSlowly() const { return false; }
  virtual void close() = 0;
  virtual int32_t mediaTime() = 0;
  virtual int32_t setMediaTime(int32_t millis) = 0;
  virtual int32_t volume() = 0;
  virtual int32_t setVolume(int32_t level) = 0;
  virtual int32_t duration() = 0;
  virtual int32_t streamWrite(std::span<const uint8_t> bytes, int32_t flag) = 0;
  virtual int32_t initialData(std::span<const uint8_t> bytes) = 0;
  virtual int32_t endOfStream() = 0;
  // The stream open of sampled players; others keep their data from initialData.
  virtual int32_t openStream(const PcmFormat& /*format*/) { return 0; }
  // A MIDI short event, (status << 16) | (data1 << 8) | data2, and a MIDI channel's volume:
  // answered by the device's MIDI player only.
  virtual int32_t shortEvent(int32_t /*packed*/) { return 0; }
  virtual int32_t channelVolume(int32_t /*channel*/) { return 0; }
};

}  // namespace brevanic::media
