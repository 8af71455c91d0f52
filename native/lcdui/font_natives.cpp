// The natives of Font: metrics and widths from the VM thread's text renderer.
#include <memory>

#include "graphics/freetype_glyph_source.h"
#include "kernel/calls/native_call.h"
#include "layout/string_layout.h"
#include "lcdui/lcdui_objects.h"
#include "lcdui/native_entry.h"
#include "lcdui/text_natives.h"

namespace k = brevanic::kernel;
namespace gr = brevanic::graphics;

namespace brevanic::lcdui {

// The function-local static is built on the first call and then shared, so the glyph source is
// created once, when text is first measured or drawn.
graphics::TextRenderer& vmTextRenderer() {
  static gr::TextRenderer renderer(std::make_unique<gr::FreeTypeGlyphSource>());
  return renderer;
}

// Reads the fields afresh on each call; the key holds plain values and no reference into the heap.
FontKey fontKey(k::Address font) {
  return FontKey{intField(font, font_class::kField_face), intField(font, font_class::kField_style),
                 intField(font, font_class::kField_size)};
}

// Points into the heap string itself, not a copy. Callers rule out null first and take the length
// from stringLength.
const std::uint16_t* stringChars(k::Address string) {
  return k::at<std::uint16_t>(k::firstCharacter(*k::at<k::StringObject>(string)));
}

std::int32_t stringLength(k::Address string) { return k::at<k::StringObject>(string)->count; }

}  // namespace brevanic::lcdui

using namespace brevanic::lcdui;

// @native javax.microedition.lcdui.Font.initMetrics ()V
extern "C" k::NativeResult brevanic_lcdui_fontInitMetrics(k::NativeWords words) {
  return drawingCall<1>(words, [](const auto& args) {
    const k::Address self = args.referenceAt(0);
    const FontKey key = fontKey(self);
    const gr::FontMetrics m = vmTextRenderer().fontMetrics(key.face, key.style, key.size);
    // With ascent 12, descent 3 and leading 1, the baseline is 12 and the height 16.
    intField(self, font_class::kField_baseline) = m.ascent;
    intField(self, font_class::kField_fontHeight) = m.ascent + m.descent + m.leading;
  });
}

// measure(String str, char[] chars, int ch, int offset, int count): the range is checked by
// class code.
// @native javax.microedition.lcdui.Font.measure (Ljava/lang/String;[CIII)I
extern "C" k::NativeResult brevanic_lcdui_fontMeasure(k::NativeWords words) {
  return drawingCall<6>(words, [](const auto& args) -> std::int32_t {
    // Argument 0 is the Font itself, so the declared parameters start at 1.
    const FontKey key = fontKey(args.referenceAt(0));
    const std::int32_t offset = args.intAt(4), count = args.intAt(5);
    if (count <= 0) return 0;
    // Used when both references are null; offset is then ignored, and count must be 1 because only
    // one character is stored here.
    std::uint16_t single = static_cast<std::uint16_t>(args.intAt(3));
    const std::uint16_t* chars = &single;
    if (args.referenceAt(1) != 0) {
      // A string takes precedence over the array. The offset counts 16-bit characters, so 3 skips
      // six bytes.
      chars = stringChars(args.referenceAt(1)) + offset;
    } else if (args.referenceAt(2) != 0) {
      chars = k::at<std::uint16_t>(arrayData(args.referenceAt(2))) + offset;
    }
    return vmTextRenderer().measureChars(key.face, key.style, key.size, chars, count).advance;
  });
}
