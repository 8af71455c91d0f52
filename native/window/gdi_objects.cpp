/*
 * Makes, sizes and frees the records behind brush, pen, font and bitmap handles. A creating call
 * fills a fresh record without a lock, then hands it to the shared tables under their mutex and
 * answers only the handle. Stock objects take the same path, made together on the first request
 * and marked so that deletion leaves them alone. A bitmap's record points at a surface, and
 * deletion frees pixels only when the record's own surface holds them.
 */
#include "window/gdi_objects.h"

#include <array>
#include <string_view>

#include "graphics/glyph_source.h"
#include "window/gdi_state.h"

namespace brevanic::window {

using detail::GdiObject;

namespace {

std::unique_ptr<GdiObject> makeObject(GdiObject::Kind kind) {
  auto o = std::make_unique<GdiObject>();
  o->kind = kind;
  return o;
}

// Takes the tables' mutex, which is not recursive, so no caller may hold it already. Gives
// kNoObject when the table has no free slot.
Hgdi add(std::unique_ptr<GdiObject> o) {
  detail::GdiTables& t = detail::gdi();
  std::lock_guard lock(t.mutex);
  return t.addObject(std::move(o));
}

bool hasFace(const char16_t* name, std::u16string_view part) {
  std::u16string_view n(name);
  return n.find(part) != std::u16string_view::npos;
}

// The stock brushes and pens, in the order they are made.
struct StockRow {
  std::int32_t index;
  GdiObject::Kind kind;
  ColorRef colour;
  bool empty;
};
constexpr StockRow kStockRows[] = {
    {WHITE_BRUSH, GdiObject::Kind::brush, rgb(255, 255, 255), false},
    {LTGRAY_BRUSH, GdiObject::Kind::brush, rgb(192, 192, 192), false},
    {GRAY_BRUSH, GdiObject::Kind::brush, rgb(128, 128, 128), false},
    {DKGRAY_BRUSH, GdiObject::Kind::brush, rgb(64, 64, 64), false},
    {BLACK_BRUSH, GdiObject::Kind::brush, rgb(0, 0, 0), false},
    {NULL_BRUSH, GdiObject::Kind::brush, 0, true},
    {WHITE_PEN, GdiObject::Kind::pen, rgb(255, 255, 255), false},
    {BLACK_PEN, GdiObject::Kind::pen, rgb(0, 0, 0), false},
    {NULL_PEN, GdiObject::Kind::pen, 0, true},
};

}  // namespace

// The first call makes all the stock objects. The static's initialiser runs once even when threads
// race, and it locks the tables' mutex through add, so that call must not come with the mutex
// held. Indexes 9 to 12 have no row and stay kNoObject.
Hgdi getStockObject(std::int32_t index) {
  // Made by one loop over the rows, not unrolled: this runs once, at start-up, where every
  // copy of the body would be code translated for that one run.
  static const std::array<Hgdi, SYSTEM_FONT + 1> stock = [] {
    std::array<Hgdi, SYSTEM_FONT + 1> objects{};
#pragma GCC unroll 1
    for (const StockRow& row : kStockRows) {
      auto o = makeObject(row.kind);
      o->colour = row.colour;
      o->empty = row.empty;
      o->stock = true;
      objects[row.index] = add(std::move(o));
    }
    auto font = makeObject(GdiObject::Kind::font);
    font->font = detail::systemFont();
    font->stock = true;
    objects[SYSTEM_FONT] = add(std::move(font));
    return objects;
  }();
  return index >= 0 && index < static_cast<std::int32_t>(stock.size()) ? stock[index] : kNoObject;
}

Hbrush createSolidBrush(ColorRef colour) {
  auto o = makeObject(GdiObject::Kind::brush);
  o->colour = colour & 0xFFFFFF;
  return add(std::move(o));
}

// The width is ignored and the style survives only as the empty mark, so PS_DASH gives the same
// record as PS_SOLID.
Hpen createPen(std::int32_t style, std::int32_t, ColorRef colour) {
  auto o = makeObject(GdiObject::Kind::pen);
  o->colour = colour & 0xFFFFFF;
  o->empty = style == PS_NULL;
  return add(std::move(o));
}

Hfont createFontIndirect(const LogFont& font) {
  auto o = makeObject(GdiObject::Kind::font);
  // Heights -12 and 12 both end as size -12, 0 ends as -14, and 800 is held to -500.
  const std::int32_t height = font.height == 0 ? kSystemFontHeight
                              : font.height < 0 ? -font.height
                                                : font.height;
  const bool mono = hasFace(font.faceName, u"Courier") || hasFace(font.faceName, u"Mono");
  o->font.face = mono ? graphics::kFaceMonospace : graphics::kFaceProportional;
  o->font.style = (font.weight >= 600 ? graphics::kStyleBold : 0) |
                  (font.italic != 0 ? graphics::kStyleItalic : 0) |
                  (font.underline != 0 ? graphics::kStyleUnderlined : 0);
  o->font.size = -std::min(height, 500);
  return add(std::move(o));
}

Hbitmap createCompatibleBitmap(std::int32_t width, std::int32_t height) {
  if (width < 1 || height < 1 || width > graphics::kMaxImageSide ||
      height > graphics::kMaxImageSide)
    return kNoObject;
  auto o = makeObject(GdiObject::Kind::bitmap);
  if (!graphics::createBitmap(o->own, width, height)) return kNoObject;
  // The pointer aims into the heap record itself, which stays put when the unique_ptr moves into
  // the table.
  o->surface = &o->own;
  return add(std::move(o));
}

Hbitmap createBitmapOverSurface(graphics::ImageSurface* surface) {
  if (surface == nullptr) return kNoObject;
  auto o = makeObject(GdiObject::Kind::bitmap);
  // The record's own surface stays without pixels, which is how deleteObject knows to leave this
  // one to its owner.
  o->surface = surface;
  return add(std::move(o));
}

bool deleteObject(Hgdi object) {
  detail::GdiTables& t = detail::gdi();
  std::lock_guard lock(t.mutex);
  GdiObject* o = t.object(object);
  if (o == nullptr) return false;
  if (o->stock) return true;
  // The pixels must go first, as removing the record destroys the surface that names them.
  if (o->own.bitmap != nullptr) graphics::deleteBitmap(o->own);
  t.removeObject(object);
  return true;
}

BitmapSize getBitmapSize(Hbitmap bitmap) {
  detail::GdiTables& t = detail::gdi();
  std::lock_guard lock(t.mutex);
  const GdiObject* o = t.object(bitmap);
  if (o == nullptr || o->kind != GdiObject::Kind::bitmap || o->surface == nullptr) return {0, 0};
  return {o->surface->width, o->surface->height};
}

}  // namespace brevanic::window
