// The process's media layer: the sink's output from the setting, the players by type.
#include <cstdlib>

#include "media/amr_decoder.h"
#include "media/decoding_player.h"
#include "media/media_layer.h"
#include "media/midi_device_player.h"
#include "media/midi_player.h"
#include "media/mp3_decoder.h"
#include "media/wave_player.h"
#include "upcall/process_queues.h"

namespace brevanic::media {

namespace {

// A MIDI player made without data is the device's own (device://midi, which has no source).
std::unique_ptr<NativePlayer> makePlayer(int32_t type, std::span<const uint8_t> initial,
                                         int32_t handle, MediaLayer& layer) {
  auto onEnd = [&layer, handle] { layer.postEvent(handle, kEventEndOfMedia, 0); };
  if (type == kContentWav) return std::make_unique<WavePlayer>(layer.sink(), onEnd);
  if (type == kContentMidi && initial.empty()) return std::make_unique<MidiDevicePlayer>(layer.sink());
  if (type == kContentMidi) return std::make_unique<MidiPlayer>(layer.sink(), onEnd);
  if (type == kContentAmr)
    return std::make_unique<DecodingPlayer>(layer.sink(), std::make_unique<AmrDecoder>(), onEnd);
  if (type == kContentMpegAudio)
    return std::make_unique<DecodingPlayer>(layer.sink(), std::make_unique<Mp3Decoder>(), onEnd);
  return nullptr;
}

}  // namespace

MediaLayer& processMediaLayer() {
  static AudioSink* const sink =
      new AudioSink([] { return outputFromSetting(std::getenv("BREVANIC_AUDIO")); });
  static MediaLayer* const layer =
      new MediaLayer(upcall::processUpcallQueues(), *sink, makePlayer);
  return *layer;
}

}  // namespace brevanic::media
