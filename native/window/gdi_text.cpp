/*
 * Measures text and draws it on device contexts, from one run at a point up to wrapped and aligned
 * paragraphs. Layout first turns the string into lines, measuring with the context's font, then
 * either reports the extent or hands the lines one by one to extTextOut. That call works inside
 * drawOn, which supplies the surface and clip and records the bounds the drawing answers.
 * Measuring and drawing share one renderer per thread.
 */
#include "window/gdi_text.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "graphics/clip.h"
#include "graphics/code_points.h"
#include "graphics/drawing_primitives.h"
#include "graphics/freetype_glyph_source.h"
#include "graphics/text_renderer.h"
#include "window/gdi_state.h"
#include "window/region.h"

namespace brevanic::window {

using detail::FontSpec;
using detail::Target;

namespace {

graphics::TextRenderer& renderer() {
  thread_local graphics::TextRenderer instance(std::make_unique<graphics::FreeTypeGlyphSource>());
  return instance;
}

// A null text counts as empty whatever the count; any negative count, not just -1, means
// zero-terminated.
std::int32_t lengthOf(const char16_t* text, std::int32_t count) {
  if (text == nullptr) return 0;
  if (count >= 0) return count;
  std::int32_t n = 0;
  while (text[n] != 0) ++n;
  return n;
}

std::int32_t advanceOf(const FontSpec& f, const std::u16string& s) {
  return renderer()
      .measureChars(f.face, f.style, f.size, reinterpret_cast<const std::uint16_t*>(s.data()),
                    static_cast<std::int32_t>(s.size()))
      .advance;
}

std::int32_t lineHeight(const FontSpec& f) {
  const graphics::FontMetrics m = renderer().fontMetrics(f.face, f.style, f.size);
  return m.ascent + m.descent;
}

bool fontOf(Hdc dc, FontSpec& font) {
  Target t;
  if (!detail::readTarget(dc, t)) return false;
  font = t.font;
  return true;
}

}  // namespace

bool getTextExtentPoint32(Hdc dc, const char16_t* text, std::int32_t count, Size& size) {
  FontSpec f;
  if (!fontOf(dc, f)) return false;
  size = {advanceOf(f, std::u16string(text, lengthOf(text, count))), lineHeight(f)};
  return true;
}

bool getTextMetrics(Hdc dc, TextMetric& metric) {
  FontSpec f;
  if (!fontOf(dc, f)) return false;
  const graphics::FontMetrics m = renderer().fontMetrics(f.face, f.style, f.size);
  // The widths are the advances of x and W, not figures from the font itself, and the weight is
  // either 700 or 400, so a font asked for at 600 reads back as 700.
  metric = {m.ascent + m.descent, m.ascent, m.descent, 0, m.leading,
            advanceOf(f, u"x"), advanceOf(f, u"W"),
            (f.style & graphics::kStyleBold) != 0 ? FW_BOLD : FW_NORMAL};
  return true;
}

bool extTextOut(Hdc dc, std::int32_t x, std::int32_t y, std::uint32_t options, const Rect* rect,
                const char16_t* text, std::int32_t count) {
  const std::int32_t n = lengthOf(text, count);
  return detail::drawOn(dc, [&](const Target& t) {
    const FontSpec& f = t.font;
    const auto* chars = reinterpret_cast<const std::uint16_t*>(text);
    const std::int32_t advance =
        n > 0 ? renderer().measureChars(f.face, f.style, f.size, chars, n).advance : 0;
    const Rect box = Rect{x, y, x + advance, y + lineHeight(f)}.offset(t.origin.x, t.origin.y);
    const Rect limit = rect != nullptr ? rect->offset(t.origin.x, t.origin.y) : Rect{};
    std::vector<Rect> clip = t.clip;
    // ETO_CLIPPED narrows a copy of the clip; the untouched one still serves the opaque fill and
    // the final bounds.
    if ((options & ETO_CLIPPED) != 0 && rect != nullptr)
      for (Rect& c : clip) c = intersect(c, limit);
    Rect touched;
    auto fill = [&](const Rect& area, const std::vector<Rect>& within) {
      for (const Rect& c : within) {
        graphics::DrawState st = graphics::makeDrawState(
            *t.surface, graphics::Clip{c.left, c.top, c.right, c.bottom},
            0xFF000000 | colorRefToRgb(t.backColour), false);
        graphics::fillRect(st, area.left, area.top, area.width(), area.height());
      }
      touched = unite(touched, area);
    };
    // An opaque rectangle replaces the box fill, so text running past it gets no background there.
    if ((options & ETO_OPAQUE) != 0 && rect != nullptr)
      fill(limit, t.clip);
    else if (t.backMode == OPAQUE)
      fill(box, clip);
    if (n > 0) {
      // The whole text is drawn once for each clip rectangle; as these are disjoint, no pixel has
      // its text blended twice.
      for (const Rect& c : clip) {
        if (c.empty()) continue;
        graphics::DrawState st = graphics::makeDrawState(
            *t.surface, graphics::Clip{c.left, c.top, c.right, c.bottom},
            0xFF000000 | colorRefToRgb(t.textColour), false);
        renderer().drawText(st, f.face, f.style, f.size, box.left, box.top,
                            graphics::kAnchorTop | graphics::kAnchorLeft, chars, n);
      }
      touched = unite(touched, box);
    }
    // The touched area may reach past what was drawn, so it is cut to the clip's bounds before
    // drawOn notes it as changed.
    return intersect(touched, detail::regionBounds(t.clip));
  });
}

namespace {

// "a&&b" gives "a&b" and "&File" gives "File"; a lone & at the end is dropped.
std::u16string withoutPrefixes(const std::u16string& s) {
  std::u16string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == u'&') {
      if (i + 1 < s.size() && s[i + 1] == u'&') out.push_back(u'&');
      if (i + 1 < s.size()) ++i;
      if (s[i] == u'&') continue;
    }
    out.push_back(s[i]);
  }
  return out;
}

// The longest start of `word` (at least one character; a surrogate pair stays whole) no
// wider than `width`.
std::size_t fittingPrefix(const FontSpec& f, const std::u16string& word, std::int32_t width) {
  // The first character is taken unmeasured, so a non-empty word never gives 0 and the loop in
  // wrap gets a shorter word each time.
  std::size_t n = graphics::characterUnits(word, 0);
  while (n < word.size()) {
    const std::size_t next = n + graphics::characterUnits(word, n);
    if (advanceOf(f, word.substr(0, next)) > width) break;
    n = next;
  }
  return n;
}

// Breaks one paragraph into lines no wider than `width` at spaces; `breakWords` also
// breaks a word that is wider than a line on its own.
void wrap(const FontSpec& f, const std::u16string& paragraph, std::int32_t width,
          bool breakWords, std::vector<std::u16string>& lines) {
  std::u16string line;
  std::size_t i = 0;
  while (i < paragraph.size()) {
    std::size_t spaceEnd = i;
    while (spaceEnd < paragraph.size() && paragraph[spaceEnd] == u' ') ++spaceEnd;
    std::size_t wordEnd = spaceEnd;
    while (wordEnd < paragraph.size() && paragraph[wordEnd] != u' ') ++wordEnd;
    // The candidate keeps the spaces before the word; a break drops them. With one unit per
    // character and width 4, "aa bb" measures 5, so "aa" is pushed and "bb" starts the next line.
    const std::u16string candidate = line + paragraph.substr(i, wordEnd - i);
    if (advanceOf(f, candidate) <= width) {
      line = candidate;
    } else if (!line.empty() &&
               advanceOf(f, paragraph.substr(spaceEnd, wordEnd - spaceEnd)) <= width) {
      lines.push_back(line);
      line = paragraph.substr(spaceEnd, wordEnd - spaceEnd);
    } else if (breakWords) {
      // The long word starts on a new line, and its last piece stays open for the words after it:
      // "abcdefg" at width 3 gives "abc" and "def", with "g" as the current line.
      if (!line.empty()) lines.push_back(line);
      std::u16string word = paragraph.substr(spaceEnd, wordEnd - spaceEnd);
      while (advanceOf(f, word) > width) {
        const std::size_t n = fittingPrefix(f, word, width);
        lines.push_back(word.substr(0, n));
        word.erase(0, n);
      }
      line = word;
    } else {
      if (!line.empty()) lines.push_back(line);
      // push_back copied the line, so this test still sees whether there was one. With none, the
      // candidate is the word and any spaces before it.
      line = line.empty() ? candidate : paragraph.substr(spaceEnd, wordEnd - spaceEnd);
    }
    i = wordEnd;
  }
  // Runs for an empty paragraph too, so a blank line keeps its height.
  lines.push_back(line);
}

}  // namespace

std::int32_t drawText(Hdc dc, const char16_t* text, std::int32_t count, Rect& rect,
                      std::uint32_t format) {
  FontSpec f;
  if (!fontOf(dc, f)) return 0;
  std::u16string s(text, lengthOf(text, count));
  if ((format & DT_NOPREFIX) == 0) s = withoutPrefixes(s);

  std::vector<std::u16string> lines;
  if ((format & DT_SINGLELINE) != 0) {
    std::erase_if(s, [](char16_t c) { return c == u'\r' || c == u'\n'; });
    lines.push_back(s);
  } else {
    std::size_t start = 0;
    for (;;) {
      std::size_t end = s.find(u'\n', start);
      std::u16string paragraph = s.substr(start, end == std::u16string::npos ? end : end - start);
      if (!paragraph.empty() && paragraph.back() == u'\r') paragraph.pop_back();
      if ((format & DT_WORDBREAK) != 0)
        wrap(f, paragraph, rect.width(), (format & DT_EDITCONTROL) != 0, lines);
      else
        lines.push_back(paragraph);
      // Tested after the paragraph is added, so text ending in a line feed gets a final empty line
      // that counts in the height.
      if (end == std::u16string::npos) break;
      start = end + 1;
    }
  }

  const std::int32_t step = lineHeight(f);
  const std::int32_t height = step * static_cast<std::int32_t>(lines.size());
  if ((format & DT_CALCRECT) != 0) {
    std::int32_t widest = 0;
    for (const std::u16string& line : lines) widest = std::max(widest, advanceOf(f, line));
    rect.right = rect.left + widest;
    rect.bottom = rect.top + height;
    return height;
  }
  std::int32_t y = rect.top;
  if ((format & DT_SINGLELINE) != 0) {
    // With top 10, bottom 40 and step 14, centring gives 18 and DT_BOTTOM gives 26; DT_BOTTOM wins
    // when both are set.
    if ((format & DT_VCENTER) != 0) y = rect.top + (rect.height() - step) / 2;
    if ((format & DT_BOTTOM) != 0) y = rect.bottom - step;
  }
  // ETO_OPAQUE is never passed, so the background mode alone decides whether a line's box is
  // filled.
  const std::uint32_t options = (format & DT_NOCLIP) != 0 ? 0 : ETO_CLIPPED;
  for (const std::u16string& line : lines) {
    const std::int32_t w = advanceOf(f, line);
    std::int32_t x = rect.left;
    if ((format & DT_CENTER) != 0) x = rect.left + (rect.width() - w) / 2;
    if ((format & DT_RIGHT) != 0) x = rect.right - w;
    extTextOut(dc, x, y, options, &rect, line.c_str(), static_cast<std::int32_t>(line.size()));
    y += step;
  }
  return height;
}

}  // namespace brevanic::window
