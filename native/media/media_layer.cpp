/*
 * Keeps the class side's media players in a map by handle, forwards numbered operations to them
 * and carries their events to an upcall queue. A player is made by the factory, given its initial
 * data, opened and only then listed; streamWrite, control and, for WAV, openStream look it up by
 * handle. Two locks split the state: list_ covers the map and the handle counter, posting_ the
 * queue pointer. Players are opened, closed and released with neither held.
 */
#include "media/media_layer.h"

#include <array>
#include <vector>

namespace brevanic::media {

MediaLayer::MediaLayer(upcall::UpcallQueueList& queues, AudioSink& sink, PlayerFactory factory)
    : queues_(queues), sink_(sink), factory_(std::move(factory)) {}

MediaLayer::~MediaLayer() { shutdown(); }

int32_t MediaLayer::start() {
  // Counted even when the queue already exists, so two starts need two stops before shutdown runs.
  // A stop at count 0 does nothing.
  ++starts_;
  std::lock_guard lock(posting_);
  if (queue_ == nullptr)
    queue_ = queues_.createQueue(upcall::kMediaQueue.capacity, upcall::kMediaQueue.priority);
  return 0;
}

int32_t MediaLayer::stop() {
  if (starts_ > 0 && --starts_ == 0) shutdown();
  return 0;
}

void MediaLayer::shutdown() {
  opening_.stop();
  std::map<int32_t, std::unique_ptr<NativePlayer>> players;
  {
    std::lock_guard lock(list_);
    // Swapped out under the lock and released after it, so a lookup during the releases finds no
    // player instead of waiting.
    players.swap(players_);
  }
  for (auto& [handle, player] : players) player->release();
  // Destroyed here, while the queue still exists; left to the end of the scope, the destructors
  // would run after destroyQueue.
  players.clear();
  // The sink's thread is the only other poster: once it has ended, no post is under way.
  sink_.stopMixer();
  // Taken only after stopMixer: held across it, it could block a last post from the very thread
  // being stopped.
  std::lock_guard lock(posting_);
  if (queue_ != nullptr) queues_.destroyQueue(queue_);
  queue_ = nullptr;
  starts_ = 0;
}

void MediaLayer::end() {
  shutdown();
  sink_.closeOutput();
}

bool MediaLayer::hasQueue() {
  std::lock_guard lock(posting_);
  return queue_ != nullptr;
}

int32_t MediaLayer::capability(int32_t type, int32_t capability) {
  switch (capability) {
    case kCapStreamed:
      return type == kContentWav || type == kContentMpegAudio ? 1 : 0;
    case kCapFirstBuffer:
      return type == kContentWav ? 22048 : 0x7fffffff;
    default:
      return 0;
  }
}

NativePlayer* MediaLayer::find(int32_t handle) {
  std::lock_guard lock(list_);
  const auto found = players_.find(handle);
  return found == players_.end() ? nullptr : found->second.get();
}

int32_t MediaLayer::createPlayer(int32_t type, std::span<const uint8_t> initial, Opened opened) {
  int32_t handle;
  {
    std::lock_guard lock(list_);
    // The number is used up even when the factory or the open fails. Counting from 1 leaves 0 free
    // as the answer for failure.
    handle = nextHandle_++;
  }
  std::unique_ptr<NativePlayer> player = factory_(type, initial, handle, *this);
  if (!player) return 0;
  // Handed over before any posting, since the job below does not capture the span.
  player->initialData(initial);
  if (!player->opensSlowly()) return open(handle, std::move(player));
  // The job owns the player until it is listed; a dropped job destroys it unopened.
  auto owned = std::make_shared<std::unique_ptr<NativePlayer>>(std::move(player));
  opening_.post([this, handle, owned, opened] { opened(open(handle, std::move(*owned))); },
                [opened] { opened(0); });
  return kOpensLater;
}

int32_t MediaLayer::open(int32_t handle, std::unique_ptr<NativePlayer> player) {
  // A failed open destroys the player on return, never listed.
  if (player->open() != 0) return 0;
  std::lock_guard lock(list_);
  players_[handle] = std::move(player);
  return handle;
}

int32_t MediaLayer::openStream(int32_t type, int32_t handle, std::span<const uint8_t> first,
                               const PcmFormat& format) {
  // Other types get their handle back without a lookup.
  if (type != kContentWav) return handle;
  NativePlayer* player = find(handle);
  if (player == nullptr || player->openStream(format) != 0) return 0;
  // Any negative answer fails the call, kWriteFull included, yet the player stays listed.
  if (!first.empty() && player->streamWrite(first, kMoreData) < 0) return 0;
  return handle;
}

int32_t MediaLayer::streamWrite(int32_t handle, std::span<const uint8_t> bytes, int32_t flag) {
  NativePlayer* player = find(handle);
  return player == nullptr ? 0 : player->streamWrite(bytes, flag);
}

int32_t MediaLayer::control(int32_t handle, int32_t op, int32_t argument) {
  NativePlayer* player = find(handle);
  if (player == nullptr) return 0;
  switch (op) {
    case kOpStop:
      player->stop();
      return 0;
    case kOpClose: {
      std::unique_ptr<NativePlayer> closing;
      {
        std::lock_guard lock(list_);
        const auto found = players_.find(handle);
        closing = std::move(found->second);
        players_.erase(found);
      }
      // Already out of the map, so later operations on the handle answer 0; the player is
      // destroyed as this case ends.
      closing->close();
      return 0;
    }
    case kOpStart:
      return player->start();
    case kOpPause:
      return player->pause();
    case kOpResumePosition:
      return player->clearPause();
    case kOpDuration:
      return player->duration();
    case kOpMediaTime:
      return player->mediaTime();
    case kOpSetMediaTime:
      return player->setMediaTime(argument);
    case kOpGetVolume:
      return player->volume();
    case kOpSetVolume:
      return player->setVolume(argument);
    case kOpEndOfStream:
      return player->endOfStream();
    case kOpChannelVolume:
      return player->channelVolume(argument);
    case kOpShortEvent:
      return player->shortEvent(argument);
    default:
      return 0;
  }
}

// The handle is not looked up, so a player can post before it is listed.
void MediaLayer::postEvent(int32_t handle, int32_t event, int32_t value) {
  const std::array<int32_t, 2> values{event, value};
  const std::array arguments{upcall::UpcallArgument::integers(values)};
  std::lock_guard lock(posting_);
  if (queue_ != nullptr)
    queue_->post(upcall::kPlatformSender, upcall::kMediaEvent, handle, arguments);
}

}  // namespace brevanic::media
