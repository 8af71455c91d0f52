#include "imagecodec/jpeg_session.h"

#include <cstring>

#include <jerror.h>

#include "imagecodec/image_decoder.h"

namespace brevanic::imagecodec {

namespace {

constexpr size_t bufferBytes = 4096;

// The source: copies the encoded data into a buffer of the library's permanent pool a few
// kilobytes at a time (the data may move between steps; the buffer does not). At the end of
// the data it reports a premature end and supplies an end-of-image marker.
struct Source {
  jpeg_source_mgr manager;
  EncodedImage* image;
  uint32_t offset;  // of the next byte to copy
  JOCTET* buffer;
  bool startOfFile;
};

void initSource(j_decompress_ptr decompressor) {
  reinterpret_cast<Source*>(decompressor->src)->startOfFile = true;
}

boolean fillInput(j_decompress_ptr decompressor) {
  Source* source = reinterpret_cast<Source*>(decompressor->src);
  uint32_t left = source->image->length() - source->offset;
  size_t count = left < bufferBytes ? left : bufferBytes;
  if (count == 0) {
    if (source->startOfFile) ERREXIT(decompressor, JERR_INPUT_EMPTY);
    WARNMS(decompressor, JWRN_JPEG_EOF);
    source->buffer[0] = 0xFF;
    source->buffer[1] = JPEG_EOI;
    count = 2;
  } else {
    std::memcpy(source->buffer, source->image->data() + source->offset, count);
    source->offset += uint32_t(count);
  }
  source->manager.next_input_byte = source->buffer;
  source->manager.bytes_in_buffer = count;
  source->startOfFile = false;
  return TRUE;
}

void skipInput(j_decompress_ptr decompressor, long count) {
  if (count <= 0) return;
  jpeg_source_mgr* manager = decompressor->src;
  while (size_t(count) > manager->bytes_in_buffer) {
    count -= long(manager->bytes_in_buffer);
    fillInput(decompressor);
  }
  manager->next_input_byte += count;
  manager->bytes_in_buffer -= size_t(count);
}

void termSource(j_decompress_ptr) {}

void errorExit(j_common_ptr common) {
  auto* errors = reinterpret_cast<JpegSession::Errors*>(common->err);
  std::longjmp(errors->jump, 1);
}

// Warnings (a premature end of the data among them) are not reported anywhere.
void quiet(j_common_ptr) {}

void installSource(j_decompress_ptr decompressor, EncodedImage& image) {
  auto* source = static_cast<Source*>(
      (*decompressor->mem->alloc_small)(j_common_ptr(decompressor), JPOOL_PERMANENT, sizeof(Source)));
  source->buffer = static_cast<JOCTET*>(
      (*decompressor->mem->alloc_small)(j_common_ptr(decompressor), JPOOL_PERMANENT, bufferBytes));
  source->manager.next_input_byte = nullptr;
  source->manager.bytes_in_buffer = 0;
  source->manager.init_source = initSource;
  source->manager.fill_input_buffer = fillInput;
  source->manager.skip_input_data = skipInput;
  source->manager.resync_to_restart = jpeg_resync_to_restart;
  source->manager.term_source = termSource;
  source->image = &image;
  source->offset = 0;
  source->startOfFile = true;
  decompressor->src = &source->manager;
}

}  // namespace

bool jpegOpen(JpegSession& session, EncodedImage& image) {
  jpeg_decompress_struct* d = &session.decompressor;
  d->err = jpeg_std_error(&session.errors.manager);
  session.errors.manager.error_exit = errorExit;
  session.errors.manager.output_message = quiet;
  if (setjmp(session.errors.jump)) return false;
  jpeg_create_decompress(d);
  installSource(d, image);
  jpeg_read_header(d, TRUE);
  d->out_color_space = JCS_RGB;
  return true;
}

bool jpegStart(JpegSession& session) {
  jpeg_decompress_struct* d = &session.decompressor;
  if (setjmp(session.errors.jump)) return false;
  jpeg_start_decompress(d);
  session.row = (*d->mem->alloc_sarray)(j_common_ptr(d), JPOOL_IMAGE,
                                         d->output_width * d->output_components, 1);
  return true;
}

bool jpegReadRow(JpegSession& session) {
  if (setjmp(session.errors.jump)) return false;
  jpeg_read_scanlines(&session.decompressor, session.row, 1);
  return true;
}

bool jpegFinish(JpegSession& session) {
  if (setjmp(session.errors.jump)) return false;
  jpeg_finish_decompress(&session.decompressor);
  return true;
}

void jpegClose(JpegSession& session) { jpeg_destroy_decompress(&session.decompressor); }

bool jpegOutOfMemory(const JpegSession& session) {
  return session.errors.manager.msg_code == JERR_OUT_OF_MEMORY;
}

}  // namespace brevanic::imagecodec
