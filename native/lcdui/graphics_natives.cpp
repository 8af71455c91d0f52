// The rendering natives of Graphics: each reads the drawing state from the object's fields,
// adds the translation to every coordinate and draws into the target's surface with the
// graphics core. A Graphics without a target (between resize and setDestination) checks
// its arguments and draws nothing.
#include <cstdint>

#include "graphics/anchors.h"
#include "graphics/drawing_primitives.h"
#include "graphics/image_blit.h"
#include "kernel/calls/native_call.h"
#include "lcdui/lcdui_objects.h"
#include "lcdui/native_entry.h"
#include "lcdui/text_natives.h"

namespace k = brevanic::kernel;
namespace gr = brevanic::graphics;
using namespace brevanic::lcdui;

namespace {

namespace g = graphics_class;
// The virtual slots the runtime's tables expect, in order after Object's three.
constexpr std::uint32_t slotOrder[] = {
    g::kSlot_setScreenGraphicsBehavior___7Z_8V, g::kSlot_translate___7II_8V,
    g::kSlot_getTranslateX___7_8I, g::kSlot_getTranslateY___7_8I, g::kSlot_getColor___7_8I,
    g::kSlot_getRedComponent___7_8I, g::kSlot_getGreenComponent___7_8I,
    g::kSlot_getBlueComponent___7_8I, g::kSlot_getGrayScale___7_8I, g::kSlot_setColor___7III_8V,
    g::kSlot_setColor___7I_8V, g::kSlot_setGrayScale___7I_8V,
    g::kSlot_getFont___7_8Ljavax_microedition_lcdui_Font_4, g::kSlot_setStrokeStyle___7I_8V,
    g::kSlot_getStrokeStyle___7_8I, g::kSlot_setFont___7Ljavax_microedition_lcdui_Font_4_8V,
    g::kSlot_getClipX___7_8I, g::kSlot_getClipY___7_8I, g::kSlot_getClipWidth___7_8I,
    g::kSlot_getClipHeight___7_8I, g::kSlot_clipRect___7IIII_8V, g::kSlot_setClip___7IIII_8V,
    g::kSlot_drawLine___7IIII_8V, g::kSlot_fillRect___7IIII_8V, g::kSlot_drawRect___7IIII_8V,
    g::kSlot_drawRoundRect___7IIIIII_8V, g::kSlot_fillRoundRect___7IIIIII_8V,
    g::kSlot_fillArc___7IIIIII_8V, g::kSlot_drawArc___7IIIIII_8V,
    g::kSlot_drawString___7Ljava_lang_String_4III_8V,
    g::kSlot_drawSubstring___7Ljava_lang_String_4IIIII_8V, g::kSlot_drawChar___7CIII_8V,
    g::kSlot_drawChars___7_3CIIIII_8V, g::kSlot_drawImage___7Ljavax_microedition_lcdui_Image_4III_8V,
    g::kSlot_drawRegion___7Ljavax_microedition_lcdui_Image_4IIIIIIII_8V,
    g::kSlot_copyArea___7IIIIIII_8V, g::kSlot_fillTriangle___7IIIIII_8V,
    g::kSlot_drawRGB___7_3IIIIIIIZ_8V, g::kSlot_getDisplayColor___7I_8I, g::kSlot_resize___7II_8V,
    g::kSlot_setDestination___7Ljavax_microedition_lcdui_Image_4_8V, g::kSlot_reset___7IIII_8V,
    g::kSlot_reset___7_8V, g::kSlot_setHardClip___7_8V, g::kSlot_clearHardClip___7_8V,
    g::kSlot_push_1context___7_8V, g::kSlot_pop_1context___7_8V};
// Fixes the start of the run, so together with the check below, which fixes its end, a shift of
// the whole table is caught at build time as well as a change inside it.
static_assert(slotOrder[0] == 3, "Graphics slots start after Object's three");
// With the first entry at 3 and 47 entries, the last must be 3 + 46 = 49. A slot added, dropped or
// moved in the table breaks the count, the order or this end value and stops the build. An
// intended new slot needs both 47 and 46 changed here.
static_assert(checks::ascending(slotOrder, sizeof(slotOrder) / sizeof(slotOrder[0])) &&
                  sizeof(slotOrder) / sizeof(slotOrder[0]) == 47 && slotOrder[46] == 3 + 46,
              "Graphics slots out of order");

// A negative arc turned into the positive one over the same angles; the start reduced
// into 0..359.
void normaliseArc(std::int32_t& start, std::int32_t& arc) {
  // Worked in 64 bits because both the sum and the negation can leave the 32-bit range: an arc of
  // -2147483648 has no positive counterpart in 32 bits.
  std::int64_t s = start, a = arc;
  if (a < 0) {
    // The start moves to the far end of the sweep before the sign is turned. Start 30 with arc -90
    // becomes start -60 with arc 90, which covers the same angles from -60 to 30.
    s += a;
    a = -a;
  }
  s %= 360;
  // The remainder keeps the sign of the dividend in C++, so -60 % 360 is still -60 and one more
  // turn gives 300. A start of -360 leaves 0 and needs no correction.
  if (s < 0) s += 360;
  start = static_cast<std::int32_t>(s);
  // The arc is not reduced to one turn, so a sweep above 360 reaches the drawing core as it is.
  // The limit matters for a single input, -2147483648, whose negation is one more than an int32
  // holds.
  arc = static_cast<std::int32_t>(a > 0x7FFFFFFF ? 0x7FFFFFFF : a);
}

// Text from `chars` (count of them) at x, y with the font and state of the view.
void drawText(const GraphicsView& view, const std::uint16_t* chars, std::int32_t count,
              std::int32_t x, std::int32_t y, std::int32_t anchor) {
  // Tested before the surface and the count, so a bad anchor throws even when there is no target
  // or the text is empty.
  if (!gr::validTextAnchor(anchor)) gr::fail(gr::Failure::kIllegalArgument);
  if (view.surface == nullptr || count <= 0) return;
  const FontKey key = fontKey(view.font());
  // Text takes the undotted state whatever the stroke style is. The translation is added here, so
  // callers pass x and y just as they came from the Java call.
  vmTextRenderer().drawText(view.drawState(false), key.face, key.style, key.size,
                            plus(x, view.translateX), plus(y, view.translateY), anchor, chars,
                            count);
}

void checkNotNull(k::Address object) {
  // Callers read the string's or array's length straight after this, so they depend on gr::fail
  // not returning.
  if (object == 0) gr::fail(gr::Failure::kNullPointer);
}

}  // namespace

// @native javax.microedition.lcdui.Graphics.drawLine (IIII)V
extern "C" k::NativeResult brevanic_lcdui_drawLine(k::NativeWords words) {
  // The template number counts argument words with the receiver as word 0, so four ints make 5 and
  // the first parameter is read at index 1. The other natives here follow the same numbering.
  return drawWith<5>(words, [](View v, const auto& a) {
    if (v.surface == nullptr) return;
    // Lines and outlines ask the view whether the stroke is dotted, while the fills pass false and
    // so ignore the stroke style.
    gr::DrawState st = v.drawState(v.dotted());
    // Both ends are positions, so both get the translation. In the rectangle and arc calls the
    // third and fourth values are sizes and go through unchanged.
    gr::drawLine(st, plus(a.intAt(1), v.translateX), plus(a.intAt(2), v.translateY),
                 plus(a.intAt(3), v.translateX), plus(a.intAt(4), v.translateY));
  });
}

// @native javax.microedition.lcdui.Graphics.fillRect (IIII)V
extern "C" k::NativeResult brevanic_lcdui_fillRect(k::NativeWords words) {
  return drawWith<5>(words, [](View v, const auto& a) {
    if (v.surface == nullptr) return;
    gr::DrawState st = v.drawState(false);
    gr::fillRect(st, plus(a.intAt(1), v.translateX), plus(a.intAt(2), v.translateY), a.intAt(3),
                 a.intAt(4));
  });
}

// @native javax.microedition.lcdui.Graphics.drawRect (IIII)V
extern "C" k::NativeResult brevanic_lcdui_drawRect(k::NativeWords words) {
  return drawWith<5>(words, [](View v, const auto& a) {
    if (v.surface == nullptr) return;
    gr::DrawState st = v.drawState(v.dotted());
    gr::drawRect(st, plus(a.intAt(1), v.translateX), plus(a.intAt(2), v.translateY), a.intAt(3),
                 a.intAt(4));
  });
}

// @native javax.microedition.lcdui.Graphics.drawRoundRect (IIIIII)V
extern "C" k::NativeResult brevanic_lcdui_drawRoundRect(k::NativeWords words) {
  return drawWith<7>(words, [](View v, const auto& a) {
    if (v.surface == nullptr) return;
    gr::DrawState st = v.drawState(v.dotted());
    const std::int32_t x = plus(a.intAt(1), v.translateX), y = plus(a.intAt(2), v.translateY);
    // An outline less than 2 wide or high, zero and negative sizes included, is drawn with square
    // corners and its arc sizes are ignored: 1 by 10 goes to drawRect, 2 by 10 is rounded.
    if (a.intAt(3) < 2 || a.intAt(4) < 2) {
      gr::drawRect(st, x, y, a.intAt(3), a.intAt(4));
    } else {
      gr::drawRoundRect(st, x, y, a.intAt(3), a.intAt(4), a.intAt(5), a.intAt(6));
    }
  });
}

// @native javax.microedition.lcdui.Graphics.fillRoundRect (IIIIII)V
extern "C" k::NativeResult brevanic_lcdui_fillRoundRect(k::NativeWords words) {
  return drawWith<7>(words, [](View v, const auto& a) {
    if (v.surface == nullptr) return;
    gr::DrawState st = v.drawState(false);
    const std::int32_t x = plus(a.intAt(1), v.translateX), y = plus(a.intAt(2), v.translateY);
    // The limit is one higher than for the outline. In MIDP an outline of width w spans w + 1
    // pixels, so an outline of 2 and a fill of 3 both cover three pixels.
    if (a.intAt(3) < 3 || a.intAt(4) < 3) {
      gr::fillRect(st, x, y, a.intAt(3), a.intAt(4));
    } else {
      gr::fillRoundRect(st, x, y, a.intAt(3), a.intAt(4), a.intAt(5), a.intAt(6));
    }
  });
}

// @native javax.microedition.lcdui.Graphics.fillArc (IIIIII)V
extern "C" k::NativeResult brevanic_lcdui_fillArc(k::NativeWords words) {
  return drawWith<7>(words, [](View v, const auto& a) {
    if (v.surface == nullptr) return;
    // Copied into locals because normaliseArc rewrites both values in place.
    std::int32_t start = a.intAt(5), arc = a.intAt(6);
    normaliseArc(start, arc);
    gr::DrawState st = v.drawState(false);
    gr::fillArc(st, plus(a.intAt(1), v.translateX), plus(a.intAt(2), v.translateY), a.intAt(3),
                a.intAt(4), start, arc);
  });
}

// @native javax.microedition.lcdui.Graphics.drawArc (IIIIII)V
extern "C" k::NativeResult brevanic_lcdui_drawArc(k::NativeWords words) {
  return drawWith<7>(words, [](View v, const auto& a) {
    if (v.surface == nullptr) return;
    std::int32_t start = a.intAt(5), arc = a.intAt(6);
    // Same preparation as in fillArc, so an outline and a fill given the same angles reach the
    // core with the same start and sweep. Start 0 with arc -90 arrives as 270 and 90.
    normaliseArc(start, arc);
    gr::DrawState st = v.drawState(v.dotted());
    gr::drawArc(st, plus(a.intAt(1), v.translateX), plus(a.intAt(2), v.translateY), a.intAt(3),
                a.intAt(4), start, arc);
  });
}

// @native javax.microedition.lcdui.Graphics.fillTriangle (IIIIII)V
extern "C" k::NativeResult brevanic_lcdui_fillTriangle(k::NativeWords words) {
  return drawWith<7>(words, [](View v, const auto& a) {
    if (v.surface == nullptr) return;
    gr::DrawState st = v.drawState(false);
    // Three corner points and no sizes, so all six values are translated, x and y in turn.
    gr::fillTriangle(st, plus(a.intAt(1), v.translateX), plus(a.intAt(2), v.translateY),
                     plus(a.intAt(3), v.translateX), plus(a.intAt(4), v.translateY),
                     plus(a.intAt(5), v.translateX), plus(a.intAt(6), v.translateY));
  });
}

// drawString(String, x, y, anchor)
// @native javax.microedition.lcdui.Graphics.drawString (Ljava/lang/String;III)V
extern "C" k::NativeResult brevanic_lcdui_drawString(k::NativeWords words) {
  return drawWith<5>(words, [](View v, const auto& a) {
    const k::Address s = a.referenceAt(1);
    // Must come before the length and characters are read. It also decides which error wins: a
    // null string with a bad anchor gives the null pointer error.
    checkNotNull(s);
    drawText(v, stringChars(s), stringLength(s), a.intAt(2), a.intAt(3), a.intAt(4));
  });
}

// drawSubstring(String, offset, len, x, y, anchor)
// @native javax.microedition.lcdui.Graphics.drawSubstring (Ljava/lang/String;IIIII)V
extern "C" k::NativeResult brevanic_lcdui_drawSubstring(k::NativeWords words) {
  return drawWith<7>(words, [](View v, const auto& a) {
    const k::Address s = a.referenceAt(1);
    checkNotNull(s);
    const std::int32_t offset = a.intAt(2), count = a.intAt(3), length = stringLength(s);
    // Written as a subtraction because offset + count could overflow, for instance with offset 1
    // and count 2147483647. For length 5, offset 3 with count 3 fails since 3 > 2; offset 5 with
    // count 0 passes and draws nothing; offset 6 fails even with count 0, since 0 > -1.
    if (offset < 0 || count < 0 || count > length - offset) {
      k::throwByCode(k::kErrorStringIndexOutOfBounds);
    }
    drawText(v, stringChars(s) + offset, count, a.intAt(4), a.intAt(5), a.intAt(6));
  });
}

// drawChar(char, x, y, anchor)
// @native javax.microedition.lcdui.Graphics.drawChar (CIII)V
extern "C" k::NativeResult brevanic_lcdui_drawChar(k::NativeWords words) {
  return drawWith<5>(words, [](View v, const auto& a) {
    // The char arrives in a full argument word and is cut to its 16 bits. The local copy gives
    // drawText an address to read, valid until this lambda returns.
    const auto c = static_cast<std::uint16_t>(a.intAt(1));
    drawText(v, &c, 1, a.intAt(2), a.intAt(3), a.intAt(4));
  });
}

// drawChars(char[], offset, length, x, y, anchor)
// @native javax.microedition.lcdui.Graphics.drawChars ([CIIIII)V
extern "C" k::NativeResult brevanic_lcdui_drawChars(k::NativeWords words) {
  return drawWith<7>(words, [](View v, const auto& a) {
    const k::Address data = a.referenceAt(1);
    checkNotNull(data);
    const std::int32_t offset = a.intAt(2), count = a.intAt(3), length = arrayLength(data);
    // Same overflow-proof range test as drawSubstring, but a bad range here raises the array index
    // error instead of the string one.
    if (offset < 0 || count < 0 || count > length - offset) {
      gr::fail(gr::Failure::kArrayIndexOutOfBounds);
    }
    // This is a raw address inside a heap array, taken once the checks are done. An allocation
    // placed between here and the drawing could move the array and leave the address stale.
    drawText(v, k::at<std::uint16_t>(arrayData(data)) + offset, count, a.intAt(4), a.intAt(5),
             a.intAt(6));
  });
}

// drawImage(Image, x, y, anchor): the whole image, its transparency honoured.
// @native javax.microedition.lcdui.Graphics.drawImage (Ljavax/microedition/lcdui/Image;III)V
extern "C" k::NativeResult brevanic_lcdui_drawImage(k::NativeWords words) {
  return drawWith<5>(words, [](View v, const auto& a) {
    const k::Address image = a.referenceAt(1);
    const gr::ImageSurface* source = drawableSurface(image);
    // Raised before the target is looked at, so a bad anchor is reported even by a Graphics that
    // has nowhere to draw.
    if (!gr::validImageAnchor(a.intAt(4))) gr::fail(gr::Failure::kIllegalArgument);
    // A source image without a drawable surface is passed over silently here, whereas drawRegion
    // throws for it.
    if (v.surface == nullptr || source == nullptr) return;
    // The region starts at 0, 0 with the source's full size and no transform, which makes this the
    // whole image. The clip is handed over as the view holds it, with no translation added here.
    gr::blit(gr::BlitTarget{v.surface, nullptr, v.clip}, gr::BlitSource{source, alphaOf(image)},
             plus(a.intAt(2), v.translateX), plus(a.intAt(3), v.translateY), a.intAt(4), 0, 0,
             source->width, source->height, gr::kTransNone, true, false);
  });
}

// drawRegion(Image src, xSrc, ySrc, width, height, transform, xDest, yDest, anchor)
// @native javax.microedition.lcdui.Graphics.drawRegion (Ljavax/microedition/lcdui/Image;IIIIIIII)V
extern "C" k::NativeResult brevanic_lcdui_drawRegion(k::NativeWords words) {
  return drawWith<10>(words, [](View v, const auto& a) {
    const k::Address image = a.referenceAt(1);
    const gr::ImageSurface* source = drawableSurface(image);
    const std::int32_t sx = a.intAt(2), sy = a.intAt(3), w = a.intAt(4), h = a.intAt(5);
    const std::int32_t transform = a.intAt(6), anchor = a.intAt(9);
    // An image may not be drawn onto itself. OR-ing the four values sets the sign bit if one or
    // more of them is negative, so a single comparison covers them all; zero sizes pass.
    // Transforms run from 0 to 7.
    if (image == v.target() || (sx | sy | w | h) < 0 || transform < 0 || transform > 7 ||
        !gr::validImageAnchor(anchor)) {
      gr::fail(gr::Failure::kIllegalArgument);
    }
    // Placed before the target test, so an undrawable source throws even when nothing would be
    // drawn.
    if (source == nullptr) gr::fail(gr::Failure::kIllegalArgument);
    if (v.surface == nullptr) return;
    // sx and sy count within the source image and stay as given; the destination point alone is
    // translated.
    gr::blit(gr::BlitTarget{v.surface, nullptr, v.clip}, gr::BlitSource{source, alphaOf(image)},
             plus(a.intAt(7), v.translateX), plus(a.intAt(8), v.translateY), anchor, sx, sy, w, h,
             transform, true, false);
  });
}

// copyArea(xSrc, ySrc, width, height, xDest, yDest, anchor)
// @native javax.microedition.lcdui.Graphics.copyArea (IIIIIII)V
extern "C" k::NativeResult brevanic_lcdui_copyArea(k::NativeWords words) {
  return drawWith<8>(words, [](View v, const auto& a) {
    // Unlike the other drawing calls, this one throws when there is no target, and also while the
    // screenBehavior byte is set.
    if (v.target() == 0 || *k::at<std::int8_t>(v.self + g::kField_screenBehavior) != 0) {
      k::throwNew("java/lang/IllegalStateException", nullptr);
    }
    if (v.surface == nullptr) return;
    // Source and destination lie in the same surface, so both points get the translation. The
    // anchor goes to the core without being tested here.
    gr::copyArea(*v.surface, v.clip, plus(a.intAt(1), v.translateX), plus(a.intAt(2), v.translateY),
                 a.intAt(3), a.intAt(4), plus(a.intAt(5), v.translateX),
                 plus(a.intAt(6), v.translateY), a.intAt(7));
  });
}

// drawRGB(int[] rgbData, offset, scanlength, x, y, width, height, processAlpha)
// @native javax.microedition.lcdui.Graphics.drawRGB ([IIIIIIIZ)V
extern "C" k::NativeResult brevanic_lcdui_drawRGB(k::NativeWords words) {
  return drawWith<9>(words, [](View v, const auto& a) {
    const k::Address data = a.referenceAt(1);
    checkNotNull(data);
    const std::int32_t w = a.intAt(6), h = a.intAt(7);
    // An empty area ends the call before offset and scanlength are used, but after the null check,
    // so a null array still throws. Negative sizes are not stopped here and go on to drawRgb.
    if (w == 0 || h == 0) return;
    if (v.surface == nullptr) return;
    // The array's length goes along with its address, since a bare pointer carries no bound.
    // Offset and scanlength index the array, so they are not translated.
    gr::drawRgb(gr::BlitTarget{v.surface, nullptr, v.clip},
                k::at<std::int32_t>(arrayData(data)), arrayLength(data), a.intAt(2), a.intAt(3),
                plus(a.intAt(4), v.translateX), plus(a.intAt(5), v.translateY), w, h,
                a.intAt(8) != 0);
  });
}
