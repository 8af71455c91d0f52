// The audio sink: voices that players write PCM into, mixed by a thread of the sink into one
// output (audio_output.h).
//
// A voice takes pieces of PCM in its own format (8 or 16 bits, one or two channels, any
// rate), keeps them queued, and plays them while started: the mixer resamples each voice to
// the mixing rate, applies its gain and adds it into the period it writes. A voice counts
// the frames it played, so its media time is what was heard, and after endOfStream it calls
// its end callback exactly once, when its last frame has played; reset, pause and close take
// that back for a voice that has not yet ended.
//
// Every call answers at once: a write the voice cannot queue now (it holds its look-ahead
// already) answers `full` and the writer offers it again later. The calls come from the VM
// thread; the mixer thread only reads the queues, counts frames and calls end callbacks,
// without the sink's lock held.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "media/audio_output.h"
#include "media/pcm_format.h"

namespace brevanic::media {

class AudioSink {
 public:
  using MakeOutput = std::function<std::unique_ptr<AudioOutput>()>;
  using EndCallback = std::function<void()>;

  // The output is made by the mixer's first start.
  explicit AudioSink(MakeOutput makeOutput);
  ~AudioSink();
  AudioSink(const AudioSink&) = delete;
  AudioSink& operator=(const AudioSink&) = delete;

  // A new stopped voice; 0 when the format is not PCM the sink plays.
  int32_t openVoice(const PcmFormat& format, EndCallback onEnd);
  void closeVoice(int32_t voice);

  enum class Write { taken, full, noVoice };
  // Queues a copy of the bytes (whole frames; a partial frame waits for the next piece).
  Write write(int32_t voice, std::span<const uint8_t> bytes);
  // No more pieces follow: the end callback runs once the queue has played.
  void endOfStream(int32_t voice);

  void start(int32_t voice);
  void pause(int32_t voice);
  // Stopped, the queue dropped, the frame count set to `frame`, the end not reached.
  void reset(int32_t voice, int64_t frame = 0);
  // The voice's frame (counted as framesPlayed counts) where what it has queued ends.
  int64_t queueEnd(int32_t voice);
  // Keeps what is queued up to the voice's frame `frame` and drops the rest, the voice
  // otherwise as it was: where the queue now ends (past `frame` when that has played).
  int64_t keepQueuedUntil(int32_t voice, int64_t frame);

  void setGain(int32_t voice, uint32_t gain);
  uint32_t gain(int32_t voice);
  // Frames played since the voice opened or was reset; -1 for no voice.
  int64_t framesPlayed(int32_t voice);
  // Bytes queued and not yet played.
  int64_t queuedBytes(int32_t voice);

  // How much a voice queues before a write answers `full`, in milliseconds.
  static constexpr int32_t kLookAheadMs = 300;

  // Stops the mixer thread (voices stay); the next start begins it again.
  void stopMixer();
  // Stops the mixer and ends its output (a program the output started is ended with it);
  // a later voice makes a new one. The process's end.
  void closeOutput();

 private:
  struct Voice {
    int32_t number = 0;
    PcmFormat format;
    EndCallback onEnd;
    std::vector<uint8_t> data;
    size_t read = 0;
    size_t partial = 0;  // bytes of an incomplete frame at the end of `data`
    uint64_t fraction = 0;  // position between the frame at `read` and the next, 32 bits
    int64_t played = 0;
    uint32_t gain = kUnityGain;
    bool playing = false;
    bool ending = false;
    bool ended = false;

    size_t frames() const { return (data.size() - partial - read) / format.blockSize(); }
  };

  Voice* find(int32_t voice);
  void ensureMixer();
  void mixerLoop();
  // Mixes one period of every started voice into mix_; answers the end callbacks that fell due.
  std::vector<EndCallback> mixPeriod();
  void mixVoice(Voice& voice);

  MakeOutput makeOutput_;
  std::unique_ptr<AudioOutput> output_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::map<int32_t, Voice> voices_;
  int32_t nextVoice_ = 1;
  std::thread mixer_;
  bool quit_ = false;
  std::vector<int32_t> mix_;
  std::vector<int16_t> period_;
  std::vector<uint8_t> played_;
};

}  // namespace brevanic::media
