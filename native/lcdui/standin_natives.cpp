// The native of the stand-in canvas screen (com.vorx.midp.lcdui.StandInPeer), until the
// native forms exist: a region of a canvas image goes to the main window's picture.
#include <cstdint>

#include "lcdui/lcdui_objects.h"
#include "lcdui/native_entry.h"
#include "uithread/canvas_standin.h"

namespace k = brevanic::kernel;
namespace gr = brevanic::graphics;
using namespace brevanic::lcdui;

// StandInPeer.show(Image image, x, y, width, height): false when no window shows it.
extern "C" std::int32_t brevanic_lcdui_standInShow(NATIVE_ARGS) {
  return withArguments<5>(PASS_ARGS, [](k::ExecutionContext&, const auto& args) -> std::int32_t {
    const gr::ImageSurface* surface = drawableSurface(args.referenceAt(0));
    // The image's surface record is not moved while the UI thread copies from it: the VM
    // thread waits for the answer.
    return surface != nullptr &&
           brevanic::uithread::showStandInCanvas(*surface, args.intAt(1), args.intAt(2),
                                                 args.intAt(3), args.intAt(4));
  });
}
