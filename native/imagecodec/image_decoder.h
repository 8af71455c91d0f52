// The image decoders: PNG, GIF, WBMP and JPEG, each writing one image through the image
// sink of the graphics core (graphics/image_sink.h).
//
// The encoded bytes sit in a heap array that the collector may move whenever anything is
// allocated (the decoder's work array, the surface record, the alpha mask), so a decoder
// never keeps their address across one of those calls: it asks data() or workArray() again
// afterwards. The sink re-locates its own record and mask at every operation.
//
// A decoder delivers the whole image or throws GraphicsFailure (graphics_failure.h):
// kIllegalArgument for malformed data, kOutOfMemory when memory could not be had. It never
// hands back an image it could not fill.
#pragma once

#include <cstdint>

#include "graphics/image_sink.h"

namespace brevanic::imagecodec {

// The encoded bytes and the decoder's work array, as the image natives (or a test) hold them.
class EncodedImage {
 public:
  // The encoded bytes: their current address and their count.
  virtual const uint8_t* data() = 0;
  virtual uint32_t length() = 0;

  // One zero-filled heap byte array for the decoder's own use (the inflated PNG data);
  // throws GraphicsFailure (kOutOfMemory) when the heap cannot give it.
  virtual void newWorkArray(uint32_t bytes) = 0;
  virtual uint8_t* workArray() = 0;

 protected:
  ~EncodedImage() = default;
};

void decodePng(EncodedImage& image, graphics::ImageSink& sink);
void decodeGif(EncodedImage& image, graphics::ImageSink& sink);
void decodeWbmp(EncodedImage& image, graphics::ImageSink& sink);
void decodeJpeg(EncodedImage& image, graphics::ImageSink& sink);

// Chooses the decoder by the first bytes: the PNG signature (more than 8 bytes), "GIF"
// (more than 3), two zero bytes (WBMP, more than 2), 0xFF 0xD8 0xFF (JPEG, more than 4);
// anything else is refused.
void decodeImage(EncodedImage& image, graphics::ImageSink& sink);

}  // namespace brevanic::imagecodec
