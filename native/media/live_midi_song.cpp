/*
 * Records live MIDI messages with their frame times and writes them out as a Standard MIDI File of
 * one track. add() both stores a message and updates a picture of each channel: controllers,
 * program, bend, pressure and held notes. restart() empties the event list and turns that picture
 * into opening events, so that a new file begins with the sound the channels had reached. file()
 * then writes the opening, the events and a closing delay.
 */
#include "media/live_midi_song.h"

#include <algorithm>

#include "media/audio_output.h"

namespace brevanic::media {

namespace {

// 22050 ticks a quarter note at 500000 us a quarter note: 44100 ticks a second.
constexpr uint16_t kTicksPerQuarter = 22050;
constexpr uint32_t kMicrosPerQuarter = 500000;
// With one tick a frame, differences between frames serve directly as delta times; another mixing
// rate would play the file at the wrong speed.
static_assert(kMixRate == 44100, "one tick a frame");

constexpr uint8_t kControlChange = 0xB0;
constexpr uint8_t kProgramChange = 0xC0;
constexpr uint8_t kChannelPressure = 0xD0;
constexpr uint8_t kPitchBend = 0xE0;
constexpr uint8_t kBankMsb = 0, kBankLsb = 32, kVolume = 7, kDataMsb = 6, kDataLsb = 38;
constexpr uint8_t kNrpnLsb = 98, kNrpnMsb = 99, kRpnLsb = 100, kRpnMsb = 101;
constexpr uint8_t kAllSoundOff = 120, kResetControllers = 121, kAllNotesOff = 123;

// These two kinds carry a single data byte. Writing a second one to the file would make a reader
// take it for the next delta time.
bool oneDataByte(uint8_t status) {
  const uint8_t kind = status & 0xF0;
  return kind == kProgramChange || kind == kChannelPressure;
}

void put32(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// Writes a variable-length quantity: seven bits a byte, highest group first, with the top bit set
// on each byte but the last. 200 is 1 * 128 + 72 and becomes 81 48 in hex. Five groups hold 35
// bits, enough for any 32-bit value.
void putVariable(std::vector<uint8_t>& out, uint32_t value) {
  uint8_t bytes[5];
  int n = 0;
  do {
    bytes[n++] = static_cast<uint8_t>(value & 0x7F);
    value >>= 7;
  } while (value != 0);
  while (n > 1) out.push_back(static_cast<uint8_t>(bytes[--n] | 0x80));
  out.push_back(bytes[0]);
}

}  // namespace

void LiveMidiSong::Channel::resetControllers() {
  // What a reset of all controllers leaves: the bank, volume, pan and effect depths.
  for (size_t c = 0; c < controller.size(); ++c) {
    // -1 marks a controller with no known value, which restart() then leaves out.
    if (c != kBankMsb && c != kBankLsb && c != kVolume && c != 10 && c != 91 && c != 93) controller[c] = -1;
  }
  rpnMsb = rpnLsb = -1;
  bend = -1;
  pressure = -1;
}

void LiveMidiSong::restart(bool replayHeld) {
  events_.clear();
  opening_.clear();
  for (uint8_t n = 0; n < 16; ++n) {
    const Channel& c = channels_[n];
    auto put = [&](uint8_t kind, int32_t a, int32_t b) {
      // Opening events are at frame 0, so they take effect before any time passes.
      opening_.push_back({0, static_cast<uint8_t>(kind | n), static_cast<uint8_t>(a), static_cast<uint8_t>(b)});
    };
    // The bank goes ahead of the program, because a bank select takes effect with the next program
    // change.
    for (uint8_t bank : {kBankMsb, kBankLsb}) {
      if (c.controller[bank] >= 0) put(kControlChange, bank, c.controller[bank]);
    }
    if (c.program >= 0) put(kProgramChange, c.program, 0);
    for (int cc = 1; cc < 120; ++cc) {
      // Data entry and controllers 96 to 101 act on whichever parameter is selected, so replaying
      // them as plain values could change the wrong one. The bend range and the selection follow
      // separately below.
      const bool registered = cc == kDataMsb || cc == kDataLsb || (cc >= 96 && cc <= kRpnMsb);
      if (cc != kBankLsb && !registered && c.controller[cc] >= 0) put(kControlChange, cc, c.controller[cc]);
    }
    if (c.bendRangeMsb >= 0 || c.bendRangeLsb >= 0) {
      // Registered parameter 0,0 is the pitch bend range; it must be selected before the data
      // entry that sets it.
      put(kControlChange, kRpnMsb, 0);
      put(kControlChange, kRpnLsb, 0);
      if (c.bendRangeMsb >= 0) put(kControlChange, kDataMsb, c.bendRangeMsb);
      if (c.bendRangeLsb >= 0) put(kControlChange, kDataLsb, c.bendRangeLsb);
    }
    // The channel's own selection is restored after the bend range was sent, so that later data
    // entry reaches the parameter it would have reached before.
    if (c.rpnMsb >= 0) put(kControlChange, kRpnMsb, c.rpnMsb);
    if (c.rpnLsb >= 0) put(kControlChange, kRpnLsb, c.rpnLsb);
    // The 14-bit bend goes out low seven bits first: the centre, 8192, becomes 0 and 64.
    if (c.bend >= 0) put(kPitchBend, c.bend & 0x7F, c.bend >> 7);
    if (c.pressure >= 0) put(kChannelPressure, c.pressure, 0);
    if (replayHeld && n != kDrumChannel) {
      for (int key = 0; key < 128; ++key) {
        // Notes still held are struck again with the velocity they had.
        if (c.held[key] != 0) put(0x90, key, c.held[key]);
      }
    }
  }
}

void LiveMidiSong::track(uint8_t status, uint8_t data1, uint8_t data2) {
  Channel& c = channels_[status & 0x0F];
  switch (status & 0xF0) {
    case 0x80:
      c.held[data1] = 0;
      break;
    case 0x90:
      // A note-on with velocity 0 means note-off, and storing the 0 marks the key as released
      // without a case of its own. Drum notes are not kept, so a restart does not strike them
      // again.
      if ((status & 0x0F) != kDrumChannel) c.held[data1] = data2;
      break;
    case kControlChange:
      if (data1 == kAllSoundOff || data1 == kAllNotesOff) {
        c.held.fill(0);
      } else if (data1 == kResetControllers) {
        c.resetControllers();
      } else if (data1 == kRpnMsb || data1 == kRpnLsb) {
        (data1 == kRpnMsb ? c.rpnMsb : c.rpnLsb) = data2;
      } else if (data1 == kNrpnMsb || data1 == kNrpnLsb) {
        c.rpnMsb = c.rpnLsb = 127;  // data entry now goes to a parameter not kept
      } else if (data1 == kDataMsb || data1 == kDataLsb) {
        // Data entry is kept only while parameter 0,0 is selected, since the bend range is the one
        // parameter restart() replays.
        if (c.rpnMsb == 0 && c.rpnLsb == 0) (data1 == kDataMsb ? c.bendRangeMsb : c.bendRangeLsb) = data2;
      } else if (data1 < 120) {
        c.controller[data1] = data2;
      }
      break;
    case kProgramChange:
      c.program = data1;
      break;
    case kChannelPressure:
      c.pressure = data1;
      break;
    case kPitchBend:
      c.bend = data1 | (data2 << 7);
      break;
    default:
      break;
  }
}

bool LiveMidiSong::add(int64_t frame, uint8_t status, uint8_t data1, uint8_t data2) {
  // Takes channel messages only, with 7-bit data. The limit on data1 also matters to track(),
  // which uses it as an index for keys and controllers.
  if (status < 0x80 || status > 0xEF || data1 > 127 || data2 > 127) return false;
  // Keeps the list in time order, as file() writes unsigned differences: a message for frame 900
  // after one at 1000 is stored at 1000.
  if (!events_.empty()) frame = std::max(frame, events_.back().frame);
  track(status, data1, data2);
  events_.push_back({frame, status, data1, data2});
  return true;
}

std::vector<uint8_t> LiveMidiSong::file(int64_t endFrame) const {
  std::vector<uint8_t> track;
  // The tempo, then the opening state, then the events.
  const uint8_t tempo[] = {0x00, 0xFF, 0x51, 0x03, static_cast<uint8_t>(kMicrosPerQuarter >> 16),
                           static_cast<uint8_t>(kMicrosPerQuarter >> 8), static_cast<uint8_t>(kMicrosPerQuarter)};
  track.insert(track.end(), std::begin(tempo), std::end(tempo));
  int64_t at = 0;
  for (const std::vector<Event>* list : {&opening_, &events_}) {
    for (const Event& e : *list) {
      // `at` carries over from the opening to the events, so each delta counts from the event
      // written before it, whichever list that was in.
      putVariable(track, static_cast<uint32_t>(e.frame - at));
      at = e.frame;
      track.push_back(e.status);
      track.push_back(e.data1);
      if (!oneDataByte(e.status)) track.push_back(e.data2);
    }
  }
  // The end marker is delayed to endFrame, so the file lasts that long after its last event: an
  // event at 44100 and an end at 88200 leave 44100 ticks. An earlier endFrame gives 0.
  putVariable(track, static_cast<uint32_t>(std::max<int64_t>(endFrame - at, 0)));
  track.insert(track.end(), {0xFF, 0x2F, 0x00});

  std::vector<uint8_t> out = {'M', 'T', 'h', 'd'};
  put32(out, 6);
  // Format 0, one track, and 22050 ticks a quarter note, which is 56 22 in hex.
  out.insert(out.end(), {0, 0, 0, 1, static_cast<uint8_t>(kTicksPerQuarter >> 8),
                         static_cast<uint8_t>(kTicksPerQuarter & 0xFF)});
  out.insert(out.end(), {'M', 'T', 'r', 'k'});
  // The length stands ahead of the data, which is why the track is built in full first.
  put32(out, static_cast<uint32_t>(track.size()));
  out.insert(out.end(), track.begin(), track.end());
  return out;
}

// Only forgets the notes and adds no note-offs to the events; a later restart(true) then has
// nothing to strike again.
void LiveMidiSong::releaseHeld() {
  for (Channel& c : channels_) c.held.fill(0);
}

bool LiveMidiSong::notesHeld() const {
  for (size_t n = 0; n < channels_.size(); ++n) {
    if (n == kDrumChannel) continue;
    for (uint8_t v : channels_[n].held) {
      if (v != 0) return true;
    }
  }
  return false;
}

}  // namespace brevanic::media
