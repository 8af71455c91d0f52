// The device's own MIDI player (device://midi): a MIDI player created without a file, that
// plays the short events of its MIDIControl as they come. Its voice plays for as long as
// the player is open (silence between notes), 16-bit stereo at the mixing rate, at the
// player's volume.
//
// The synthesiser (WildMIDI) plays whole files only, so the events make a song
// (live_midi_song.h) that the player writes again each time events arrive: on the render
// loop's thread it places the new events a period past what the voice is playing (as far
// apart as they arrived), opens the new song and renders it silently up to there (the
// synthesiser is deterministic, so its state there is the one heard) while the voice plays
// on, then replaces what the voice holds past that frame. An event is thus heard one or two
// periods after it was sent; when opening the song takes longer than a period (the first
// note of a program loads its patch), the events are heard that much late, whole. A song
// ends once the device has been quiet (within -54 dB) for 50 ms with no melodic key held,
// and the next starts afresh (its patches stay loaded: the last song stays open until the
// next one has opened); one that sounds unbroken starts afresh too, the held keys striking
// again, once re-rendering it would take longer than 40 ms at the speed the device renders
// now (at most 8 s of sound, at least half a second), so that catching up with new events
// stays short whatever the notes held and the machine's load cost.
//
// The device players share a render loop of their own (RenderLoop::live: the file and
// decoding players never wait for them), and each keeps to 100 ms a turn: a song
// that needs catching up is caught up over several turns while the voice plays on what it
// holds, and when a turn ends with the voice holding less than two periods (catching up, or
// rendering slower than the sound lasts) its rendering has fallen behind (hundreds of notes,
// a loaded machine): the song is dropped, its held keys taken as released, and the voice
// plays silence until the next events. A close stops the
// rendering after the chunk under way.
//
// It has no media: a start ends at once and its media time stays 0 (the class side's rules
// for a player without a source).
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <vector>

#include "media/audio_sink.h"
#include "media/live_midi_song.h"
#include "media/native_player.h"
#include "media/render_loop.h"

namespace brevanic::media {

class MidiDevicePlayer final : public NativePlayer, public RenderSource {
 public:
  explicit MidiDevicePlayer(AudioSink& sink) : sink_(sink) {}
  ~MidiDevicePlayer() override;

  int32_t start() override { return 0; }
  int32_t pause() override { return 0; }
  int32_t clearPause() override { return 0; }
  int32_t stop() override { return 0; }
  void release() override { close(); }
  int32_t open() override;
  void close() override;
  int32_t mediaTime() override { return 0; }
  int32_t setMediaTime(int32_t) override { return 0; }
  int32_t volume() override { return volume_; }
  int32_t setVolume(int32_t level) override;
  int32_t duration() override { return -1; }
  int32_t streamWrite(std::span<const uint8_t> bytes, int32_t) override { return bytes.empty() ? 0 : kFailed; }
  int32_t initialData(std::span<const uint8_t>) override { return 0; }
  int32_t endOfStream() override { return kPostsOwnEnd; }
  // (status << 16) | (data1 << 8) | data2, played from the next period on.
  int32_t shortEvent(int32_t packed) override;
  int32_t channelVolume(int32_t channel) override;

  void renderAhead() override;

 private:
  struct Pending {
    std::chrono::steady_clock::time_point at;
    uint8_t status, data1, data2;
  };

  using Clock = std::chrono::steady_clock;

  // With the lock held, on the render loop's thread.
  void placeEvents(const std::vector<Pending>& events);
  // Opens the song as it stands, to be rendered silently up to the frame (catchUp); with
  // `replacing`, what the voice holds past the frame is then replaced.
  void openSong(int64_t frame, bool replacing);
  // Renders the open song silently towards its frame until the deadline: true when there.
  bool catchUp(Clock::time_point deadline);
  // The song is lost: the voice plays silence after what it holds, the held keys released.
  void dropSong();
  bool overdue(Clock::time_point deadline) const;
  // Counts a chunk the synthesiser rendered in that time towards the rendering speed.
  void timeRendering(int64_t frames, Clock::duration took);
  // How long a song may sound before it starts afresh, in frames: what can be re-rendered
  // in the catching up's time at the present speed, between half a second and 8 s.
  int64_t longestSong() const;
  void writeSilence(int64_t bytes);

  AudioSink& sink_;
  int32_t voice_ = 0;
  int32_t volume_ = 100;
  bool rendering_ = false;  // known to the render loop
  static constexpr uint8_t kVolumeController = 7;
  std::mutex pendingMutex_;  // the events not yet placed, and the channels' volumes
  std::vector<Pending> pending_;
  std::array<int32_t, 16> channelVolumes_ = [] {
    std::array<int32_t, 16> volumes;
    volumes.fill(100);  // the synthesiser's own start
    return volumes;
  }();
  std::mutex mutex_;  // what follows: the song and its rendering
  LiveMidiSong song_;
  std::vector<uint8_t> file_;  // the open song's file, which the synthesiser reads
  void* handle_ = nullptr;  // the last song opened; kept when silent, for its patches
  bool sounding_ = false;  // the song is being rendered into the voice
  int64_t position_ = 0;  // the song's frame where what the voice holds ends
  int64_t silentFrames_ = 0;  // the last frames written that were quiet
  bool catchingUp_ = false;  // the open song is rendered silently towards catchUpTo_
  int64_t caught_ = 0;
  int64_t catchUpTo_ = 0;
  bool replacing_ = false;  // then the voice's queue is replaced past catchUpTo_
  int64_t replaceBase_ = 0;  // the voice's frame of the song's frame 0
  double renderSpeed_ = 0;  // frames the synthesiser renders a second, lately (0: not yet)
  std::atomic<bool> closing_ = false;
};

}  // namespace brevanic::media
