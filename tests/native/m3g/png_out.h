// Writes RGB 5-6-5 and RGB8 images as PNG files (to look at test renderings).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace m3gtest {

bool writePng565(const std::string& path, const std::uint16_t* pixels, int width, int height);
bool writePngRgb(const std::string& path, const std::uint8_t* rgb, int width, int height);

}  // namespace m3gtest
