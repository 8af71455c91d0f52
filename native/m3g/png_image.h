// PNG data decoded with libpng into an Image2D: grey, grey with alpha, RGB and RGBA images
// and palettes keep their kind (a transparency key becomes an alpha channel where the
// format allows it).
#pragma once

#include <cstddef>
#include <cstdint>

#include "m3g/image2d.h"

namespace brevanic::m3g {

// A new immutable image, or an input/output failure for data that is not a readable PNG.
Image2D* decodePng(const std::uint8_t* data, std::size_t length);

}  // namespace brevanic::m3g
