/*
 * Plays a whole MIDI song by rendering it a little ahead into a voice of the audio sink. The
 * song's bytes must be in place before open, which makes the song and voice the other calls work
 * on. The render loop then calls renderAhead while the player's owner starts, pauses and seeks;
 * mutex_ keeps a seek and a render from using the song at once.
 */
#include "media/midi_player.h"

#include <wildmidi_lib.h>

#include <algorithm>
#include <optional>

#include "media/audio_output.h"
#include "media/patch_set.h"
#include "media/render_loop.h"
#include "platform/instance_directory.h"
#include "platform/debug_output.h"

namespace brevanic::media {

namespace {

// Rendered ahead of what the voice has played.
constexpr int32_t kRenderAheadMs = 200;
constexpr uint32_t kChunkBytes = 4096;

// Both conversions round down, so a time can come back smaller: at 44100 frames a second, 5 ms is
// 220 frames, which reads back as 4 ms.
int64_t millisToFrames(int64_t millis) { return millis * kMixRate / 1000; }
int32_t framesToMillis(int64_t frames) { return static_cast<int32_t>(frames * 1000 / kMixRate); }

}  // namespace

bool MidiPlayer::synthesiserReady() {
  // The first answer is kept for the process, a failure too, so patches added later are not looked
  // for again.
  static const bool ready = [] {
    const std::optional<std::filesystem::path> config =
        writeSynthConfig(platform::instance_directory());
    return config && WildMidi_Init(config->c_str(), kMixRate, 0) == 0;
  }();
  return ready;
}

MidiPlayer::MidiPlayer(AudioSink& sink, std::function<void()> onEnd)
    : sink_(sink), onEnd_(std::move(onEnd)) {}

MidiPlayer::~MidiPlayer() { close(); }

int32_t MidiPlayer::initialData(std::span<const uint8_t> bytes) {
  file_.insert(file_.end(), bytes.begin(), bytes.end());
  return static_cast<int32_t>(bytes.size());
}

int32_t MidiPlayer::open() {
  if (synthesiserReady()) song_ = WildMidi_OpenBuffer(file_.data(), static_cast<uint32_t>(file_.size()));
  if (song_ == nullptr) {
    platform::debug_write("failed to render result=-1\n");
    return kFailed;
  }
  const _WM_Info* info = WildMidi_GetInfo(song_);
  totalSamples_ = info != nullptr ? info->approx_total_samples : 0;
  voice_ = sink_.openVoice(PcmFormat{kMixRate, 16, kMixChannels}, onEnd_);
  if (voice_ == 0) return kFailed;
  // Added last, because renderAhead needs both the song and the voice.
  RenderLoop::instance().add(this);
  rendering_ = true;
  return 0;
}

void MidiPlayer::close() {
  // Leaves the loop before the voice and song go, as renderAhead uses both. Each handle is
  // cleared, so a second close does nothing.
  if (rendering_) RenderLoop::instance().remove(this);
  rendering_ = false;
  if (voice_ != 0) sink_.closeVoice(voice_);
  voice_ = 0;
  if (song_ != nullptr) WildMidi_Close(song_);
  song_ = nullptr;
}

void MidiPlayer::renderAhead() {
  int8_t chunk[kChunkBytes];
  // In bytes, four to a frame: 35280 at 44100 frames a second. The last chunk may take the queue
  // past this by less than its own size.
  const int64_t ahead = int64_t{kMixRate} * 4 * kRenderAheadMs / 1000;
  std::lock_guard lock(mutex_);
  while (!rendered_ && sink_.queuedBytes(voice_) < ahead) {
    const int n = WildMidi_GetOutput(song_, chunk, kChunkBytes);
    if (n <= 0) {
      rendered_ = true;
      sink_.endOfStream(voice_);
      return;
    }
    sink_.write(voice_, {reinterpret_cast<const uint8_t*>(chunk), static_cast<size_t>(n)});
  }
}

int32_t MidiPlayer::start() {
  {
    std::lock_guard lock(mutex_);
    playing_ = true;
  }
  sink_.start(voice_);
  RenderLoop::instance().wake();
  return 0;
}

int32_t MidiPlayer::pause() {
  std::lock_guard lock(mutex_);
  playing_ = false;
  sink_.pause(voice_);
  return 0;
}

int32_t MidiPlayer::stop() {
  pause();
  setMediaTime(0);
  return 0;
}

int32_t MidiPlayer::setMediaTime(int32_t millis) {
  if (millis < 0) return kFailed;
  std::lock_guard lock(mutex_);
  unsigned long position = static_cast<unsigned long>(std::min<int64_t>(millisToFrames(millis), totalSamples_));
  if (WildMidi_FastSeek(song_, &position) < 0) return kFailed;
  sink_.reset(voice_, static_cast<int64_t>(position));
  // After the end was rendered, renderAhead would otherwise add nothing from the new position.
  rendered_ = false;
  if (playing_) sink_.start(voice_);
  RenderLoop::instance().wake();
  return framesToMillis(static_cast<int64_t>(position));
}

int32_t MidiPlayer::mediaTime() {
  const int64_t frames = sink_.framesPlayed(voice_);
  return frames < 0 ? 0 : framesToMillis(frames);
}

int32_t MidiPlayer::duration() { return framesToMillis(totalSamples_); }

int32_t MidiPlayer::setVolume(int32_t level) {
  // Without the clamp a negative level would become a huge unsigned gain. Level 50 gives 50 *
  // 65535 / 100 = 32767.
  volume_ = std::clamp(level, 0, 100);
  sink_.setGain(voice_, gainForLevel(volume_));
  return volume_;
}

}  // namespace brevanic::media
