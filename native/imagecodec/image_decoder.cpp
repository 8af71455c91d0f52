#include <cstring>

#include "imagecodec/decoder_support.h"
#include "imagecodec/image_decoder.h"

namespace brevanic::imagecodec {

void decodeImage(EncodedImage& image, graphics::ImageSink& sink) {
  static constexpr uint8_t png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  static constexpr uint8_t jpeg[3] = {0xFF, 0xD8, 0xFF};
  uint32_t length = image.length();
  const uint8_t* data = image.data();
  if (length > 8 && std::memcmp(data, png, 8) == 0) return decodePng(image, sink);
  if (length > 3 && std::memcmp(data, "GIF", 3) == 0) return decodeGif(image, sink);
  if (length > 2 && data[0] == 0 && data[1] == 0) return decodeWbmp(image, sink);
  if (length > 4 && std::memcmp(data, jpeg, 3) == 0) return decodeJpeg(image, sink);
  refuse();
}

}  // namespace brevanic::imagecodec
