// The device's MIDI song as a file: events one tick a frame after the opening state, and a
// song started afresh opening with every channel's state as the events left it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "media/live_midi_song.h"

namespace brevanic::media {
namespace {

struct Read {
  uint16_t division = 0;
  std::vector<std::string> events;  // "tick:status,data1[,data2]" and "end@tick"
};

// Reads the one track of a format 0 file this song writes (no running status).
Read readFile(const std::vector<uint8_t>& f) {
  Read r;
  EXPECT_EQ(std::string(f.begin(), f.begin() + 4), "MThd");
  r.division = static_cast<uint16_t>(f[12] << 8 | f[13]);
  EXPECT_EQ(std::string(f.begin() + 14, f.begin() + 18), "MTrk");
  size_t at = 22;
  int64_t tick = 0;
  while (at < f.size()) {
    uint32_t delta = 0;
    do delta = delta << 7 | (f[at] & 0x7F);
    while (f[at++] & 0x80);
    tick += delta;
    const uint8_t status = f[at++];
    if (status == 0xFF) {
      const uint8_t kind = f[at++];
      const uint8_t length = f[at++];
      at += length;
      if (kind == 0x2F) r.events.push_back("end@" + std::to_string(tick));
      continue;
    }
    std::string e = std::to_string(tick) + ":" + std::to_string(status) + "," + std::to_string(f[at++]);
    const uint8_t kind = status & 0xF0;
    if (kind != 0xC0 && kind != 0xD0) e += "," + std::to_string(f[at++]);
    r.events.push_back(e);
  }
  return r;
}

TEST(LiveMidiSongTest, EventsFallOnTheirFrames) {
  LiveMidiSong song;
  song.restart(false);
  EXPECT_TRUE(song.add(0, 0x99, 37, 100));
  EXPECT_TRUE(song.add(44100, 0x89, 37, 0));
  EXPECT_TRUE(song.add(100, 0xC0, 5, 0));  // before the last one: placed with it
  EXPECT_FALSE(song.add(44200, 0xF8, 0, 0));  // a timing clock
  const Read r = readFile(song.file(88200));
  EXPECT_EQ(r.division, 22050);  // at 120 beats a minute, 44100 ticks a second
  EXPECT_EQ(r.events, (std::vector<std::string>{"0:153,37,100", "44100:137,37,0", "44100:192,5",
                                                "end@88200"}));
}

TEST(LiveMidiSongTest, ANewSongOpensWithTheChannelsState) {
  LiveMidiSong song;
  song.restart(false);
  const uint8_t events[][3] = {
      {0xB1, 0, 1},    {0xC1, 19, 0},  {0xB1, 7, 64},   {0xB1, 101, 0}, {0xB1, 100, 0},
      {0xB1, 6, 12},   {0xE1, 0, 80},  {0x91, 60, 90},  {0x91, 64, 70}, {0x81, 64, 0},
      {0x99, 37, 100}, {0xB2, 7, 20},  {0xB2, 121, 0},  {0xB2, 11, 90}, {0xB3, 7, 50},
      {0xB3, 121, 0},  {0x94, 62, 80}, {0xB4, 123, 0},
  };
  for (const auto& e : events) song.add(10, e[0], e[1], e[2]);
  EXPECT_TRUE(song.notesHeld());
  song.restart(true);
  const Read r = readFile(song.file(1000));
  // Channel 1: bank, program, volume, the bend range through its parameter, the bend, the
  // key still down (not the one let go); channel 2 keeps its volume across the reset of
  // controllers and the expression set after it; channel 3 its volume; channel 4 nothing
  // (all notes off); the drum channel's strike is not repeated.
  EXPECT_EQ(r.events, (std::vector<std::string>{
                          "0:177,0,1", "0:193,19", "0:177,7,64", "0:177,101,0", "0:177,100,0",
                          "0:177,6,12", "0:177,101,0", "0:177,100,0", "0:225,0,80", "0:145,60,90",
                          "0:178,7,20", "0:178,11,90", "0:179,7,50", "end@1000"}));
  song.restart(false);
  EXPECT_EQ(readFile(song.file(0)).events.size(), 13u) << "without the held key";
}

}  // namespace
}  // namespace brevanic::media
