/*
 * Keeps the drawing objects and device contexts in two handle tables behind one mutex, and copies
 * a context's settings out as a snapshot. A drawing call takes the snapshot under the mutex, draws
 * after releasing it and, on the screen, locks again to widen the context's changed area. The
 * table methods take no lock themselves, so their callers must hold it.
 */
#include "window/gdi_state.h"

#include "graphics/glyph_source.h"
#include "window/system_colours.h"

namespace brevanic::window::detail {

// Never deleted, so the tables still exist for code that runs during static destruction.
GdiTables& gdi() {
  static auto* const instance = new GdiTables;
  return *instance;
}

GdiObject* GdiTables::object(Hgdi handle) {
  return objects_.find(static_cast<std::uint32_t>(handle));
}

DeviceContext* GdiTables::context(Hdc handle) {
  return contexts_.find(static_cast<std::uint32_t>(handle));
}

Hgdi GdiTables::addObject(std::unique_ptr<GdiObject> object) {
  return Hgdi{objects_.add(std::move(object))};
}

void GdiTables::removeObject(Hgdi handle) { objects_.remove(static_cast<std::uint32_t>(handle)); }

Hdc GdiTables::addContext(std::unique_ptr<DeviceContext> context) {
  return Hdc{contexts_.add(std::move(context))};
}

void GdiTables::removeContext(Hdc handle) { contexts_.remove(static_cast<std::uint32_t>(handle)); }

bool brushColour(GdiTables& t, std::uintptr_t brush, ColorRef& colour) {
  // Small numbers are system colours: 1 reads colour 0. Handles stay clear of them, as the lowest
  // is 0x10002 (generation 1, slot 0).
  if (brush >= 1 && brush <= static_cast<std::uintptr_t>(kSystemColourCount)) {
    colour = getSysColor(static_cast<std::int32_t>(brush) - 1);
    return true;
  }
  const GdiObject* o = t.object(Hgdi{static_cast<std::uint32_t>(brush)});
  if (o == nullptr || o->kind != GdiObject::Kind::brush || o->empty) return false;
  colour = o->colour;
  return true;
}

bool readTarget(Hdc dc, Target& target) {
  GdiTables& t = gdi();
  std::lock_guard lock(t.mutex);
  const DeviceContext* c = t.context(dc);
  if (c == nullptr) return false;
  target.onScreen = !c->memory;
  if (c->memory) {
    const GdiObject* bitmap = t.object(c->bitmap);
    target.surface = bitmap != nullptr ? bitmap->surface : nullptr;
  }
  target.origin = c->origin;
  target.clip = c->clip;
  target.brushEmpty = !brushColour(t, static_cast<std::uint32_t>(c->brush), target.brushColour);
  const GdiObject* pen = t.object(c->pen);
  target.penEmpty = pen == nullptr || pen->empty;
  target.penColour = pen != nullptr ? pen->colour : 0;
  const GdiObject* font = t.object(c->font);
  // A deleted font falls back to the system font, while a deleted pen counts as empty.
  target.font = font != nullptr ? font->font : systemFont();
  target.textColour = c->textColour;
  target.backColour = c->backColour;
  target.backMode = c->backMode;
  return true;
}

void noteChange(Hdc dc, const Rect& bounds) {
  if (bounds.empty()) return;
  GdiTables& t = gdi();
  std::lock_guard lock(t.mutex);
  // Looked up afresh, because the context may have been removed since readTarget let go of the
  // mutex.
  DeviceContext* c = t.context(dc);
  if (c != nullptr) c->changed = unite(c->changed, bounds);
}

FontSpec systemFont() { return {graphics::kFaceProportional, 0, -kSystemFontHeight}; }

}  // namespace brevanic::window::detail
