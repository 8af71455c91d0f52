// Colour keys on RGB 5-6-5 surfaces: a key makes every pixel of its 5-6-5 value transparent,
// so a decoder keeps the key's value apart from the opaque colours around it.
#pragma once

#include <cstdint>

namespace brevanic::imagecodec {

// A gray palette's transparent entry that shares its 5-6-5 value with a neighbouring gray
// gets one bit of its colour flipped (the lowest bit whose flip changes the 5-6-5 value).
// Answers whether the entry changed.
bool separateGrayKey(uint32_t* palette, int count, int index);

// Moves fully transparent palette entries (T = 0xFF) whose 5-6-5 value an opaque entry (T =
// 0) also has to a 5-6-5 value no opaque entry uses. Answers whether any entry moved.
bool separatePaletteKeys(uint32_t* palette, int count);

}  // namespace brevanic::imagecodec
