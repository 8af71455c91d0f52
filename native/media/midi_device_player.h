// The device's own MIDI player (device://midi): a MIDI player created without a file, for
// the events of its MIDIControl. It keeps its volume; it has no media to play, so it never
// starts a voice and never ends. The events sent to it (op 107) are accepted and not played:
// the synthesiser takes whole files only.
#pragma once

#include <algorithm>

#include "media/native_player.h"

namespace brevanic::media {

class MidiDevicePlayer final : public NativePlayer {
 public:
  int32_t start() override { return 0; }
  int32_t pause() override { return 0; }
  int32_t clearPause() override { return 0; }
  int32_t stop() override { return 0; }
  void release() override {}
  int32_t open() override { return 0; }
  void close() override {}
  int32_t mediaTime() override { return 0; }
  int32_t setMediaTime(int32_t) override { return 0; }
  int32_t volume() override { return volume_; }
  int32_t setVolume(int32_t level) override {
    volume_ = std::clamp(level, 0, 100);
    return volume_;
  }
  int32_t duration() override { return -1; }
  int32_t streamWrite(std::span<const uint8_t> bytes, int32_t) override { return bytes.empty() ? 0 : kFailed; }
  int32_t initialData(std::span<const uint8_t>) override { return 0; }
  int32_t endOfStream() override { return kPostsOwnEnd; }

 private:
  int32_t volume_ = 100;
};

}  // namespace brevanic::media
