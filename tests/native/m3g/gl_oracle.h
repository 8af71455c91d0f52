// The rendering oracle: Mesa's OSMesa draws a scene of engine objects through OpenGL's
// fixed-function pipeline (its own transforms, lighting, texturing, fog and blending), to
// compare with the engine's own rendering.
#pragma once

#include <cstdint>
#include <vector>

#include "m3g/nodes.h"

namespace m3gtest {

// Renders `world` as seen by its active camera into width x height RGB 5-6-5 pixels (the
// engine's target format, rounded the same way).
std::vector<std::uint16_t> oracleRender(brevanic::m3g::World* world, int width, int height);

// Peak signal-to-noise ratio of two 5-6-5 images, in dB over the 8-bit channels.
double psnr565(const std::vector<std::uint16_t>& a, const std::vector<std::uint16_t>& b);

}  // namespace m3gtest
