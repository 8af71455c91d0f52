// The natives of the vertex data, images and animation classes.
#include "m3g/animation.h"
#include "m3g/binding/binding.h"
#include "m3g/nodes.h"

using namespace brevanic::m3g;
using namespace brevanic::m3g::binding;

namespace {

// The elements of an array argument that must not be null.
template <class E>
std::vector<E> requiredArray(Address array) {
  if (array == 0) throwNullPointer();
  return copyArray<E>(array);
}

}  // namespace

// --- VertexArray

// @native javax.microedition.m3g.VertexArray.create (III)I
NATIVE(VertexArray_create) {
  return call<3>(ARGS, [](const auto& a) { return shareHandle(new VertexArray(a.i(0), a.i(1), a.i(2))); });
}
// @native javax.microedition.m3g.VertexArray.getComponentCount ()I
NATIVE(VertexArray_getComponentCount) { return call<1>(ARGS, [](const auto& a) { return a.template self<VertexArray>().componentCount(); }); }
// @native javax.microedition.m3g.VertexArray.getComponentType ()I
NATIVE(VertexArray_getComponentType) { return call<1>(ARGS, [](const auto& a) { return a.template self<VertexArray>().componentSize(); }); }
// @native javax.microedition.m3g.VertexArray.getVertexCount ()I
NATIVE(VertexArray_getVertexCount) { return call<1>(ARGS, [](const auto& a) { return a.template self<VertexArray>().vertexCount(); }); }

// @native javax.microedition.m3g.VertexArray.setBytes (II[B)V
NATIVE(VertexArray_setBytes) {
  return call<4>(ARGS, [](const auto& a) {
    const auto v = requiredArray<std::int8_t>(a.ref(3));
    a.template self<VertexArray>().setBytes(a.i(1), a.i(2), v.data(), v.size());
  });
}
// @native javax.microedition.m3g.VertexArray.setShorts (II[S)V
NATIVE(VertexArray_setShorts) {
  return call<4>(ARGS, [](const auto& a) {
    const auto v = requiredArray<std::int16_t>(a.ref(3));
    a.template self<VertexArray>().setShorts(a.i(1), a.i(2), v.data(), v.size());
  });
}
// @native javax.microedition.m3g.VertexArray.getBytes (II[B)V
NATIVE(VertexArray_getBytes) {
  return call<4>(ARGS, [](const auto& a) {
    auto v = requiredArray<std::int8_t>(a.ref(3));
    a.template self<VertexArray>().getBytes(a.i(1), a.i(2), v.data(), v.size());
    putArray(a.ref(3), v.data(), v.size());
  });
}
// @native javax.microedition.m3g.VertexArray.getShorts (II[S)V
NATIVE(VertexArray_getShorts) {
  return call<4>(ARGS, [](const auto& a) {
    auto v = requiredArray<std::int16_t>(a.ref(3));
    a.template self<VertexArray>().getShorts(a.i(1), a.i(2), v.data(), v.size());
    putArray(a.ref(3), v.data(), v.size());
  });
}

// --- VertexBuffer

// @native javax.microedition.m3g.VertexBuffer.create ()I
NATIVE(VertexBuffer_create) { return call<0>(ARGS, [](const auto&) { return shareHandle(new VertexBuffer); }); }
// @native javax.microedition.m3g.VertexBuffer.getDefaultColor ()I
NATIVE(VertexBuffer_getDefaultColor) { return call<1>(ARGS, [](const auto& a) { return static_cast<int>(a.template self<VertexBuffer>().defaultColor); }); }
// @native javax.microedition.m3g.VertexBuffer.setDefaultColor (I)V
NATIVE(VertexBuffer_setDefaultColor) { return call<2>(ARGS, [](const auto& a) { a.template self<VertexBuffer>().defaultColor = static_cast<std::uint32_t>(a.i(1)); }); }
// @native javax.microedition.m3g.VertexBuffer.getVertexCount ()I
NATIVE(VertexBuffer_getVertexCount) { return call<1>(ARGS, [](const auto& a) { return a.template self<VertexBuffer>().vertexCount(); }); }
// @native javax.microedition.m3g.VertexBuffer.getColorsImpl ()I
NATIVE(VertexBuffer_getColorsImpl) { return call<1>(ARGS, [](const auto& a) { return shareHandle(a.template self<VertexBuffer>().colors()); }); }
// @native javax.microedition.m3g.VertexBuffer.getNormalsImpl ()I
NATIVE(VertexBuffer_getNormalsImpl) { return call<1>(ARGS, [](const auto& a) { return shareHandle(a.template self<VertexBuffer>().normals()); }); }
// @native javax.microedition.m3g.VertexBuffer.setColorsImpl (Ljavax/microedition/m3g/VertexArray;)V
NATIVE(VertexBuffer_setColorsImpl) { return call<2>(ARGS, [](const auto& a) { a.template self<VertexBuffer>().setColors(a.template object<VertexArray>(1)); }); }
// @native javax.microedition.m3g.VertexBuffer.setNormalsImpl (Ljavax/microedition/m3g/VertexArray;)V
NATIVE(VertexBuffer_setNormalsImpl) { return call<2>(ARGS, [](const auto& a) { a.template self<VertexBuffer>().setNormals(a.template object<VertexArray>(1)); }); }

// @native javax.microedition.m3g.VertexBuffer.getPositionsImpl ([F)I
NATIVE(VertexBuffer_getPositionsImpl) {
  return call<2>(ARGS, [](const auto& a) {
    const VertexBuffer& vb = a.template self<VertexBuffer>();
    if (a.ref(1) != 0) {
      const float v[4] = {vb.positionScale, vb.positionBias[0], vb.positionBias[1], vb.positionBias[2]};
      putArray(a.ref(1), v, 4);
    }
    return shareHandle(vb.positions());
  });
}

// @native javax.microedition.m3g.VertexBuffer.getTexCoordsImpl (I[F)I
NATIVE(VertexBuffer_getTexCoordsImpl) {
  return call<3>(ARGS, [](const auto& a) {
    const VertexBuffer& vb = a.template self<VertexBuffer>();
    const int unit = a.i(1);
    require(unit >= 0 && unit < VertexBuffer::kTextureUnits, ErrorIndex::kIndexOutOfBounds);
    const VertexArray* t = vb.texCoords(unit);
    if (a.ref(2) != 0 && t != nullptr) {
      require(arrayLength(a.ref(2)) >= t->componentCount() + 1);
      const float v[4] = {vb.texScale[unit], vb.texBias[unit][0], vb.texBias[unit][1], vb.texBias[unit][2]};
      putArray(a.ref(2), v, static_cast<std::size_t>(t->componentCount()) + 1);
    }
    return shareHandle(const_cast<VertexArray*>(t));
  });
}

// @native javax.microedition.m3g.VertexBuffer.setPositionsImpl (Ljavax/microedition/m3g/VertexArray;F[F)V
NATIVE(VertexBuffer_setPositionsImpl) {
  return call<4>(ARGS, [](const auto& a) {
    VertexArray* p = a.template object<VertexArray>(1);
    const auto bias = copyArray<float>(a.ref(3), 3);
    if (p != nullptr && a.ref(3) != 0) require(bias.size() >= 3);
    const float zero[3] = {0, 0, 0};
    a.template self<VertexBuffer>().setPositions(p, a.f(2), a.ref(3) != 0 ? bias.data() : zero);
  });
}

// @native javax.microedition.m3g.VertexBuffer.setTexCoordsImpl (ILjavax/microedition/m3g/VertexArray;F[F)V
NATIVE(VertexBuffer_setTexCoordsImpl) {
  return call<5>(ARGS, [](const auto& a) {
    VertexArray* t = a.template object<VertexArray>(2);
    const auto bias = copyArray<float>(a.ref(4), 3);
    if (t != nullptr && a.ref(4) != 0) require(static_cast<int>(bias.size()) >= t->componentCount());
    float b[3] = {0, 0, 0};
    for (std::size_t i = 0; i < bias.size(); ++i) b[i] = bias[i];
    a.template self<VertexBuffer>().setTexCoords(a.i(1), t, a.f(3), b);
  });
}

// --- IndexBuffer and TriangleStripArray

// @native javax.microedition.m3g.IndexBuffer.getIndexCountImpl ()I
NATIVE(IndexBuffer_getIndexCountImpl) { return call<1>(ARGS, [](const auto& a) { return a.template self<IndexBuffer>().indexCount(); }); }

// @native javax.microedition.m3g.IndexBuffer.getIndicesImpl ([I)V
NATIVE(IndexBuffer_getIndicesImpl) {
  return call<2>(ARGS, [](const auto& a) {
    const auto& indices = a.template self<IndexBuffer>().indices();
    putArray(a.ref(1), indices.data(), std::min<std::size_t>(indices.size(), arrayLength(a.ref(1))));
  });
}

// @native javax.microedition.m3g.TriangleStripArray.createExplicit ([I[I)I
NATIVE(TriangleStripArray_createExplicit) {
  return call<2>(ARGS, [](const auto& a) {
    const auto indices = requiredArray<std::int32_t>(a.ref(0));
    const auto strips = requiredArray<std::int32_t>(a.ref(1));
    return shareHandle(new IndexBuffer(indices.data(), indices.size(), strips.data(), strips.size()));
  });
}

// @native javax.microedition.m3g.TriangleStripArray.createImplicit (I[I)I
NATIVE(TriangleStripArray_createImplicit) {
  return call<2>(ARGS, [](const auto& a) {
    const auto strips = requiredArray<std::int32_t>(a.ref(1));
    return shareHandle(new IndexBuffer(a.i(0), strips.data(), strips.size()));
  });
}

// --- Image2D

// @native javax.microedition.m3g.Image2D.createMutable (III)I
NATIVE(Image2D_createMutable) {
  return call<3>(ARGS, [](const auto& a) { return shareHandle(new Image2D(a.i(0), a.i(1), a.i(2))); });
}

// @native javax.microedition.m3g.Image2D.createFromPixels (III[B)I
NATIVE(Image2D_createFromPixels) {
  return call<4>(ARGS, [](const auto& a) {
    const auto pixels = requiredArray<std::uint8_t>(a.ref(3));
    return shareHandle(new Image2D(a.i(0), a.i(1), a.i(2), pixels.data(), pixels.size()));
  });
}

// @native javax.microedition.m3g.Image2D.createFromPalettedPixels (III[B[B)I
NATIVE(Image2D_createFromPalettedPixels) {
  return call<5>(ARGS, [](const auto& a) {
    const auto pixels = requiredArray<std::uint8_t>(a.ref(3));
    const auto palette = requiredArray<std::uint8_t>(a.ref(4));
    return shareHandle(new Image2D(a.i(0), a.i(1), a.i(2), pixels.data(), pixels.size(),
                                   palette.data(), palette.size()));
  });
}

// @native javax.microedition.m3g.Image2D.createFromImage (III)I
NATIVE(Image2D_createFromImage) {
  return call<3>(ARGS, [](const auto& a) {
    // Immutable once filled: the pixels come from setARGB below, never from the application.
    const int format = a.i(0);
    Image2D::bytesPerPixel(format);
    std::vector<std::uint8_t> blank(static_cast<std::size_t>(std::max(0, a.i(1))) * std::max(0, a.i(2)) *
                                        Image2D::bytesPerPixel(format),
                                    0);
    return shareHandle(new Image2D(format, a.i(1), a.i(2), blank.data(), blank.size()));
  });
}

// @native javax.microedition.m3g.Image2D.setARGB ([IIIIIZ)V
NATIVE(Image2D_setARGB) {
  return call<7>(ARGS, [](const auto& a) {
    Image2D& image = a.template self<Image2D>();
    const auto argb = requiredArray<std::uint32_t>(a.ref(1));
    const int x = a.i(2), y = a.i(3), w = a.i(4), h = a.i(5);
    require(x >= 0 && y >= 0 && w >= 0 && h >= 0 && x <= image.width() - w && y <= image.height() - h);
    require(argb.size() >= static_cast<std::size_t>(w) * h);
    image.setArgb(x, y, w, h, argb.data(), a.b(6));
  });
}

// @native javax.microedition.m3g.Image2D.getFormat ()I
NATIVE(Image2D_getFormat) { return call<1>(ARGS, [](const auto& a) { return a.template self<Image2D>().format(); }); }
// @native javax.microedition.m3g.Image2D.getWidth ()I
NATIVE(Image2D_getWidth) { return call<1>(ARGS, [](const auto& a) { return a.template self<Image2D>().width(); }); }
// @native javax.microedition.m3g.Image2D.getHeight ()I
NATIVE(Image2D_getHeight) { return call<1>(ARGS, [](const auto& a) { return a.template self<Image2D>().height(); }); }
// @native javax.microedition.m3g.Image2D.isMutable ()Z
NATIVE(Image2D_isMutable) { return call<1>(ARGS, [](const auto& a) { return a.template self<Image2D>().isMutable(); }); }

// @native javax.microedition.m3g.Image2D.set (IIII[B)V
NATIVE(Image2D_set) {
  return call<6>(ARGS, [](const auto& a) {
    const auto pixels = requiredArray<std::uint8_t>(a.ref(5));
    a.template self<Image2D>().set(a.i(1), a.i(2), a.i(3), a.i(4), pixels.data(), pixels.size());
  });
}

// --- KeyframeSequence

// @native javax.microedition.m3g.KeyframeSequence.create (III)I
NATIVE(KeyframeSequence_create) {
  return call<3>(ARGS, [](const auto& a) { return shareHandle(new KeyframeSequence(a.i(0), a.i(1), a.i(2))); });
}
// @native javax.microedition.m3g.KeyframeSequence.getComponentCount ()I
NATIVE(KeyframeSequence_getComponentCount) { return call<1>(ARGS, [](const auto& a) { return a.template self<KeyframeSequence>().componentCount(); }); }
// @native javax.microedition.m3g.KeyframeSequence.getDuration ()I
NATIVE(KeyframeSequence_getDuration) { return call<1>(ARGS, [](const auto& a) { return a.template self<KeyframeSequence>().duration(); }); }
// @native javax.microedition.m3g.KeyframeSequence.getInterpolationType ()I
NATIVE(KeyframeSequence_getInterpolationType) { return call<1>(ARGS, [](const auto& a) { return a.template self<KeyframeSequence>().interpolation(); }); }
// @native javax.microedition.m3g.KeyframeSequence.getKeyframeCount ()I
NATIVE(KeyframeSequence_getKeyframeCount) { return call<1>(ARGS, [](const auto& a) { return a.template self<KeyframeSequence>().keyframeCount(); }); }
// @native javax.microedition.m3g.KeyframeSequence.getRepeatMode ()I
NATIVE(KeyframeSequence_getRepeatMode) { return call<1>(ARGS, [](const auto& a) { return a.template self<KeyframeSequence>().repeatMode(); }); }
// @native javax.microedition.m3g.KeyframeSequence.getValidRangeFirst ()I
NATIVE(KeyframeSequence_getValidRangeFirst) { return call<1>(ARGS, [](const auto& a) { return a.template self<KeyframeSequence>().validRangeFirst(); }); }
// @native javax.microedition.m3g.KeyframeSequence.getValidRangeLast ()I
NATIVE(KeyframeSequence_getValidRangeLast) { return call<1>(ARGS, [](const auto& a) { return a.template self<KeyframeSequence>().validRangeLast(); }); }
// @native javax.microedition.m3g.KeyframeSequence.setDuration (I)V
NATIVE(KeyframeSequence_setDuration) { return call<2>(ARGS, [](const auto& a) { a.template self<KeyframeSequence>().setDuration(a.i(1)); }); }
// @native javax.microedition.m3g.KeyframeSequence.setRepeatMode (I)V
NATIVE(KeyframeSequence_setRepeatMode) { return call<2>(ARGS, [](const auto& a) { a.template self<KeyframeSequence>().setRepeatMode(a.i(1)); }); }
// @native javax.microedition.m3g.KeyframeSequence.setValidRange (II)V
NATIVE(KeyframeSequence_setValidRange) { return call<3>(ARGS, [](const auto& a) { a.template self<KeyframeSequence>().setValidRange(a.i(1), a.i(2)); }); }

// @native javax.microedition.m3g.KeyframeSequence.getKeyframe (I[F)I
NATIVE(KeyframeSequence_getKeyframe) {
  return call<3>(ARGS, [](const auto& a) {
    const KeyframeSequence& k = a.template self<KeyframeSequence>();
    std::vector<float> v(k.componentCount());
    const Address out = a.ref(2);
    const int time = k.keyframe(a.i(1), out != 0 ? v.data() : nullptr,
                                out != 0 ? arrayLength(out) : 0);
    if (out != 0) putArray(out, v.data(), v.size());
    return time;
  });
}

// @native javax.microedition.m3g.KeyframeSequence.setKeyframe (II[F)V
NATIVE(KeyframeSequence_setKeyframe) {
  return call<4>(ARGS, [](const auto& a) {
    const Address in = a.ref(3);
    const auto v = copyArray<float>(in);
    a.template self<KeyframeSequence>().setKeyframe(a.i(1), a.i(2), in != 0 ? v.data() : nullptr,
                                                     static_cast<int>(v.size()));
  });
}

// --- AnimationTrack

// @native javax.microedition.m3g.AnimationTrack.create (Ljavax/microedition/m3g/KeyframeSequence;I)I
NATIVE(AnimationTrack_create) {
  return call<2>(ARGS, [](const auto& a) {
    return shareHandle(new AnimationTrack(a.template object<KeyframeSequence>(0), a.i(1)));
  });
}
// @native javax.microedition.m3g.AnimationTrack.getTargetProperty ()I
NATIVE(AnimationTrack_getTargetProperty) { return call<1>(ARGS, [](const auto& a) { return a.template self<AnimationTrack>().targetProperty(); }); }
// @native javax.microedition.m3g.AnimationTrack.getControllerImpl ()I
NATIVE(AnimationTrack_getControllerImpl) { return call<1>(ARGS, [](const auto& a) { return shareHandle(a.template self<AnimationTrack>().controller()); }); }
// @native javax.microedition.m3g.AnimationTrack.getKeyframeSequenceImpl ()I
NATIVE(AnimationTrack_getKeyframeSequenceImpl) { return call<1>(ARGS, [](const auto& a) { return shareHandle(a.template self<AnimationTrack>().keyframeSequence()); }); }
// @native javax.microedition.m3g.AnimationTrack.setControllerImpl (Ljavax/microedition/m3g/AnimationController;)V
NATIVE(AnimationTrack_setControllerImpl) {
  return call<2>(ARGS, [](const auto& a) { a.template self<AnimationTrack>().setController(a.template object<AnimationController>(1)); });
}

// --- AnimationController

// @native javax.microedition.m3g.AnimationController.create ()I
NATIVE(AnimationController_create) { return call<0>(ARGS, [](const auto&) { return shareHandle(new AnimationController); }); }
// @native javax.microedition.m3g.AnimationController.getActiveIntervalEnd ()I
NATIVE(AnimationController_getActiveIntervalEnd) { return call<1>(ARGS, [](const auto& a) { return a.template self<AnimationController>().activeEnd; }); }
// @native javax.microedition.m3g.AnimationController.getActiveIntervalStart ()I
NATIVE(AnimationController_getActiveIntervalStart) { return call<1>(ARGS, [](const auto& a) { return a.template self<AnimationController>().activeStart; }); }
// @native javax.microedition.m3g.AnimationController.getPosition (I)F
NATIVE(AnimationController_getPosition) { return call<2>(ARGS, [](const auto& a) { return a.template self<AnimationController>().position(a.i(1)); }); }
// @native javax.microedition.m3g.AnimationController.getRefWorldTime ()I
NATIVE(AnimationController_getRefWorldTime) { return call<1>(ARGS, [](const auto& a) { return a.template self<AnimationController>().refWorldTime; }); }
// @native javax.microedition.m3g.AnimationController.getSpeed ()F
NATIVE(AnimationController_getSpeed) { return call<1>(ARGS, [](const auto& a) { return a.template self<AnimationController>().speed; }); }
// @native javax.microedition.m3g.AnimationController.getWeight ()F
NATIVE(AnimationController_getWeight) { return call<1>(ARGS, [](const auto& a) { return a.template self<AnimationController>().weight; }); }
// @native javax.microedition.m3g.AnimationController.setActiveInterval (II)V
NATIVE(AnimationController_setActiveInterval) { return call<3>(ARGS, [](const auto& a) { a.template self<AnimationController>().setActiveInterval(a.i(1), a.i(2)); }); }
// @native javax.microedition.m3g.AnimationController.setPosition (FI)V
NATIVE(AnimationController_setPosition) { return call<3>(ARGS, [](const auto& a) { a.template self<AnimationController>().setPosition(a.f(1), a.i(2)); }); }
// @native javax.microedition.m3g.AnimationController.setSpeed (FI)V
NATIVE(AnimationController_setSpeed) { return call<3>(ARGS, [](const auto& a) { a.template self<AnimationController>().setSpeed(a.f(1), a.i(2)); }); }
// @native javax.microedition.m3g.AnimationController.setWeight (F)V
NATIVE(AnimationController_setWeight) { return call<2>(ARGS, [](const auto& a) { a.template self<AnimationController>().setWeight(a.f(1)); }); }
