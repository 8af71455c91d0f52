#include "imagecodec/colour_key.h"

#include <bitset>

#include "graphics/image_surface.h"

namespace brevanic::imagecodec {

namespace {

using Used = std::bitset<65536>;

bool isOpaque(uint32_t entry) { return (entry >> 24) == 0; }
bool isClear(uint32_t entry) { return (entry >> 24) == 0xFF; }

// The colour k steps to: channel k & 3 (0 blue, 1 green, 2 red), or all three together,
// by k >> 3 up (bit 2 clear) or down. Answers false when a single channel leaves 0..255;
// with all channels such a channel becomes 0.
bool stepColour(uint32_t rgb, int k, bool allChannels, uint32_t& out) {
  int step = (k & 4) ? -(k >> 3) : (k >> 3);
  out = 0;
  for (int channel = 0; channel < 3; ++channel) {
    int value = int((rgb >> (8 * channel)) & 0xFF);
    if (allChannels || channel == (k & 3)) {
      value += step;
      if (value < 0 || value > 255) {
        if (!allChannels) return false;
        value = 0;
      }
    }
    out |= uint32_t(value) << (8 * channel);
  }
  return true;
}

bool findFreeColour(uint32_t rgb, const Used& used, uint32_t& free) {
  for (int allChannels = 0; allChannels < 2; ++allChannels)
    for (int k = 8; k < 2048; ++k) {
      if ((k & 3) == 3) continue;
      uint32_t candidate;
      if (stepColour(rgb, k, allChannels, candidate) && !used.test(graphics::rgbTo565(candidate))) {
        free = candidate;
        return true;
      }
    }
  return false;
}

}  // namespace

bool separateGrayKey(uint32_t* palette, int count, int index) {
  uint32_t colour = palette[index];
  uint16_t key = graphics::rgbTo565(colour);
  bool clash = (index > 0 && graphics::rgbTo565(palette[index - 1]) == key) ||
               (index + 1 < count && graphics::rgbTo565(palette[index + 1]) == key);
  if (!clash) return false;
  for (int bit = 0; bit < 8; ++bit)
    if (graphics::rgbTo565(colour ^ (1u << bit)) != key) {
      palette[index] = colour ^ (1u << bit);
      return true;
    }
  return false;
}

bool separatePaletteKeys(uint32_t* palette, int count) {
  Used used;
  for (int i = 0; i < count; ++i)
    if (isOpaque(palette[i])) used.set(graphics::rgbTo565(palette[i]));
  bool moved = false;
  for (int i = 0; i < count; ++i) {
    uint32_t old = palette[i] & 0xFFFFFF;
    uint32_t free;
    if (!isClear(palette[i]) || !used.test(graphics::rgbTo565(old)) || !findFreeColour(old, used, free))
      continue;
    for (int j = i; j < count; ++j)
      if (isClear(palette[j]) && (palette[j] & 0xFFFFFF) == old)
        palette[j] = 0xFF000000 | free;
    moved = true;
  }
  return moved;
}

}  // namespace brevanic::imagecodec
