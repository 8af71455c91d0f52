// The one thread that renders ahead for every player that fills its voice itself (MIDI files,
// the device's MIDI, decoded AMR and MPEG audio). A thread of each player cost the start and
// end of an OS thread per player, which qemu-arm answers with a megabyte of resident memory
// kept for good. The thread starts with the first source and lasts as long as the process;
// it asks each source to render every 20 ms, or at once when woken. A source renders
// without the loop's lock, so removing another never waits for it; each source keeps its own
// rendering short, so that every player's voice stays ahead.
//
// Two loops: one for the players whose rendering costs a bounded share of the sound's time
// (files, decoders), and one for the device's MIDI players, whose cost grows with the notes
// the suite holds and with the machine's load (midi_device_player.h): a thread of its own,
// started with the first device, so the others' voices never wait for it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace brevanic::media {

// A player the loop renders for. renderAhead runs on the loop's thread, one source at a
// time; it renders until its voice holds what it wants ahead, and returns.
class RenderSource {
 public:
  virtual void renderAhead() = 0;

 protected:
  ~RenderSource() = default;
};

class RenderLoop {
 public:
  // The loop of file and decoding players.
  static RenderLoop& instance();
  // The loop of the device's MIDI players.
  static RenderLoop& live();
  ~RenderLoop();

  void add(RenderSource* source);
  // Once this returns, the loop does not render for the source any more (it waits while
  // the loop is rendering for that source, and for no other).
  void remove(RenderSource* source);
  // Renders for every source now (after a start, a seek, an event). Takes no lock, so a
  // source may call it holding its own.
  void wake();

 private:
  RenderLoop() = default;
  void run();

  std::mutex mutex_;  // the sources and the one being rendered for
  std::condition_variable wake_;
  std::condition_variable rendered_;  // a source's rendering has returned
  std::vector<RenderSource*> sources_;
  RenderSource* current_ = nullptr;  // rendering now, without the lock
  std::atomic<bool> woken_ = false;
  bool quit_ = false;
  std::thread thread_;
};

}  // namespace brevanic::media
