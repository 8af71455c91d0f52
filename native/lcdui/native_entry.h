// How the drawing natives run: as every native (kernel/calls/native_call.h), with a refusal
// of the graphics core (GraphicsFailure) raised as the exception of its runtime error code.
#pragma once

#include "graphics/graphics_failure.h"
#include "kernel/calls/native_call.h"
#include "lcdui/lcdui_objects.h"

namespace brevanic::lcdui {

// Runs `body(args)` with the native's N argument words as kernel::nativeCall does; a refusal
// of the graphics core (GraphicsFailure) becomes the exception of its runtime error code.
template <unsigned N, class Body>
kernel::NativeResult drawingCall(kernel::NativeWords words, Body body) {
  return kernel::nativeCall<N>(words, [&](const kernel::NativeArguments<N>& args) {
    try {
      return body(args);
    } catch (const graphics::GraphicsFailure& failure) {
      kernel::throwByCode(static_cast<std::int32_t>(failure.failure));
    }
  });
}

using View = const GraphicsView&;

// Runs `draw` with the view of the Graphics in argument word 0 (its surface 0 when the
// Graphics has no target: draw nothing then).
template <unsigned N, class Draw>
kernel::NativeResult drawWith(kernel::NativeWords words, Draw draw) {
  return drawingCall<N>(words, [&](const auto& args) {
    const GraphicsView view(args.referenceAt(0));
    draw(view, args);
  });
}

// Java's int addition (wrapping), for coordinates plus translation.
inline std::int32_t plus(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

}  // namespace brevanic::lcdui
