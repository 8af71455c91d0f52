/*
 * Plays a compressed file by decoding it in chunks, a little ahead of the sound, into one voice of
 * the sink. The file's bytes are gathered first, then open() sets up the decoder and the voice and
 * joins the render loop, which calls renderAhead to top up the queue. Seeks move decoder and voice
 * together under mutex_, so that a chunk from the old position cannot land after the new one.
 */
#include "media/decoding_player.h"

#include <algorithm>

#include "platform/debug_output.h"

namespace brevanic::media {

namespace {

// Decoded ahead of what the voice has played.
constexpr int32_t kDecodeAheadMs = 200;
constexpr size_t kDecodeChunkBytes = 8192;

}  // namespace

DecodingPlayer::DecodingPlayer(AudioSink& sink, std::unique_ptr<Decoder> decoder,
                               std::function<void()> onEnd)
    : sink_(sink), decoder_(std::move(decoder)), onEnd_(std::move(onEnd)) {}

DecodingPlayer::~DecodingPlayer() { close(); }

int32_t DecodingPlayer::initialData(std::span<const uint8_t> bytes) {
  // Must be complete before open(): a decoder may read these bytes in place, and growing the
  // vector could move them.
  file_.insert(file_.end(), bytes.begin(), bytes.end());
  return static_cast<int32_t>(bytes.size());
}

int32_t DecodingPlayer::open() {
  if (!decoder_->open(file_)) {
    platform::debug_write("failed to render result=-1\n");
    return kFailed;
  }
  format_ = decoder_->format();
  totalFrames_ = decoder_->totalFrames();
  voice_ = sink_.openVoice(format_, onEnd_);
  if (voice_ == 0) return kFailed;
  chunk_.resize(kDecodeChunkBytes - kDecodeChunkBytes % static_cast<size_t>(format_.blockSize()));
  // Added last, because renderAhead may run from here on and needs the format, the voice and the
  // chunk.
  RenderLoop::instance().add(this);
  rendering_ = true;
  return 0;
}

void DecodingPlayer::close() {
  if (rendering_) RenderLoop::instance().remove(this);
  rendering_ = false;
  if (voice_ != 0) sink_.closeVoice(voice_);
  voice_ = 0;
}

void DecodingPlayer::renderAhead() {
  const int64_t ahead = int64_t{format_.byteRate()} * kDecodeAheadMs / 1000;
  std::lock_guard lock(mutex_);
  // At 176400 bytes a second `ahead` is 35280, so an empty queue takes five chunks of 8192. The
  // 200 ms lie below the sink's 300 ms limit, so the write below is not refused as full.
  while (!decoded_ && sink_.queuedBytes(voice_) < ahead) {
    const int32_t n = decoder_->read(chunk_);
    // An error from the decoder ends the sound just as the end of the file does.
    if (n <= 0) {
      decoded_ = true;
      sink_.endOfStream(voice_);
      return;
    }
    sink_.write(voice_, {chunk_.data(), static_cast<size_t>(n)});
  }
}

int32_t DecodingPlayer::start() {
  {
    std::lock_guard lock(mutex_);
    // Started again once its end has played: the whole file is here, so it plays from the
    // start (MPEG audio is a streamed type, whose class side never seeks back itself).
    if (decoded_ && sink_.queuedBytes(voice_) == 0) seekLocked(0);
    playing_ = true;
  }
  sink_.start(voice_);
  RenderLoop::instance().wake();
  return 0;
}

int32_t DecodingPlayer::pause() {
  std::lock_guard lock(mutex_);
  playing_ = false;
  sink_.pause(voice_);
  return 0;
}

int32_t DecodingPlayer::stop() {
  // Pausing first clears playing_; otherwise setMediaTime would start the voice again after the
  // seek.
  pause();
  setMediaTime(0);
  return 0;
}

int32_t DecodingPlayer::setMediaTime(int32_t millis) {
  if (millis < 0) return kFailed;
  std::lock_guard lock(mutex_);
  // 1500 ms at 44100 Hz is frame 66150.
  int64_t frame = int64_t{millis} * format_.rate / 1000;
  if (totalFrames_ >= 0) frame = std::min(frame, totalFrames_);
  frame = seekLocked(frame);
  if (frame < 0) return kFailed;
  // The seek's reset left the voice stopped, so one that was playing must be started again.
  if (playing_) sink_.start(voice_);
  RenderLoop::instance().wake();
  return framesToMillis(frame);
}

int64_t DecodingPlayer::seekLocked(int64_t frame) {
  frame = decoder_->seek(frame);
  // A failed seek returns before the reset, leaving the voice's queue and count untouched.
  if (frame < 0) return frame;
  sink_.reset(voice_, frame);
  // Lets renderAhead decode again after the end had been reached.
  decoded_ = false;
  return frame;
}

int32_t DecodingPlayer::mediaTime() {
  const int64_t frames = sink_.framesPlayed(voice_);
  return frames < 0 ? 0 : framesToMillis(frames);
}

int32_t DecodingPlayer::duration() { return totalFrames_ < 0 ? -1 : framesToMillis(totalFrames_); }

int32_t DecodingPlayer::setVolume(int32_t level) {
  volume_ = std::clamp(level, 0, 100);
  sink_.setGain(voice_, gainForLevel(volume_));
  return volume_;
}

int32_t DecodingPlayer::framesToMillis(int64_t frames) const {
  return static_cast<int32_t>(frames * 1000 / format_.rate);
}

}  // namespace brevanic::media
