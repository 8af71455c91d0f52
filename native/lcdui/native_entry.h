// How the drawing natives run: inside the kernel's guarded entry, with a refusal of the
// graphics core (GraphicsFailure) raised as the exception of its runtime error code.
#pragma once

#include "graphics/graphics_failure.h"
#include "kernel/calls/exception_support.h"
#include "kernel/calls/native_frame.h"
#include "kernel/calls/native_throw.h"
#include "kernel/threads/execution_context.h"
#include "lcdui/lcdui_objects.h"

namespace brevanic::lcdui {

template <class Body>
auto drawingEntry(kernel::ExecutionContext& context, Body body) -> decltype(body()) {
  return kernel::guardedEntry(context, [&] {
    try {
      return body();
    } catch (const graphics::GraphicsFailure& failure) {
      kernel::throwByCode(static_cast<std::int32_t>(failure.failure));
    }
  });
}

// The four argument registers of a native entered with the compiled-code convention, and
// their passing on; the words beyond them lie on the Java stack (kernel::NativeFrame).
#define NATIVE_ARGS std::uint32_t r0, std::uint32_t r1, std::uint32_t r2, std::uint32_t r3
#define PASS_ARGS r0, r1, r2, r3

// Runs `body` with the first N argument words, inside the drawing entry; answers its result.
template <unsigned N, class Body>
auto withArguments(std::uint32_t r0, std::uint32_t r1, std::uint32_t r2, std::uint32_t r3, Body body) {
  kernel::ExecutionContext& context = kernel::currentContext();
  const kernel::NativeFrame<N> args(context, r0, r1, r2, r3);
  return drawingEntry(context, [&] { return body(context, args); });
}

using View = const GraphicsView&;

// Runs `draw` with the view of the Graphics in argument word 0 (its surface 0 when the
// Graphics has no target: draw nothing then).
template <unsigned N, class Draw>
void drawWith(std::uint32_t r0, std::uint32_t r1, std::uint32_t r2, std::uint32_t r3, Draw draw) {
  withArguments<N>(r0, r1, r2, r3, [&](kernel::ExecutionContext&, const auto& args) {
    const GraphicsView view(args.referenceAt(0));
    draw(view, args);
  });
}

// Java's int addition (wrapping), for coordinates plus translation.
inline std::int32_t plus(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

}  // namespace brevanic::lcdui
