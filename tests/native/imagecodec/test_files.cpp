#include "test_files.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace brevanic::imagecodec::testing {

std::vector<uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> filesIn(const std::string& folder, const std::string& suffix) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    std::string name = entry.path().filename().string();
    if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
      names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string testData() {
  const char* data = std::getenv("BREVANIC_TEST_DATA");
  return data != nullptr ? data : "tests/data";
}

}  // namespace brevanic::imagecodec::testing

namespace brevanic::imagecodec::testing {

namespace {

int number(const std::vector<uint8_t>& bytes, size_t& at) {
  for (;;) {
    while (at < bytes.size() && std::isspace(bytes[at])) ++at;
    if (at < bytes.size() && bytes[at] == '#') {
      while (at < bytes.size() && bytes[at] != '\n') ++at;
      continue;
    }
    break;
  }
  int value = 0;
  while (at < bytes.size() && std::isdigit(bytes[at])) value = value * 10 + (bytes[at++] - '0');
  return value;
}

}  // namespace

Netpbm readNetpbm(const std::string& path) {
  auto bytes = readFile(path);
  Netpbm picture;
  if (bytes.size() < 2 || bytes[0] != 'P') return picture;
  char kind = char(bytes[1]);
  size_t at = 2;
  int width = number(bytes, at), height = number(bytes, at);
  if (kind != '4') number(bytes, at);
  ++at;
  size_t pixels = size_t(width) * height;
  size_t rowBytes = kind == '4' ? (size_t(width) + 7) / 8 : kind == '5' ? size_t(width) : size_t(width) * 3;
  if (bytes.size() < at + rowBytes * height) return picture;
  picture.width = width;
  picture.height = height;
  picture.rgb.resize(pixels);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint8_t* row = &bytes[at + y * rowBytes];
      uint32_t& out = picture.rgb[size_t(y) * width + x];
      if (kind == '4')
        out = (row[x / 8] >> (7 - x % 8)) & 1 ? 0x000000 : 0xFFFFFF;
      else if (kind == '5')
        out = row[x] * 0x010101u;
      else
        out = uint32_t(row[3 * x]) << 16 | uint32_t(row[3 * x + 1]) << 8 | row[3 * x + 2];
    }
  return picture;
}

std::string madeFiles() { return IMAGECODEC_MADE_FILES; }

}  // namespace brevanic::imagecodec::testing
