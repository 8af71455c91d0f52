// The player of MIDI files (content code 2): the whole file, rendered by WildMIDI with the
// freepats patches (patch_set.h) on the render loop's thread (render_loop.h) into a voice of
// the audio sink, 16-bit stereo at the mixing rate. Its duration is the synthesiser's sample count, its
// media time the frames the voice played, a seek the synthesiser's fast seek; the voice
// posts the end of media once the last rendered frame has played.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "media/audio_sink.h"
#include "media/native_player.h"
#include "media/render_loop.h"

namespace brevanic::media {

class MidiPlayer final : public NativePlayer, public RenderSource {
 public:
  // `onEnd` runs on the sink's thread when the last frame has played.
  MidiPlayer(AudioSink& sink, std::function<void()> onEnd);
  ~MidiPlayer() override;

  int32_t start() override;
  int32_t pause() override;
  int32_t clearPause() override { return pause(); }
  int32_t stop() override;
  void release() override { close(); }
  // Opens the file with the synthesiser; -1 without patches or for a file it cannot read
  // ("failed to render result=-1" in the debug output).
  int32_t open() override;
  void close() override;
  int32_t mediaTime() override;
  int32_t setMediaTime(int32_t millis) override;
  int32_t volume() override { return volume_; }
  int32_t setVolume(int32_t level) override;
  int32_t duration() override;
  int32_t streamWrite(std::span<const uint8_t> bytes, int32_t) override { return bytes.empty() ? 0 : kFailed; }
  int32_t initialData(std::span<const uint8_t> bytes) override;
  int32_t endOfStream() override { return kPostsOwnEnd; }

  // The synthesiser is initialised once per process, with the configuration written into
  // the instance directory; false when no patches are found.
  static bool synthesiserReady();

  // On the render loop's thread: renders until the voice holds 200 ms or the song's end.
  void renderAhead() override;

 private:

  AudioSink& sink_;
  std::function<void()> onEnd_;
  std::vector<uint8_t> file_;
  void* song_ = nullptr;
  int32_t voice_ = 0;
  int32_t volume_ = 100;
  uint32_t totalSamples_ = 0;
  std::mutex mutex_;  // the song, and the flags below
  bool playing_ = false;
  bool rendered_ = false;  // the song's end was rendered and the voice told
  bool rendering_ = false;  // known to the renderer
};

}  // namespace brevanic::media
