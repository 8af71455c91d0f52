// The native of the stand-in canvas screen (com.vorx.midp.lcdui.StandInPeer), until the
// native forms exist: a region of a canvas image goes to the main window's picture.
#include <cstdint>

#include "kernel/native_frame.h"
#include "lcdui/lcdui_objects.h"
#include "lcdui/native_entry.h"
#include "uithread/canvas_standin.h"

namespace k = brevanic::kernel;
namespace gr = brevanic::graphics;
using namespace brevanic::lcdui;

// StandInPeer.show(Image image, x, y, width, height): false when no window shows it.
extern "C" std::int32_t brevanic_lcdui_standInShow(std::uint32_t r0, std::uint32_t r1,
                                                   std::uint32_t r2, std::uint32_t r3) {
  k::ExecutionContext& context = k::currentContext();
  const k::NativeFrame<5> args(context, r0, r1, r2, r3);
  return drawingEntry(context, [&]() -> std::int32_t {
    const gr::ImageSurface* surface = drawableSurface(args.referenceAt(0));
    if (surface == nullptr) return 0;
    // The image's surface record is not moved while the UI thread copies from it: the VM
    // thread waits for the answer.
    return brevanic::uithread::showStandInCanvas(*surface, args.intAt(1), args.intAt(2), args.intAt(3),
                                                 args.intAt(4))
               ? 1
               : 0;
  });
}
