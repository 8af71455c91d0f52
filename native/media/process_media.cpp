// The process's media layer: the sink's output from the setting, the players by type.
#include <cstdlib>

#include "media/media_layer.h"
#include "media/midi_player.h"
#include "media/wave_player.h"
#include "upcall/process_queues.h"

namespace brevanic::media {

namespace {

std::unique_ptr<NativePlayer> makePlayer(int32_t type, int32_t handle, MediaLayer& layer) {
  auto onEnd = [&layer, handle] { layer.postEvent(handle, kEventEndOfMedia, 0); };
  if (type == kContentWav) return std::make_unique<WavePlayer>(layer.sink(), onEnd);
  if (type == kContentMidi) return std::make_unique<MidiPlayer>(layer.sink(), onEnd);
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
