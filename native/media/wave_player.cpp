/*
 * Maps the player calls onto one voice of the audio sink. openStream obtains the voice, and the
 * data, transport, position and gain calls then act on it until close gives it back. A voice
 * number of 0 means that none is open, which the time and volume calls check for themselves.
 */
#include "media/wave_player.h"

#include <cstdlib>

namespace brevanic::media {

int32_t WavePlayer::openStream(const PcmFormat& format) {
  format_ = format;
  // The rate divides in mediaTime, so it must never be 0.
  if (format_.rate < 1) format_.rate = 11025;
  if (voice_ != 0) sink_.closeVoice(voice_);
  voice_ = sink_.openVoice(format_, onEnd_);
  return voice_ == 0 ? kFailed : 0;
}

int32_t WavePlayer::streamWrite(std::span<const uint8_t> bytes, int32_t flag) {
  if (bytes.empty()) return 0;
  if (flag != kMoreData) return 0;
  switch (sink_.write(voice_, bytes)) {
    case AudioSink::Write::taken:
      return static_cast<int32_t>(bytes.size());
    case AudioSink::Write::full:
      return kWriteFull;
    default:
      return kFailed;
  }
}

int32_t WavePlayer::endOfStream() {
  sink_.endOfStream(voice_);
  return kPostsOwnEnd;
}

int32_t WavePlayer::start() {
  sink_.start(voice_);
  return 0;
}

int32_t WavePlayer::pause() {
  sink_.pause(voice_);
  return 0;
}

int32_t WavePlayer::clearPause() {
  sink_.pause(voice_);
  return 0;
}

int32_t WavePlayer::stop() {
  sink_.reset(voice_);
  return 0;
}

void WavePlayer::close() {
  if (voice_ != 0) sink_.closeVoice(voice_);
  voice_ = 0;
}

int32_t WavePlayer::mediaTime() {
  if (voice_ == 0) return 0;
  const int64_t frames = sink_.framesPlayed(voice_);
  // Widened to 64 bits before multiplying: 22050 frames at 11025 Hz give 2000 ms.
  return frames < 0 ? 0 : static_cast<int32_t>(frames * 1000 / format_.rate);
}

// Positions the stream at a time: what was queued is dropped, the class side writes the data
// from there on.
int32_t WavePlayer::setMediaTime(int32_t millis) {
  if (voice_ == 0 || millis < 0) return kFailed;
  // The inverse of mediaTime: 1500 ms at 8000 Hz restart the voice's count at frame 12000.
  sink_.reset(voice_, int64_t{millis} * format_.rate / 1000);
  return millis;
}

int32_t WavePlayer::volume() {
  if (voice_ == 0) return volume_;
  return levelForGain(sink_.gain(voice_));
}

int32_t WavePlayer::setVolume(int32_t level) {
  if (voice_ == 0) {
    volume_ = level;
    return level;
  }
  sink_.setGain(voice_, gainForLevel(level));
  // Converting a level to a gain and back may not return the same number, so a difference of up to
  // 10 is accepted and the level read back is the answer.
  const int32_t readBack = levelForGain(sink_.gain(voice_));
  if (std::abs(readBack - level) > 10) return kFailed;
  volume_ = readBack;
  return readBack;
}

}  // namespace brevanic::media
