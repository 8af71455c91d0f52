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
  // Tested here because copyArray answers a null array with an empty vector, which could no longer
  // be told from an array of length zero. A zero-length array is accepted and gives an empty
  // vector.
  if (array == 0) throwNullPointer();
  return copyArray<E>(array);
}

}  // namespace

// --- VertexArray

// @native javax.microedition.m3g.VertexArray.create (III)I
extern "C" NativeResult VertexArray_create(NativeWords words) {
  // A static native has no receiver, so its arguments start at word 0 and the count of 3 covers
  // just the three ints. If the constructor fails, call turns the failure into a Java exception
  // and no handle is returned.
  return call<3>(words, [](const auto& a) { return shareHandle(new VertexArray(a.intAt(0), a.intAt(1), a.intAt(2))); });
}
// @native javax.microedition.m3g.VertexArray.getComponentCount ()I
extern "C" NativeResult VertexArray_getComponentCount(NativeWords words) { return call<1>(words, [](const auto& a) { return self<VertexArray>(a).componentCount(); }); }
// @native javax.microedition.m3g.VertexArray.getComponentType ()I
extern "C" NativeResult VertexArray_getComponentType(NativeWords words) { return call<1>(words, [](const auto& a) { return self<VertexArray>(a).componentSize(); }); }
// @native javax.microedition.m3g.VertexArray.getVertexCount ()I
extern "C" NativeResult VertexArray_getVertexCount(NativeWords words) { return call<1>(words, [](const auto& a) { return self<VertexArray>(a).vertexCount(); }); }

// @native javax.microedition.m3g.VertexArray.setBytes (II[B)V
extern "C" NativeResult VertexArray_setBytes(NativeWords words) {
  // The count is the receiver plus three arguments. Word 0 is the receiver, so the Java arguments
  // are numbered from 1 and the array is word 3.
  return call<4>(words, [](const auto& a) {
    // The copy is made before the receiver is looked up, so a null array is reported before the
    // engine is touched.
    const auto v = requiredArray<std::int8_t>(a.referenceAt(3));
    // The length goes along with the pointer, because the engine sees only the copy and cannot ask
    // the Java array for its size.
    self<VertexArray>(a).setBytes(a.intAt(1), a.intAt(2), v.data(), v.size());
  });
}
// @native javax.microedition.m3g.VertexArray.setShorts (II[S)V
extern "C" NativeResult VertexArray_setShorts(NativeWords words) {
  return call<4>(words, [](const auto& a) {
    // The element type must match the short[] of the signature, since copyArray reads the array's
    // storage as that type.
    const auto v = requiredArray<std::int16_t>(a.referenceAt(3));
    self<VertexArray>(a).setShorts(a.intAt(1), a.intAt(2), v.data(), v.size());
  });
}
// @native javax.microedition.m3g.VertexArray.getBytes (II[B)V
extern "C" NativeResult VertexArray_getBytes(NativeWords words) {
  return call<4>(words, [](const auto& a) {
    // The buffer starts as a copy of the Java array rather than as zeros. Elements the engine does
    // not write therefore go back with the values they had.
    auto v = requiredArray<std::int8_t>(a.referenceAt(3));
    self<VertexArray>(a).getBytes(a.intAt(1), a.intAt(2), v.data(), v.size());
    // Copied back only after getBytes has returned. If it fails, the exception leaves the body
    // first and the Java array keeps its contents.
    putArray(a.referenceAt(3), v.data(), v.size());
  });
}
// @native javax.microedition.m3g.VertexArray.getShorts (II[S)V
extern "C" NativeResult VertexArray_getShorts(NativeWords words) {
  return call<4>(words, [](const auto& a) {
    // As in getBytes, the whole array makes the round trip: if the engine fills 6 of 10 shorts,
    // the last 4 are written back unchanged.
    auto v = requiredArray<std::int16_t>(a.referenceAt(3));
    self<VertexArray>(a).getShorts(a.intAt(1), a.intAt(2), v.data(), v.size());
    putArray(a.referenceAt(3), v.data(), v.size());
  });
}

// --- VertexBuffer

// @native javax.microedition.m3g.VertexBuffer.create ()I
extern "C" NativeResult VertexBuffer_create(NativeWords words) { return call<0>(words, [](const auto&) { return shareHandle(new VertexBuffer); }); }
// @native javax.microedition.m3g.VertexBuffer.getDefaultColor ()I
extern "C" NativeResult VertexBuffer_getDefaultColor(NativeWords words) { return call<1>(words, [](const auto& a) { return static_cast<int>(self<VertexBuffer>(a).defaultColor); }); }
// @native javax.microedition.m3g.VertexBuffer.setDefaultColor (I)V
extern "C" NativeResult VertexBuffer_setDefaultColor(NativeWords words) { return call<2>(words, [](const auto& a) { self<VertexBuffer>(a).defaultColor = static_cast<std::uint32_t>(a.intAt(1)); }); }
// @native javax.microedition.m3g.VertexBuffer.getVertexCount ()I
extern "C" NativeResult VertexBuffer_getVertexCount(NativeWords words) { return call<1>(words, [](const auto& a) { return self<VertexBuffer>(a).vertexCount(); }); }
// @native javax.microedition.m3g.VertexBuffer.getColorsImpl ()I
extern "C" NativeResult VertexBuffer_getColorsImpl(NativeWords words) { return call<1>(words, [](const auto& a) { return shareHandle(self<VertexBuffer>(a).colors()); }); }
// @native javax.microedition.m3g.VertexBuffer.getNormalsImpl ()I
extern "C" NativeResult VertexBuffer_getNormalsImpl(NativeWords words) { return call<1>(words, [](const auto& a) { return shareHandle(self<VertexBuffer>(a).normals()); }); }
// @native javax.microedition.m3g.VertexBuffer.setColorsImpl (Ljavax/microedition/m3g/VertexArray;)V
extern "C" NativeResult VertexBuffer_setColorsImpl(NativeWords words) { return call<2>(words, [](const auto& a) { self<VertexBuffer>(a).setColors(object<VertexArray>(a, 1)); }); }
// @native javax.microedition.m3g.VertexBuffer.setNormalsImpl (Ljavax/microedition/m3g/VertexArray;)V
extern "C" NativeResult VertexBuffer_setNormalsImpl(NativeWords words) { return call<2>(words, [](const auto& a) { self<VertexBuffer>(a).setNormals(object<VertexArray>(a, 1)); }); }

// @native javax.microedition.m3g.VertexBuffer.getPositionsImpl ([F)I
extern "C" NativeResult VertexBuffer_getPositionsImpl(NativeWords words) {
  return call<2>(words, [](const auto& a) {
    const VertexBuffer& vb = self<VertexBuffer>(a);
    // The array is optional; with null the caller asks only for the handle of the positions.
    if (a.referenceAt(1) != 0) {
      // The order is fixed: the scale first, then the bias for x, y and z. A scale of 2 with a
      // bias of 1, 0, 0 is handed out as 2, 1, 0, 0.
      const float v[4] = {vb.positionScale, vb.positionBias[0], vb.positionBias[1], vb.positionBias[2]};
      putArray(a.referenceAt(1), v, 4);
    }
    return shareHandle(vb.positions());
  });
}

// @native javax.microedition.m3g.VertexBuffer.getTexCoordsImpl (I[F)I
extern "C" NativeResult VertexBuffer_getTexCoordsImpl(NativeWords words) {
  return call<3>(words, [](const auto& a) {
    const VertexBuffer& vb = self<VertexBuffer>(a);
    const int unit = a.intAt(1);
    // Checked before the unit is used as an index into texScale and texBias below. The error is
    // named so that Java sees an index exception.
    require(unit >= 0 && unit < VertexBuffer::kTextureUnits, ErrorIndex::kIndexOutOfBounds);
    const VertexArray* t = vb.texCoords(unit);
    // Without texture coordinates there is no component count to size the answer by, so the array
    // is left as it is.
    if (a.referenceAt(2) != 0 && t != nullptr) {
      // One float for the scale plus one bias per component: coordinates with 2 components need an
      // array of at least 3, those with 3 components at least 4.
      require(arrayLength(a.referenceAt(2)) >= t->componentCount() + 1);
      const float v[4] = {vb.texScale[unit], vb.texBias[unit][0], vb.texBias[unit][1], vb.texBias[unit][2]};
      // Copies only the entries that exist for this component count. With 2 components the third
      // bias stays out and a fourth array element is not touched.
      putArray(a.referenceAt(2), v, static_cast<std::size_t>(t->componentCount()) + 1);
    }
    // The array is const here only because vb is a const reference; the handle is made from a
    // mutable pointer.
    return shareHandle(const_cast<VertexArray*>(t));
  });
}

// @native javax.microedition.m3g.VertexBuffer.setPositionsImpl (Ljavax/microedition/m3g/VertexArray;F[F)V
extern "C" NativeResult VertexBuffer_setPositionsImpl(NativeWords words) {
  return call<4>(words, [](const auto& a) {
    VertexArray* p = object<VertexArray>(a, 1);
    // Takes at most three floats, so a longer array is accepted and its rest ignored. A null array
    // gives an empty vector.
    const auto bias = copyArray<float>(a.referenceAt(3), 3);
    // A null bias is legal and means zero bias, so the length is checked only for an array that
    // was really passed: with positions set, an array of 2 floats is refused.
    if (p != nullptr && a.referenceAt(3) != 0) require(bias.size() >= 3);
    const float zero[3] = {0, 0, 0};
    // The choice tests the reference, not the vector, so a null array selects the three zeros.
    self<VertexBuffer>(a).setPositions(p, a.floatAt(2), a.referenceAt(3) != 0 ? bias.data() : zero);
  });
}

// @native javax.microedition.m3g.VertexBuffer.setTexCoordsImpl (ILjavax/microedition/m3g/VertexArray;F[F)V
extern "C" NativeResult VertexBuffer_setTexCoordsImpl(NativeWords words) {
  return call<5>(words, [](const auto& a) {
    VertexArray* t = object<VertexArray>(a, 2);
    // The bias is cut to three floats, which is also what keeps the copy loop below inside b.
    const auto bias = copyArray<float>(a.referenceAt(4), 3);
    // Only as many bias values as the coordinates have components are needed, so 2 floats are
    // enough for a two-component array. The cast keeps the comparison signed.
    if (t != nullptr && a.referenceAt(4) != 0) require(static_cast<int>(bias.size()) >= t->componentCount());
    // Short or null bias arrays are padded with zeros here, so setTexCoords receives three
    // readable floats in each case. A bias of 0.5, 0.25 is passed on as 0.5, 0.25, 0.
    float b[3] = {0, 0, 0};
    for (std::size_t i = 0; i < bias.size(); ++i) b[i] = bias[i];
    self<VertexBuffer>(a).setTexCoords(a.intAt(1), t, a.floatAt(3), b);
  });
}

// --- IndexBuffer and TriangleStripArray

// @native javax.microedition.m3g.IndexBuffer.getIndexCountImpl ()I
extern "C" NativeResult IndexBuffer_getIndexCountImpl(NativeWords words) { return call<1>(words, [](const auto& a) { return self<IndexBuffer>(a).indexCount(); }); }

// @native javax.microedition.m3g.IndexBuffer.getIndicesImpl ([I)V
extern "C" NativeResult IndexBuffer_getIndicesImpl(NativeWords words) {
  return call<2>(words, [](const auto& a) {
    const auto& indices = self<IndexBuffer>(a).indices();
    // The smaller length wins: 6 indices into an array of 4 store the first 4, and into an array
    // of 10 leave the last 4 elements untouched.
    putArray(a.referenceAt(1), indices.data(), std::min<std::size_t>(indices.size(), arrayLength(a.referenceAt(1))));
  });
}

// @native javax.microedition.m3g.TriangleStripArray.createExplicit ([I[I)I
extern "C" NativeResult TriangleStripArray_createExplicit(NativeWords words) {
  return call<2>(words, [](const auto& a) {
    // The native is static, so the index array is word 0. It is checked before the strip lengths,
    // and either one being null ends the call before an IndexBuffer is made.
    const auto indices = requiredArray<std::int32_t>(a.referenceAt(0));
    const auto strips = requiredArray<std::int32_t>(a.referenceAt(1));
    // Both vectors die when the body returns, so the IndexBuffer must not hold on to these
    // pointers.
    return shareHandle(new IndexBuffer(indices.data(), indices.size(), strips.data(), strips.size()));
  });
}

// @native javax.microedition.m3g.TriangleStripArray.createImplicit (I[I)I
extern "C" NativeResult TriangleStripArray_createImplicit(NativeWords words) {
  return call<2>(words, [](const auto& a) {
    const auto strips = requiredArray<std::int32_t>(a.referenceAt(1));
    // The leading int selects the other constructor, which takes one starting value in place of an
    // index array. Only the strip lengths come from Java memory.
    return shareHandle(new IndexBuffer(a.intAt(0), strips.data(), strips.size()));
  });
}

// --- Image2D

// @native javax.microedition.m3g.Image2D.createMutable (III)I
extern "C" NativeResult Image2D_createMutable(NativeWords words) {
  // This constructor takes no pixel data, unlike the calls in the natives that follow.
  return call<3>(words, [](const auto& a) { return shareHandle(new Image2D(a.intAt(0), a.intAt(1), a.intAt(2))); });
}

// @native javax.microedition.m3g.Image2D.createFromPixels (III[B)I
extern "C" NativeResult Image2D_createFromPixels(NativeWords words) {
  return call<4>(words, [](const auto& a) {
    // The Java bytes are read as unsigned, so a byte that Java shows as -1 reaches the engine as
    // 255.
    const auto pixels = requiredArray<std::uint8_t>(a.referenceAt(3));
    return shareHandle(new Image2D(a.intAt(0), a.intAt(1), a.intAt(2), pixels.data(), pixels.size()));
  });
}

// @native javax.microedition.m3g.Image2D.createFromPalettedPixels (III[B[B)I
extern "C" NativeResult Image2D_createFromPalettedPixels(NativeWords words) {
  return call<5>(words, [](const auto& a) {
    const auto pixels = requiredArray<std::uint8_t>(a.referenceAt(3));
    // Pixels and palette are both mandatory, each copied with its own length. When both are null,
    // the pixels are the ones that raise the exception.
    const auto palette = requiredArray<std::uint8_t>(a.referenceAt(4));
    return shareHandle(new Image2D(a.intAt(0), a.intAt(1), a.intAt(2), pixels.data(), pixels.size(),
                                   palette.data(), palette.size()));
  });
}

// @native javax.microedition.m3g.Image2D.createFromImage (III)I
extern "C" NativeResult Image2D_createFromImage(NativeWords words) {
  return call<3>(words, [](const auto& a) {
    // Immutable once filled: the pixels come from setARGB below, never from the application.
    const int format = a.intAt(0);
    // The result is dropped, so the call matters only for a failure it may raise, which then comes
    // before the buffer is sized.
    Image2D::bytesPerPixel(format);
    // Negative sizes count as 0, because converting -1 to an unsigned size would ask for an
    // enormous buffer. The cast on the first factor makes the whole product a std::size_t one: 64
    // by 32 at 3 bytes per pixel gives 6144 zero bytes.
    std::vector<std::uint8_t> blank(static_cast<std::size_t>(std::max(0, a.intAt(1))) * std::max(0, a.intAt(2)) *
                                        Image2D::bytesPerPixel(format),
                                    0);
    // The width and height are passed as the caller gave them, not as clamped above, so the
    // constructor still sees a negative size.
    return shareHandle(new Image2D(format, a.intAt(1), a.intAt(2), blank.data(), blank.size()));
  });
}

// @native javax.microedition.m3g.Image2D.setARGB ([IIIIIZ)V
extern "C" NativeResult Image2D_setARGB(NativeWords words) {
  return call<7>(words, [](const auto& a) {
    Image2D& image = self<Image2D>(a);
    const auto argb = requiredArray<std::uint32_t>(a.referenceAt(1));
    const int x = a.intAt(2), y = a.intAt(3), w = a.intAt(4), h = a.intAt(5);
    // The rectangle must lie wholly inside the image. The bound is written as x <= width - w
    // because x + w could overflow for large arguments, while the subtraction cannot once w >= 0
    // has been tested. With a width of 64 and w = 16, x may go up to 48; an empty rectangle may
    // sit at 64.
    require(x >= 0 && y >= 0 && w >= 0 && h >= 0 && x <= image.width() - w && y <= image.height() - h);
    // Must follow the bounds test, which has already ruled out negative sizes that would turn into
    // huge unsigned values. A 16 by 8 rectangle needs 128 elements; a longer array is allowed.
    require(argb.size() >= static_cast<std::size_t>(w) * h);
    image.setArgb(x, y, w, h, argb.data(), a.booleanAt(6));
  });
}

// @native javax.microedition.m3g.Image2D.getFormat ()I
extern "C" NativeResult Image2D_getFormat(NativeWords words) { return call<1>(words, [](const auto& a) { return self<Image2D>(a).format(); }); }
// @native javax.microedition.m3g.Image2D.getWidth ()I
extern "C" NativeResult Image2D_getWidth(NativeWords words) { return call<1>(words, [](const auto& a) { return self<Image2D>(a).width(); }); }
// @native javax.microedition.m3g.Image2D.getHeight ()I
extern "C" NativeResult Image2D_getHeight(NativeWords words) { return call<1>(words, [](const auto& a) { return self<Image2D>(a).height(); }); }
// @native javax.microedition.m3g.Image2D.isMutable ()Z
extern "C" NativeResult Image2D_isMutable(NativeWords words) { return call<1>(words, [](const auto& a) { return self<Image2D>(a).isMutable(); }); }

// @native javax.microedition.m3g.Image2D.set (IIII[B)V
extern "C" NativeResult Image2D_set(NativeWords words) {
  return call<6>(words, [](const auto& a) {
    // Copied as unsigned bytes, as in the create natives. The rectangle and the number of bytes
    // are handed to Image2D::set as they came.
    const auto pixels = requiredArray<std::uint8_t>(a.referenceAt(5));
    self<Image2D>(a).set(a.intAt(1), a.intAt(2), a.intAt(3), a.intAt(4), pixels.data(), pixels.size());
  });
}

// --- KeyframeSequence

// @native javax.microedition.m3g.KeyframeSequence.create (III)I
extern "C" NativeResult KeyframeSequence_create(NativeWords words) {
  // The three ints are the number of keyframes, the components per keyframe and the interpolation
  // type, in the order of the engine constructor.
  return call<3>(words, [](const auto& a) { return shareHandle(new KeyframeSequence(a.intAt(0), a.intAt(1), a.intAt(2))); });
}
// @native javax.microedition.m3g.KeyframeSequence.getComponentCount ()I
extern "C" NativeResult KeyframeSequence_getComponentCount(NativeWords words) { return call<1>(words, [](const auto& a) { return self<KeyframeSequence>(a).componentCount(); }); }
// @native javax.microedition.m3g.KeyframeSequence.getDuration ()I
extern "C" NativeResult KeyframeSequence_getDuration(NativeWords words) { return call<1>(words, [](const auto& a) { return self<KeyframeSequence>(a).duration(); }); }
// @native javax.microedition.m3g.KeyframeSequence.getInterpolationType ()I
extern "C" NativeResult KeyframeSequence_getInterpolationType(NativeWords words) { return call<1>(words, [](const auto& a) { return self<KeyframeSequence>(a).interpolation(); }); }
// @native javax.microedition.m3g.KeyframeSequence.getKeyframeCount ()I
extern "C" NativeResult KeyframeSequence_getKeyframeCount(NativeWords words) { return call<1>(words, [](const auto& a) { return self<KeyframeSequence>(a).keyframeCount(); }); }
// @native javax.microedition.m3g.KeyframeSequence.getRepeatMode ()I
extern "C" NativeResult KeyframeSequence_getRepeatMode(NativeWords words) { return call<1>(words, [](const auto& a) { return self<KeyframeSequence>(a).repeatMode(); }); }
// @native javax.microedition.m3g.KeyframeSequence.getValidRangeFirst ()I
extern "C" NativeResult KeyframeSequence_getValidRangeFirst(NativeWords words) { return call<1>(words, [](const auto& a) { return self<KeyframeSequence>(a).validRangeFirst(); }); }
// @native javax.microedition.m3g.KeyframeSequence.getValidRangeLast ()I
extern "C" NativeResult KeyframeSequence_getValidRangeLast(NativeWords words) { return call<1>(words, [](const auto& a) { return self<KeyframeSequence>(a).validRangeLast(); }); }
// @native javax.microedition.m3g.KeyframeSequence.setDuration (I)V
extern "C" NativeResult KeyframeSequence_setDuration(NativeWords words) { return call<2>(words, [](const auto& a) { self<KeyframeSequence>(a).setDuration(a.intAt(1)); }); }
// @native javax.microedition.m3g.KeyframeSequence.setRepeatMode (I)V
extern "C" NativeResult KeyframeSequence_setRepeatMode(NativeWords words) { return call<2>(words, [](const auto& a) { self<KeyframeSequence>(a).setRepeatMode(a.intAt(1)); }); }
// @native javax.microedition.m3g.KeyframeSequence.setValidRange (II)V
extern "C" NativeResult KeyframeSequence_setValidRange(NativeWords words) { return call<3>(words, [](const auto& a) { self<KeyframeSequence>(a).setValidRange(a.intAt(1), a.intAt(2)); }); }

// @native javax.microedition.m3g.KeyframeSequence.getKeyframe (I[F)I
extern "C" NativeResult KeyframeSequence_getKeyframe(NativeWords words) {
  return call<3>(words, [](const auto& a) {
    const KeyframeSequence& k = self<KeyframeSequence>(a);
    // Scratch space for one whole keyframe, one float per component and zero at first, so that the
    // engine does not write to the Java heap.
    std::vector<float> v(k.componentCount());
    const Address out = a.referenceAt(2);
    // The value is optional: with a null array the engine gets a null pointer and a count of 0,
    // and only the time is returned. Otherwise the count is the length of the Java array, not of
    // the scratch vector.
    const int time = k.keyframe(a.intAt(1), out != 0 ? v.data() : nullptr,
                                out != 0 ? arrayLength(out) : 0);
    if (out != 0) putArray(out, v.data(), v.size());
    return time;
  });
}

// @native javax.microedition.m3g.KeyframeSequence.setKeyframe (II[F)V
extern "C" NativeResult KeyframeSequence_setKeyframe(NativeWords words) {
  return call<4>(words, [](const auto& a) {
    const Address in = a.referenceAt(3);
    // Uses copyArray rather than requiredArray, so a null array does not raise an exception here
    // but is passed on to the engine as a null pointer.
    const auto v = copyArray<float>(in);
    // The null test is made on the Java reference because a null and a zero-length array both give
    // an empty vector, whose data() need not be null. The engine can thus tell the two cases
    // apart.
    self<KeyframeSequence>(a).setKeyframe(a.intAt(1), a.intAt(2), in != 0 ? v.data() : nullptr,
                                                     static_cast<int>(v.size()));
  });
}

// --- AnimationTrack

// @native javax.microedition.m3g.AnimationTrack.create (Ljavax/microedition/m3g/KeyframeSequence;I)I
extern "C" NativeResult AnimationTrack_create(NativeWords words) {
  return call<2>(words, [](const auto& a) {
    // In this static native the sequence is word 0 and is fetched with object, not self, so a null
    // sequence reaches the constructor as a null pointer.
    return shareHandle(new AnimationTrack(object<KeyframeSequence>(a, 0), a.intAt(1)));
  });
}
// @native javax.microedition.m3g.AnimationTrack.getTargetProperty ()I
extern "C" NativeResult AnimationTrack_getTargetProperty(NativeWords words) { return call<1>(words, [](const auto& a) { return self<AnimationTrack>(a).targetProperty(); }); }
// @native javax.microedition.m3g.AnimationTrack.getControllerImpl ()I
extern "C" NativeResult AnimationTrack_getControllerImpl(NativeWords words) { return call<1>(words, [](const auto& a) { return shareHandle(self<AnimationTrack>(a).controller()); }); }
// @native javax.microedition.m3g.AnimationTrack.getKeyframeSequenceImpl ()I
extern "C" NativeResult AnimationTrack_getKeyframeSequenceImpl(NativeWords words) { return call<1>(words, [](const auto& a) { return shareHandle(self<AnimationTrack>(a).keyframeSequence()); }); }
// @native javax.microedition.m3g.AnimationTrack.setControllerImpl (Ljavax/microedition/m3g/AnimationController;)V
extern "C" NativeResult AnimationTrack_setControllerImpl(NativeWords words) {
  // The receiver must exist, but the controller may be null: object then gives a null pointer, and
  // setController stores it, which detaches the track from its controller.
  return call<2>(words, [](const auto& a) { self<AnimationTrack>(a).setController(object<AnimationController>(a, 1)); });
}

// --- AnimationController

// @native javax.microedition.m3g.AnimationController.create ()I
extern "C" NativeResult AnimationController_create(NativeWords words) { return call<0>(words, [](const auto&) { return shareHandle(new AnimationController); }); }
// @native javax.microedition.m3g.AnimationController.getActiveIntervalEnd ()I
extern "C" NativeResult AnimationController_getActiveIntervalEnd(NativeWords words) { return call<1>(words, [](const auto& a) { return self<AnimationController>(a).activeEnd; }); }
// @native javax.microedition.m3g.AnimationController.getActiveIntervalStart ()I
extern "C" NativeResult AnimationController_getActiveIntervalStart(NativeWords words) { return call<1>(words, [](const auto& a) { return self<AnimationController>(a).activeStart; }); }
// @native javax.microedition.m3g.AnimationController.getPosition (I)F
extern "C" NativeResult AnimationController_getPosition(NativeWords words) { return call<2>(words, [](const auto& a) { return self<AnimationController>(a).position(a.intAt(1)); }); }
// @native javax.microedition.m3g.AnimationController.getRefWorldTime ()I
extern "C" NativeResult AnimationController_getRefWorldTime(NativeWords words) { return call<1>(words, [](const auto& a) { return self<AnimationController>(a).refWorldTime; }); }
// @native javax.microedition.m3g.AnimationController.getSpeed ()F
extern "C" NativeResult AnimationController_getSpeed(NativeWords words) { return call<1>(words, [](const auto& a) { return self<AnimationController>(a).speed; }); }
// @native javax.microedition.m3g.AnimationController.getWeight ()F
extern "C" NativeResult AnimationController_getWeight(NativeWords words) { return call<1>(words, [](const auto& a) { return self<AnimationController>(a).weight; }); }
// @native javax.microedition.m3g.AnimationController.setActiveInterval (II)V
extern "C" NativeResult AnimationController_setActiveInterval(NativeWords words) { return call<3>(words, [](const auto& a) { self<AnimationController>(a).setActiveInterval(a.intAt(1), a.intAt(2)); }); }
// @native javax.microedition.m3g.AnimationController.setPosition (FI)V
extern "C" NativeResult AnimationController_setPosition(NativeWords words) { return call<3>(words, [](const auto& a) { self<AnimationController>(a).setPosition(a.floatAt(1), a.intAt(2)); }); }
// @native javax.microedition.m3g.AnimationController.setSpeed (FI)V
extern "C" NativeResult AnimationController_setSpeed(NativeWords words) { return call<3>(words, [](const auto& a) { self<AnimationController>(a).setSpeed(a.floatAt(1), a.intAt(2)); }); }
// @native javax.microedition.m3g.AnimationController.setWeight (F)V
extern "C" NativeResult AnimationController_setWeight(NativeWords words) { return call<2>(words, [](const auto& a) { self<AnimationController>(a).setWeight(a.floatAt(1)); }); }
