// The work of DrawingFigures.java done through the graphics core directly, without the Java
// path: 200 frames of 200 lines and of 16 strings of 20 characters into a 240 x 320 surface.
// Prints "lines ms checksum" and "strings ms checksum" as the Java side does (the same
// checksum over getRgb's rows). ARM only; bench/drawing/run runs both sides.
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <utility>

#include "graphics/drawing_primitives.h"
#include "graphics/freetype_glyph_source.h"
#include "graphics/image_blit.h"
#include "graphics/text_renderer.h"

namespace g = brevanic::graphics;

namespace {

constexpr int kWidth = 240, kHeight = 320, kFrames = 200, kLines = 200, kStrings = 16;
constexpr std::int32_t kTopLeft = 16 | 4;

long nowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

void report(const char* name, long start, const g::ImageSurface& surface) {
  const long time = nowMs() - start;
  std::int32_t row[kWidth];
  std::uint32_t sum = 0;
  for (int y = 0; y < kHeight; y += 7) {
    g::getRgb(g::BlitSource{&surface, nullptr}, row, kWidth, 0, kWidth, 0, y, kWidth, 1);
    for (std::int32_t v : row) sum = sum * 31 + static_cast<std::uint32_t>(v);
  }
  std::printf("%s %ld ms %d\n", name, time, static_cast<std::int32_t>(sum));
}

// A plain Bresenham line of one opaque 5-6-5 pixel, both ends inside the surface, drawn
// from the end with the smaller major coordinate as the core draws it.
void plainLine(std::uint16_t* pixels, int stride, int x0, int y0, int x1, int y1,
               std::uint16_t pixel) {
  if ((x1 > x0 ? x1 - x0 : x0 - x1) >= (y1 > y0 ? y1 - y0 : y0 - y1) ? x1 < x0 : y1 < y0) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  int dx = x1 > x0 ? x1 - x0 : x0 - x1, dy = y1 > y0 ? y1 - y0 : y0 - y1;
  const int sx = x1 > x0 ? 1 : -1, sy = y1 > y0 ? stride : -stride;
  std::uint16_t* p = pixels + y0 * stride + x0;
  const bool xMajor = dx >= dy;
  const int major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
  const int step = xMajor ? sx : sy, side = xMajor ? sy : sx;
  int error = 2 * minor - major;
  for (int k = 0; k <= major; ++k, p += step) {
    *p = pixel;
    if (error < 0) {
      error += 2 * minor;
    } else {
      p += side;
      error += 2 * (minor - major);
    }
  }
}

}  // namespace

int main() {
  g::ImageSurface screen{};
  g::createBitmap(screen, kWidth, kHeight);
  g::DrawState white = g::makeDrawState(screen, g::surfaceClip(screen), 0xFFFFFFFFu, false);
  g::fillRect(white, 0, 0, kWidth, kHeight);
  long start = nowMs();
  for (int f = 0; f < kFrames; ++f) {
    g::DrawState st = g::makeDrawState(screen, g::surfaceClip(screen), 0xFF000000u | (f * 0x010203), false);
    for (int i = 0; i < kLines; ++i) {
      const int x = (i * 37 + f) % kWidth, y = (i * 53 + f) % kHeight;
      g::drawLine(st, x, y, (x + i * 7) % kWidth, (y + i * 11) % kHeight);
    }
  }
  report("lines", start, screen);
  start = nowMs();
  for (int f = 0; f < kFrames; ++f) {
    const auto pixel = static_cast<std::uint16_t>(g::rgbTo565(f * 0x010203));
    for (int i = 0; i < kLines; ++i) {
      const int x = (i * 37 + f) % kWidth, y = (i * 53 + f) % kHeight;
      plainLine(g::surfaceRow(screen, 0), screen.stride / 2, x, y, (x + i * 7) % kWidth,
                (y + i * 11) % kHeight, pixel);
    }
  }
  report("plainlines", start, screen);
  g::TextRenderer text(std::make_unique<g::FreeTypeGlyphSource>());
  const std::u16string line = u"The quick brown fox!";
  const auto* chars = reinterpret_cast<const std::uint16_t*>(line.data());
  text.drawText(white, 0, 0, 0, 2, 0, kTopLeft, chars, 20);  // the glyphs made once, untimed
  start = nowMs();
  for (int f = 0; f < kFrames; ++f) {
    g::DrawState st = g::makeDrawState(screen, g::surfaceClip(screen), 0xFF000000u | (f * 0x010203), false);
    for (int y = 0; y < kStrings; ++y) text.drawText(st, 0, 0, 0, 2, y * 19, kTopLeft, chars, 20);
  }
  report("strings", start, screen);
  return 0;
}
