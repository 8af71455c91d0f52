// What every decoder shares: its two refusals and the steps that give the image its surface.
#pragma once

#include <cstdint>

#include "graphics/graphics_failure.h"
#include "graphics/image_sink.h"
#include "graphics/image_surface.h"

namespace brevanic::imagecodec {

[[noreturn]] inline void refuse() { graphics::fail(graphics::Failure::kIllegalArgument); }
[[noreturn]] inline void outOfMemory() { graphics::fail(graphics::Failure::kOutOfMemory); }

// Whether a width or height read from a file can be a surface's (1..kMaxImageSide).
inline bool validSide(uint32_t side) {
  return side >= 1 && side <= uint32_t(graphics::kMaxImageSide);
}

// Makes the surface record, the alpha mask (width * height bytes) when asked, and the
// bitmap of a width x height image (both valid sides).
inline void allocateSurface(graphics::ImageSink& sink, uint32_t width, uint32_t height,
                            bool withAlphaMask) {
  sink.allocArray(&sink, sink.surfaceRecordSize(&sink, int32_t(width), int32_t(height)), false);
  if (withAlphaMask) sink.allocArray(&sink, int32_t(width * height), true);
  if (sink.allocate(&sink, int32_t(width), int32_t(height), withAlphaMask) == 0) outOfMemory();
}

// Adds an alpha mask to the surface made without one.
inline void addAlphaMask(graphics::ImageSink& sink, uint32_t width, uint32_t height) {
  sink.allocArray(&sink, int32_t(width * height), true);
}

}  // namespace brevanic::imagecodec
