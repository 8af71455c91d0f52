// The image sink: the record through which decoders and image operations build an image.
// They never touch the image object: the sink allocates its surface record and alpha mask
// through the owner, allocates the bitmap within the image budget, takes palettes, rows and
// transparency, and settles the transparency flags when the image is finished.
//
// The surface record and the alpha mask are heap arrays that a collection may move. The
// sink therefore keeps no address of them across calls: every operation first asks the
// owner where they are now (ImageOwner::locate) and sets `surface`, `alpha` and `current`
// from the answer. Callers never cache `surface` or `alpha` across an operation that may
// allocate (allocArray, allocate, or any heap allocation of their own).
//
// Operations refuse by throwing GraphicsFailure (graphics_failure.h): kOutOfMemory when the
// heap, the budget or native memory is exhausted. Everything runs on the VM thread.
#pragma once

#include <cstdint>

#include "graphics/image_surface.h"

namespace brevanic::graphics {

// What the sink asks of the image under construction (the VM side, or a test fixture).
struct ImageOwner {
  // Makes a byte array of `size` bytes and stores it in the image's alpha mask (isAlpha)
  // or surface data; size -1 clears the surface data instead. No memory: kOutOfMemory.
  void (*allocArray)(void* owner, std::int32_t size, bool isAlpha);
  // Releases the image's alpha mask (a fully opaque image keeps none).
  void (*dropAlpha)(void* owner);
  // Where the surface record and the alpha mask bytes are now (0 for either when absent).
  void (*locate)(void* owner, ImageSurface** surface, std::uint8_t** alpha);
  void* owner;  // the owner's context: the slot that holds the image under construction
};

struct ImageSink {
  std::int32_t indexDepth;  // bits per palette index of setRowIndexed: always 8
  ImageSink* self;
  ImageSurface* surface;    // the target record (refreshed by every operation)
  std::uint8_t* alpha;      // the target alpha-mask bytes, or 0
  ImageOwner owner;

  // Replaces the palette with a copy of `count` 0xTTRRGGBB words (a nonzero T marks a
  // transparent entry). The copy always holds 256 entries; indices at or beyond `count`
  // read opaque black. When native memory is short the palette stays absent.
  void (*setPalette)(ImageSink* sink, const std::uint32_t* words, std::int32_t count);
  // Bytes of an ImageSurface record (the same for every size).
  std::int32_t (*surfaceRecordSize)(ImageSink* sink, std::int32_t width, std::int32_t height);
  // Charges the budget and creates the bitmap for width x height (1..kMaxImageSide each,
  // else kOutOfMemory); a blank sink fills it with white. Answers 1, or 0 when the
  // surface record is absent.
  std::int32_t (*allocate)(ImageSink* sink, std::int32_t width, std::int32_t height, bool alpha);
  // Writes row `row` (ignored outside the surface, and by a blank sink). isRgb: `data`
  // holds width R,G,B triples; else width index bytes through the palette (an entry above
  // 0xFFFFFF writes the colour key), or, with no palette, RGB 3-3-2 bytes. With alphaRow
  // and a mask, the row's width alpha bytes go into the mask and flag 2 is set.
  void (*setRowRgb)(ImageSink* sink, std::int32_t row, const std::uint8_t* data,
                    const std::uint8_t* alphaRow, bool isRgb);
  // setRowRgb with no alpha row and isRgb false.
  void (*setRowIndexed)(ImageSink* sink, std::int32_t row, const std::uint8_t* data);
  // Copies the pixels and transparency flags of `source` (not its mask bytes).
  void (*copyFrom)(ImageSink* sink, const ImageSurface* source);
  // Owner callback through the sink: releases the image's mask.
  void (*dropAlpha)(ImageSink* sink);
  // Fills the surface from a transformed region of `source` (transform 0-7, the region
  // already checked by the caller), copying alpha bytes into the mask.
  void (*drawRegion)(ImageSink* sink, const ImageSurface* source, const std::uint8_t* sourceAlpha,
                     std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                     std::int32_t transform);
  // Converts width x height ARGB words, row after row; processAlpha fills the mask.
  void (*setArgb)(ImageSink* sink, const std::int32_t* argb, std::int32_t width,
                  std::int32_t height, bool processAlpha);
  // Frees the palette and the sink.
  void (*release)(ImageSink* sink);
  // The surface's width and height (0, 0 without a surface).
  void (*getSize)(ImageSink* sink, std::int32_t* width, std::int32_t* height);
  // Owner callback through the sink: allocates the surface record (isAlpha false) or the
  // mask (isAlpha true) of `size` bytes.
  void (*allocArray)(ImageSink* sink, std::int32_t size, bool isAlpha);
  // Makes `rgb` the colour key (flags 2 | 8); with index >= 0 and a palette, marks that
  // palette entry transparent.
  void (*setTransparentColor)(ImageSink* sink, std::uint32_t rgb, std::int32_t index);
  // Settles the transparency flags from the mask and drops a mask that holds no
  // transparency.
  void (*finish)(ImageSink* sink);
  // Writes `count` palette-index bytes at columns x.. of row `row`, leaving the rest of the
  // row as it is (images placed at an offset inside a larger surface). Columns outside the
  // surface are skipped.
  void (*setSpanIndexed)(ImageSink* sink, std::int32_t row, std::int32_t x,
                         const std::uint8_t* data, std::int32_t count);

  ImageSurface* current;    // the surface being written
  std::uint32_t* palette;   // 256 native palette words, or 0
  std::int32_t blank;       // nonzero: a blank mutable image
  std::int32_t screen;      // nonzero: a screen's picture (kSurfaceScreen), not charged
};

// Makes a sink; native memory short: kOutOfMemory. A screen's sink (always blank) makes a
// picture that the image budget does not count.
ImageSink* makeImageSink(bool blank, const ImageOwner& owner, bool screen = false);

// Frees the surface of a dead image: gives its bytes back to the budget (a screen's picture
// had none charged) and deletes the bitmap (nothing when it has none).
void releaseSurface(ImageSurface& surface);

}  // namespace brevanic::graphics
