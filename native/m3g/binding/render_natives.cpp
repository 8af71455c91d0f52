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

const Mat4* transformOf(const Transform* t) { return t != nullptr ? &t->matrix : nullptr; }

// The bound Graphics' pixels, taken again before every drawing call (a target may move).
void refreshPixels(Address self, Graphics3D& g) {
  const bool isGraphics = *brevanic::kernel::at<std::uint8_t>(self + g3d::kField_isGraphics) != 0;
  const Address target = *brevanic::kernel::at<Address>(self + g3d::kField_boundTarget);
  if (!isGraphics || target == 0) return;
  const brevanic::lcdui::GraphicsView view(target);
  if (view.surface != nullptr) g.setPixels(view.surface->pixels);
}

}  // namespace

// @native javax.microedition.m3g.Graphics3D.create ()I
NATIVE(Graphics3D_create) { return call<0>(ARGS, [](const auto&) { return shareHandle(new Graphics3D); }); }

// @native javax.microedition.m3g.Graphics3D.setImageTarget (Ljavax/microedition/m3g/Image2D;)V
NATIVE(Graphics3D_setImageTarget) {
  return call<2>(ARGS, [](const auto& a) { a.template self<Graphics3D>().setImageTarget(a.template object<Image2D>(1)); });
}

// @native javax.microedition.m3g.Graphics3D.bindTargetImpl (ZI)V
NATIVE(Graphics3D_bindTargetImpl) {
  return call<3>(ARGS, [](const auto& a) { a.template self<Graphics3D>().setTargetOptions(a.b(1), a.i(2)); });
}

// @native javax.microedition.m3g.Graphics3D.bindGraphics (Ljavax/microedition/lcdui/Graphics;IIII)V
NATIVE(Graphics3D_bindGraphics) {
  return call<6>(ARGS, [](const auto& a) {
    if (a.ref(1) == 0) throwNullPointer();
    const brevanic::lcdui::GraphicsView view(a.ref(1));
    require(view.surface != nullptr);
    const auto* s = view.surface;
    a.template self<Graphics3D>().bindSurface(s->pixels, s->width, s->height, s->stride, a.i(2), a.i(3),
                                              a.i(4), a.i(5));
  });
}

// @native javax.microedition.m3g.Graphics3D.releaseGraphics (Ljavax/microedition/lcdui/Graphics;)V
NATIVE(Graphics3D_releaseGraphics) {
  return call<2>(ARGS, [](const auto& a) { a.template self<Graphics3D>().releaseSurface(); });
}

// @native javax.microedition.m3g.Graphics3D.setViewportImpl (IIII)V
NATIVE(Graphics3D_setViewportImpl) {
  return call<5>(ARGS, [](const auto& a) {
    Graphics3D& g = a.template self<Graphics3D>();
    refreshPixels(a.ref(0), g);
    g.setViewport(a.i(1), a.i(2), a.i(3), a.i(4));
  });
}

// @native javax.microedition.m3g.Graphics3D.clearImpl (Ljavax/microedition/m3g/Background;)V
NATIVE(Graphics3D_clearImpl) {
  return call<2>(ARGS, [](const auto& a) {
    Graphics3D& g = a.template self<Graphics3D>();
    refreshPixels(a.ref(0), g);
    g.clear(a.template object<Background>(1));
  });
}

// @native javax.microedition.m3g.Graphics3D.renderPrimitives (Ljavax/microedition/m3g/VertexBuffer;Ljavax/microedition/m3g/IndexBuffer;Ljavax/microedition/m3g/Appearance;Ljavax/microedition/m3g/Transform;I)V
NATIVE(Graphics3D_renderPrimitives) {
  return call<6>(ARGS, [](const auto& a) {
    Graphics3D& g = a.template self<Graphics3D>();
    refreshPixels(a.ref(0), g);
    g.renderPrimitives(a.template object<VertexBuffer>(1), a.template object<IndexBuffer>(2),
                       a.template object<Appearance>(3), transformOf(a.template object<Transform>(4)), a.i(5));
  });
}

// @native javax.microedition.m3g.Graphics3D.renderNode (Ljavax/microedition/m3g/Node;Ljavax/microedition/m3g/Transform;)V
NATIVE(Graphics3D_renderNode) {
  return call<3>(ARGS, [](const auto& a) {
    Graphics3D& g = a.template self<Graphics3D>();
    refreshPixels(a.ref(0), g);
    g.renderNode(a.template object<Node>(1), transformOf(a.template object<Transform>(2)));
  });
}

// @native javax.microedition.m3g.Graphics3D.renderWorld (Ljavax/microedition/m3g/World;)V
NATIVE(Graphics3D_renderWorld) {
  return call<2>(ARGS, [](const auto& a) {
    Graphics3D& g = a.template self<Graphics3D>();
    refreshPixels(a.ref(0), g);
    g.renderWorld(a.template object<World>(1));
  });
}

// @native javax.microedition.m3g.Graphics3D.getCameraImpl (Ljavax/microedition/m3g/Transform;)I
NATIVE(Graphics3D_getCameraImpl) {
  return call<2>(ARGS, [](const auto& a) {
    Transform* t = a.template object<Transform>(1);
    return shareHandle(a.template self<Graphics3D>().camera(t != nullptr ? &t->matrix : nullptr));
  });
}

// @native javax.microedition.m3g.Graphics3D.setCameraImpl (Ljavax/microedition/m3g/Camera;Ljavax/microedition/m3g/Transform;)V
NATIVE(Graphics3D_setCameraImpl) {
  return call<3>(ARGS, [](const auto& a) {
    a.template self<Graphics3D>().setCamera(a.template object<Camera>(1), transformOf(a.template object<Transform>(2)));
  });
}

// @native javax.microedition.m3g.Graphics3D.setLightImpl (ILjavax/microedition/m3g/Light;Ljavax/microedition/m3g/Transform;)V
NATIVE(Graphics3D_setLightImpl) {
  return call<4>(ARGS, [](const auto& a) {
    a.template self<Graphics3D>().setLight(a.i(1), a.template object<Light>(2), transformOf(a.template object<Transform>(3)));
  });
}

// @native javax.microedition.m3g.Graphics3D.getLightImpl (ILjavax/microedition/m3g/Transform;)I
NATIVE(Graphics3D_getLightImpl) {
  return call<3>(ARGS, [](const auto& a) {
    Transform* t = a.template object<Transform>(2);
    return shareHandle(a.template self<Graphics3D>().light(a.i(1), t != nullptr ? &t->matrix : nullptr));
  });
}

// @native javax.microedition.m3g.Graphics3D.addLightImpl (Ljavax/microedition/m3g/Light;Ljavax/microedition/m3g/Transform;)I
NATIVE(Graphics3D_addLightImpl) {
  return call<3>(ARGS, [](const auto& a) {
    return a.template self<Graphics3D>().addLight(a.template object<Light>(1), transformOf(a.template object<Transform>(2)));
  });
}

// @native javax.microedition.m3g.Graphics3D.getLightCount ()I
NATIVE(Graphics3D_getLightCount) { return call<1>(ARGS, [](const auto& a) { return a.template self<Graphics3D>().lightCount(); }); }
// @native javax.microedition.m3g.Graphics3D.resetLights ()V
NATIVE(Graphics3D_resetLights) { return call<1>(ARGS, [](const auto& a) { a.template self<Graphics3D>().resetLights(); }); }
// @native javax.microedition.m3g.Graphics3D.getDepthRangeNear ()F
NATIVE(Graphics3D_getDepthRangeNear) { return call<1>(ARGS, [](const auto& a) { return a.template self<Graphics3D>().depthNear(); }); }
// @native javax.microedition.m3g.Graphics3D.getDepthRangeFar ()F
NATIVE(Graphics3D_getDepthRangeFar) { return call<1>(ARGS, [](const auto& a) { return a.template self<Graphics3D>().depthFar(); }); }
// @native javax.microedition.m3g.Graphics3D.setDepthRange (FF)V
NATIVE(Graphics3D_setDepthRange) { return call<3>(ARGS, [](const auto& a) { a.template self<Graphics3D>().setDepthRange(a.f(1), a.f(2)); }); }
// @native javax.microedition.m3g.Graphics3D.isDepthBufferEnabled ()Z
NATIVE(Graphics3D_isDepthBufferEnabled) { return call<1>(ARGS, [](const auto& a) { return a.template self<Graphics3D>().depthBufferEnabled(); }); }
// @native javax.microedition.m3g.Graphics3D.getHints ()I
NATIVE(Graphics3D_getHints) { return call<1>(ARGS, [](const auto& a) { return a.template self<Graphics3D>().hints(); }); }
// @native javax.microedition.m3g.Graphics3D.getPropertyValue (I)I
NATIVE(Graphics3D_getPropertyValue) { return call<1>(ARGS, [](const auto& a) { return engineProperty(a.i(0)); }); }
// @native javax.microedition.m3g.Graphics3D.getEngineVersion0 ()I
NATIVE(Graphics3D_getEngineVersion0) { return call<0>(ARGS, [](const auto&) { return kVersion[0]; }); }
// @native javax.microedition.m3g.Graphics3D.getEngineVersion1 ()I
NATIVE(Graphics3D_getEngineVersion1) { return call<0>(ARGS, [](const auto&) { return kVersion[1]; }); }
// @native javax.microedition.m3g.Graphics3D.getEngineVersion2 ()I
NATIVE(Graphics3D_getEngineVersion2) { return call<0>(ARGS, [](const auto&) { return kVersion[2]; }); }
// @native javax.microedition.m3g.Graphics3D.getEngineVersion3 ()I
NATIVE(Graphics3D_getEngineVersion3) { return call<0>(ARGS, [](const auto&) { return kVersion[3]; }); }
// @native javax.microedition.m3g.Graphics3D.getEngineVersion4 ()I
NATIVE(Graphics3D_getEngineVersion4) { return call<0>(ARGS, [](const auto&) { return kVersion[4]; }); }

// --- RayIntersection and picking

// @native javax.microedition.m3g.RayIntersection.create ()I
NATIVE(RayIntersection_create) { return call<0>(ARGS, [](const auto&) { return shareHandle(new RayIntersection); }); }
// @native javax.microedition.m3g.RayIntersection.getDistance ()F
NATIVE(RayIntersection_getDistance) { return call<1>(ARGS, [](const auto& a) { return a.template self<RayIntersection>().distance; }); }
// @native javax.microedition.m3g.RayIntersection.getIntersectedImpl ()I
NATIVE(RayIntersection_getIntersectedImpl) { return call<1>(ARGS, [](const auto& a) { return shareHandle(a.template self<RayIntersection>().intersected.get()); }); }
// @native javax.microedition.m3g.RayIntersection.getNormalX ()F
NATIVE(RayIntersection_getNormalX) { return call<1>(ARGS, [](const auto& a) { return a.template self<RayIntersection>().normal.x; }); }
// @native javax.microedition.m3g.RayIntersection.getNormalY ()F
NATIVE(RayIntersection_getNormalY) { return call<1>(ARGS, [](const auto& a) { return a.template self<RayIntersection>().normal.y; }); }
// @native javax.microedition.m3g.RayIntersection.getNormalZ ()F
NATIVE(RayIntersection_getNormalZ) { return call<1>(ARGS, [](const auto& a) { return a.template self<RayIntersection>().normal.z; }); }
// @native javax.microedition.m3g.RayIntersection.getSubmeshIndex ()I
NATIVE(RayIntersection_getSubmeshIndex) { return call<1>(ARGS, [](const auto& a) { return a.template self<RayIntersection>().submesh; }); }
// @native javax.microedition.m3g.RayIntersection.getTextureS (I)F
NATIVE(RayIntersection_getTextureS) {
  return call<2>(ARGS, [](const auto& a) {
    require(a.i(1) >= 0 && a.i(1) < 2, ErrorIndex::kIndexOutOfBounds);
    return a.template self<RayIntersection>().s[a.i(1)];
  });
}
// @native javax.microedition.m3g.RayIntersection.getTextureT (I)F
NATIVE(RayIntersection_getTextureT) {
  return call<2>(ARGS, [](const auto& a) {
    require(a.i(1) >= 0 && a.i(1) < 2, ErrorIndex::kIndexOutOfBounds);
    return a.template self<RayIntersection>().t[a.i(1)];
  });
}
// @native javax.microedition.m3g.RayIntersection.getRayImpl ([F)V
NATIVE(RayIntersection_getRayImpl) {
  return call<2>(ARGS, [](const auto& a) { putArray(a.ref(1), a.template self<RayIntersection>().ray, 6); });
}

// @native javax.microedition.m3g.Group.pickCamera (IFFLjavax/microedition/m3g/Camera;Ljavax/microedition/m3g/RayIntersection;)Z
NATIVE(Group_pickCamera) {
  return call<6>(ARGS, [](const auto& a) {
    return pickCamera(&a.template self<Group>(), a.i(1), a.f(2), a.f(3), a.template object<Camera>(4),
                      a.template object<RayIntersection>(5));
  });
}

// @native javax.microedition.m3g.Group.pickRay (IFFFFFFLjavax/microedition/m3g/RayIntersection;)Z
NATIVE(Group_pickRay) {
  return call<9>(ARGS, [](const auto& a) {
    return pickRay(&a.template self<Group>(), a.i(1), Vec3{a.f(2), a.f(3), a.f(4)},
                   Vec3{a.f(5), a.f(6), a.f(7)}, a.template object<RayIntersection>(8));
  });
}
