// JPEG decoding through libjpeg: RGB rows, one scan line at a time; never transparency.

#include "imagecodec/decoder_support.h"
#include "imagecodec/image_decoder.h"
#include "imagecodec/jpeg_session.h"

namespace brevanic::imagecodec {

namespace {

struct ClosedAtEnd {
  JpegSession& session;
  ~ClosedAtEnd() { jpegClose(session); }
};

[[noreturn]] void fail(const JpegSession& session) {
  if (jpegOutOfMemory(session)) outOfMemory();
  refuse();
}

}  // namespace

void decodeJpeg(EncodedImage& image, graphics::ImageSink& sink) {
  JpegSession session{};
  ClosedAtEnd closer{session};
  if (!jpegOpen(session, image)) fail(session);
  jpeg_decompress_struct& d = session.decompressor;
  if (!validSide(d.image_width) || !validSide(d.image_height)) refuse();
  allocateSurface(sink, d.image_width, d.image_height, false);
  if (!jpegStart(session)) fail(session);
  while (d.output_scanline < d.output_height) {
    if (!jpegReadRow(session)) fail(session);
    sink.setRowRgb(&sink, int(d.output_scanline) - 1, session.row[0], nullptr, true);
  }
  if (!jpegFinish(session)) fail(session);
}

}  // namespace brevanic::imagecodec
