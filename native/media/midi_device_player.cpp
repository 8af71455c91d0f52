#include "media/midi_device_player.h"

#include <wildmidi_lib.h>

#include <algorithm>

#include "media/audio_output.h"
#include "media/midi_player.h"
#include "platform/debug_output.h"

namespace brevanic::media {

namespace {

// Rendered ahead of what the voice has played, as for the other players.
constexpr int64_t kAheadFrames = int64_t{kMixRate} * 200 / 1000;
// Events are placed this far past what is playing when they are taken: the song is opened
// and rendered up to there while the voice plays on what it holds.
constexpr int64_t kLeadFrames = kPeriodFrames;
// Output within this level for this long, no melodic key held: the song ends (-54 dB: what
// is cut there is not heard).
constexpr int32_t kQuietLevel = 64;
constexpr int64_t kQuietFrames = int64_t{kMixRate} * 50 / 1000;
// A song sounding unbroken this long starts afresh; sooner when re-rendering it silently (the
// catching up that new events cost) would take longer than kCatchUpTime at the speed the
// device renders now, which falls with the notes held and the machine's load. Never before
// kShortestSongFrames, so held keys strike again at most that often.
constexpr int64_t kLongestSongFrames = int64_t{kMixRate} * 8;
constexpr int64_t kShortestSongFrames = int64_t{kMixRate} / 2;
constexpr auto kCatchUpTime = std::chrono::milliseconds(40);
// The longest the player renders in one turn of the render loop, which every player shares:
// half of what each voice holds ahead, so the others' voices play on through it. When its
// own voice then holds less than two periods (still catching up, or rendering slower than
// the sound lasts), its rendering has fallen behind: the song is dropped (its notes are
// lost, the held keys taken as released) rather than the others' sound.
constexpr auto kRenderBudget = std::chrono::milliseconds(100);
constexpr int64_t kBehindFrames = 2 * kPeriodFrames;
// Where a song's file ends: beyond anything rendered from it.
constexpr int64_t kSongEndFrames = kLongestSongFrames + kMixRate;
constexpr int32_t kFrameBytes = 2 * kMixChannels;
constexpr uint32_t kSongChunkBytes = 4096;

bool quiet(const int8_t* bytes, int count) {
  for (int i = 0; i + 1 < count; i += 2) {
    const int32_t sample =
        static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8));
    if (sample > kQuietLevel || sample < -kQuietLevel) return false;
  }
  return true;
}

}  // namespace

MidiDevicePlayer::~MidiDevicePlayer() { close(); }

int32_t MidiDevicePlayer::open() {
  voice_ = sink_.openVoice(PcmFormat{kMixRate, 16, kMixChannels}, {});
  if (voice_ == 0) return kFailed;
  sink_.start(voice_);
  RenderLoop::live().add(this);
  rendering_ = true;
  return 0;
}

void MidiDevicePlayer::close() {
  closing_ = true;  // a rendering under way returns after its chunk
  if (rendering_) RenderLoop::live().remove(this);
  rendering_ = false;
  if (voice_ != 0) sink_.closeVoice(voice_);
  voice_ = 0;
  std::lock_guard lock(mutex_);
  if (handle_ != nullptr) WildMidi_Close(handle_);
  handle_ = nullptr;
}

int32_t MidiDevicePlayer::setVolume(int32_t level) {
  volume_ = std::clamp(level, 0, 100);
  sink_.setGain(voice_, gainForLevel(volume_));
  return volume_;
}

int32_t MidiDevicePlayer::shortEvent(int32_t packed) {
  const Pending event{std::chrono::steady_clock::now(), static_cast<uint8_t>(packed >> 16),
                      static_cast<uint8_t>(packed >> 8), static_cast<uint8_t>(packed)};
  {
    std::lock_guard lock(pendingMutex_);
    pending_.push_back(event);
    if ((event.status & 0xF0) == 0xB0 && event.data1 == kVolumeController)
      channelVolumes_[event.status & 0x0F] = event.data2;
  }
  RenderLoop::live().wake();
  return 0;
}

int32_t MidiDevicePlayer::channelVolume(int32_t channel) {
  if (channel < 0 || channel > 15) return 0;
  std::lock_guard lock(pendingMutex_);
  return channelVolumes_[static_cast<size_t>(channel)];
}

void MidiDevicePlayer::writeSilence(int64_t bytes) {
  static const uint8_t kZeros[kSongChunkBytes] = {};
  while (bytes > 0) {
    const size_t n = static_cast<size_t>(std::min<int64_t>(bytes, kSongChunkBytes));
    sink_.write(voice_, {kZeros, n});
    bytes -= static_cast<int64_t>(n);
  }
}

bool MidiDevicePlayer::overdue(Clock::time_point deadline) const {
  return closing_ || Clock::now() > deadline;
}

bool MidiDevicePlayer::catchUp(Clock::time_point deadline) {
  int8_t chunk[kSongChunkBytes];
  while (caught_ < catchUpTo_) {
    if (overdue(deadline)) return false;
    const uint32_t bytes =
        static_cast<uint32_t>(std::min<int64_t>((catchUpTo_ - caught_) * kFrameBytes, kSongChunkBytes));
    const Clock::time_point chunkStart = Clock::now();
    const int n = WildMidi_GetOutput(handle_, chunk, bytes);
    if (n <= 0) break;
    caught_ += n / kFrameBytes;
    timeRendering(n / kFrameBytes, Clock::now() - chunkStart);
  }
  catchingUp_ = false;
  if (replacing_) {
    // What the voice holds past the events' frame is replaced. When catching up took
    // longer than the lead, the voice has played past it without the events: the song
    // goes on from there where the voice's queue ends, so the events are heard that much
    // late but whole (skipping what was played cut the attack, the whole sound of a drum's
    // short note, on a loaded machine).
    sink_.keepQueuedUntil(voice_, replaceBase_ + catchUpTo_);
    position_ = catchUpTo_;
  }
  return true;
}

void MidiDevicePlayer::timeRendering(int64_t frames, Clock::duration took) {
  const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(took).count();
  // Frames a second, a mean over the last few chunks.
  const double speed = static_cast<double>(frames) * 1e9 / static_cast<double>(std::max<int64_t>(nanos, 1));
  renderSpeed_ = renderSpeed_ <= 0 ? speed : 0.75 * renderSpeed_ + 0.25 * speed;
}

int64_t MidiDevicePlayer::longestSong() const {
  if (renderSpeed_ <= 0) return kLongestSongFrames;
  const double affordable = renderSpeed_ * std::chrono::duration<double>(kCatchUpTime).count();
  return std::clamp(static_cast<int64_t>(affordable), kShortestSongFrames, kLongestSongFrames);
}

void MidiDevicePlayer::openSong(int64_t frame, bool replacing) {
  std::vector<uint8_t> file = song_.file(frame + kSongEndFrames);
  void* song = WildMidi_OpenBuffer(file.data(), static_cast<uint32_t>(file.size()));
  // The old song closes after the new one opened, so the patches both use stay loaded.
  if (handle_ != nullptr) WildMidi_Close(handle_);
  handle_ = song;
  file_.swap(file);
  sounding_ = song != nullptr;
  silentFrames_ = 0;
  catchingUp_ = sounding_ && (frame > 0 || replacing);
  caught_ = 0;
  catchUpTo_ = frame;
  replacing_ = replacing;
  if (song == nullptr) platform::debug_write("failed to render result=-1\n");
}

void MidiDevicePlayer::dropSong() {
  sounding_ = false;
  catchingUp_ = false;
  song_.releaseHeld();
}

void MidiDevicePlayer::placeEvents(const std::vector<Pending>& events) {
  // Where the voice's queue ends, in the voice's frames and in the song's (position_); a new
  // song begins at what is playing now, as if it had been playing all along.
  const int64_t end = sink_.queueEnd(voice_);
  const int64_t queued = end - sink_.framesPlayed(voice_);
  if (!sounding_) {
    song_.restart(false);
    position_ = queued;
  }
  const int64_t at = std::min(position_ - queued + kLeadFrames, position_);
  for (const Pending& e : events) {
    const auto late = std::chrono::duration_cast<std::chrono::microseconds>(e.at - events.front().at);
    song_.add(at + late.count() * kMixRate / 1000000, e.status, e.data1, e.data2);
  }
  replaceBase_ = end - position_;  // the voice's frame of the song's frame 0
  openSong(at, true);
}

void MidiDevicePlayer::renderAhead() {
  const Clock::time_point deadline = Clock::now() + kRenderBudget;
  std::lock_guard lock(mutex_);
  // Events wait while a song is caught up: the voice plays on what it holds meanwhile.
  if (!catchingUp_) {
    std::vector<Pending> events;
    {
      std::lock_guard pendingLock(pendingMutex_);
      events.swap(pending_);
    }
    if (!events.empty() && MidiPlayer::synthesiserReady()) placeEvents(events);
  }
  if (catchingUp_ && !catchUp(deadline)) {
    if (!closing_ && sink_.queuedBytes(voice_) < kBehindFrames * kFrameBytes) dropSong();
    if (catchingUp_) return;
  }
  int8_t chunk[kSongChunkBytes];
  const Clock::time_point renderStart = Clock::now();
  int64_t renderedFrames = 0;
  while (sink_.queuedBytes(voice_) < kAheadFrames * kFrameBytes) {
    if (closing_) return;
    if (!sounding_) {
      writeSilence(kAheadFrames * kFrameBytes - sink_.queuedBytes(voice_));
      return;
    }
    if (overdue(deadline)) {
      // Behind: rendering takes longer than the sound lasts, and the voice is running dry.
      const bool slow =
          Clock::now() - renderStart > std::chrono::microseconds(renderedFrames * 1000000 / kMixRate);
      if (!slow || sink_.queuedBytes(voice_) >= kBehindFrames * kFrameBytes) return;
      dropSong();
      continue;
    }
    if (position_ >= longestSong()) {
      song_.restart(true);
      position_ = 0;
      openSong(0, false);
      continue;
    }
    const Clock::time_point chunkStart = Clock::now();
    const int n = WildMidi_GetOutput(handle_, chunk, kSongChunkBytes);
    if (n <= 0) {
      sounding_ = false;
      continue;
    }
    timeRendering(n / kFrameBytes, Clock::now() - chunkStart);
    sink_.write(voice_, {reinterpret_cast<const uint8_t*>(chunk), static_cast<size_t>(n)});
    const int64_t frames = n / kFrameBytes;
    position_ += frames;
    renderedFrames += frames;
    silentFrames_ = quiet(chunk, n) ? silentFrames_ + frames : 0;
    if (silentFrames_ >= kQuietFrames && !song_.notesHeld()) sounding_ = false;
  }
}

}  // namespace brevanic::media
