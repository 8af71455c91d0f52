/*
 * Queues PCM for numbered voices and mixes the started ones into periods of 882 stereo frames on
 * one thread. Callers change the voices under mutex_ and signal wake_; mixerLoop takes the same
 * lock to mix a period, then releases it before it runs end callbacks and hands the period to the
 * output. Opening a voice starts the thread and, when there is none, makes the output. stopMixer
 * joins the thread but keeps voices and output, while closeOutput drops the output too.
 */
#include "media/audio_sink.h"

#include <algorithm>

namespace brevanic::media {

namespace {

// Brings a sample to the signed 16-bit range. 8-bit PCM is unsigned with silence at 128, so 0
// gives -32768, 128 gives 0 and 255 gives 32512. 16-bit samples are little-endian, and the cast to
// int16_t restores the sign: FF FF gives -1.
int32_t sampleAt(const uint8_t* p, int32_t bits) {
  if (bits == 8) return (static_cast<int32_t>(p[0]) - 128) << 8;
  return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}

// The bytes of one frame after the gain, in the voice's own format.
void gainedFrame(const uint8_t* frame, const PcmFormat& format, uint32_t gain, uint8_t* out) {
  const int32_t block = format.blockSize();
  // At full gain the bytes pass through unchanged, with no rounding.
  if (gain >= kUnityGain) {
    std::copy(frame, frame + block, out);
    return;
  }
  for (int32_t c = 0; c < format.channels; ++c) {
    if (format.bits == 8) {
      // The gain has to work around the silent level, so 128 is taken off before scaling and put
      // back after; scaling the raw byte would shift the silence.
      const int32_t v = scaleSample(static_cast<int32_t>(frame[c]) - 128, gain) + 128;
      out[c] = static_cast<uint8_t>(v);
    } else {
      const int32_t v = scaleSample(sampleAt(frame + 2 * c, 16), gain);
      out[2 * c] = static_cast<uint8_t>(v);
      out[2 * c + 1] = static_cast<uint8_t>(v >> 8);
    }
  }
}

}  // namespace

AudioSink::AudioSink(MakeOutput makeOutput) : makeOutput_(std::move(makeOutput)) {
  mix_.resize(kPeriodFrames * kMixChannels);
  period_.resize(kPeriodFrames * kMixChannels);
}

AudioSink::~AudioSink() { stopMixer(); }

void AudioSink::stopMixer() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  // Joined without the lock, because the thread must take mutex_ itself to see quit_.
  if (mixer_.joinable()) mixer_.join();
  std::lock_guard lock(mutex_);
  // Cleared so that a mixer started later by ensureMixer does not leave its loop at once.
  quit_ = false;
}

void AudioSink::closeOutput() {
  stopMixer();
  std::unique_ptr<AudioOutput> output;
  {
    std::lock_guard lock(mutex_);
    // Only the pointer changes hands under the lock; the output is destroyed at the end of the
    // function, after the lock is released.
    output.swap(output_);
  }
}

AudioSink::Voice* AudioSink::find(int32_t voice) {
  const auto found = voices_.find(voice);
  return found == voices_.end() ? nullptr : &found->second;
}

// The caller holds mutex_. A new thread therefore waits at its first lock until openVoice has
// finished setting up its voice. An output left by stopMixer is used again.
void AudioSink::ensureMixer() {
  if (mixer_.joinable()) return;
  if (!output_) output_ = makeOutput_();
  mixer_ = std::thread([this] { mixerLoop(); });
}

int32_t AudioSink::openVoice(const PcmFormat& format, EndCallback onEnd) {
  // 0 can stand for failure because voice numbers start at 1.
  if (!format.valid()) return 0;
  std::lock_guard lock(mutex_);
  ensureMixer();
  const int32_t id = nextVoice_++;
  Voice& voice = voices_[id];
  voice.number = id;
  voice.format = format;
  voice.onEnd = std::move(onEnd);
  output_->voiceOpened(id, format);
  return id;
}

void AudioSink::closeVoice(int32_t voice) {
  std::lock_guard lock(mutex_);
  if (voices_.erase(voice) != 0 && output_) output_->voiceClosed(voice);
}

AudioSink::Write AudioSink::write(int32_t id, std::span<const uint8_t> bytes) {
  {
    std::lock_guard lock(mutex_);
    Voice* voice = find(id);
    if (voice == nullptr) return Write::noVoice;
    const int64_t limit = int64_t{voice->format.byteRate()} * kLookAheadMs / 1000;
    const int64_t queued = static_cast<int64_t>(voice->data.size() - voice->read);
    // Tested before the piece is added, so a piece is taken whole and may carry the queue past the
    // limit. With 176400 bytes a second the limit is 52920 bytes: a queue of 52919 still takes a
    // piece, one of 52920 does not.
    if (queued >= limit && !bytes.empty()) return Write::full;
    // Played bytes are dropped only once they make up at least half of the buffer. Each erase then
    // moves no more bytes than it removes, which keeps the cost of many small writes low.
    if (voice->read > 0 && voice->read * 2 >= voice->data.size()) {
      voice->data.erase(voice->data.begin(), voice->data.begin() + static_cast<ptrdiff_t>(voice->read));
      voice->read = 0;
    }
    voice->data.insert(voice->data.end(), bytes.begin(), bytes.end());
    // With 4-byte frames and 10 unread bytes, partial is 2 and frames() answers 2. The next piece
    // completes the frame, so this is worked out anew at each write.
    voice->partial = (voice->data.size() - voice->read) % voice->format.blockSize();
    // New data withdraws an earlier endOfStream. `ended` stays as it is, so a voice whose callback
    // has run needs a reset before it can run again.
    voice->ending = false;
  }
  wake_.notify_all();
  return Write::taken;
}

void AudioSink::endOfStream(int32_t id) {
  {
    std::lock_guard lock(mutex_);
    Voice* voice = find(id);
    if (voice == nullptr) return;
    voice->ending = true;
  }
  wake_.notify_all();
}

void AudioSink::start(int32_t id) {
  {
    std::lock_guard lock(mutex_);
    Voice* voice = find(id);
    if (voice == nullptr) return;
    voice->playing = true;
  }
  wake_.notify_all();
}

void AudioSink::pause(int32_t id) {
  std::lock_guard lock(mutex_);
  if (Voice* voice = find(id)) voice->playing = false;
}

void AudioSink::reset(int32_t id, int64_t frame) {
  std::lock_guard lock(mutex_);
  Voice* voice = find(id);
  if (voice == nullptr) return;
  voice->playing = false;
  voice->data.clear();
  voice->read = voice->partial = 0;
  voice->fraction = 0;
  // Counting goes on from `frame`, so after a seek framesPlayed gives a position in the media and
  // not the time since the reset.
  voice->played = frame;
  voice->ending = voice->ended = false;
}

int64_t AudioSink::queueEnd(int32_t id) {
  std::lock_guard lock(mutex_);
  Voice* voice = find(id);
  return voice == nullptr ? 0 : voice->played + static_cast<int64_t>(voice->frames());
}

int64_t AudioSink::keepQueuedUntil(int32_t id, int64_t frame) {
  std::lock_guard lock(mutex_);
  Voice* voice = find(id);
  if (voice == nullptr) return 0;
  // With 1000 frames played and 500 queued, frame 1200 keeps 200 and answers 1200; frame 900 keeps
  // none and answers 1000; frame 2000 keeps all 500 and answers 1500.
  const int64_t kept = std::clamp<int64_t>(frame - voice->played, 0, static_cast<int64_t>(voice->frames()));
  voice->data.resize(voice->read + static_cast<size_t>(kept) * static_cast<size_t>(voice->format.blockSize()));
  // The resize cut the queue at a frame boundary, so no incomplete frame is left at its end.
  voice->partial = 0;
  return voice->played + kept;
}

void AudioSink::setGain(int32_t id, uint32_t gain) {
  std::lock_guard lock(mutex_);
  if (Voice* voice = find(id)) voice->gain = std::min(gain, kUnityGain);
}

uint32_t AudioSink::gain(int32_t id) {
  std::lock_guard lock(mutex_);
  Voice* voice = find(id);
  return voice == nullptr ? 0 : voice->gain;
}

int64_t AudioSink::framesPlayed(int32_t id) {
  std::lock_guard lock(mutex_);
  Voice* voice = find(id);
  return voice == nullptr ? -1 : voice->played;
}

int64_t AudioSink::queuedBytes(int32_t id) {
  std::lock_guard lock(mutex_);
  Voice* voice = find(id);
  return voice == nullptr ? 0 : static_cast<int64_t>(voice->data.size() - voice->read);
}

// Adds up to one period of the voice into mix_, and stops early when the queue runs dry, leaving
// the rest of the period as it was. Called with mutex_ held.
void AudioSink::mixVoice(Voice& voice) {
  const PcmFormat& f = voice.format;
  const int32_t block = f.blockSize();
  // Source frames for each output frame, with 32 fractional bits: 44100 Hz gives exactly 1 << 32,
  // and 22050 Hz gives half of that, so each source frame serves two output frames.
  const uint64_t step = (static_cast<uint64_t>(f.rate) << 32) / kMixRate;
  size_t available = voice.frames();
  const size_t first = voice.read;
  for (int32_t i = 0; i < kPeriodFrames && available > 0; ++i) {
    const uint8_t* frame = voice.data.data() + voice.read;
    // The last queued frame has no successor and is interpolated with itself.
    const uint8_t* next = available > 1 ? frame + block : frame;
    const int32_t weight = static_cast<int32_t>(voice.fraction >> 17);  // 15 bits
    for (int32_t c = 0; c < kMixChannels; ++c) {
      const int32_t channel = f.channels == 1 ? 0 : c;
      const int32_t offset = channel * f.bits / 8;
      const int32_t s0 = sampleAt(frame + offset, f.bits);
      const int32_t s1 = sampleAt(next + offset, f.bits);
      // Linear interpolation: s0 = 100, s1 = 200 and a weight of 16384, half of 1 << 15, give 150.
      const int32_t s = s0 + (((s1 - s0) * weight) >> 15);
      mix_[static_cast<size_t>(i) * kMixChannels + static_cast<size_t>(c)] += scaleSample(s, voice.gain);
    }
    voice.fraction += step;
    // A source at 88200 Hz moves on two frames here for one output frame; one at 22050 Hz moves on
    // every second time.
    while (voice.fraction >= (uint64_t{1} << 32) && available > 0) {
      voice.fraction -= uint64_t{1} << 32;
      voice.read += static_cast<size_t>(block);
      ++voice.played;
      --available;
    }
  }
  // The output is told of the source frames consumed, once each and at the voice's own rate,
  // whatever the resampling repeated or skipped.
  if (voice.read > first) {
    played_.resize(voice.read - first);
    for (size_t at = first; at < voice.read; at += static_cast<size_t>(block))
      gainedFrame(voice.data.data() + at, f, voice.gain, played_.data() + (at - first));
    output_->voicePlayed(voice.number, played_);
  }
}

std::vector<AudioSink::EndCallback> AudioSink::mixPeriod() {
  std::fill(mix_.begin(), mix_.end(), 0);
  std::vector<EndCallback> due;
  for (auto& [id, voice] : voices_) {
    if (!voice.playing) continue;
    mixVoice(voice);
    // frames() leaves out an incomplete frame, so stray bytes at the end of the queue do not hold
    // back the end.
    if (voice.ending && voice.frames() == 0 && !voice.ended) {
      voice.ended = true;
      voice.playing = false;
      voice.fraction = 0;
      // A copy is kept, because the callback runs after the lock is released, when the voice may
      // already be closed.
      if (voice.onEnd) due.push_back(voice.onEnd);
    }
  }
  // Voices are summed in 32 bits and limited only here: two samples of 30000 make 60000 and come
  // out as 32767.
  for (size_t i = 0; i < mix_.size(); ++i)
    period_[i] = static_cast<int16_t>(std::clamp(mix_[i], -32768, 32767));
  return due;
}

void AudioSink::mixerLoop() {
  bool idle = true;
  while (true) {
    std::vector<EndCallback> due;
    bool mixed = false;
    {
      std::unique_lock lock(mutex_);
      if (quit_) return;
      bool playing = false;
      bool audible = false;
      for (auto& [id, voice] : voices_) {
        if (!voice.playing) continue;
        playing = true;
        // An ending voice counts even with an empty queue, since mixPeriod must run once more to
        // find its end.
        if (voice.frames() > 0 || voice.ending) audible = true;
      }
      if (audible) {
        due = mixPeriod();
        mixed = true;
      } else if (idle) {
        // A started voice waits for its next piece; with none started, for a start.
        if (playing) {
          wake_.wait_for(lock, std::chrono::milliseconds(5));
        } else {
          wake_.wait(lock);
        }
        continue;
      }
    }
    // The output's calls may block (a device draining): never with the lock held.
    if (!mixed) {
      // Reached once when sound stops; `idle` then sends the following rounds to the waits above.
      // output_ is used without the lock, which works because closeOutput joins this thread before
      // taking the output.
      output_->idle();
      idle = true;
      continue;
    }
    idle = false;
    // Run unlocked, so a callback can call sink methods that take mutex_, such as reset; the mutex
    // is not recursive.
    for (const EndCallback& end : due) end();
    output_->write(period_);
  }
}

}  // namespace brevanic::media
