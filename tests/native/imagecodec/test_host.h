// A test home for one decode: the encoded bytes and work array, which move, and the image
// under construction behind a real image sink. Every allocation (the work array, the
// surface record, the alpha mask) moves the encoded bytes, the work array, the record and
// the mask to fresh memory and fills the old copies with a pattern, so a decoder that kept
// an address across an allocation reads garbage (and, in the fuzzers, freed memory). The
// sink's row and allocation operations are wrapped to note misuse the sink itself would
// pass over.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/graphics_failure.h"
#include "graphics/image_sink.h"
#include "graphics/image_surface.h"
#include "imagecodec/image_decoder.h"

namespace brevanic::imagecodec::testing {

using graphics::Failure;
using graphics::GraphicsFailure;
using graphics::rgbTo565;

enum SurfaceFlags : uint16_t {
  transparencyFlag = graphics::kSurfaceTransparent,
  semiTransparentFlag = graphics::kSurfaceSemiAlpha,
  colourKeyFlag = graphics::kSurfaceColourKey,
};

using Decoder = void (*)(EncodedImage&, graphics::ImageSink&);

class TestHost final : public EncodedImage {
 public:
  // freeOldCopies: moved-from memory is freed at once (for sanitizer builds) instead of
  // being kept filled with a pattern. pixelLimit: surfaces or masks of more pixels are
  // refused as out of memory.
  explicit TestHost(std::vector<uint8_t> bytes, bool freeOldCopies = false,
                    uint64_t pixelLimit = uint64_t(1) << 26);
  ~TestHost();
  TestHost(const TestHost&) = delete;
  TestHost& operator=(const TestHost&) = delete;

  const uint8_t* data() override { return input_; }
  uint32_t length() override { return length_; }
  void newWorkArray(uint32_t bytes) override;
  uint8_t* workArray() override { return work_; }

  // Runs the decoder on the bytes into this host's image.
  void decode(Decoder decoder) { decoder(*this, *sink_); }

  int width() const;
  int height() const;
  uint16_t flags() const;
  uint16_t pixel(int x, int y) const;
  bool hasAlphaMask() const { return mask_ != nullptr; }
  uint16_t transparentColor() const;
  // The pixel as drawing sees it: 0xAARRGGBB, colour bits put back at the top of each byte.
  uint32_t argb(int x, int y) const;
  // Misuse of the sink seen so far (rows outside the surface, a second allocation).
  const std::string& misuse() const { return misuse_; }
  int allocations() const { return allocations_; }

 private:
  struct WrappedSink;
  static void allocArray(void* owner, int32_t size, bool isAlpha);
  static void dropAlpha(void* owner);
  static void locate(void* owner, graphics::ImageSurface** surface, uint8_t** alpha);
  void move();
  const graphics::ImageSurface* surface() const;

  bool freeOldCopies_;
  uint64_t pixelLimit_;
  std::vector<uint8_t*> stale_;
  int allocations_ = 0;
  uint8_t* input_ = nullptr;
  uint32_t length_ = 0;
  uint8_t* work_ = nullptr;
  uint32_t workLength_ = 0;
  uint8_t* record_ = nullptr;  // the surface record
  uint32_t recordLength_ = 0;
  uint8_t* mask_ = nullptr;
  uint32_t maskLength_ = 0;
  graphics::ImageSink* sink_ = nullptr;
  bool allocated_ = false;
  std::string misuse_;
};

}  // namespace brevanic::imagecodec::testing
