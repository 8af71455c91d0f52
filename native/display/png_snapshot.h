// The screen as a PNG file: 8-bit RGB, each 5-6-5 channel shifted to the top of its byte
// with the low bits zero, so every pixel maps back to its exact 5-6-5 value.
#pragma once

#include <string>

#include "graphics/image_surface.h"

namespace brevanic::display {

// Writes the surface's PNG to the path the user named (platform/named_output.h: a regular
// file is replaced whole, a device or named pipe written into); answers why it could not
// be written, empty when it was.
std::string writePng(const graphics::ImageSurface& surface, const std::string& path);

}  // namespace brevanic::display
