#pragma once
// The manager's pictures the launch shows, decoded at build time (tools/embed/decode_pictures.py
// from pictures/ of the system folder): the start splash is drawn before a MIDlet's first
// frame, and decoding its PNG then was the PNG decoder's, the inflater's and the checksums'
// first run. The same pixels as their PNG files give, 0xAARRGGBB.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace brevanic::ams {

struct DecodedPicture {
  const char* name;  // as the built-in picture's name, e.g. "_logo_8.png"
  std::int32_t width, height;
  const std::uint32_t* argb;  // width * height, row by row
};

extern const DecodedPicture kDecodedPictures[];
extern const std::size_t kDecodedPictureCount;

// The decoded picture of that name, or nothing.
const DecodedPicture* decodedPicture(std::u16string_view name);

}  // namespace brevanic::ams
