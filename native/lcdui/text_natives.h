// The VM thread's text renderer (the native windows' UI thread has its own) and the
// characters of class-side strings and arrays.
#pragma once

#include <cstdint>

#include "graphics/text_renderer.h"
#include "layout/memory_words.h"

namespace brevanic::lcdui {

// Made on first use, over FreeType and the DejaVu faces.
graphics::TextRenderer& vmTextRenderer();

// The font's face, style and size fields.
struct FontKey {
  std::int32_t face, style, size;
};
FontKey fontKey(kernel::Address font);

// The characters of a string (image strings included) and their count.
const std::uint16_t* stringChars(kernel::Address string);
std::int32_t stringLength(kernel::Address string);

}  // namespace brevanic::lcdui
