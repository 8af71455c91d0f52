// The natives of Image and its two kinds: the surface of a new image made through an image
// sink (blank, copied, cut from a region, decoded, or from ARGB values), getRGB and the
// release of the surface.
//
// The image under construction, its source and the arrays it is made from are heap objects
// that any allocation may move: they are held as native handles, and every address derived
// from them is taken again after each allocation (the sink does the same for its record).
#include <cstdint>

#include "graphics/image_blit.h"
#include "graphics/image_sink.h"
#include "imagecodec/image_decoder.h"
#include "kernel/calls/native_call.h"
#include "kernel/classes/kernel_classes.h"
#include "kernel/heap/heap.h"
#include "lcdui/lcdui_objects.h"
#include "lcdui/native_entry.h"

namespace k = brevanic::kernel;
namespace gr = brevanic::graphics;
using namespace brevanic::lcdui;

namespace {

k::Address newByteArray(std::int64_t bytes) {
  if (bytes < 0 || bytes > 0x7FFFFFFF) gr::fail(gr::Failure::kOutOfMemory);
  return k::kernel().heap->newArray(static_cast<std::int32_t>(bytes),
                                    k::addressOf(&ci_class__3B));
}

// The image under construction, as the sink's owner.
struct ImageUnderConstruction {
  k::Address image;  // a native handle

  static void allocArray(void* owner, std::int32_t size, bool isAlpha) {
    auto& self = *static_cast<ImageUnderConstruction*>(owner);
    if (size < 0 && !isAlpha) {
      referenceField(self.image, image_class::kField_surfaceData) = 0;
      return;
    }
    const k::Address array = newByteArray(size);  // may move the image
    if (isAlpha) {
      referenceField(self.image, immutable_class::kField_alphaMask) = array;
    } else {
      referenceField(self.image, image_class::kField_surfaceData) = array;
    }
  }
  static void dropAlpha(void* owner) {
    auto& self = *static_cast<ImageUnderConstruction*>(owner);
    if (isImmutable(self.image)) referenceField(self.image, immutable_class::kField_alphaMask) = 0;
  }
  static void locate(void* owner, gr::ImageSurface** surface, std::uint8_t** alpha) {
    auto& self = *static_cast<ImageUnderConstruction*>(owner);
    *surface = surfaceOf(self.image);
    *alpha = alphaOf(self.image);
  }
};

// A sink for the image, released on every way out.
class SinkFor {
 public:
  SinkFor(ImageUnderConstruction& image, bool blank, bool screen = false)
      : sink_(gr::makeImageSink(blank,
                                gr::ImageOwner{ImageUnderConstruction::allocArray,
                                               ImageUnderConstruction::dropAlpha,
                                               ImageUnderConstruction::locate, &image},
                                screen)) {}
  ~SinkFor() { sink_->release(sink_); }
  SinkFor(const SinkFor&) = delete;
  SinkFor& operator=(const SinkFor&) = delete;

  gr::ImageSink& operator*() const { return *sink_; }
  gr::ImageSink* operator->() const { return sink_; }

  // The surface record, an alpha mask when asked, and the bitmap of width x height.
  void allocate(std::int32_t width, std::int32_t height, bool withMask) {
    if (width < 1 || height < 1 || width > gr::kMaxImageSide || height > gr::kMaxImageSide) {
      gr::fail(gr::Failure::kOutOfMemory);
    }
    sink_->allocArray(sink_, sink_->surfaceRecordSize(sink_, width, height), false);
    if (withMask) sink_->allocArray(sink_, width * height, true);
    if (sink_->allocate(sink_, width, height, withMask) == 0) gr::fail(gr::Failure::kOutOfMemory);
  }

 private:
  gr::ImageSink* sink_;
};

// The encoded bytes of createImage(byte[], offset, length) and the decoder's work array,
// both held as native handles.
class HeapEncodedImage final : public brevanic::imagecodec::EncodedImage {
 public:
  HeapEncodedImage(k::NativeHandles& handles, k::Address data, std::int32_t offset,
                   std::int32_t length)
      : data_(data), offset_(offset), length_(length) {
    handles.hold(data_);
    handles.hold(work_);
  }
  const std::uint8_t* data() override { return k::at<std::uint8_t>(arrayData(data_) + offset_); }
  std::uint32_t length() override { return static_cast<std::uint32_t>(length_); }
  void newWorkArray(std::uint32_t bytes) override { work_ = newByteArray(bytes); }
  std::uint8_t* workArray() override {
    return work_ == 0 ? nullptr : k::at<std::uint8_t>(arrayData(work_));
  }

 private:
  k::Address data_;
  k::Address work_ = 0;
  std::int32_t offset_;
  std::int32_t length_;
};

// Runs `build` for the image under construction in argument word 0 with the other N - 1
// argument words: the image is held as a native handle; `build` holds the other references
// it keeps across an allocation.
template <unsigned N, class Build>
k::NativeResult constructWith(k::NativeWords words, Build build) {
  return drawingCall<N>(words, [&](const auto& args) {
    k::NativeHandles handles;
    ImageUnderConstruction image{args.referenceAt(0)};
    handles.hold(image.image);
    build(image, handles, args);
  });
}

// Holds the source image of a copy: one with a drawable surface, else IllegalArgumentException.
void holdSource(k::NativeHandles& handles, k::Address& source) {
  handles.hold(source);
  if (drawableSurface(source) == nullptr) gr::fail(gr::Failure::kIllegalArgument);
}

}  // namespace

// ImageImpl.createBlank(width, height, screen): a screen's picture is not counted in the
// image budget.
// @native javax.microedition.lcdui.ImageImpl.createBlank (IIZ)V
extern "C" k::NativeResult brevanic_lcdui_createBlank(k::NativeWords words) {
  return constructWith<4>(words, [](ImageUnderConstruction& image, k::NativeHandles&, const auto& args) {
    SinkFor sink(image, true, args.intAt(3) != 0);
    sink.allocate(args.intAt(1), args.intAt(2), false);
  });
}

// ImmutableImage.copyOf(Image source): the source is a mutable image of the same size.
// @native javax.microedition.lcdui.ImmutableImage.copyOf (Ljavax/microedition/lcdui/Image;)V
extern "C" k::NativeResult brevanic_lcdui_copyOf(k::NativeWords words) {
  return constructWith<2>(words, [](ImageUnderConstruction& image, k::NativeHandles& handles, const auto& args) {
    k::Address source = args.referenceAt(1);
    holdSource(handles, source);
    SinkFor sink(image, false);
    sink.allocate(intField(source, image_class::kField_width),
                  intField(source, image_class::kField_height), false);
    sink->copyFrom(&*sink, drawableSurface(source));
  });
}

// ImmutableImage.copyRegion(Image source, x, y, width, height, transform), the region
// checked by class code.
// @native javax.microedition.lcdui.ImmutableImage.copyRegion (Ljavax/microedition/lcdui/Image;IIIII)V
extern "C" k::NativeResult brevanic_lcdui_copyRegion(k::NativeWords words) {
  return constructWith<7>(words, [](ImageUnderConstruction& image, k::NativeHandles& handles, const auto& args) {
    k::Address source = args.referenceAt(1);
    holdSource(handles, source);
    const std::int32_t w = args.intAt(4), h = args.intAt(5), transform = args.intAt(6);
    const bool swapped = transform >= gr::kTransMirrorRot270;
    SinkFor sink(image, false);
    sink.allocate(swapped ? h : w, swapped ? w : h, alphaOf(source) != nullptr);
    sink->drawRegion(&*sink, drawableSurface(source), alphaOf(source), args.intAt(2), args.intAt(3),
                     w, h, transform);
  });
}

// ImmutableImage.decode(byte[] data, offset, length), the range checked by class code.
// @native javax.microedition.lcdui.ImmutableImage.decode ([BII)V
extern "C" k::NativeResult brevanic_lcdui_decode(k::NativeWords words) {
  return constructWith<4>(words, [](ImageUnderConstruction& image, k::NativeHandles& handles, const auto& args) {
    HeapEncodedImage encoded(handles, args.referenceAt(1), args.intAt(2), args.intAt(3));
    SinkFor sink(image, false);
    brevanic::imagecodec::decodeImage(encoded, *sink);
    std::int32_t width = 0, height = 0;
    sink->getSize(&*sink, &width, &height);
    intField(image.image, image_class::kField_width) = width;
    intField(image.image, image_class::kField_height) = height;
  });
}

// ImmutableImage.setArgb(int[] argb, width, height, processAlpha): width * height values,
// checked by class code.
// @native javax.microedition.lcdui.ImmutableImage.setArgb ([IIIZ)V
extern "C" k::NativeResult brevanic_lcdui_setArgb(k::NativeWords words) {
  return constructWith<5>(words, [](ImageUnderConstruction& image, k::NativeHandles& handles, const auto& args) {
    k::Address argb = args.referenceAt(1);
    handles.hold(argb);
    const std::int32_t w = args.intAt(2), h = args.intAt(3);
    const bool processAlpha = args.intAt(4) != 0;
    SinkFor sink(image, false);
    sink.allocate(w, h, processAlpha);
    sink->setArgb(&*sink, k::at<std::int32_t>(arrayData(argb)), w, h, processAlpha);
  });
}

// Image.getRGB(int[] rgbData, offset, scanlength, x, y, width, height)
// @native javax.microedition.lcdui.Image.getRGB ([IIIIIII)V
extern "C" k::NativeResult brevanic_lcdui_getRGB(k::NativeWords words) {
  return drawingCall<8>(words, [](const auto& args) {
    const k::Address self = args.referenceAt(0), data = args.referenceAt(1);
    if (data == 0) gr::fail(gr::Failure::kNullPointer);
    const gr::ImageSurface* surface = drawableSurface(self);
    if (surface == nullptr) gr::fail(gr::Failure::kIllegalArgument);
    gr::getRgb(gr::BlitSource{surface, alphaOf(self)}, k::at<std::int32_t>(arrayData(data)),
               arrayLength(data), args.intAt(2), args.intAt(3), args.intAt(4), args.intAt(5),
               args.intAt(6), args.intAt(7));
  });
}

// Image.freeSurface(): gives the surface back, once.
// @native javax.microedition.lcdui.Image.freeSurface ()V
extern "C" k::NativeResult brevanic_lcdui_freeSurface(k::NativeWords words) {
  return drawingCall<1>(words, [](const auto& args) {
    const k::Address self = args.referenceAt(0);
    if (gr::ImageSurface* surface = surfaceOf(self)) gr::releaseSurface(*surface);
  });
}
