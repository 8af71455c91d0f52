// The screen as a PNG file: 8-bit RGB, each 5-6-5 channel shifted to the top of its byte
// with the low bits zero, so every pixel maps back to its exact 5-6-5 value.
#pragma once

#include <string>

#include "graphics/image_surface.h"

namespace brevanic::display {

// Writes the surface to `path` (replacing it through a temporary file, so a reader never
// sees half a file); false, with errno saying why, when the file could not be written.
bool writePng(const graphics::ImageSurface& surface, const std::string& path);

}  // namespace brevanic::display
