/*
 * Repaints the damaged part of the screen: takes the damage, lists the visible windows it touches
 * from back to front, fills the background, then draws each window's border and scroll bar and
 * sends it WM_PAINT. While that message is handled, paintClipFor answers the clip for that window
 * alone. The window manager's mutex is held to read window records, not while messages are sent or
 * queues are woken.
 */
#include "window/compositor.h"

#include <mutex>
#include <utility>
#include <vector>

#include "graphics/drawing_primitives.h"
#include "window/gdi_objects.h"
#include "window/message_numbers.h"
#include "window/message_queue.h"
#include "window/screen.h"
#include "window/scroll_bar_track.h"
#include "window/styles.h"
#include "window/system_colours.h"
#include "window/thread_queue.h"
#include "window/window_manager.h"

namespace brevanic::window::detail {

namespace {

// Held for a whole repaint, so one thread composes at a time and the single paint target below is
// enough.
std::mutex composing;

std::mutex paintTargetMutex;
Hwnd paintWindow = kNoWindow;
Rect paintClip;

struct Layer {
  Hwnd window;
  Rect clip;        // the window's share, border included
  Rect clientClip;  // the part inside its client area
  bool border;
  bool vscroll;
};

void collect(WindowManager& m, const WindowRecord& r, const Rect& within,
             std::vector<Layer>& out) {
  // Each level narrows the clip: a child gets its own rectangle cut to the damaged part of its
  // parent's client area, and an empty cut ends the branch.
  const Rect clip = intersect(m.screenRect(r), within);
  if (clip.empty()) return;
  const Rect client = intersect(m.clientScreenRect(r), clip);
  out.push_back({r.handle, clip, client, frameWidth(r.style) != 0, (r.style & WS_VSCROLL) != 0});
  if (client.empty()) return;
  // Backwards, so the first child in the list is painted last and ends up on top.
  for (auto it = r.children.rbegin(); it != r.children.rend(); ++it) {
    const WindowRecord* c = m.find(*it);
    if (c != nullptr && (c->style & WS_VISIBLE) != 0) collect(m, *c, client, out);
  }
}

graphics::Clip toClip(const Rect& r) { return {r.left, r.top, r.right, r.bottom}; }

void fillArea(const Rect& area, ColorRef colour) {
  std::lock_guard lock(screen().surfaceLock());
  graphics::ImageSurface& s = screen().surface();
  graphics::DrawState st =
      graphics::makeDrawState(s, toClip(area), 0xFF000000 | colorRefToRgb(colour), false);
  graphics::fillRect(st, area.left, area.top, area.width(), area.height());
}

void drawBorder(const Rect& windowRect, const Rect& clip) {
  std::lock_guard lock(screen().surfaceLock());
  graphics::ImageSurface& s = screen().surface();
  graphics::DrawState st = graphics::makeDrawState(
      s, toClip(clip), 0xFF000000 | colorRefToRgb(getSysColor(COLOR_WINDOWFRAME)), false);
  graphics::drawRect(st, windowRect.left, windowRect.top, windowRect.width() - 1,
                     windowRect.height() - 1);
}

bool ownsVisibleTopLevel(WindowManager& m, const ThreadQueue* queue) {
  for (Hwnd top : m.topLevels) {
    const WindowRecord* r = m.find(top);
    if (r != nullptr && r->queue.get() == queue && (r->style & WS_VISIBLE) != 0) return true;
  }
  return false;
}

}  // namespace

bool paintDamage() {
  if (screen().damage().empty()) return false;
  WindowManager& m = manager();
  {
    std::lock_guard lock(m.mutex);
    // A thread without a visible top-level window leaves the damage for one that has it.
    if (!ownsVisibleTopLevel(m, currentQueue().get())) return false;
  }
  std::unique_lock busy(composing, std::try_to_lock);
  if (!busy.owns_lock()) return false;
  // Taken only once composing is held, so a thread that gave up above leaves the damage in place.
  // It can be empty by now if another thread repainted after the first look.
  const Rect damage = screen().takeDamage();
  if (damage.empty()) return false;

  std::vector<Layer> layers;
  {
    std::lock_guard lock(m.mutex);
    for (auto it = m.topLevels.rbegin(); it != m.topLevels.rend(); ++it) {
      const WindowRecord* r = m.find(*it);
      if (r != nullptr && (r->style & WS_VISIBLE) != 0) collect(m, *r, damage, layers);
    }
  }
  fillArea(damage, getSysColor(COLOR_BACKGROUND));
  for (const Layer& layer : layers) {
    if (layer.border) {
      Rect windowRect;
      {
        std::lock_guard lock(m.mutex);
        const WindowRecord* r = m.find(layer.window);
        // The layers are a snapshot; a window gone since then is passed over.
        if (r == nullptr) continue;
        windowRect = m.screenRect(*r);
      }
      drawBorder(windowRect, layer.clip);
    }
    if (layer.vscroll) paintVScroll(layer.window, layer.clip);
    if (layer.clientClip.empty()) continue;
    {
      std::lock_guard lock(paintTargetMutex);
      paintWindow = layer.window;
      paintClip = layer.clientClip;
    }
    sendMessage(layer.window, WM_PAINT, 0, 0);
    std::lock_guard lock(paintTargetMutex);
    paintWindow = kNoWindow;
  }
  busy.unlock();
  screen().reportChange(damage);
  return true;
}

void wakePainters() {
  std::vector<std::shared_ptr<ThreadQueue>> painters;
  {
    WindowManager& m = manager();
    std::lock_guard lock(m.mutex);
    for (Hwnd top : m.topLevels) {
      const WindowRecord* r = m.find(top);
      if (r != nullptr && (r->style & WS_VISIBLE) != 0) painters.push_back(r->queue);
    }
  }
  // The shared pointers keep the queues alive after the mutex is let go; a queue with two visible
  // windows is woken twice.
  for (const auto& q : painters) q->wake();
}

bool paintClipFor(Hwnd window, Rect& clip) {
  std::lock_guard lock(paintTargetMutex);
  // Between paints paintWindow is kNoWindow, so without the second test a kNoWindow argument would
  // match.
  if (paintWindow != window || window == kNoWindow) return false;
  clip = paintClip;
  return true;
}

}  // namespace brevanic::window::detail
