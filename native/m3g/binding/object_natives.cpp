// The natives of the registry (Engine), Object3D, Transformable, Node, Group, World and
// Transform.
#include "m3g/animation.h"
#include "m3g/binding/binding.h"
#include "m3g/nodes.h"

using namespace brevanic::m3g;
using namespace brevanic::m3g::binding;

namespace {

void nonNullReferences(const Object3D& o, std::vector<Object3D*>& out) {
  std::vector<Object3D*> all;
  o.references(all);
  for (Object3D* r : all)
    if (r != nullptr) out.push_back(r);
}

}  // namespace

// --- Engine

// @native javax.microedition.m3g.Engine.releasePeer (I)V
NATIVE(Engine_releasePeer) {
  return call<1>(ARGS, [](const auto& a) {
    if (EngineObject* o = lookupHandle(static_cast<std::uint32_t>(a.i(0)))) o->releaseReference();
  });
}

// @native javax.microedition.m3g.Engine.getPeerClass (I)I
NATIVE(Engine_getPeerClass) {
  return call<1>(ARGS, [](const auto& a) {
    EngineObject* o = lookupHandle(static_cast<std::uint32_t>(a.i(0)));
    return o != nullptr ? static_cast<int>(o->classIndex()) : static_cast<int>(ClassIndex::kUnknown);
  });
}

// @native javax.microedition.m3g.Engine.getReferenceCount (I)I
NATIVE(Engine_getReferenceCount) {
  return call<1>(ARGS, [](const auto& a) {
    EngineObject* o = lookupHandle(static_cast<std::uint32_t>(a.i(0)));
    return o != nullptr ? o->referenceCount() : 0;
  });
}

// --- Object3D

// @native javax.microedition.m3g.Object3D.animate (I)I
NATIVE(Object3D_animate) {
  return call<2>(ARGS, [](const auto& a) { return a.template self<Object3D>().animate(a.i(1)); });
}

// @native javax.microedition.m3g.Object3D.getAnimationTrackCount ()I
NATIVE(Object3D_getAnimationTrackCount) {
  return call<1>(ARGS, [](const auto& a) { return a.template self<Object3D>().animationTrackCount(); });
}

// @native javax.microedition.m3g.Object3D.getUserID ()I
NATIVE(Object3D_getUserID) {
  return call<1>(ARGS, [](const auto& a) { return a.template self<Object3D>().userId; });
}

// @native javax.microedition.m3g.Object3D.setUserID (I)V
NATIVE(Object3D_setUserID) {
  return call<2>(ARGS, [](const auto& a) { a.template self<Object3D>().userId = a.i(1); });
}

// @native javax.microedition.m3g.Object3D.removeAnimationTrack (Ljavax/microedition/m3g/AnimationTrack;)V
NATIVE(Object3D_removeAnimationTrack) {
  return call<2>(ARGS, [](const auto& a) {
    a.template self<Object3D>().removeAnimationTrack(a.template object<AnimationTrack>(1));
  });
}

// @native javax.microedition.m3g.Object3D.addAnimationTrackImpl (Ljavax/microedition/m3g/AnimationTrack;)V
NATIVE(Object3D_addAnimationTrackImpl) {
  return call<2>(ARGS, [](const auto& a) {
    a.template self<Object3D>().addAnimationTrack(a.template object<AnimationTrack>(1));
  });
}

// @native javax.microedition.m3g.Object3D.duplicateImpl ()I
NATIVE(Object3D_duplicateImpl) {
  return call<1>(ARGS, [](const auto& a) { return shareHandle(a.template self<Object3D>().duplicate()); });
}

// @native javax.microedition.m3g.Object3D.findImpl (I)I
NATIVE(Object3D_findImpl) {
  return call<2>(ARGS, [](const auto& a) { return shareHandle(a.template self<Object3D>().find(a.i(1))); });
}

// @native javax.microedition.m3g.Object3D.getAnimationTrackImpl (I)I
NATIVE(Object3D_getAnimationTrackImpl) {
  return call<2>(ARGS, [](const auto& a) {
    return shareHandle(a.template self<Object3D>().animationTrack(a.i(1)));
  });
}

// @native javax.microedition.m3g.Object3D.getReferencesImpl ([I)I
NATIVE(Object3D_getReferencesImpl) {
  return call<2>(ARGS, [](const auto& a) {
    std::vector<Object3D*> refs;
    nonNullReferences(a.template self<Object3D>(), refs);
    const Address out = a.ref(1);
    if (out == 0) return static_cast<int>(refs.size());
    const std::size_t n = std::min<std::size_t>(refs.size(), arrayLength(out));
    std::vector<std::int32_t> handles(n);
    for (std::size_t i = 0; i < n; ++i) handles[i] = static_cast<std::int32_t>(shareHandle(refs[i]));
    putArray(out, handles.data(), n);
    return static_cast<int>(n);
  });
}

// @native javax.microedition.m3g.Object3D.getUserParameterID (I)I
NATIVE(Object3D_getUserParameterID) {
  return call<2>(ARGS, [](const auto& a) {
    const auto& p = a.template self<Object3D>().userParameters;
    const int i = a.i(1);
    return i >= 0 && i < static_cast<int>(p.size()) ? p[i].id : 0;
  });
}

// @native javax.microedition.m3g.Object3D.getUserParameterValue (I[B)I
NATIVE(Object3D_getUserParameterValue) {
  return call<3>(ARGS, [](const auto& a) {
    const auto& p = a.template self<Object3D>().userParameters;
    const int i = a.i(1);
    if (i < 0 || i >= static_cast<int>(p.size())) return -1;
    const Address out = a.ref(2);
    if (out != 0)
      putArray(out, p[i].value.data(), std::min<std::size_t>(p[i].value.size(), arrayLength(out)));
    return static_cast<int>(p[i].value.size());
  });
}

// @native javax.microedition.m3g.Object3D.removeUserParameters ()V
NATIVE(Object3D_removeUserParameters) {
  return call<1>(ARGS, [](const auto& a) { a.template self<Object3D>().userParameters.clear(); });
}

// --- Transformable

// @native javax.microedition.m3g.Transformable.getCompositeTransform (Ljavax/microedition/m3g/Transform;)V
NATIVE(Transformable_getCompositeTransform) {
  return call<2>(ARGS, [](const auto& a) {
    Transform* t = a.template object<Transform>(1);
    if (t == nullptr) throwNullPointer();
    t->matrix = a.template self<Transformable>().compositeTransform();
  });
}

// @native javax.microedition.m3g.Transformable.getTransform (Ljavax/microedition/m3g/Transform;)V
NATIVE(Transformable_getTransform) {
  return call<2>(ARGS, [](const auto& a) {
    Transform* t = a.template object<Transform>(1);
    if (t == nullptr) throwNullPointer();
    t->matrix = a.template self<Transformable>().matrix;
  });
}

// @native javax.microedition.m3g.Transformable.setTransform (Ljavax/microedition/m3g/Transform;)V
NATIVE(Transformable_setTransform) {
  return call<2>(ARGS, [](const auto& a) {
    Transform* t = a.template object<Transform>(1);
    a.template self<Transformable>().setMatrix(t != nullptr ? t->matrix : Mat4::identity());
  });
}

// @native javax.microedition.m3g.Transformable.postRotate (FFFF)V
NATIVE(Transformable_postRotate) {
  return call<5>(ARGS, [](const auto& a) {
    a.template self<Transformable>().postRotate(a.f(1), a.f(2), a.f(3), a.f(4));
  });
}

// @native javax.microedition.m3g.Transformable.preRotate (FFFF)V
NATIVE(Transformable_preRotate) {
  return call<5>(ARGS, [](const auto& a) {
    a.template self<Transformable>().preRotate(a.f(1), a.f(2), a.f(3), a.f(4));
  });
}

// @native javax.microedition.m3g.Transformable.setOrientation (FFFF)V
NATIVE(Transformable_setOrientation) {
  return call<5>(ARGS, [](const auto& a) {
    a.template self<Transformable>().setOrientation(a.f(1), a.f(2), a.f(3), a.f(4));
  });
}

// @native javax.microedition.m3g.Transformable.scale (FFF)V
NATIVE(Transformable_scale) {
  return call<4>(ARGS, [](const auto& a) {
    Vec3& s = a.template self<Transformable>().scale;
    s = {s.x * a.f(1), s.y * a.f(2), s.z * a.f(3)};
  });
}

// @native javax.microedition.m3g.Transformable.setScale (FFF)V
NATIVE(Transformable_setScale) {
  return call<4>(ARGS, [](const auto& a) { a.template self<Transformable>().scale = {a.f(1), a.f(2), a.f(3)}; });
}

// @native javax.microedition.m3g.Transformable.setTranslation (FFF)V
NATIVE(Transformable_setTranslation) {
  return call<4>(ARGS, [](const auto& a) {
    a.template self<Transformable>().translation = {a.f(1), a.f(2), a.f(3)};
  });
}

// @native javax.microedition.m3g.Transformable.translate (FFF)V
NATIVE(Transformable_translate) {
  return call<4>(ARGS, [](const auto& a) {
    Vec3& t = a.template self<Transformable>().translation;
    t = t + Vec3{a.f(1), a.f(2), a.f(3)};
  });
}

// @native javax.microedition.m3g.Transformable.getOrientationImpl ([F)V
NATIVE(Transformable_getOrientationImpl) {
  return call<2>(ARGS, [](const auto& a) {
    float v[4];
    a.template self<Transformable>().orientation.toAxisAngle(v);
    putArray(a.ref(1), v, 4);
  });
}

// @native javax.microedition.m3g.Transformable.getScaleImpl ([F)V
NATIVE(Transformable_getScaleImpl) {
  return call<2>(ARGS, [](const auto& a) {
    const Vec3 s = a.template self<Transformable>().scale;
    const float v[3] = {s.x, s.y, s.z};
    putArray(a.ref(1), v, 3);
  });
}

// @native javax.microedition.m3g.Transformable.getTranslationImpl ([F)V
NATIVE(Transformable_getTranslationImpl) {
  return call<2>(ARGS, [](const auto& a) {
    const Vec3 t = a.template self<Transformable>().translation;
    const float v[3] = {t.x, t.y, t.z};
    putArray(a.ref(1), v, 3);
  });
}

// --- Node

// @native javax.microedition.m3g.Node.align (Ljavax/microedition/m3g/Node;)V
NATIVE(Node_align) {
  return call<2>(ARGS, [](const auto& a) { a.template self<Node>().align(a.template object<Node>(1)); });
}

// @native javax.microedition.m3g.Node.getAlphaFactor ()F
NATIVE(Node_getAlphaFactor) {
  return call<1>(ARGS, [](const auto& a) { return a.template self<Node>().alphaFactor; });
}

// @native javax.microedition.m3g.Node.getAlignmentTarget (I)I
NATIVE(Node_getAlignmentTarget) {
  return call<2>(ARGS, [](const auto& a) {
    const Node& n = a.template self<Node>();
    require(a.i(1) == Node::kZAxis || a.i(1) == Node::kYAxis);
    return a.i(1) == Node::kZAxis ? n.zTarget : n.yTarget;
  });
}

// @native javax.microedition.m3g.Node.getAlignmentReferenceImpl (I)I
NATIVE(Node_getAlignmentReferenceImpl) {
  return call<2>(ARGS, [](const auto& a) {
    const Node& n = a.template self<Node>();
    require(a.i(1) == Node::kZAxis || a.i(1) == Node::kYAxis);
    return shareHandle(a.i(1) == Node::kZAxis ? n.zReference : n.yReference);
  });
}

// @native javax.microedition.m3g.Node.getParentImpl ()I
NATIVE(Node_getParentImpl) {
  return call<1>(ARGS, [](const auto& a) { return shareHandle(a.template self<Node>().parent()); });
}

// @native javax.microedition.m3g.Node.getScope ()I
NATIVE(Node_getScope) {
  return call<1>(ARGS, [](const auto& a) { return a.template self<Node>().scope; });
}

// @native javax.microedition.m3g.Node.setScope (I)V
NATIVE(Node_setScope) {
  return call<2>(ARGS, [](const auto& a) { a.template self<Node>().scope = a.i(1); });
}

// @native javax.microedition.m3g.Node.getTransformTo (Ljavax/microedition/m3g/Node;Ljavax/microedition/m3g/Transform;)Z
NATIVE(Node_getTransformTo) {
  return call<3>(ARGS, [](const auto& a) {
    Node* target = a.template object<Node>(1);
    Transform* t = a.template object<Transform>(2);
    if (target == nullptr || t == nullptr) throwNullPointer();
    Mat4 m;
    if (!a.template self<Node>().transformTo(target, m)) return false;
    t->matrix = m;
    return true;
  });
}

// @native javax.microedition.m3g.Node.isPickingEnabled ()Z
NATIVE(Node_isPickingEnabled) {
  return call<1>(ARGS, [](const auto& a) { return a.template self<Node>().pickingEnabled; });
}

// @native javax.microedition.m3g.Node.isRenderingEnabled ()Z
NATIVE(Node_isRenderingEnabled) {
  return call<1>(ARGS, [](const auto& a) { return a.template self<Node>().renderingEnabled; });
}

// @native javax.microedition.m3g.Node.setPickingEnable (Z)V
NATIVE(Node_setPickingEnable) {
  return call<2>(ARGS, [](const auto& a) { a.template self<Node>().pickingEnabled = a.b(1); });
}

// @native javax.microedition.m3g.Node.setRenderingEnable (Z)V
NATIVE(Node_setRenderingEnable) {
  return call<2>(ARGS, [](const auto& a) { a.template self<Node>().renderingEnabled = a.b(1); });
}

// @native javax.microedition.m3g.Node.setAlphaFactor (F)V
NATIVE(Node_setAlphaFactor) {
  return call<2>(ARGS, [](const auto& a) { a.template self<Node>().setAlphaFactor(a.f(1)); });
}

// @native javax.microedition.m3g.Node.setAlignmentImpl (Ljavax/microedition/m3g/Node;ILjavax/microedition/m3g/Node;I)V
NATIVE(Node_setAlignmentImpl) {
  return call<5>(ARGS, [](const auto& a) {
    a.template self<Node>().setAlignment(a.template object<Node>(1), a.i(2), a.template object<Node>(3), a.i(4));
  });
}

// --- Group and World

// @native javax.microedition.m3g.Group.create ()I
NATIVE(Group_create) {
  return call<0>(ARGS, [](const auto&) { return shareHandle(new Group); });
}

// @native javax.microedition.m3g.Group.getChildCount ()I
NATIVE(Group_getChildCount) {
  return call<1>(ARGS, [](const auto& a) { return a.template self<Group>().childCount(); });
}

// @native javax.microedition.m3g.Group.addChildImpl (Ljavax/microedition/m3g/Node;)V
NATIVE(Group_addChildImpl) {
  return call<2>(ARGS, [](const auto& a) { a.template self<Group>().addChild(a.template object<Node>(1)); });
}

// @native javax.microedition.m3g.Group.removeChild (Ljavax/microedition/m3g/Node;)V
NATIVE(Group_removeChild) {
  return call<2>(ARGS, [](const auto& a) { a.template self<Group>().removeChild(a.template object<Node>(1)); });
}

// @native javax.microedition.m3g.Group.getChildImpl (I)I
NATIVE(Group_getChildImpl) {
  return call<2>(ARGS, [](const auto& a) { return shareHandle(a.template self<Group>().child(a.i(1))); });
}

// @native javax.microedition.m3g.World.create ()I
NATIVE(World_create) {
  return call<0>(ARGS, [](const auto&) { return shareHandle(new World); });
}

// @native javax.microedition.m3g.World.getActiveCameraImpl ()I
NATIVE(World_getActiveCameraImpl) {
  return call<1>(ARGS, [](const auto& a) { return shareHandle(a.template self<World>().activeCamera()); });
}

// @native javax.microedition.m3g.World.getBackgroundImpl ()I
NATIVE(World_getBackgroundImpl) {
  return call<1>(ARGS, [](const auto& a) { return shareHandle(a.template self<World>().background.get()); });
}

// @native javax.microedition.m3g.World.setActiveCameraImpl (Ljavax/microedition/m3g/Camera;)V
NATIVE(World_setActiveCameraImpl) {
  return call<2>(ARGS, [](const auto& a) {
    a.template self<World>().setActiveCamera(a.template object<Camera>(1));
  });
}

// @native javax.microedition.m3g.World.setBackgroundImpl (Ljavax/microedition/m3g/Background;)V
NATIVE(World_setBackgroundImpl) {
  return call<2>(ARGS, [](const auto& a) {
    a.template self<World>().background = a.template object<Background>(1);
  });
}

// --- Transform

// @native javax.microedition.m3g.Transform.create ()I
NATIVE(Transform_create) {
  return call<0>(ARGS, [](const auto&) { return shareHandle(new Transform); });
}

// @native javax.microedition.m3g.Transform.createCopy (Ljavax/microedition/m3g/Transform;)I
NATIVE(Transform_createCopy) {
  return call<1>(ARGS, [](const auto& a) {
    Transform* from = a.template object<Transform>(0);
    if (from == nullptr) throwNullPointer();
    auto* t = new Transform;
    t->matrix = from->matrix;
    return shareHandle(t);
  });
}

// @native javax.microedition.m3g.Transform.get ([F)V
NATIVE(Transform_get) {
  return call<2>(ARGS, [](const auto& a) {
    const Address out = a.ref(1);
    if (out == 0) throwNullPointer();
    require(arrayLength(out) >= 16);
    putArray(out, a.template self<Transform>().matrix.m, 16);
  });
}

// @native javax.microedition.m3g.Transform.setMatrix ([F)V
NATIVE(Transform_setMatrix) {
  return call<2>(ARGS, [](const auto& a) {
    const Address in = a.ref(1);
    if (in == 0) throwNullPointer();
    require(arrayLength(in) >= 16);
    const auto v = copyArray<float>(in, 16);
    std::copy(v.begin(), v.end(), a.template self<Transform>().matrix.m);
  });
}

// @native javax.microedition.m3g.Transform.setTransform (Ljavax/microedition/m3g/Transform;)V
NATIVE(Transform_setTransform) {
  return call<2>(ARGS, [](const auto& a) {
    Transform* from = a.template object<Transform>(1);
    if (from == nullptr) throwNullPointer();
    a.template self<Transform>().matrix = from->matrix;
  });
}

// @native javax.microedition.m3g.Transform.invert ()V
NATIVE(Transform_invert) {
  return call<1>(ARGS, [](const auto& a) { a.template self<Transform>().invert(); });
}

// @native javax.microedition.m3g.Transform.transpose ()V
NATIVE(Transform_transpose) {
  return call<1>(ARGS, [](const auto& a) {
    Transform& t = a.template self<Transform>();
    t.matrix = t.matrix.transposed();
  });
}

// @native javax.microedition.m3g.Transform.setIdentity ()V
NATIVE(Transform_setIdentity) {
  return call<1>(ARGS, [](const auto& a) { a.template self<Transform>().matrix = Mat4::identity(); });
}

// @native javax.microedition.m3g.Transform.postMultiply (Ljavax/microedition/m3g/Transform;)V
NATIVE(Transform_postMultiply) {
  return call<2>(ARGS, [](const auto& a) {
    Transform* other = a.template object<Transform>(1);
    if (other == nullptr) throwNullPointer();
    Transform& t = a.template self<Transform>();
    t.matrix = t.matrix * other->matrix;
  });
}

// @native javax.microedition.m3g.Transform.postRotateImpl (FFFF)V
NATIVE(Transform_postRotateImpl) {
  return call<5>(ARGS, [](const auto& a) {
    require(!(a.f(1) != 0 && a.f(2) == 0 && a.f(3) == 0 && a.f(4) == 0));
    Transform& t = a.template self<Transform>();
    t.matrix = t.matrix * Mat4::rotation(a.f(1), a.f(2), a.f(3), a.f(4));
  });
}

// @native javax.microedition.m3g.Transform.postRotateQuatImpl (FFFF)V
NATIVE(Transform_postRotateQuatImpl) {
  return call<5>(ARGS, [](const auto& a) {
    require(!(a.f(1) == 0 && a.f(2) == 0 && a.f(3) == 0 && a.f(4) == 0));
    Transform& t = a.template self<Transform>();
    t.matrix = t.matrix * Quat{a.f(1), a.f(2), a.f(3), a.f(4)}.matrix();
  });
}

// @native javax.microedition.m3g.Transform.postScale (FFF)V
NATIVE(Transform_postScale) {
  return call<4>(ARGS, [](const auto& a) {
    Transform& t = a.template self<Transform>();
    t.matrix = t.matrix * Mat4::scaling(a.f(1), a.f(2), a.f(3));
  });
}

// @native javax.microedition.m3g.Transform.postTranslate (FFF)V
NATIVE(Transform_postTranslate) {
  return call<4>(ARGS, [](const auto& a) {
    Transform& t = a.template self<Transform>();
    t.matrix = t.matrix * Mat4::translation(a.f(1), a.f(2), a.f(3));
  });
}

// @native javax.microedition.m3g.Transform.transformArray ([F)V
NATIVE(Transform_transformArray) {
  return call<2>(ARGS, [](const auto& a) {
    const Address array = a.ref(1);
    if (array == 0) throwNullPointer();
    require(arrayLength(array) % 4 == 0);
    auto v = copyArray<float>(array);
    const Mat4& m = a.template self<Transform>().matrix;
    for (std::size_t i = 0; i + 3 < v.size(); i += 4) {
      const Vec4 r = m * Vec4{v[i], v[i + 1], v[i + 2], v[i + 3]};
      v[i] = r.x, v[i + 1] = r.y, v[i + 2] = r.z, v[i + 3] = r.w;
    }
    putArray(array, v.data(), v.size());
  });
}

// @native javax.microedition.m3g.Transform.transformImpl (Ljavax/microedition/m3g/VertexArray;[FZ)V
NATIVE(Transform_transformImpl) {
  return call<4>(ARGS, [](const auto& a) {
    const VertexArray* in = a.template object<VertexArray>(1);
    const Address out = a.ref(2);
    if (in == nullptr || out == 0) throwNullPointer();
    const int n = in->vertexCount(), c = in->componentCount();
    require(arrayLength(out) >= n * 4);
    std::vector<float> v(static_cast<std::size_t>(n) * 4);
    const Mat4& m = a.template self<Transform>().matrix;
    for (int i = 0; i < n; ++i) {
      Vec4 p{static_cast<float>(in->component(i, 0)), static_cast<float>(in->component(i, 1)),
             c > 2 ? static_cast<float>(in->component(i, 2)) : 0.0f,
             c > 3 ? static_cast<float>(in->component(i, 3)) : (a.b(3) ? 1.0f : 0.0f)};
      const Vec4 r = m * p;
      v[i * 4] = r.x, v[i * 4 + 1] = r.y, v[i * 4 + 2] = r.z, v[i * 4 + 3] = r.w;
    }
    putArray(out, v.data(), v.size());
  });
}
