// The native media layer: the players of the class side's proxies, by handle; their numbered
// operations; the capability table; and the media events (upcall event 301, sub-code the
// handle, one int array {event, value}) that players post from any thread.
//
// Handles are numbers the layer hands out once each, so a stale handle from class code finds
// no player (every operation then answers 0) and never reaches freed memory. A player whose
// open takes time opens on the layer's opening thread and is listed once it has opened;
// its creator waits without holding the VM thread (media_natives.cpp). Started and
// stopped by count for the class side; the first start makes the media upcall queue, the
// last stop releases every player, stops the sink's thread and destroys the queue, under
// the lock every post takes.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>

#include "media/audio_sink.h"
#include "media/media_codes.h"
#include "media/native_player.h"
#include "media/opening_thread.h"
#include "upcall/upcall_queue_list.h"

namespace brevanic::media {

// The content codes, operations, capability queries and event codes are media_codes.h's.

class MediaLayer {
 public:
  // Makes the player of a type, given its initial data, for the layer; null for a type it
  // has no player for.
  using PlayerFactory = std::function<std::unique_ptr<NativePlayer>(
      int32_t type, std::span<const uint8_t> initial, int32_t handle, MediaLayer& layer)>;

  MediaLayer(upcall::UpcallQueueList& queues, AudioSink& sink, PlayerFactory factory);
  ~MediaLayer();
  MediaLayer(const MediaLayer&) = delete;
  MediaLayer& operator=(const MediaLayer&) = delete;

  int32_t start();
  int32_t stop();
  // Releases every player and the queue, whatever the count.
  void shutdown();
  // The run loop's end: shutdown, and the sink's output ended (a program it feeds included,
  // which would otherwise outlive the process when it does not read).
  void end();
  int32_t startCount() const { return starts_; }
  bool hasQueue();

  static int32_t capability(int32_t type, int32_t capability);

  // What createPlayer answers for a player that opens on the opening thread.
  static constexpr int32_t kOpensLater = INT32_MIN;
  // Where a player that opens later is answered: on the opening thread with its handle, or
  // 0 when it cannot open; on the VM thread with 0 when the layer shuts down first.
  using Opened = std::function<void(int32_t handle)>;

  // The new player's handle; 0 when the type has no player or the player cannot open;
  // kOpensLater when its open takes time (NativePlayer::opensSlowly), and `opened` brings
  // the answer.
  int32_t createPlayer(int32_t type, std::span<const uint8_t> initial, Opened opened);
  int32_t openStream(int32_t type, int32_t handle, std::span<const uint8_t> first,
                     const PcmFormat& format);
  int32_t streamWrite(int32_t handle, std::span<const uint8_t> bytes, int32_t flag);
  int32_t control(int32_t handle, int32_t op, int32_t argument);

  // Any thread: posts event 301 for the handle; dropped while there is no queue.
  void postEvent(int32_t handle, int32_t event, int32_t value);

  AudioSink& sink() { return sink_; }

 private:
  NativePlayer* find(int32_t handle);
  // Opens the player and lists it under the handle: the handle, or 0.
  int32_t open(int32_t handle, std::unique_ptr<NativePlayer> player);

  upcall::UpcallQueueList& queues_;
  AudioSink& sink_;
  PlayerFactory factory_;
  int32_t starts_ = 0;
  std::mutex posting_;  // the queue pointer and every post
  upcall::UpcallQueue* queue_ = nullptr;
  std::mutex list_;  // the players
  std::map<int32_t, std::unique_ptr<NativePlayer>> players_;
  int32_t nextHandle_ = 1;
  OpeningThread opening_;  // stopped first at shutdown, so no open lists a player after it
};

// The process's layer, over the process's upcall queues and a sink whose output the setting
// BREVANIC_AUDIO chooses (audio_output.h).
MediaLayer& processMediaLayer();

}  // namespace brevanic::media
