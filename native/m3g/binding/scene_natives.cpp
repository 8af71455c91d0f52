// The natives of Camera, Light, the meshes, Sprite3D, Background and the appearance
// classes.
#include "m3g/binding/binding.h"
#include "m3g/nodes.h"

using namespace brevanic::m3g;
using namespace brevanic::m3g::binding;

namespace {

template <class T>
std::vector<T*> objectsOf(Address handles) {
  std::vector<T*> out;
  for (std::int32_t h : copyArray<std::int32_t>(handles)) out.push_back(objectOf<T>(static_cast<std::uint32_t>(h)));
  return out;
}

std::vector<IndexBuffer*> submeshes(Address handles) {
  if (handles == 0) throwNullPointer();
  auto out = objectsOf<IndexBuffer>(handles);
  require(!out.empty());
  for (IndexBuffer* b : out)
    if (b == nullptr) throwNullPointer();
  return out;
}

std::vector<Appearance*> appearancesFor(Address handles, std::size_t count) {
  if (handles == 0) throwNullPointer();
  auto out = objectsOf<Appearance>(handles);
  require(out.size() >= count);
  return out;
}

}  // namespace

// --- Camera

// @native javax.microedition.m3g.Camera.create ()I
NATIVE(Camera_create) { return call<0>(ARGS, [](const auto&) { return shareHandle(new Camera); }); }

// @native javax.microedition.m3g.Camera.setGeneric (Ljavax/microedition/m3g/Transform;)V
NATIVE(Camera_setGeneric) {
  return call<2>(ARGS, [](const auto& a) {
    Transform* t = a.template object<Transform>(1);
    if (t == nullptr) throwNullPointer();
    a.template self<Camera>().setGeneric(t->matrix);
  });
}

// @native javax.microedition.m3g.Camera.setParallel (FFFF)V
NATIVE(Camera_setParallel) {
  return call<5>(ARGS, [](const auto& a) {
    a.template self<Camera>().setParallel(a.f(1), a.f(2), a.f(3), a.f(4));
  });
}

// @native javax.microedition.m3g.Camera.setPerspective (FFFF)V
NATIVE(Camera_setPerspective) {
  return call<5>(ARGS, [](const auto& a) {
    a.template self<Camera>().setPerspective(a.f(1), a.f(2), a.f(3), a.f(4));
  });
}

// @native javax.microedition.m3g.Camera.getProjectionParams ([F)I
NATIVE(Camera_getProjectionParams) {
  return call<2>(ARGS, [](const auto& a) {
    const Camera& c = a.template self<Camera>();
    if (a.ref(1) != 0 && c.type != Camera::kGeneric) putArray(a.ref(1), c.params, 4);
    return c.type;
  });
}

// @native javax.microedition.m3g.Camera.getProjectionTransform (Ljavax/microedition/m3g/Transform;)I
NATIVE(Camera_getProjectionTransform) {
  return call<2>(ARGS, [](const auto& a) {
    const Camera& c = a.template self<Camera>();
    if (Transform* t = a.template object<Transform>(1)) t->matrix = c.projection();
    return c.type;
  });
}

// --- Light

// @native javax.microedition.m3g.Light.create ()I
NATIVE(Light_create) { return call<0>(ARGS, [](const auto&) { return shareHandle(new Light); }); }

// @native javax.microedition.m3g.Light.getColor ()I
NATIVE(Light_getColor) { return call<1>(ARGS, [](const auto& a) { return static_cast<int>(a.template self<Light>().color & 0xFFFFFF); }); }

// @native javax.microedition.m3g.Light.setColor (I)V
NATIVE(Light_setColor) { return call<2>(ARGS, [](const auto& a) { a.template self<Light>().color = static_cast<std::uint32_t>(a.i(1)) & 0xFFFFFF; }); }

// @native javax.microedition.m3g.Light.getConstantAttenuation ()F
NATIVE(Light_getConstantAttenuation) { return call<1>(ARGS, [](const auto& a) { return a.template self<Light>().attenuation[0]; }); }

// @native javax.microedition.m3g.Light.getLinearAttenuation ()F
NATIVE(Light_getLinearAttenuation) { return call<1>(ARGS, [](const auto& a) { return a.template self<Light>().attenuation[1]; }); }

// @native javax.microedition.m3g.Light.getQuadraticAttenuation ()F
NATIVE(Light_getQuadraticAttenuation) { return call<1>(ARGS, [](const auto& a) { return a.template self<Light>().attenuation[2]; }); }

// @native javax.microedition.m3g.Light.getIntensity ()F
NATIVE(Light_getIntensity) { return call<1>(ARGS, [](const auto& a) { return a.template self<Light>().intensity; }); }

// @native javax.microedition.m3g.Light.setIntensity (F)V
NATIVE(Light_setIntensity) { return call<2>(ARGS, [](const auto& a) { a.template self<Light>().setIntensity(a.f(1)); }); }

// @native javax.microedition.m3g.Light.getMode ()I
NATIVE(Light_getMode) { return call<1>(ARGS, [](const auto& a) { return a.template self<Light>().mode; }); }

// @native javax.microedition.m3g.Light.setMode (I)V
NATIVE(Light_setMode) { return call<2>(ARGS, [](const auto& a) { a.template self<Light>().setMode(a.i(1)); }); }

// @native javax.microedition.m3g.Light.getSpotAngle ()F
NATIVE(Light_getSpotAngle) { return call<1>(ARGS, [](const auto& a) { return a.template self<Light>().spotAngle; }); }

// @native javax.microedition.m3g.Light.setSpotAngle (F)V
NATIVE(Light_setSpotAngle) { return call<2>(ARGS, [](const auto& a) { a.template self<Light>().setSpotAngle(a.f(1)); }); }

// @native javax.microedition.m3g.Light.getSpotExponent ()F
NATIVE(Light_getSpotExponent) { return call<1>(ARGS, [](const auto& a) { return a.template self<Light>().spotExponent; }); }

// @native javax.microedition.m3g.Light.setSpotExponent (F)V
NATIVE(Light_setSpotExponent) { return call<2>(ARGS, [](const auto& a) { a.template self<Light>().setSpotExponent(a.f(1)); }); }

// @native javax.microedition.m3g.Light.setAttenuation (FFF)V
NATIVE(Light_setAttenuation) {
  return call<4>(ARGS, [](const auto& a) { a.template self<Light>().setAttenuation(a.f(1), a.f(2), a.f(3)); });
}

// --- Mesh, SkinnedMesh, MorphingMesh

// @native javax.microedition.m3g.Mesh.createMulti (Ljavax/microedition/m3g/VertexBuffer;[I[I)I
NATIVE(Mesh_createMulti) {
  return call<3>(ARGS, [](const auto& a) {
    const auto indices = submeshes(a.ref(1));
    return shareHandle(new Mesh(a.template object<VertexBuffer>(0), indices,
                                appearancesFor(a.ref(2), indices.size())));
  });
}

// @native javax.microedition.m3g.Mesh.create (Ljavax/microedition/m3g/VertexBuffer;Ljavax/microedition/m3g/IndexBuffer;Ljavax/microedition/m3g/Appearance;)I
NATIVE(Mesh_create) {
  return call<3>(ARGS, [](const auto& a) {
    IndexBuffer* ib = a.template object<IndexBuffer>(1);
    if (ib == nullptr) throwNullPointer();
    return shareHandle(new Mesh(a.template object<VertexBuffer>(0), {ib}, {a.template object<Appearance>(2)}));
  });
}

// @native javax.microedition.m3g.Mesh.getSubmeshCount ()I
NATIVE(Mesh_getSubmeshCount) { return call<1>(ARGS, [](const auto& a) { return a.template self<Mesh>().submeshCount(); }); }

// @native javax.microedition.m3g.Mesh.getAppearanceImpl (I)I
NATIVE(Mesh_getAppearanceImpl) {
  return call<2>(ARGS, [](const auto& a) { return shareHandle(a.template self<Mesh>().appearance(a.i(1))); });
}

// @native javax.microedition.m3g.Mesh.getIndexBufferImpl (I)I
NATIVE(Mesh_getIndexBufferImpl) {
  return call<2>(ARGS, [](const auto& a) { return shareHandle(a.template self<Mesh>().indexBuffer(a.i(1))); });
}

// @native javax.microedition.m3g.Mesh.getVertexBufferImpl ()I
NATIVE(Mesh_getVertexBufferImpl) {
  return call<1>(ARGS, [](const auto& a) { return shareHandle(a.template self<Mesh>().vertexBuffer()); });
}

// @native javax.microedition.m3g.Mesh.setAppearanceImpl (ILjavax/microedition/m3g/Appearance;)V
NATIVE(Mesh_setAppearanceImpl) {
  return call<3>(ARGS, [](const auto& a) {
    a.template self<Mesh>().setAppearance(a.i(1), a.template object<Appearance>(2));
  });
}

// @native javax.microedition.m3g.SkinnedMesh.createMulti (Ljavax/microedition/m3g/VertexBuffer;[I[ILjavax/microedition/m3g/Group;)I
NATIVE(SkinnedMesh_createMulti) {
  return call<4>(ARGS, [](const auto& a) {
    const auto indices = submeshes(a.ref(1));
    return shareHandle(new SkinnedMesh(a.template object<VertexBuffer>(0), indices,
                                       appearancesFor(a.ref(2), indices.size()),
                                       a.template object<Group>(3)));
  });
}

// @native javax.microedition.m3g.SkinnedMesh.create (Ljavax/microedition/m3g/VertexBuffer;Ljavax/microedition/m3g/IndexBuffer;Ljavax/microedition/m3g/Appearance;Ljavax/microedition/m3g/Group;)I
NATIVE(SkinnedMesh_create) {
  return call<4>(ARGS, [](const auto& a) {
    IndexBuffer* ib = a.template object<IndexBuffer>(1);
    if (ib == nullptr) throwNullPointer();
    return shareHandle(new SkinnedMesh(a.template object<VertexBuffer>(0), {ib},
                                       {a.template object<Appearance>(2)}, a.template object<Group>(3)));
  });
}

// @native javax.microedition.m3g.SkinnedMesh.addTransformImpl (Ljavax/microedition/m3g/Node;III)V
NATIVE(SkinnedMesh_addTransformImpl) {
  return call<5>(ARGS, [](const auto& a) {
    a.template self<SkinnedMesh>().addTransform(a.template object<Node>(1), a.i(2), a.i(3), a.i(4));
  });
}

// @native javax.microedition.m3g.SkinnedMesh.getSkeletonImpl ()I
NATIVE(SkinnedMesh_getSkeletonImpl) {
  return call<1>(ARGS, [](const auto& a) { return shareHandle(a.template self<SkinnedMesh>().skeleton()); });
}

// @native javax.microedition.m3g.SkinnedMesh.getBoneTransform (Ljavax/microedition/m3g/Node;Ljavax/microedition/m3g/Transform;)V
NATIVE(SkinnedMesh_getBoneTransform) {
  return call<3>(ARGS, [](const auto& a) {
    Node* bone = a.template object<Node>(1);
    Transform* t = a.template object<Transform>(2);
    if (bone == nullptr || t == nullptr) throwNullPointer();
    const SkinnedMesh& m = a.template self<SkinnedMesh>();
    require(m.skeleton()->isAncestorOf(bone));
    const BoneBinding* b = m.binding(bone);
    Mat4 rest = Mat4::identity();
    if (b != nullptr && !b->restToBone.inverse(rest)) fail(ErrorIndex::kArithmetic);
    t->matrix = rest;
  });
}

// @native javax.microedition.m3g.SkinnedMesh.getBoneVertices (Ljavax/microedition/m3g/Node;[I[F)I
NATIVE(SkinnedMesh_getBoneVertices) {
  return call<4>(ARGS, [](const auto& a) {
    Node* bone = a.template object<Node>(1);
    if (bone == nullptr) throwNullPointer();
    const SkinnedMesh& m = a.template self<SkinnedMesh>();
    require(m.skeleton()->isAncestorOf(bone));
    std::vector<std::int32_t> indices;
    std::vector<float> weights;
    const int vertices = m.vertexBuffer()->vertexCount();
    for (int v = 0; v < vertices; ++v) {
      float total = 0, mine = 0;
      for (const BoneBinding& b : m.bones())
        if (v >= b.first && v < b.first + b.count) {
          total += b.weight;
          if (b.bone.get() == bone) mine += b.weight;
        }
      if (mine > 0) {
        indices.push_back(v);
        weights.push_back(mine / total);
      }
    }
    if (a.ref(2) != 0 || a.ref(3) != 0) {
      if (a.ref(2) == 0 || a.ref(3) == 0) throwNullPointer();
      require(arrayLength(a.ref(2)) >= static_cast<int>(indices.size()) &&
              arrayLength(a.ref(3)) >= static_cast<int>(weights.size()));
      putArray(a.ref(2), indices.data(), indices.size());
      putArray(a.ref(3), weights.data(), weights.size());
    }
    return static_cast<int>(indices.size());
  });
}

// @native javax.microedition.m3g.MorphingMesh.createMulti (Ljavax/microedition/m3g/VertexBuffer;[I[I[I)I
NATIVE(MorphingMesh_createMulti) {
  return call<4>(ARGS, [](const auto& a) {
    if (a.ref(1) == 0) throwNullPointer();
    const auto indices = submeshes(a.ref(2));
    return shareHandle(new MorphingMesh(a.template object<VertexBuffer>(0),
                                        objectsOf<VertexBuffer>(a.ref(1)), indices,
                                        appearancesFor(a.ref(3), indices.size())));
  });
}

// @native javax.microedition.m3g.MorphingMesh.create (Ljavax/microedition/m3g/VertexBuffer;[ILjavax/microedition/m3g/IndexBuffer;Ljavax/microedition/m3g/Appearance;)I
NATIVE(MorphingMesh_create) {
  return call<4>(ARGS, [](const auto& a) {
    if (a.ref(1) == 0) throwNullPointer();
    IndexBuffer* ib = a.template object<IndexBuffer>(2);
    if (ib == nullptr) throwNullPointer();
    return shareHandle(new MorphingMesh(a.template object<VertexBuffer>(0),
                                        objectsOf<VertexBuffer>(a.ref(1)), {ib},
                                        {a.template object<Appearance>(3)}));
  });
}

// @native javax.microedition.m3g.MorphingMesh.getMorphTargetCount ()I
NATIVE(MorphingMesh_getMorphTargetCount) {
  return call<1>(ARGS, [](const auto& a) { return a.template self<MorphingMesh>().targetCount(); });
}

// @native javax.microedition.m3g.MorphingMesh.getMorphTargetImpl (I)I
NATIVE(MorphingMesh_getMorphTargetImpl) {
  return call<2>(ARGS, [](const auto& a) { return shareHandle(a.template self<MorphingMesh>().target(a.i(1))); });
}

// @native javax.microedition.m3g.MorphingMesh.getWeights ([F)V
NATIVE(MorphingMesh_getWeights) {
  return call<2>(ARGS, [](const auto& a) {
    const auto& w = a.template self<MorphingMesh>().weights();
    if (a.ref(1) == 0) throwNullPointer();
    require(arrayLength(a.ref(1)) >= static_cast<int>(w.size()));
    putArray(a.ref(1), w.data(), w.size());
  });
}

// @native javax.microedition.m3g.MorphingMesh.setWeights ([F)V
NATIVE(MorphingMesh_setWeights) {
  return call<2>(ARGS, [](const auto& a) {
    if (a.ref(1) == 0) throwNullPointer();
    const auto w = copyArray<float>(a.ref(1));
    a.template self<MorphingMesh>().setWeights(w.data(), static_cast<int>(w.size()));
  });
}

// --- Sprite3D

// @native javax.microedition.m3g.Sprite3D.create (ZLjavax/microedition/m3g/Image2D;Ljavax/microedition/m3g/Appearance;)I
NATIVE(Sprite3D_create) {
  return call<3>(ARGS, [](const auto& a) {
    return shareHandle(new Sprite3D(a.b(0), a.template object<Image2D>(1), a.template object<Appearance>(2)));
  });
}

// @native javax.microedition.m3g.Sprite3D.getCropX ()I
NATIVE(Sprite3D_getCropX) { return call<1>(ARGS, [](const auto& a) { return a.template self<Sprite3D>().crop[0]; }); }
// @native javax.microedition.m3g.Sprite3D.getCropY ()I
NATIVE(Sprite3D_getCropY) { return call<1>(ARGS, [](const auto& a) { return a.template self<Sprite3D>().crop[1]; }); }
// @native javax.microedition.m3g.Sprite3D.getCropWidth ()I
NATIVE(Sprite3D_getCropWidth) { return call<1>(ARGS, [](const auto& a) { return a.template self<Sprite3D>().crop[2]; }); }
// @native javax.microedition.m3g.Sprite3D.getCropHeight ()I
NATIVE(Sprite3D_getCropHeight) { return call<1>(ARGS, [](const auto& a) { return a.template self<Sprite3D>().crop[3]; }); }

// @native javax.microedition.m3g.Sprite3D.isScaled ()Z
NATIVE(Sprite3D_isScaled) { return call<1>(ARGS, [](const auto& a) { return a.template self<Sprite3D>().scaled; }); }

// @native javax.microedition.m3g.Sprite3D.setCrop (IIII)V
NATIVE(Sprite3D_setCrop) {
  return call<5>(ARGS, [](const auto& a) { a.template self<Sprite3D>().setCrop(a.i(1), a.i(2), a.i(3), a.i(4)); });
}

// @native javax.microedition.m3g.Sprite3D.getAppearanceImpl ()I
NATIVE(Sprite3D_getAppearanceImpl) {
  return call<1>(ARGS, [](const auto& a) { return shareHandle(a.template self<Sprite3D>().appearance.get()); });
}

// @native javax.microedition.m3g.Sprite3D.getImageImpl ()I
NATIVE(Sprite3D_getImageImpl) {
  return call<1>(ARGS, [](const auto& a) { return shareHandle(a.template self<Sprite3D>().image()); });
}

// @native javax.microedition.m3g.Sprite3D.setAppearanceImpl (Ljavax/microedition/m3g/Appearance;)V
NATIVE(Sprite3D_setAppearanceImpl) {
  return call<2>(ARGS, [](const auto& a) { a.template self<Sprite3D>().appearance = a.template object<Appearance>(1); });
}

// @native javax.microedition.m3g.Sprite3D.setImageImpl (Ljavax/microedition/m3g/Image2D;)V
NATIVE(Sprite3D_setImageImpl) {
  return call<2>(ARGS, [](const auto& a) { a.template self<Sprite3D>().setImage(a.template object<Image2D>(1)); });
}

// --- Background

// @native javax.microedition.m3g.Background.create ()I
NATIVE(Background_create) { return call<0>(ARGS, [](const auto&) { return shareHandle(new Background); }); }
// @native javax.microedition.m3g.Background.getColor ()I
NATIVE(Background_getColor) { return call<1>(ARGS, [](const auto& a) { return static_cast<int>(a.template self<Background>().color); }); }
// @native javax.microedition.m3g.Background.setColor (I)V
NATIVE(Background_setColor) { return call<2>(ARGS, [](const auto& a) { a.template self<Background>().color = static_cast<std::uint32_t>(a.i(1)); }); }
// @native javax.microedition.m3g.Background.getCropX ()I
NATIVE(Background_getCropX) { return call<1>(ARGS, [](const auto& a) { return a.template self<Background>().crop[0]; }); }
// @native javax.microedition.m3g.Background.getCropY ()I
NATIVE(Background_getCropY) { return call<1>(ARGS, [](const auto& a) { return a.template self<Background>().crop[1]; }); }
// @native javax.microedition.m3g.Background.getCropWidth ()I
NATIVE(Background_getCropWidth) { return call<1>(ARGS, [](const auto& a) { return a.template self<Background>().crop[2]; }); }
// @native javax.microedition.m3g.Background.getCropHeight ()I
NATIVE(Background_getCropHeight) { return call<1>(ARGS, [](const auto& a) { return a.template self<Background>().crop[3]; }); }
// @native javax.microedition.m3g.Background.getImageModeX ()I
NATIVE(Background_getImageModeX) { return call<1>(ARGS, [](const auto& a) { return a.template self<Background>().modeX; }); }
// @native javax.microedition.m3g.Background.getImageModeY ()I
NATIVE(Background_getImageModeY) { return call<1>(ARGS, [](const auto& a) { return a.template self<Background>().modeY; }); }
// @native javax.microedition.m3g.Background.isColorClearEnabled ()Z
NATIVE(Background_isColorClearEnabled) { return call<1>(ARGS, [](const auto& a) { return a.template self<Background>().colorClear; }); }
// @native javax.microedition.m3g.Background.isDepthClearEnabled ()Z
NATIVE(Background_isDepthClearEnabled) { return call<1>(ARGS, [](const auto& a) { return a.template self<Background>().depthClear; }); }
// @native javax.microedition.m3g.Background.setColorClearEnable (Z)V
NATIVE(Background_setColorClearEnable) { return call<2>(ARGS, [](const auto& a) { a.template self<Background>().colorClear = a.b(1); }); }
// @native javax.microedition.m3g.Background.setDepthClearEnable (Z)V
NATIVE(Background_setDepthClearEnable) { return call<2>(ARGS, [](const auto& a) { a.template self<Background>().depthClear = a.b(1); }); }
// @native javax.microedition.m3g.Background.setCrop (IIII)V
NATIVE(Background_setCrop) {
  return call<5>(ARGS, [](const auto& a) { a.template self<Background>().setCrop(a.i(1), a.i(2), a.i(3), a.i(4)); });
}
// @native javax.microedition.m3g.Background.setImageMode (II)V
NATIVE(Background_setImageMode) {
  return call<3>(ARGS, [](const auto& a) { a.template self<Background>().setImageMode(a.i(1), a.i(2)); });
}
// @native javax.microedition.m3g.Background.getImageImpl ()I
NATIVE(Background_getImageImpl) { return call<1>(ARGS, [](const auto& a) { return shareHandle(a.template self<Background>().image()); }); }
// @native javax.microedition.m3g.Background.setImageImpl (Ljavax/microedition/m3g/Image2D;)V
NATIVE(Background_setImageImpl) {
  return call<2>(ARGS, [](const auto& a) { a.template self<Background>().setImage(a.template object<Image2D>(1)); });
}

// --- Appearance

// @native javax.microedition.m3g.Appearance.create ()I
NATIVE(Appearance_create) { return call<0>(ARGS, [](const auto&) { return shareHandle(new Appearance); }); }
// @native javax.microedition.m3g.Appearance.getLayer ()I
NATIVE(Appearance_getLayer) { return call<1>(ARGS, [](const auto& a) { return a.template self<Appearance>().layer(); }); }
// @native javax.microedition.m3g.Appearance.setLayer (I)V
NATIVE(Appearance_setLayer) { return call<2>(ARGS, [](const auto& a) { a.template self<Appearance>().setLayer(a.i(1)); }); }
// @native javax.microedition.m3g.Appearance.getCompositingModeImpl ()I
NATIVE(Appearance_getCompositingModeImpl) { return call<1>(ARGS, [](const auto& a) { return shareHandle(a.template self<Appearance>().compositingMode.get()); }); }
// @native javax.microedition.m3g.Appearance.getFogImpl ()I
NATIVE(Appearance_getFogImpl) { return call<1>(ARGS, [](const auto& a) { return shareHandle(a.template self<Appearance>().fog.get()); }); }
// @native javax.microedition.m3g.Appearance.getMaterialImpl ()I
NATIVE(Appearance_getMaterialImpl) { return call<1>(ARGS, [](const auto& a) { return shareHandle(a.template self<Appearance>().material.get()); }); }
// @native javax.microedition.m3g.Appearance.getPolygonModeImpl ()I
NATIVE(Appearance_getPolygonModeImpl) { return call<1>(ARGS, [](const auto& a) { return shareHandle(a.template self<Appearance>().polygonMode.get()); }); }
// @native javax.microedition.m3g.Appearance.getTextureImpl (I)I
NATIVE(Appearance_getTextureImpl) { return call<2>(ARGS, [](const auto& a) { return shareHandle(a.template self<Appearance>().texture(a.i(1))); }); }
// @native javax.microedition.m3g.Appearance.setCompositingModeImpl (Ljavax/microedition/m3g/CompositingMode;)V
NATIVE(Appearance_setCompositingModeImpl) { return call<2>(ARGS, [](const auto& a) { a.template self<Appearance>().compositingMode = a.template object<CompositingMode>(1); }); }
// @native javax.microedition.m3g.Appearance.setFogImpl (Ljavax/microedition/m3g/Fog;)V
NATIVE(Appearance_setFogImpl) { return call<2>(ARGS, [](const auto& a) { a.template self<Appearance>().fog = a.template object<Fog>(1); }); }
// @native javax.microedition.m3g.Appearance.setMaterialImpl (Ljavax/microedition/m3g/Material;)V
NATIVE(Appearance_setMaterialImpl) { return call<2>(ARGS, [](const auto& a) { a.template self<Appearance>().material = a.template object<Material>(1); }); }
// @native javax.microedition.m3g.Appearance.setPolygonModeImpl (Ljavax/microedition/m3g/PolygonMode;)V
NATIVE(Appearance_setPolygonModeImpl) { return call<2>(ARGS, [](const auto& a) { a.template self<Appearance>().polygonMode = a.template object<PolygonMode>(1); }); }
// @native javax.microedition.m3g.Appearance.setTextureImpl (ILjavax/microedition/m3g/Texture2D;)V
NATIVE(Appearance_setTextureImpl) {
  return call<3>(ARGS, [](const auto& a) { a.template self<Appearance>().setTexture(a.i(1), a.template object<Texture2D>(2)); });
}

// --- Material

// @native javax.microedition.m3g.Material.create ()I
NATIVE(Material_create) { return call<0>(ARGS, [](const auto&) { return shareHandle(new Material); }); }
// @native javax.microedition.m3g.Material.getColor (I)I
NATIVE(Material_getColor) { return call<2>(ARGS, [](const auto& a) { return static_cast<int>(a.template self<Material>().color(a.i(1))); }); }
// @native javax.microedition.m3g.Material.setColor (II)V
NATIVE(Material_setColor) { return call<3>(ARGS, [](const auto& a) { a.template self<Material>().setColor(a.i(1), static_cast<std::uint32_t>(a.i(2))); }); }
// @native javax.microedition.m3g.Material.getShininess ()F
NATIVE(Material_getShininess) { return call<1>(ARGS, [](const auto& a) { return a.template self<Material>().shininess; }); }
// @native javax.microedition.m3g.Material.setShininess (F)V
NATIVE(Material_setShininess) { return call<2>(ARGS, [](const auto& a) { a.template self<Material>().setShininess(a.f(1)); }); }
// @native javax.microedition.m3g.Material.isVertexColorTrackingEnabled ()Z
NATIVE(Material_isVertexColorTrackingEnabled) { return call<1>(ARGS, [](const auto& a) { return a.template self<Material>().vertexColorTracking; }); }
// @native javax.microedition.m3g.Material.setVertexColorTrackingEnable (Z)V
NATIVE(Material_setVertexColorTrackingEnable) { return call<2>(ARGS, [](const auto& a) { a.template self<Material>().vertexColorTracking = a.b(1); }); }

// --- Texture2D

// @native javax.microedition.m3g.Texture2D.create (Ljavax/microedition/m3g/Image2D;)I
NATIVE(Texture2D_create) { return call<1>(ARGS, [](const auto& a) { return shareHandle(new Texture2D(a.template object<Image2D>(0))); }); }
// @native javax.microedition.m3g.Texture2D.getBlendColor ()I
NATIVE(Texture2D_getBlendColor) { return call<1>(ARGS, [](const auto& a) { return static_cast<int>(a.template self<Texture2D>().blendColor & 0xFFFFFF); }); }
// @native javax.microedition.m3g.Texture2D.setBlendColor (I)V
NATIVE(Texture2D_setBlendColor) { return call<2>(ARGS, [](const auto& a) { a.template self<Texture2D>().blendColor = static_cast<std::uint32_t>(a.i(1)) & 0xFFFFFF; }); }
// @native javax.microedition.m3g.Texture2D.getBlending ()I
NATIVE(Texture2D_getBlending) { return call<1>(ARGS, [](const auto& a) { return a.template self<Texture2D>().blending; }); }
// @native javax.microedition.m3g.Texture2D.setBlending (I)V
NATIVE(Texture2D_setBlending) { return call<2>(ARGS, [](const auto& a) { a.template self<Texture2D>().setBlending(a.i(1)); }); }
// @native javax.microedition.m3g.Texture2D.getImageFilter ()I
NATIVE(Texture2D_getImageFilter) { return call<1>(ARGS, [](const auto& a) { return a.template self<Texture2D>().imageFilter; }); }
// @native javax.microedition.m3g.Texture2D.getLevelFilter ()I
NATIVE(Texture2D_getLevelFilter) { return call<1>(ARGS, [](const auto& a) { return a.template self<Texture2D>().levelFilter; }); }
// @native javax.microedition.m3g.Texture2D.getWrappingS ()I
NATIVE(Texture2D_getWrappingS) { return call<1>(ARGS, [](const auto& a) { return a.template self<Texture2D>().wrapS; }); }
// @native javax.microedition.m3g.Texture2D.getWrappingT ()I
NATIVE(Texture2D_getWrappingT) { return call<1>(ARGS, [](const auto& a) { return a.template self<Texture2D>().wrapT; }); }
// @native javax.microedition.m3g.Texture2D.setFiltering (II)V
NATIVE(Texture2D_setFiltering) { return call<3>(ARGS, [](const auto& a) { a.template self<Texture2D>().setFiltering(a.i(1), a.i(2)); }); }
// @native javax.microedition.m3g.Texture2D.setWrapping (II)V
NATIVE(Texture2D_setWrapping) { return call<3>(ARGS, [](const auto& a) { a.template self<Texture2D>().setWrapping(a.i(1), a.i(2)); }); }
// @native javax.microedition.m3g.Texture2D.getImageImpl ()I
NATIVE(Texture2D_getImageImpl) { return call<1>(ARGS, [](const auto& a) { return shareHandle(a.template self<Texture2D>().image()); }); }
// @native javax.microedition.m3g.Texture2D.setImageImpl (Ljavax/microedition/m3g/Image2D;)V
NATIVE(Texture2D_setImageImpl) { return call<2>(ARGS, [](const auto& a) { a.template self<Texture2D>().setImage(a.template object<Image2D>(1)); }); }

// --- CompositingMode

// @native javax.microedition.m3g.CompositingMode.create ()I
NATIVE(CompositingMode_create) { return call<0>(ARGS, [](const auto&) { return shareHandle(new CompositingMode); }); }
// @native javax.microedition.m3g.CompositingMode.getAlphaThreshold ()F
NATIVE(CompositingMode_getAlphaThreshold) { return call<1>(ARGS, [](const auto& a) { return a.template self<CompositingMode>().alphaThreshold; }); }
// @native javax.microedition.m3g.CompositingMode.setAlphaThreshold (F)V
NATIVE(CompositingMode_setAlphaThreshold) { return call<2>(ARGS, [](const auto& a) { a.template self<CompositingMode>().setAlphaThreshold(a.f(1)); }); }
// @native javax.microedition.m3g.CompositingMode.getBlending ()I
NATIVE(CompositingMode_getBlending) { return call<1>(ARGS, [](const auto& a) { return a.template self<CompositingMode>().blending; }); }
// @native javax.microedition.m3g.CompositingMode.setBlending (I)V
NATIVE(CompositingMode_setBlending) { return call<2>(ARGS, [](const auto& a) { a.template self<CompositingMode>().setBlending(a.i(1)); }); }
// @native javax.microedition.m3g.CompositingMode.getDepthOffsetFactor ()F
NATIVE(CompositingMode_getDepthOffsetFactor) { return call<1>(ARGS, [](const auto& a) { return a.template self<CompositingMode>().depthOffsetFactor; }); }
// @native javax.microedition.m3g.CompositingMode.getDepthOffsetUnits ()F
NATIVE(CompositingMode_getDepthOffsetUnits) { return call<1>(ARGS, [](const auto& a) { return a.template self<CompositingMode>().depthOffsetUnits; }); }
// @native javax.microedition.m3g.CompositingMode.setDepthOffset (FF)V
NATIVE(CompositingMode_setDepthOffset) {
  return call<3>(ARGS, [](const auto& a) {
    CompositingMode& c = a.template self<CompositingMode>();
    c.depthOffsetFactor = a.f(1);
    c.depthOffsetUnits = a.f(2);
  });
}
// @native javax.microedition.m3g.CompositingMode.isAlphaWriteEnabled ()Z
NATIVE(CompositingMode_isAlphaWriteEnabled) { return call<1>(ARGS, [](const auto& a) { return a.template self<CompositingMode>().alphaWrite; }); }
// @native javax.microedition.m3g.CompositingMode.isColorWriteEnabled ()Z
NATIVE(CompositingMode_isColorWriteEnabled) { return call<1>(ARGS, [](const auto& a) { return a.template self<CompositingMode>().colorWrite; }); }
// @native javax.microedition.m3g.CompositingMode.isDepthTestEnabled ()Z
NATIVE(CompositingMode_isDepthTestEnabled) { return call<1>(ARGS, [](const auto& a) { return a.template self<CompositingMode>().depthTest; }); }
// @native javax.microedition.m3g.CompositingMode.isDepthWriteEnabled ()Z
NATIVE(CompositingMode_isDepthWriteEnabled) { return call<1>(ARGS, [](const auto& a) { return a.template self<CompositingMode>().depthWrite; }); }
// @native javax.microedition.m3g.CompositingMode.setAlphaWriteEnable (Z)V
NATIVE(CompositingMode_setAlphaWriteEnable) { return call<2>(ARGS, [](const auto& a) { a.template self<CompositingMode>().alphaWrite = a.b(1); }); }
// @native javax.microedition.m3g.CompositingMode.setColorWriteEnable (Z)V
NATIVE(CompositingMode_setColorWriteEnable) { return call<2>(ARGS, [](const auto& a) { a.template self<CompositingMode>().colorWrite = a.b(1); }); }
// @native javax.microedition.m3g.CompositingMode.setDepthTestEnable (Z)V
NATIVE(CompositingMode_setDepthTestEnable) { return call<2>(ARGS, [](const auto& a) { a.template self<CompositingMode>().depthTest = a.b(1); }); }
// @native javax.microedition.m3g.CompositingMode.setDepthWriteEnable (Z)V
NATIVE(CompositingMode_setDepthWriteEnable) { return call<2>(ARGS, [](const auto& a) { a.template self<CompositingMode>().depthWrite = a.b(1); }); }

// --- PolygonMode

// @native javax.microedition.m3g.PolygonMode.create ()I
NATIVE(PolygonMode_create) { return call<0>(ARGS, [](const auto&) { return shareHandle(new PolygonMode); }); }
// @native javax.microedition.m3g.PolygonMode.getCulling ()I
NATIVE(PolygonMode_getCulling) { return call<1>(ARGS, [](const auto& a) { return a.template self<PolygonMode>().culling; }); }
// @native javax.microedition.m3g.PolygonMode.getShading ()I
NATIVE(PolygonMode_getShading) { return call<1>(ARGS, [](const auto& a) { return a.template self<PolygonMode>().shading; }); }
// @native javax.microedition.m3g.PolygonMode.getWinding ()I
NATIVE(PolygonMode_getWinding) { return call<1>(ARGS, [](const auto& a) { return a.template self<PolygonMode>().winding; }); }
// @native javax.microedition.m3g.PolygonMode.setCulling (I)V
NATIVE(PolygonMode_setCulling) { return call<2>(ARGS, [](const auto& a) { a.template self<PolygonMode>().setCulling(a.i(1)); }); }
// @native javax.microedition.m3g.PolygonMode.setShading (I)V
NATIVE(PolygonMode_setShading) { return call<2>(ARGS, [](const auto& a) { a.template self<PolygonMode>().setShading(a.i(1)); }); }
// @native javax.microedition.m3g.PolygonMode.setWinding (I)V
NATIVE(PolygonMode_setWinding) { return call<2>(ARGS, [](const auto& a) { a.template self<PolygonMode>().setWinding(a.i(1)); }); }
// @native javax.microedition.m3g.PolygonMode.isLocalCameraLightingEnabled ()Z
NATIVE(PolygonMode_isLocalCameraLightingEnabled) { return call<1>(ARGS, [](const auto& a) { return a.template self<PolygonMode>().localCameraLighting; }); }
// @native javax.microedition.m3g.PolygonMode.isPerspectiveCorrectionEnabled ()Z
NATIVE(PolygonMode_isPerspectiveCorrectionEnabled) { return call<1>(ARGS, [](const auto& a) { return a.template self<PolygonMode>().perspectiveCorrection; }); }
// @native javax.microedition.m3g.PolygonMode.isTwoSidedLightingEnabled ()Z
NATIVE(PolygonMode_isTwoSidedLightingEnabled) { return call<1>(ARGS, [](const auto& a) { return a.template self<PolygonMode>().twoSidedLighting; }); }
// @native javax.microedition.m3g.PolygonMode.setLocalCameraLightingEnable (Z)V
NATIVE(PolygonMode_setLocalCameraLightingEnable) { return call<2>(ARGS, [](const auto& a) { a.template self<PolygonMode>().localCameraLighting = a.b(1); }); }
// @native javax.microedition.m3g.PolygonMode.setPerspectiveCorrectionEnable (Z)V
NATIVE(PolygonMode_setPerspectiveCorrectionEnable) { return call<2>(ARGS, [](const auto& a) { a.template self<PolygonMode>().perspectiveCorrection = a.b(1); }); }
// @native javax.microedition.m3g.PolygonMode.setTwoSidedLightingEnable (Z)V
NATIVE(PolygonMode_setTwoSidedLightingEnable) { return call<2>(ARGS, [](const auto& a) { a.template self<PolygonMode>().twoSidedLighting = a.b(1); }); }

// --- Fog

// @native javax.microedition.m3g.Fog.create ()I
NATIVE(Fog_create) { return call<0>(ARGS, [](const auto&) { return shareHandle(new Fog); }); }
// @native javax.microedition.m3g.Fog.getColor ()I
NATIVE(Fog_getColor) { return call<1>(ARGS, [](const auto& a) { return static_cast<int>(a.template self<Fog>().color & 0xFFFFFF); }); }
// @native javax.microedition.m3g.Fog.setColor (I)V
NATIVE(Fog_setColor) { return call<2>(ARGS, [](const auto& a) { a.template self<Fog>().color = static_cast<std::uint32_t>(a.i(1)) & 0xFFFFFF; }); }
// @native javax.microedition.m3g.Fog.getDensity ()F
NATIVE(Fog_getDensity) { return call<1>(ARGS, [](const auto& a) { return a.template self<Fog>().density; }); }
// @native javax.microedition.m3g.Fog.setDensity (F)V
NATIVE(Fog_setDensity) { return call<2>(ARGS, [](const auto& a) { a.template self<Fog>().setDensity(a.f(1)); }); }
// @native javax.microedition.m3g.Fog.getFarDistance ()F
NATIVE(Fog_getFarDistance) { return call<1>(ARGS, [](const auto& a) { return a.template self<Fog>().farDistance; }); }
// @native javax.microedition.m3g.Fog.getNearDistance ()F
NATIVE(Fog_getNearDistance) { return call<1>(ARGS, [](const auto& a) { return a.template self<Fog>().nearDistance; }); }
// @native javax.microedition.m3g.Fog.getMode ()I
NATIVE(Fog_getMode) { return call<1>(ARGS, [](const auto& a) { return a.template self<Fog>().mode; }); }
// @native javax.microedition.m3g.Fog.setMode (I)V
NATIVE(Fog_setMode) { return call<2>(ARGS, [](const auto& a) { a.template self<Fog>().setMode(a.i(1)); }); }
// @native javax.microedition.m3g.Fog.setLinear (FF)V
NATIVE(Fog_setLinear) { return call<3>(ARGS, [](const auto& a) { a.template self<Fog>().setLinear(a.f(1), a.f(2)); }); }
