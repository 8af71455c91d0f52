// The natives of Graphics3D (render targets, drawing, camera and lights), RayIntersection
// and picking.
#include "image_layout.h"
#include "lcdui/lcdui_objects.h"
#include "m3g/binding/binding.h"
#include "m3g/graphics3d.h"
#include "m3g/picking.h"

using namespace brevanic::m3g;
using namespace brevanic::m3g::binding;

namespace {

namespace g3d = brevanic::image::javax_microedition_m3g_Graphics3D;

// The version record of the engine.
constexpr int kVersion[5] = {2, 2, 0, 438, 0};

// Turns an optional Transform argument into the optional matrix pointer that the engine calls
// take, so a null Transform stays a null matrix instead of being dereferenced. The result points
// into the Transform itself and no matrix is copied, so it can be used just as long as that
// Transform lives.
const Mat4* transformOf(const Transform* t) { return t != nullptr ? &t->matrix : nullptr; }

// The bound Graphics' pixels, taken again before every drawing call (a target may move).
void refreshPixels(Address self, Graphics3D& g) {
  // Both values are read straight out of the Java object, at offsets taken from the image layout.
  // For that reason self must be the address of the Java Graphics3D and not the engine object g;
  // the offsets mean nothing for any other class.
  const bool isGraphics = *brevanic::kernel::at<std::uint8_t>(self + g3d::kField_isGraphics) != 0;
  // The address is looked up afresh on each call and not kept between calls, since the bound
  // object may sit somewhere else by the next one.
  const Address target = *brevanic::kernel::at<Address>(self + g3d::kField_boundTarget);
  // Does nothing when the bound target is not a Graphics or when nothing is bound. An Image2D
  // target set through setImageTarget has no lcdui surface to look up, so the engine keeps the
  // pixels it already has.
  if (!isGraphics || target == 0) return;
  const brevanic::lcdui::GraphicsView view(target);
  // Replaces just the pixel pointer. Width, height, stride and clip values stay as bindGraphics
  // handed them over, so this copes with a surface that moved but does not pass on a changed size.
  // A view without a surface leaves the old pointer in place.
  if (view.surface != nullptr) g.setPixels(view.surface->pixels);
}

}  // namespace

// @native javax.microedition.m3g.Graphics3D.create ()I
extern "C" NativeResult Graphics3D_create(NativeWords words) { return call<0>(words, [](const auto&) { return shareHandle(new Graphics3D); }); }

// @native javax.microedition.m3g.Graphics3D.setImageTarget (Ljavax/microedition/m3g/Image2D;)V
extern "C" NativeResult Graphics3D_setImageTarget(NativeWords words) {
  // The number given to call is the count of argument words: here the receiver in word 0 and the
  // image reference in word 1. The same numbering holds for the other instance natives, so adding
  // a parameter means changing both the count and the indices.
  return call<2>(words, [](const auto& a) { self<Graphics3D>(a).setImageTarget(object<Image2D>(a, 1)); });
}

// @native javax.microedition.m3g.Graphics3D.bindTargetImpl (ZI)V
extern "C" NativeResult Graphics3D_bindTargetImpl(NativeWords words) {
  // Passes on just the boolean and the int of the signature. The target itself comes in
  // separately, through setImageTarget or bindGraphics.
  return call<3>(words, [](const auto& a) { self<Graphics3D>(a).setTargetOptions(a.booleanAt(1), a.intAt(2)); });
}

// @native javax.microedition.m3g.Graphics3D.bindGraphics (Ljavax/microedition/lcdui/Graphics;IIII)V
extern "C" NativeResult Graphics3D_bindGraphics(NativeWords words) {
  // Six words: the receiver, the Graphics reference and four ints. The Graphics supplies the pixel
  // memory and its shape, while the ints go through to the engine untouched.
  return call<6>(words, [](const auto& a) {
    // Has to come before the view is built, because GraphicsView is given the raw address, and a
    // null Graphics should be reported as a null pointer error.
    if (a.referenceAt(1) == 0) throwNullPointer();
    const brevanic::lcdui::GraphicsView view(a.referenceAt(1));
    // A Graphics may have no surface behind it. This stops the call before the fields of the
    // surface are read below.
    require(view.surface != nullptr);
    const auto* s = view.surface;
    // The engine receives the raw pixel pointer along with width, height and stride. That pointer
    // is good just until the surface moves, which is why the viewport and drawing natives below
    // call refreshPixels before they do their work.
    self<Graphics3D>(a).bindSurface(s->pixels, s->width, s->height, s->stride, a.intAt(2), a.intAt(3),
                                              a.intAt(4), a.intAt(5));
  });
}

// @native javax.microedition.m3g.Graphics3D.releaseGraphics (Ljavax/microedition/lcdui/Graphics;)V
extern "C" NativeResult Graphics3D_releaseGraphics(NativeWords words) {
  // The Graphics argument is counted as a word but not read. Whatever surface the engine holds is
  // released, without comparing it with the object passed in.
  return call<2>(words, [](const auto& a) { self<Graphics3D>(a).releaseSurface(); });
}

// @native javax.microedition.m3g.Graphics3D.setViewportImpl (IIII)V
extern "C" NativeResult Graphics3D_setViewportImpl(NativeWords words) {
  // Four ints follow the receiver, so x sits in word 1 and the last value in word 4.
  return call<5>(words, [](const auto& a) {
    Graphics3D& g = self<Graphics3D>(a);
    // Word 0 is used in two ways here: self finds the engine object for it, while refreshPixels
    // needs the address of the Java object, whose fields name the bound target. Passing one for
    // the other would read the wrong memory.
    refreshPixels(a.referenceAt(0), g);
    g.setViewport(a.intAt(1), a.intAt(2), a.intAt(3), a.intAt(4));
  });
}

// @native javax.microedition.m3g.Graphics3D.clearImpl (Ljavax/microedition/m3g/Background;)V
extern "C" NativeResult Graphics3D_clearImpl(NativeWords words) {
  return call<2>(words, [](const auto& a) {
    Graphics3D& g = self<Graphics3D>(a);
    // Clearing writes pixels, so the pointer has to be current first. With the order swapped, the
    // clear could go to the place where the surface used to be.
    refreshPixels(a.referenceAt(0), g);
    // The Background is passed on without a null check here, so clear itself has to deal with a
    // missing one.
    g.clear(object<Background>(a, 1));
  });
}

// @native javax.microedition.m3g.Graphics3D.renderPrimitives (Ljavax/microedition/m3g/VertexBuffer;Ljavax/microedition/m3g/IndexBuffer;Ljavax/microedition/m3g/Appearance;Ljavax/microedition/m3g/Transform;I)V
extern "C" NativeResult Graphics3D_renderPrimitives(NativeWords words) {
  // Word 0 is the receiver, words 1 to 4 are the four references and word 5 is the int that ends
  // the signature.
  return call<6>(words, [](const auto& a) {
    Graphics3D& g = self<Graphics3D>(a);
    // The refresh comes before the draw, as in clearImpl, so that this draw lands in the current
    // memory of the surface.
    refreshPixels(a.referenceAt(0), g);
    // The Transform is the one argument unwrapped here, through transformOf, and a null one
    // reaches the engine as a null matrix. The vertex buffer, index buffer and appearance go in as
    // they come.
    g.renderPrimitives(object<VertexBuffer>(a, 1), object<IndexBuffer>(a, 2),
                       object<Appearance>(a, 3), transformOf(object<Transform>(a, 4)), a.intAt(5));
  });
}

// @native javax.microedition.m3g.Graphics3D.renderNode (Ljavax/microedition/m3g/Node;Ljavax/microedition/m3g/Transform;)V
extern "C" NativeResult Graphics3D_renderNode(NativeWords words) {
  return call<3>(words, [](const auto& a) {
    Graphics3D& g = self<Graphics3D>(a);
    // One refresh covers the whole subtree drawn by this call, so the surface must stay where it
    // is until renderNode returns.
    refreshPixels(a.referenceAt(0), g);
    // The node comes from word 1 and the optional transform from word 2. The matrix is lent for
    // this call, straight from the caller's Transform.
    g.renderNode(object<Node>(a, 1), transformOf(object<Transform>(a, 2)));
  });
}

// @native javax.microedition.m3g.Graphics3D.renderWorld (Ljavax/microedition/m3g/World;)V
extern "C" NativeResult Graphics3D_renderWorld(NativeWords words) {
  return call<2>(words, [](const auto& a) {
    Graphics3D& g = self<Graphics3D>(a);
    // As with renderNode, a single refresh serves the whole world, however many objects it draws.
    refreshPixels(a.referenceAt(0), g);
    // No transform is passed here, unlike renderNode: the signature has none, and the world is the
    // one argument besides the receiver.
    g.renderWorld(object<World>(a, 1));
  });
}

// @native javax.microedition.m3g.Graphics3D.getCameraImpl (Ljavax/microedition/m3g/Transform;)I
extern "C" NativeResult Graphics3D_getCameraImpl(NativeWords words) {
  return call<2>(words, [](const auto& a) {
    // transformOf is not used here because it returns a pointer to const. The engine is given a
    // pointer it can write through, so the camera's matrix can land directly in the caller's
    // Transform.
    Transform* t = object<Transform>(a, 1);
    return shareHandle(self<Graphics3D>(a).camera(t != nullptr ? &t->matrix : nullptr));
  });
}

// @native javax.microedition.m3g.Graphics3D.setCameraImpl (Ljavax/microedition/m3g/Camera;Ljavax/microedition/m3g/Transform;)V
extern "C" NativeResult Graphics3D_setCameraImpl(NativeWords words) {
  return call<3>(words, [](const auto& a) {
    // Here the matrix is an input, so the const pointer from transformOf is enough. This is the
    // counterpart of getCameraImpl, which needs a writable one.
    self<Graphics3D>(a).setCamera(object<Camera>(a, 1), transformOf(object<Transform>(a, 2)));
  });
}

// @native javax.microedition.m3g.Graphics3D.setLightImpl (ILjavax/microedition/m3g/Light;Ljavax/microedition/m3g/Transform;)V
extern "C" NativeResult Graphics3D_setLightImpl(NativeWords words) {
  return call<4>(words, [](const auto& a) {
    // The light index is in word 1, so the light and its transform move up to words 2 and 3. In
    // addLightImpl, which takes no index, they are in words 1 and 2. The index is not
    // range-checked here.
    self<Graphics3D>(a).setLight(a.intAt(1), object<Light>(a, 2), transformOf(object<Transform>(a, 3)));
  });
}

// @native javax.microedition.m3g.Graphics3D.getLightImpl (ILjavax/microedition/m3g/Transform;)I
extern "C" NativeResult Graphics3D_getLightImpl(NativeWords words) {
  return call<3>(words, [](const auto& a) {
    // Same pattern as getCameraImpl: a writable matrix pointer, or null if the caller does not
    // want the transform.
    Transform* t = object<Transform>(a, 2);
    // Returns the handle of the light at the index in word 1, and passes the matrix pointer along
    // so both answers come from one engine call.
    return shareHandle(self<Graphics3D>(a).light(a.intAt(1), t != nullptr ? &t->matrix : nullptr));
  });
}

// @native javax.microedition.m3g.Graphics3D.addLightImpl (Ljavax/microedition/m3g/Light;Ljavax/microedition/m3g/Transform;)I
extern "C" NativeResult Graphics3D_addLightImpl(NativeWords words) {
  return call<3>(words, [](const auto& a) {
    // The int from the engine is returned as it is, without shareHandle, because it is a plain
    // number and not an object.
    return self<Graphics3D>(a).addLight(object<Light>(a, 1), transformOf(object<Transform>(a, 2)));
  });
}

// @native javax.microedition.m3g.Graphics3D.getLightCount ()I
extern "C" NativeResult Graphics3D_getLightCount(NativeWords words) { return call<1>(words, [](const auto& a) { return self<Graphics3D>(a).lightCount(); }); }
// @native javax.microedition.m3g.Graphics3D.resetLights ()V
extern "C" NativeResult Graphics3D_resetLights(NativeWords words) { return call<1>(words, [](const auto& a) { self<Graphics3D>(a).resetLights(); }); }
// @native javax.microedition.m3g.Graphics3D.getDepthRangeNear ()F
extern "C" NativeResult Graphics3D_getDepthRangeNear(NativeWords words) { return call<1>(words, [](const auto& a) { return self<Graphics3D>(a).depthNear(); }); }
// @native javax.microedition.m3g.Graphics3D.getDepthRangeFar ()F
extern "C" NativeResult Graphics3D_getDepthRangeFar(NativeWords words) { return call<1>(words, [](const auto& a) { return self<Graphics3D>(a).depthFar(); }); }
// @native javax.microedition.m3g.Graphics3D.setDepthRange (FF)V
extern "C" NativeResult Graphics3D_setDepthRange(NativeWords words) { return call<3>(words, [](const auto& a) { self<Graphics3D>(a).setDepthRange(a.floatAt(1), a.floatAt(2)); }); }
// @native javax.microedition.m3g.Graphics3D.isDepthBufferEnabled ()Z
extern "C" NativeResult Graphics3D_isDepthBufferEnabled(NativeWords words) { return call<1>(words, [](const auto& a) { return self<Graphics3D>(a).depthBufferEnabled(); }); }
// @native javax.microedition.m3g.Graphics3D.getHints ()I
extern "C" NativeResult Graphics3D_getHints(NativeWords words) { return call<1>(words, [](const auto& a) { return self<Graphics3D>(a).hints(); }); }
// @native javax.microedition.m3g.Graphics3D.getPropertyValue (I)I
extern "C" NativeResult Graphics3D_getPropertyValue(NativeWords words) { return call<1>(words, [](const auto& a) { return engineProperty(a.intAt(0)); }); }
// @native javax.microedition.m3g.Graphics3D.getEngineVersion0 ()I
extern "C" NativeResult Graphics3D_getEngineVersion0(NativeWords words) { return call<0>(words, [](const auto&) { return kVersion[0]; }); }
// @native javax.microedition.m3g.Graphics3D.getEngineVersion1 ()I
extern "C" NativeResult Graphics3D_getEngineVersion1(NativeWords words) { return call<0>(words, [](const auto&) { return kVersion[1]; }); }
// @native javax.microedition.m3g.Graphics3D.getEngineVersion2 ()I
extern "C" NativeResult Graphics3D_getEngineVersion2(NativeWords words) { return call<0>(words, [](const auto&) { return kVersion[2]; }); }
// @native javax.microedition.m3g.Graphics3D.getEngineVersion3 ()I
extern "C" NativeResult Graphics3D_getEngineVersion3(NativeWords words) { return call<0>(words, [](const auto&) { return kVersion[3]; }); }
// @native javax.microedition.m3g.Graphics3D.getEngineVersion4 ()I
extern "C" NativeResult Graphics3D_getEngineVersion4(NativeWords words) { return call<0>(words, [](const auto&) { return kVersion[4]; }); }

// --- RayIntersection and picking

// @native javax.microedition.m3g.RayIntersection.create ()I
extern "C" NativeResult RayIntersection_create(NativeWords words) { return call<0>(words, [](const auto&) { return shareHandle(new RayIntersection); }); }
// @native javax.microedition.m3g.RayIntersection.getDistance ()F
extern "C" NativeResult RayIntersection_getDistance(NativeWords words) { return call<1>(words, [](const auto& a) { return self<RayIntersection>(a).distance; }); }
// @native javax.microedition.m3g.RayIntersection.getIntersectedImpl ()I
extern "C" NativeResult RayIntersection_getIntersectedImpl(NativeWords words) { return call<1>(words, [](const auto& a) { return shareHandle(self<RayIntersection>(a).intersected.get()); }); }
// @native javax.microedition.m3g.RayIntersection.getNormalX ()F
extern "C" NativeResult RayIntersection_getNormalX(NativeWords words) { return call<1>(words, [](const auto& a) { return self<RayIntersection>(a).normal.x; }); }
// @native javax.microedition.m3g.RayIntersection.getNormalY ()F
extern "C" NativeResult RayIntersection_getNormalY(NativeWords words) { return call<1>(words, [](const auto& a) { return self<RayIntersection>(a).normal.y; }); }
// @native javax.microedition.m3g.RayIntersection.getNormalZ ()F
extern "C" NativeResult RayIntersection_getNormalZ(NativeWords words) { return call<1>(words, [](const auto& a) { return self<RayIntersection>(a).normal.z; }); }
// @native javax.microedition.m3g.RayIntersection.getSubmeshIndex ()I
extern "C" NativeResult RayIntersection_getSubmeshIndex(NativeWords words) { return call<1>(words, [](const auto& a) { return self<RayIntersection>(a).submesh; }); }
// @native javax.microedition.m3g.RayIntersection.getTextureS (I)F
extern "C" NativeResult RayIntersection_getTextureS(NativeWords words) {
  return call<2>(words, [](const auto& a) {
    // The index is checked before it is used on a plain C++ array, which has no bounds check of
    // its own. Just 0 and 1 pass; -1 or 2 raises the index error instead of reading past the
    // array.
    require(a.intAt(1) >= 0 && a.intAt(1) < 2, ErrorIndex::kIndexOutOfBounds);
    // The index picks one of two stored S values, and the T value of the same pair is read by
    // getTextureT with the same index.
    return self<RayIntersection>(a).s[a.intAt(1)];
  });
}
// @native javax.microedition.m3g.RayIntersection.getTextureT (I)F
extern "C" NativeResult RayIntersection_getTextureT(NativeWords words) {
  return call<2>(words, [](const auto& a) {
    // Same two-element limit as in getTextureS; the two checks should stay alike, because s and t
    // are read as pairs.
    require(a.intAt(1) >= 0 && a.intAt(1) < 2, ErrorIndex::kIndexOutOfBounds);
    return self<RayIntersection>(a).t[a.intAt(1)];
  });
}
// @native javax.microedition.m3g.RayIntersection.getRayImpl ([F)V
extern "C" NativeResult RayIntersection_getRayImpl(NativeWords words) {
  // Copies six floats from the stored ray into the caller's array. The count is fixed, so it must
  // match the size of the ray member.
  return call<2>(words, [](const auto& a) { putArray(a.referenceAt(1), self<RayIntersection>(a).ray, 6); });
}

// @native javax.microedition.m3g.Group.pickCamera (IFFLjavax/microedition/m3g/Camera;Ljavax/microedition/m3g/RayIntersection;)Z
extern "C" NativeResult Group_pickCamera(NativeWords words) {
  // The receiver is the group to search. Word 1 is an int, words 2 and 3 are floats, and the
  // camera and the result object follow in words 4 and 5.
  return call<6>(words, [](const auto& a) {
    // The RayIntersection is filled in by the picking code, not created here. Java then reads the
    // hit through the RayIntersection getters above, while the boolean says whether there was one.
    return pickCamera(&self<Group>(a), a.intAt(1), a.floatAt(2), a.floatAt(3), object<Camera>(a, 4),
                      object<RayIntersection>(a, 5));
  });
}

// @native javax.microedition.m3g.Group.pickRay (IFFFFFFLjavax/microedition/m3g/RayIntersection;)Z
extern "C" NativeResult Group_pickRay(NativeWords words) {
  // Nine words: the receiver, one int, six floats and the RayIntersection. A float takes one word,
  // so the last reference is in word 8.
  return call<9>(words, [](const auto& a) {
    // The six floats are grouped into two vectors, words 2 to 4 and words 5 to 7. Mixing up the
    // groups would still compile, since all six have the same type.
    return pickRay(&self<Group>(a), a.intAt(1), Vec3{a.floatAt(2), a.floatAt(3), a.floatAt(4)},
                   Vec3{a.floatAt(5), a.floatAt(6), a.floatAt(7)}, object<RayIntersection>(a, 8));
  });
}
