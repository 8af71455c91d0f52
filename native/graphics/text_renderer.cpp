#include "graphics/text_renderer.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "graphics/code_points.h"

namespace brevanic::graphics {
namespace {

std::size_t bucketOf(char32_t c) { return (c ^ c >> 4 ^ c >> 8 ^ c >> 12 ^ c >> 16) & 7; }

std::u16string_view unitsOf(const std::uint16_t* chars, std::int32_t count) {
  return count > 0 ? std::u16string_view(reinterpret_cast<const char16_t*>(chars), static_cast<std::size_t>(count))
                   : std::u16string_view();
}

std::uint32_t keyOf(std::int32_t face, std::int32_t style, std::int32_t size) {
  return static_cast<std::uint32_t>(face) | static_cast<std::uint32_t>(size) << 8 |
         static_cast<std::uint32_t>(style);
}

}  // namespace

std::int32_t characterHeight(std::int32_t size) {
  if (size < 0) return size < -kMaxCharacterHeight ? kMaxCharacterHeight : -size;
  return size == kSizeSmall ? 14 : 16;
}

TextRenderer::TextRenderer(std::unique_ptr<GlyphSource> source)
    : source_(std::move(source)), store_(kStoreBytes) {
  flushGlyphs();
  canvas_.assign(static_cast<std::size_t>(canvasWidth_ / 8) * canvasRows_, 0);
}

TextRenderer::~TextRenderer() {
  for (FontSlot& slot : slots_)
    if (slot.used) source_->closeFont(slot.font);
}

void TextRenderer::flushGlyphs() {
  // The highest index heads the free list.
  for (std::size_t i = 0; i < kGlyphs; ++i) {
    glyphs_[i].next = i == 0 ? kNone : static_cast<std::uint8_t>(i - 1);
  }
  freeHead_ = static_cast<std::uint8_t>(kGlyphs - 1);
  storeUsed_ = 0;
  std::fill(store_.begin(), store_.end(), 0);
  for (FontSlot& slot : slots_) slot.chains.fill(kNone);
}

void TextRenderer::releaseChains(FontSlot& slot) {
  for (std::uint8_t& head : slot.chains) {
    while (head != kNone) {
      const std::uint8_t next = glyphs_[head].next;
      glyphs_[head].next = freeHead_;
      freeHead_ = head;
      head = next;
    }
  }
}

TextRenderer::FontSlot& TextRenderer::selectFont(std::int32_t face, std::int32_t style,
                                                 std::int32_t size) {
  if (current_ < kSlots) {
    const FontSlot& c = slots_[current_];
    if (c.face == face && c.style == style && c.size == size) return slots_[current_];
  }
  for (std::size_t i = 0; i < kSlots; ++i) {
    const FontSlot& s = slots_[i];
    if (s.used && s.face == face && s.style == style && s.size == size) {
      current_ = i;
      return slots_[i];
    }
  }
  FontSlot& last = slots_[kSlots - 1];
  if (last.used) {
    releaseChains(last);
    source_->closeFont(last.font);
  }
  std::move_backward(slots_.begin(), slots_.end() - 1, slots_.end());
  FontSlot& slot = slots_[0];
  slot = FontSlot{};
  slot.used = true;
  slot.chains.fill(kNone);
  slot.key = keyOf(face, style, size);
  slot.face = face;
  slot.style = style;
  slot.size = size;
  slot.font = source_->openFont(face, style, characterHeight(size));
  slot.metrics = source_->metrics(slot.font);
  current_ = 0;
  return slot;
}

const TextRenderer::GlyphRecord& TextRenderer::glyph(FontSlot& slot, char32_t c) {
  std::uint8_t& chain = slot.chains[bucketOf(c)];
  for (std::uint8_t i = chain; i != kNone; i = glyphs_[i].next) {
    if (glyphs_[i].code == c) return glyphs_[i];
  }
  // Rasterise: the canvas grows to the advance's room and the line height, then is cleared.
  const std::int32_t advance = std::clamp(source_->advance(slot.font, c), 0, 0xFFFF);
  const std::int32_t rows = std::clamp(slot.metrics.ascent + slot.metrics.descent, 0, 0xFFFF);
  const std::int32_t room = std::min(((advance + 3) * 2) & ~7, 0x20000);
  if (canvasWidth_ < room || canvasRows_ < rows) {
    canvasWidth_ = std::max(canvasWidth_, room);
    canvasRows_ = std::max(canvasRows_, rows);
  }
  const std::int32_t stride = ((canvasWidth_ / 8) + 3) & ~3;
  canvas_.assign(static_cast<std::size_t>(stride) * canvasRows_, 0);
  source_->draw(slot.font, c, GlyphCanvas{canvas_.data(), canvasWidth_, canvasRows_, stride});
  // Ink width: the last byte column with ink, and in it the lowest set bit.
  std::int32_t width = 0;
  for (std::int32_t col = stride - 1; col >= 0 && width == 0; --col) {
    std::uint8_t ink = 0;
    for (std::int32_t r = 0; r < rows; ++r) ink |= canvas_[static_cast<std::size_t>(r) * stride + col];
    if (ink != 0) width = col * 8 + 8 - __builtin_ctz(ink);
  }
  if (width == 0) width = std::min(advance, canvasWidth_);
  const std::int32_t rowBytes = (width + 7) / 8;
  std::uint32_t size = static_cast<std::uint32_t>(rows) * static_cast<std::uint32_t>(rowBytes);
  if (size > kStoreBytes) {  // larger than the whole store: kept without ink
    size = 0;
  }
  if (freeHead_ == kNone || kStoreBytes - storeUsed_ < size) flushGlyphs();
  const std::uint8_t index = freeHead_;
  GlyphRecord& g = glyphs_[index];
  freeHead_ = g.next;
  g.next = chain;
  chain = index;
  g.offset = storeUsed_;
  g.code = c;
  g.rows = static_cast<std::uint16_t>(size == 0 ? 0 : rows);
  g.advance = static_cast<std::uint16_t>(advance);
  g.width = static_cast<std::uint16_t>(width);
  for (std::int32_t r = 0; r < g.rows; ++r) {
    std::memcpy(&store_[storeUsed_ + static_cast<std::uint32_t>(r * rowBytes)],
                &canvas_[static_cast<std::size_t>(r) * stride], static_cast<std::size_t>(rowBytes));
  }
  storeUsed_ += size;
  return g;
}

FontMetrics TextRenderer::fontMetrics(std::int32_t face, std::int32_t style, std::int32_t size) {
  return selectFont(face, style, size).metrics;
}

TextExtent TextRenderer::measureChars(std::int32_t face, std::int32_t style, std::int32_t size,
                                      const std::uint16_t* chars, std::int32_t count) {
  FontSlot& slot = selectFont(face, style, size);
  const std::u16string_view text = unitsOf(chars, count);
  std::int64_t pen = 0;
  std::int64_t ink = 0;
  for (std::size_t i = 0; i < text.size(); i += characterUnits(text, i)) {
    const GlyphRecord& g = glyph(slot, codePointAt(text, i));
    ink = std::max(ink, pen + g.width);
    pen += g.advance;
  }
  const auto clamp32 = [](std::int64_t v) { return static_cast<std::int32_t>(std::min<std::int64_t>(v, INT32_MAX)); };
  return TextExtent{clamp32(ink), clamp32(pen)};
}

namespace {

// A glyph wholly inside the clip, drawn opaque: the set bits of each row's bytes (the first
// pixel in bit 7), a byte without ink skipped at once, the bits past the width masked off.
void drawOpaqueGlyph(const TextRenderer::GlyphRecord& g, const std::uint8_t* bits,
                     const ImageSurface& surface,
                     std::int32_t x, std::int32_t y, std::uint16_t pixel) {
  const std::int32_t rowBytes = (g.width + 7) / 8;
  const std::uint32_t lastMask = 0xFF00u >> (g.width - 8 * (rowBytes - 1));
  for (std::int32_t r = 0; r < g.rows; ++r, bits += rowBytes) {
    std::uint16_t* row = surfaceRow(surface, y + r) + x;
    for (std::int32_t k = 0; k < rowBytes; ++k) {
      std::uint32_t ink = bits[k];
      if (k == rowBytes - 1) ink &= lastMask;
      while (ink != 0) {
        const std::int32_t b = __builtin_clz(ink) - 24;
        row[8 * k + b] = pixel;
        ink &= ~(0x80u >> b);
      }
    }
  }
}

}  // namespace

// On 2 KB, more than its code (about 1.4 KB): the loop over a string's glyphs never straddles a
// 4 KB page, where qemu-arm leaves generated code on every turn (docs/build.md, "Loops across
// a page under qemu").
__attribute__((aligned(2048))) void TextRenderer::drawText(const DrawState& st, std::int32_t face, std::int32_t style,
                            std::int32_t size, std::int32_t x, std::int32_t y, std::int32_t anchor,
                            const std::uint16_t* chars, std::int32_t count) {
  FontSlot& slot = selectFont(face, style, size);
  std::int64_t top = y;
  if (anchor & kAnchorBottom) top -= slot.metrics.ascent + slot.metrics.descent;
  else if (anchor & kAnchorBaseline) top -= slot.metrics.ascent;
  std::int64_t pen = x;
  if (anchor & (kAnchorHCenter | kAnchorRight)) {
    const std::int32_t ink = measureChars(face, style, size, chars, count).ink;
    pen -= (anchor & kAnchorHCenter) ? ink >> 1 : ink;
  }
  const Clip& clip = st.clip;
  if (clip.empty()) return;
  const std::uint32_t a5 = st.alpha >> 3;
  const std::u16string_view text = unitsOf(chars, count);
  for (std::size_t i = 0; i < text.size() && pen < clip.right; i += characterUnits(text, i)) {
    const GlyphRecord& g = glyph(slot, codePointAt(text, i));
    const std::int32_t rowBytes = (g.width + 7) / 8;
    const bool inside = pen >= clip.left && pen + g.width <= clip.right && top >= clip.top &&
                        top + g.rows <= clip.bottom;
    if (inside && st.alpha == 255) {
      drawOpaqueGlyph(g, &store_[g.offset], *st.surface, static_cast<std::int32_t>(pen),
                      static_cast<std::int32_t>(top), st.pixel);
      pen += g.advance;
      continue;
    }
    for (std::int32_t r = 0; r < g.rows; ++r) {
      const std::int64_t py = top + r;
      if (!inside && (py < clip.top || py >= clip.bottom)) continue;
      const std::uint8_t* bits = &store_[g.offset + static_cast<std::uint32_t>(r * rowBytes)];
      std::uint16_t* row = surfaceRow(*st.surface, static_cast<std::int32_t>(py));
      for (std::int32_t b = 0; b < g.width; ++b) {
        if ((bits[b >> 3] & (0x80 >> (b & 7))) == 0) continue;
        const std::int64_t px = pen + b;
        if (!inside && (px < clip.left || px >= clip.right)) continue;
        std::uint16_t& p = row[px];
        p = st.alpha == 255 ? st.pixel : blend565(p, st.pixel, a5);
      }
    }
    pen += g.advance;
  }
}

}  // namespace brevanic::graphics
