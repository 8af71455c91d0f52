// libjpeg driven in steps. Each step runs the library under a jump point of its own, so an
// error the library reports comes back as a false answer: the library's error exit jumps
// back only over the library's frames and the step's, none of which holds an object with a
// destructor. The decoder's C++ code runs between the steps.
#pragma once

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace brevanic::imagecodec {

class EncodedImage;

struct JpegSession {
  jpeg_decompress_struct decompressor;
  struct Errors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
  } errors;
  JSAMPARRAY row;  // one output row of R,G,B triples
};

// Creates the decompressor with a source over the encoded data and reads the header.
bool jpegOpen(JpegSession& session, EncodedImage& image);
// Starts decompression to RGB and takes the row buffer.
bool jpegStart(JpegSession& session);
// Reads the next output row into session.row.
bool jpegReadRow(JpegSession& session);
bool jpegFinish(JpegSession& session);
// Destroys the decompressor; safe after any failed step.
void jpegClose(JpegSession& session);
// Whether the failed step ran out of memory.
bool jpegOutOfMemory(const JpegSession& session);

}  // namespace brevanic::imagecodec
