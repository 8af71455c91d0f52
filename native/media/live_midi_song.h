// The song the device's MIDI player (midi_device_player.h) renders: the short events sent
// to the device since the song began, each at the frame of the song it falls on, written as
// a Standard MIDI File the synthesiser plays (one tick a frame at the mixing rate). The
// synthesiser takes whole files only, so the player writes the file again whenever events
// arrive and renders it up to where it was.
//
// It also keeps every channel's state over all songs (bank, program, controllers, the
// pitch-bend range, bend, pressure, the keys held down): a new song opens with that state,
// so a song can start afresh whenever the device falls silent without the next note
// noticing.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace brevanic::media {

class LiveMidiSong {
 public:
  // A new empty song that opens with the channels' present state; with `replayHeld`, the
  // keys still held on the melodic channels strike again at its start.
  void restart(bool replayHeld);
  // Adds an event (status 0x80-0xEF; the system real-time bytes 0xF8-0xFF mean nothing to a
  // synthesiser without a sequencer and are dropped) at a frame of the song, not before
  // the last one's; false for an event dropped.
  bool add(int64_t frame, uint8_t status, uint8_t data1, uint8_t data2);
  // The song as a Standard MIDI File whose end is at `endFrame`.
  std::vector<uint8_t> file(int64_t endFrame) const;
  // Whether a key is down on a melodic channel (the drum channel's notes end by themselves).
  bool notesHeld() const;
  // Takes every key as released (the notes of a song that was dropped).
  void releaseHeld();

  static constexpr int32_t kDrumChannel = 9;

 private:
  struct Event {
    int64_t frame;
    uint8_t status, data1, data2;
  };
  struct Channel {
    int16_t program = -1;  // -1: never set, in this and the following fields
    std::array<int16_t, 128> controller;
    int16_t rpnMsb = -1, rpnLsb = -1;
    int16_t bendRangeMsb = -1, bendRangeLsb = -1;
    int32_t bend = -1;
    int16_t pressure = -1;
    std::array<uint8_t, 128> held{};  // velocity of each key down, 0 when up
    Channel() { controller.fill(-1); }
    void resetControllers();
  };

  void track(uint8_t status, uint8_t data1, uint8_t data2);

  std::array<Channel, 16> channels_;
  std::vector<Event> opening_;  // at the song's start, the channels' state
  std::vector<Event> events_;
};

}  // namespace brevanic::media
