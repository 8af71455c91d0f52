// The player of compressed files (AMR, content code 4; MPEG audio, content code 5): the
// whole file, opened off the VM thread (the decoder's open reads the file through), decoded
// on the render loop's thread (render_loop.h) into a voice of the audio sink in the file's
// own format. Its duration is the decoder's frame count, its media time the frames
// the voice played; a seek positions the decoder and the voice alike; the voice posts the
// end of media once the last decoded frame has played. A stop returns to the start; ops 4
// and 5 pause; a start after the end has played plays from the start.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "media/audio_sink.h"
#include "media/decoder.h"
#include "media/native_player.h"
#include "media/render_loop.h"

namespace brevanic::media {

class DecodingPlayer final : public NativePlayer, public RenderSource {
 public:
  // `onEnd` runs on the sink's thread when the last frame has played.
  DecodingPlayer(AudioSink& sink, std::unique_ptr<Decoder> decoder, std::function<void()> onEnd);
  ~DecodingPlayer() override;

  int32_t start() override;
  int32_t pause() override;
  int32_t clearPause() override { return pause(); }
  int32_t stop() override;
  void release() override { close(); }
  // -1 for a file the decoder cannot read.
  int32_t open() override;
  bool opensSlowly() const override { return true; }
  void close() override;
  int32_t mediaTime() override;
  int32_t setMediaTime(int32_t millis) override;
  int32_t volume() override { return volume_; }
  int32_t setVolume(int32_t level) override;
  int32_t duration() override;
  int32_t streamWrite(std::span<const uint8_t> bytes, int32_t) override { return bytes.empty() ? 0 : kFailed; }
  int32_t initialData(std::span<const uint8_t> bytes) override;
  int32_t endOfStream() override { return kPostsOwnEnd; }

  // On the render loop's thread: decodes until the voice holds 200 ms or the file's end.
  void renderAhead() override;

 private:
  int32_t framesToMillis(int64_t frames) const;
  // Positions the decoder and the voice (stopped, emptied) at a frame; mutex_ held.
  int64_t seekLocked(int64_t frame);

  AudioSink& sink_;
  std::unique_ptr<Decoder> decoder_;
  std::function<void()> onEnd_;
  std::vector<uint8_t> file_;
  PcmFormat format_;
  int64_t totalFrames_ = -1;
  int32_t voice_ = 0;
  int32_t volume_ = 100;
  std::vector<uint8_t> chunk_;
  std::mutex mutex_;  // the decoder, and the flags below
  bool playing_ = false;
  bool decoded_ = false;  // the file's end was decoded and the voice told
  bool rendering_ = false;  // known to the render loop
};

}  // namespace brevanic::media
