// The player of PCM streams (content code 3): the class side writes the data piece by piece
// into a voice of the audio sink; its media time is the frames the voice played.
#pragma once

#include <functional>

#include "media/audio_sink.h"
#include "media/native_player.h"

namespace brevanic::media {

class WavePlayer final : public NativePlayer {
 public:
  // `onEnd` runs on the sink's thread when the stream's last frame has played.
  WavePlayer(AudioSink& sink, std::function<void()> onEnd) : sink_(sink), onEnd_(std::move(onEnd)) {}
  ~WavePlayer() override { close(); }

  int32_t start() override;
  int32_t pause() override;
  int32_t clearPause() override;
  int32_t stop() override;
  void release() override {}
  int32_t open() override { return 0; }
  void close() override;
  int32_t mediaTime() override;
  int32_t setMediaTime(int32_t millis) override;
  int32_t volume() override;
  int32_t setVolume(int32_t level) override;
  int32_t duration() override { return -1; }
  int32_t streamWrite(std::span<const uint8_t> bytes, int32_t flag) override;
  int32_t initialData(std::span<const uint8_t>) override { return 0; }
  int32_t endOfStream() override;
  int32_t openStream(const PcmFormat& format) override;

 private:
  AudioSink& sink_;
  std::function<void()> onEnd_;
  int32_t voice_ = 0;
  PcmFormat format_;
  int32_t volume_ = 0;
};

}  // namespace brevanic::media
