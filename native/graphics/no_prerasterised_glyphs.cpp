// The empty table the prerasteriser links: it renders every glyph through FreeType.
#include "graphics/prerasterised_glyphs.h"

namespace brevanic::graphics {

const PrerasterisedFont* const kPrerasterisedFonts = nullptr;
const std::size_t kPrerasterisedFontCount = 0;

}  // namespace brevanic::graphics
