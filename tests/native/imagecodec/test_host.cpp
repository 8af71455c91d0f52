#include "test_host.h"

#include <cstdlib>
#include <cstring>

namespace brevanic::imagecodec::testing {

namespace {

uint8_t* copyOf(const uint8_t* bytes, uint32_t length) {
  auto* copy = static_cast<uint8_t*>(std::malloc(length ? length : 1));
  if (length) std::memcpy(copy, bytes, length);
  return copy;
}

}  // namespace

// The sink's own operations, called by the wrappers after their checks.
struct TestHost::WrappedSink {
  static TestHost& host(graphics::ImageSink* sink) { return *static_cast<TestHost*>(sink->owner.owner); }

  static int32_t allocate(graphics::ImageSink* sink, int32_t width, int32_t height, bool alpha) {
    TestHost& self = host(sink);
    if (self.allocated_) self.misuse_ += "allocate twice; ";
    if (uint64_t(width) * uint64_t(height) > self.pixelLimit_) graphics::fail(Failure::kOutOfMemory);
    self.allocated_ = true;
    return original.allocate(sink, width, height, alpha);
  }

  static bool rowInside(TestHost& self, int32_t row) {
    const graphics::ImageSurface* s = self.surface();
    return self.allocated_ && s != nullptr && row >= 0 && row < s->height;
  }

  static void setRowRgb(graphics::ImageSink* sink, int32_t row, const uint8_t* data,
                        const uint8_t* alphaRow, bool isRgb) {
    TestHost& self = host(sink);
    if (!rowInside(self, row) || data == nullptr) {
      self.misuse_ += "row " + std::to_string(row) + " outside the surface; ";
      return;
    }
    original.setRowRgb(sink, row, data, alphaRow, isRgb);
  }

  static void setRowIndexed(graphics::ImageSink* sink, int32_t row, const uint8_t* data) {
    setRowRgb(sink, row, data, nullptr, false);
  }

  static void setSpanIndexed(graphics::ImageSink* sink, int32_t row, int32_t x, const uint8_t* data,
                             int32_t count) {
    TestHost& self = host(sink);
    if (!rowInside(self, row) || x < 0 || count < 0 || int64_t(x) + count > self.width()) {
      self.misuse_ += "span outside the surface; ";
      return;
    }
    original.setSpanIndexed(sink, row, x, data, count);
  }

  static graphics::ImageSink original;
};

graphics::ImageSink TestHost::WrappedSink::original;

TestHost::TestHost(std::vector<uint8_t> bytes, bool freeOldCopies, uint64_t pixelLimit)
    : freeOldCopies_(freeOldCopies), pixelLimit_(pixelLimit) {
  length_ = uint32_t(bytes.size());
  input_ = copyOf(bytes.data(), length_);
  sink_ = graphics::makeImageSink(false, graphics::ImageOwner{allocArray, dropAlpha, locate, this});
  WrappedSink::original = *sink_;
  sink_->allocate = WrappedSink::allocate;
  sink_->setRowRgb = WrappedSink::setRowRgb;
  sink_->setRowIndexed = WrappedSink::setRowIndexed;
  sink_->setSpanIndexed = WrappedSink::setSpanIndexed;
}

TestHost::~TestHost() {
  sink_->release(sink_);
  if (record_ != nullptr) graphics::releaseSurface(*reinterpret_cast<graphics::ImageSurface*>(record_));
  for (uint8_t* array : {input_, work_, record_, mask_}) std::free(array);
  for (uint8_t* old : stale_) std::free(old);
}

void TestHost::move() {
  ++allocations_;
  struct Array { uint8_t** bytes; uint32_t length; };
  for (Array array : {Array{&input_, length_}, Array{&work_, workLength_}, Array{&record_, recordLength_},
                      Array{&mask_, maskLength_}}) {
    uint8_t* old = *array.bytes;
    if (old == nullptr) continue;
    *array.bytes = copyOf(old, array.length);
    if (freeOldCopies_) {
      std::free(old);
    } else {
      std::memset(old, 0xA5, array.length);
      stale_.push_back(old);
    }
  }
}

void TestHost::newWorkArray(uint32_t bytes) {
  if (bytes > pixelLimit_ * 8) graphics::fail(Failure::kOutOfMemory);
  move();
  std::free(work_);
  work_ = static_cast<uint8_t*>(std::calloc(bytes ? bytes : 1, 1));
  workLength_ = bytes;
}

void TestHost::allocArray(void* owner, int32_t size, bool isAlpha) {
  auto& self = *static_cast<TestHost*>(owner);
  if (isAlpha && uint64_t(size) > self.pixelLimit_) graphics::fail(Failure::kOutOfMemory);
  if (isAlpha && !self.allocated_ && self.record_ == nullptr) self.misuse_ += "alpha mask before the record; ";
  if (!isAlpha && self.record_ != nullptr) self.misuse_ += "second surface record; ";
  self.move();
  uint8_t*& array = isAlpha ? self.mask_ : self.record_;
  uint32_t& length = isAlpha ? self.maskLength_ : self.recordLength_;
  std::free(array);
  array = size < 0 ? nullptr : static_cast<uint8_t*>(std::calloc(size ? size_t(size) : 1, 1));
  length = size < 0 ? 0 : uint32_t(size);
}

void TestHost::dropAlpha(void* owner) {
  auto& self = *static_cast<TestHost*>(owner);
  std::free(self.mask_);
  self.mask_ = nullptr;
  self.maskLength_ = 0;
}

void TestHost::locate(void* owner, graphics::ImageSurface** surface, uint8_t** alpha) {
  auto& self = *static_cast<TestHost*>(owner);
  *surface = reinterpret_cast<graphics::ImageSurface*>(self.record_);
  *alpha = self.mask_;
}

const graphics::ImageSurface* TestHost::surface() const {
  return reinterpret_cast<const graphics::ImageSurface*>(record_);
}

int TestHost::width() const { return surface() ? surface()->width : 0; }
int TestHost::height() const { return surface() ? surface()->height : 0; }
uint16_t TestHost::flags() const { return surface() ? surface()->flags : 0; }
uint16_t TestHost::transparentColor() const { return surface() ? surface()->transparentColor : 0; }

uint16_t TestHost::pixel(int x, int y) const { return graphics::surfaceRow(*surface(), y)[x]; }

uint32_t TestHost::argb(int x, int y) const {
  uint16_t p = pixel(x, y);
  uint32_t a = 255;
  if ((flags() & colourKeyFlag) && p == transparentColor())
    a = 0;
  else if ((flags() & transparencyFlag) && mask_ != nullptr)
    a = mask_[size_t(y) * width() + x];
  return a << 24 | graphics::rgbFrom565(p);
}

}  // namespace brevanic::imagecodec::testing
