// The natives of the registry (Engine), Object3D, Transformable, Node, Group, World and
// Transform.
#include "m3g/animation.h"
#include "m3g/binding/binding.h"
#include "m3g/nodes.h"

using namespace brevanic::m3g;
using namespace brevanic::m3g::binding;

namespace {

// Appends the objects that o refers to, leaving out empty slots. The order given by references()
// is kept, an object listed twice stays listed twice, and out is not cleared first.
void nonNullReferences(const Object3D& o, std::vector<Object3D*>& out) {
  std::vector<Object3D*> all;
  o.references(all);
  for (Object3D* r : all)
    if (r != nullptr) out.push_back(r);
}

}  // namespace

// --- Engine

// @native javax.microedition.m3g.Engine.releasePeer (I)V
extern "C" NativeResult Engine_releasePeer(NativeWords words) {
  // Gives up one reference, so an object that is still held elsewhere lives on. A handle that
  // finds no object is ignored.
  return call<1>(words, [](const auto& a) {
    // The handle travels as a signed int and is looked up unsigned. The cast keeps the bits, so -1
    // becomes 4294967295 and handles in the upper half of the range still work.
    if (EngineObject* o = lookupHandle(static_cast<std::uint32_t>(a.intAt(0)))) o->releaseReference();
  });
}

// @native javax.microedition.m3g.Engine.getPeerClass (I)I
extern "C" NativeResult Engine_getPeerClass(NativeWords words) {
  return call<1>(words, [](const auto& a) {
    EngineObject* o = lookupHandle(static_cast<std::uint32_t>(a.intAt(0)));
    // A handle without an object yields kUnknown instead of an error, so the caller must be ready
    // for that value.
    return o != nullptr ? static_cast<int>(o->classIndex()) : static_cast<int>(ClassIndex::kUnknown);
  });
}

// @native javax.microedition.m3g.Engine.getReferenceCount (I)I
extern "C" NativeResult Engine_getReferenceCount(NativeWords words) {
  return call<1>(words, [](const auto& a) {
    EngineObject* o = lookupHandle(static_cast<std::uint32_t>(a.intAt(0)));
    // Zero stands for a handle that finds no object. The lookup result must be tested before the
    // count is read.
    return o != nullptr ? o->referenceCount() : 0;
  });
}

// --- Object3D

// @native javax.microedition.m3g.Object3D.animate (I)I
extern "C" NativeResult Object3D_animate(NativeWords words) {
  return call<2>(words, [](const auto& a) { return self<Object3D>(a).animate(a.intAt(1)); });
}

// @native javax.microedition.m3g.Object3D.getAnimationTrackCount ()I
extern "C" NativeResult Object3D_getAnimationTrackCount(NativeWords words) {
  return call<1>(words, [](const auto& a) { return self<Object3D>(a).animationTrackCount(); });
}

// @native javax.microedition.m3g.Object3D.getUserID ()I
extern "C" NativeResult Object3D_getUserID(NativeWords words) {
  return call<1>(words, [](const auto& a) { return self<Object3D>(a).userId; });
}

// @native javax.microedition.m3g.Object3D.setUserID (I)V
extern "C" NativeResult Object3D_setUserID(NativeWords words) {
  // The ID is a plain field stored as given: no value is refused and no check for duplicates is
  // made.
  return call<2>(words, [](const auto& a) { self<Object3D>(a).userId = a.intAt(1); });
}

// @native javax.microedition.m3g.Object3D.removeAnimationTrack (Ljavax/microedition/m3g/AnimationTrack;)V
extern "C" NativeResult Object3D_removeAnimationTrack(NativeWords words) {
  return call<2>(words, [](const auto& a) {
    self<Object3D>(a).removeAnimationTrack(object<AnimationTrack>(a, 1));
  });
}

// @native javax.microedition.m3g.Object3D.addAnimationTrackImpl (Ljavax/microedition/m3g/AnimationTrack;)V
extern "C" NativeResult Object3D_addAnimationTrackImpl(NativeWords words) {
  return call<2>(words, [](const auto& a) {
    self<Object3D>(a).addAnimationTrack(object<AnimationTrack>(a, 1));
  });
}

// @native javax.microedition.m3g.Object3D.duplicateImpl ()I
extern "C" NativeResult Object3D_duplicateImpl(NativeWords words) {
  // The copy is made by the object's own duplicate(), so what is shared and what is cloned is
  // decided there. Only its handle goes back.
  return call<1>(words, [](const auto& a) { return shareHandle(self<Object3D>(a).duplicate()); });
}

// @native javax.microedition.m3g.Object3D.findImpl (I)I
extern "C" NativeResult Object3D_findImpl(NativeWords words) {
  return call<2>(words, [](const auto& a) { return shareHandle(self<Object3D>(a).find(a.intAt(1))); });
}

// @native javax.microedition.m3g.Object3D.getAnimationTrackImpl (I)I
extern "C" NativeResult Object3D_getAnimationTrackImpl(NativeWords words) {
  return call<2>(words, [](const auto& a) {
    return shareHandle(self<Object3D>(a).animationTrack(a.intAt(1)));
  });
}

// @native javax.microedition.m3g.Object3D.getReferencesImpl ([I)I
extern "C" NativeResult Object3D_getReferencesImpl(NativeWords words) {
  // Works in two steps for the caller: a call with a null array returns how many references there
  // are, and a second call with an array of that size fills it.
  return call<2>(words, [](const auto& a) {
    std::vector<Object3D*> refs;
    // Both the count and the fill go through the same filter, so the two calls agree as long as
    // the object is not changed between them.
    nonNullReferences(self<Object3D>(a), refs);
    const Address out = a.referenceAt(1);
    // The cast also matters for the lambda itself: its return type is deduced, so each return must
    // give the same type.
    if (out == 0) return static_cast<int>(refs.size());
    // The array may be shorter than the list. With 5 references and room for 3, three handles are
    // written and 3 is returned; in a longer array the remaining elements are left alone.
    const std::size_t n = std::min<std::size_t>(refs.size(), arrayLength(out));
    std::vector<std::int32_t> handles(n);
    // Only the references that fit are passed to shareHandle, so no handle is produced that the
    // caller would never see. The cast stores the unsigned handle as a Java int with the same
    // bits.
    for (std::size_t i = 0; i < n; ++i) handles[i] = static_cast<std::int32_t>(shareHandle(refs[i]));
    putArray(out, handles.data(), n);
    return static_cast<int>(n);
  });
}

// @native javax.microedition.m3g.Object3D.getUserParameterID (I)I
extern "C" NativeResult Object3D_getUserParameterID(NativeWords words) {
  return call<2>(words, [](const auto& a) {
    const auto& p = self<Object3D>(a).userParameters;
    const int i = a.intAt(1);
    // An index outside the list gives 0 instead of an error, so 0 by itself does not prove that a
    // parameter exists.
    return i >= 0 && i < static_cast<int>(p.size()) ? p[i].id : 0;
  });
}

// @native javax.microedition.m3g.Object3D.getUserParameterValue (I[B)I
extern "C" NativeResult Object3D_getUserParameterValue(NativeWords words) {
  return call<3>(words, [](const auto& a) {
    const auto& p = self<Object3D>(a).userParameters;
    const int i = a.intAt(1);
    // Here a bad index gives -1, which differs from the 0 returned for a parameter whose value is
    // empty.
    if (i < 0 || i >= static_cast<int>(p.size())) return -1;
    const Address out = a.referenceAt(2);
    // As with the reference list, a null array only asks for the size.
    if (out != 0)
      putArray(out, p[i].value.data(), std::min<std::size_t>(p[i].value.size(), arrayLength(out)));
    // This is the full size of the value, not the number of bytes copied: a 10-byte value and a
    // 4-byte array copy 4 and return 10.
    return static_cast<int>(p[i].value.size());
  });
}

// @native javax.microedition.m3g.Object3D.removeUserParameters ()V
extern "C" NativeResult Object3D_removeUserParameters(NativeWords words) {
  // Once the list is cleared, the ID getter returns 0 and the value getter -1 for whatever index
  // is asked.
  return call<1>(words, [](const auto& a) { self<Object3D>(a).userParameters.clear(); });
}

// --- Transformable

// @native javax.microedition.m3g.Transformable.getCompositeTransform (Ljavax/microedition/m3g/Transform;)V
extern "C" NativeResult Transformable_getCompositeTransform(NativeWords words) {
  return call<2>(words, [](const auto& a) {
    Transform* t = object<Transform>(a, 1);
    // The null test must precede the assignment, which writes through t.
    if (t == nullptr) throwNullPointer();
    // The result is stored in the caller's Transform, replacing its old matrix. Later changes to
    // the node do not show up there.
    t->matrix = self<Transformable>(a).compositeTransform();
  });
}

// @native javax.microedition.m3g.Transformable.getTransform (Ljavax/microedition/m3g/Transform;)V
extern "C" NativeResult Transformable_getTransform(NativeWords words) {
  return call<2>(words, [](const auto& a) {
    Transform* t = object<Transform>(a, 1);
    if (t == nullptr) throwNullPointer();
    // This is the matrix component alone. Translation, orientation and scale are held in separate
    // fields and are not included; getCompositeTransform asks for the combined result.
    t->matrix = self<Transformable>(a).matrix;
  });
}

// @native javax.microedition.m3g.Transformable.setTransform (Ljavax/microedition/m3g/Transform;)V
extern "C" NativeResult Transformable_setTransform(NativeWords words) {
  return call<2>(words, [](const auto& a) {
    Transform* t = object<Transform>(a, 1);
    // Null is a valid argument here and resets the matrix component to identity, unlike in the two
    // getters above, where it is an error.
    self<Transformable>(a).setMatrix(t != nullptr ? t->matrix : Mat4::identity());
  });
}

// @native javax.microedition.m3g.Transformable.postRotate (FFFF)V
extern "C" NativeResult Transformable_postRotate(NativeWords words) {
  // The receiver fills word 0 and the four floats fill words 1 to 4, hence a count of 5. Other
  // instance methods here follow the same rule of arguments plus one.
  return call<5>(words, [](const auto& a) {
    self<Transformable>(a).postRotate(a.floatAt(1), a.floatAt(2), a.floatAt(3), a.floatAt(4));
  });
}

// @native javax.microedition.m3g.Transformable.preRotate (FFFF)V
extern "C" NativeResult Transformable_preRotate(NativeWords words) {
  return call<5>(words, [](const auto& a) {
    self<Transformable>(a).preRotate(a.floatAt(1), a.floatAt(2), a.floatAt(3), a.floatAt(4));
  });
}

// @native javax.microedition.m3g.Transformable.setOrientation (FFFF)V
extern "C" NativeResult Transformable_setOrientation(NativeWords words) {
  return call<5>(words, [](const auto& a) {
    self<Transformable>(a).setOrientation(a.floatAt(1), a.floatAt(2), a.floatAt(3), a.floatAt(4));
  });
}

// @native javax.microedition.m3g.Transformable.scale (FFF)V
extern "C" NativeResult Transformable_scale(NativeWords words) {
  return call<4>(words, [](const auto& a) {
    Vec3& s = self<Transformable>(a).scale;
    // Multiplies the current scale axis by axis, where setScale replaces it: (2, 2, 2) scaled by
    // (3, 1, 0.5) becomes (6, 2, 1). A factor of 0 wipes that axis, and no later scale call can
    // bring it back.
    s = {s.x * a.floatAt(1), s.y * a.floatAt(2), s.z * a.floatAt(3)};
  });
}

// @native javax.microedition.m3g.Transformable.setScale (FFF)V
extern "C" NativeResult Transformable_setScale(NativeWords words) {
  return call<4>(words, [](const auto& a) { self<Transformable>(a).scale = {a.floatAt(1), a.floatAt(2), a.floatAt(3)}; });
}

// @native javax.microedition.m3g.Transformable.setTranslation (FFF)V
extern "C" NativeResult Transformable_setTranslation(NativeWords words) {
  return call<4>(words, [](const auto& a) {
    // Replaces the whole translation, while translate below adds to it.
    self<Transformable>(a).translation = {a.floatAt(1), a.floatAt(2), a.floatAt(3)};
  });
}

// @native javax.microedition.m3g.Transformable.translate (FFF)V
extern "C" NativeResult Transformable_translate(NativeWords words) {
  return call<4>(words, [](const auto& a) {
    Vec3& t = self<Transformable>(a).translation;
    // The offset is added to the translation field as it is, without passing through orientation
    // or scale: (1, 0, 0) moved by (0, 2, 0) gives (1, 2, 0).
    t = t + Vec3{a.floatAt(1), a.floatAt(2), a.floatAt(3)};
  });
}

// @native javax.microedition.m3g.Transformable.getOrientationImpl ([F)V
extern "C" NativeResult Transformable_getOrientationImpl(NativeWords words) {
  return call<2>(words, [](const auto& a) {
    float v[4];
    // The four values are worked out from the stored orientation on each call, so they need not
    // match the numbers last given to setOrientation.
    self<Transformable>(a).orientation.toAxisAngle(v);
    // The caller's array needs room for four floats.
    putArray(a.referenceAt(1), v, 4);
  });
}

// @native javax.microedition.m3g.Transformable.getScaleImpl ([F)V
extern "C" NativeResult Transformable_getScaleImpl(NativeWords words) {
  return call<2>(words, [](const auto& a) {
    const Vec3 s = self<Transformable>(a).scale;
    // The vector is laid out as x, y, z in a plain array, because putArray takes a pointer to
    // consecutive elements. The caller provides at least three floats.
    const float v[3] = {s.x, s.y, s.z};
    putArray(a.referenceAt(1), v, 3);
  });
}

// @native javax.microedition.m3g.Transformable.getTranslationImpl ([F)V
extern "C" NativeResult Transformable_getTranslationImpl(NativeWords words) {
  return call<2>(words, [](const auto& a) {
    const Vec3 t = self<Transformable>(a).translation;
    const float v[3] = {t.x, t.y, t.z};
    putArray(a.referenceAt(1), v, 3);
  });
}

// --- Node

// @native javax.microedition.m3g.Node.align (Ljavax/microedition/m3g/Node;)V
extern "C" NativeResult Node_align(NativeWords words) {
  return call<2>(words, [](const auto& a) { self<Node>(a).align(object<Node>(a, 1)); });
}

// @native javax.microedition.m3g.Node.getAlphaFactor ()F
extern "C" NativeResult Node_getAlphaFactor(NativeWords words) {
  return call<1>(words, [](const auto& a) { return self<Node>(a).alphaFactor; });
}

// @native javax.microedition.m3g.Node.getAlignmentTarget (I)I
extern "C" NativeResult Node_getAlignmentTarget(NativeWords words) {
  return call<2>(words, [](const auto& a) {
    const Node& n = self<Node>(a);
    // Only the two axis constants are accepted. After this check the other branch of the choice
    // below can only mean the Y axis.
    require(a.intAt(1) == Node::kZAxis || a.intAt(1) == Node::kYAxis);
    return a.intAt(1) == Node::kZAxis ? n.zTarget : n.yTarget;
  });
}

// @native javax.microedition.m3g.Node.getAlignmentReferenceImpl (I)I
extern "C" NativeResult Node_getAlignmentReferenceImpl(NativeWords words) {
  return call<2>(words, [](const auto& a) {
    const Node& n = self<Node>(a);
    // Same axis check as in getAlignmentTarget. The two must stay in step, since target and
    // reference of one axis are read as a pair.
    require(a.intAt(1) == Node::kZAxis || a.intAt(1) == Node::kYAxis);
    return shareHandle(a.intAt(1) == Node::kZAxis ? n.zReference : n.yReference);
  });
}

// @native javax.microedition.m3g.Node.getParentImpl ()I
extern "C" NativeResult Node_getParentImpl(NativeWords words) {
  return call<1>(words, [](const auto& a) { return shareHandle(self<Node>(a).parent()); });
}

// @native javax.microedition.m3g.Node.getScope ()I
extern "C" NativeResult Node_getScope(NativeWords words) {
  return call<1>(words, [](const auto& a) { return self<Node>(a).scope; });
}

// @native javax.microedition.m3g.Node.setScope (I)V
extern "C" NativeResult Node_setScope(NativeWords words) {
  return call<2>(words, [](const auto& a) { self<Node>(a).scope = a.intAt(1); });
}

// @native javax.microedition.m3g.Node.getTransformTo (Ljavax/microedition/m3g/Node;Ljavax/microedition/m3g/Transform;)Z
extern "C" NativeResult Node_getTransformTo(NativeWords words) {
  return call<3>(words, [](const auto& a) {
    Node* target = object<Node>(a, 1);
    Transform* t = object<Transform>(a, 2);
    // Both arguments are needed, and both are tested before the node is asked for anything.
    if (target == nullptr || t == nullptr) throwNullPointer();
    Mat4 m;
    // The matrix goes into a local first, so when no transform is found the caller's Transform
    // keeps its old contents and only false is returned.
    if (!self<Node>(a).transformTo(target, m)) return false;
    t->matrix = m;
    return true;
  });
}

// @native javax.microedition.m3g.Node.isPickingEnabled ()Z
extern "C" NativeResult Node_isPickingEnabled(NativeWords words) {
  return call<1>(words, [](const auto& a) { return self<Node>(a).pickingEnabled; });
}

// @native javax.microedition.m3g.Node.isRenderingEnabled ()Z
extern "C" NativeResult Node_isRenderingEnabled(NativeWords words) {
  return call<1>(words, [](const auto& a) { return self<Node>(a).renderingEnabled; });
}

// @native javax.microedition.m3g.Node.setPickingEnable (Z)V
extern "C" NativeResult Node_setPickingEnable(NativeWords words) {
  return call<2>(words, [](const auto& a) { self<Node>(a).pickingEnabled = a.booleanAt(1); });
}

// @native javax.microedition.m3g.Node.setRenderingEnable (Z)V
extern "C" NativeResult Node_setRenderingEnable(NativeWords words) {
  return call<2>(words, [](const auto& a) { self<Node>(a).renderingEnabled = a.booleanAt(1); });
}

// @native javax.microedition.m3g.Node.setAlphaFactor (F)V
extern "C" NativeResult Node_setAlphaFactor(NativeWords words) {
  // Unlike scope and the enable flags, which are written straight to their fields, this goes
  // through the setter, so rules about the value belong in Node.
  return call<2>(words, [](const auto& a) { self<Node>(a).setAlphaFactor(a.floatAt(1)); });
}

// @native javax.microedition.m3g.Node.setAlignmentImpl (Ljavax/microedition/m3g/Node;ILjavax/microedition/m3g/Node;I)V
extern "C" NativeResult Node_setAlignmentImpl(NativeWords words) {
  return call<5>(words, [](const auto& a) {
    // The arguments form two pairs, each a reference node followed by its target: words 1 and 2,
    // then words 3 and 4. Swapping them here would mix up the axes without a compile error within
    // a pair of equal types.
    self<Node>(a).setAlignment(object<Node>(a, 1), a.intAt(2), object<Node>(a, 3), a.intAt(4));
  });
}

// --- Group and World

// @native javax.microedition.m3g.Group.create ()I
extern "C" NativeResult Group_create(NativeWords words) {
  return call<0>(words, [](const auto&) { return shareHandle(new Group); });
}

// @native javax.microedition.m3g.Group.getChildCount ()I
extern "C" NativeResult Group_getChildCount(NativeWords words) {
  return call<1>(words, [](const auto& a) { return self<Group>(a).childCount(); });
}

// @native javax.microedition.m3g.Group.addChildImpl (Ljavax/microedition/m3g/Node;)V
extern "C" NativeResult Group_addChildImpl(NativeWords words) {
  return call<2>(words, [](const auto& a) { self<Group>(a).addChild(object<Node>(a, 1)); });
}

// @native javax.microedition.m3g.Group.removeChild (Ljavax/microedition/m3g/Node;)V
extern "C" NativeResult Group_removeChild(NativeWords words) {
  return call<2>(words, [](const auto& a) { self<Group>(a).removeChild(object<Node>(a, 1)); });
}

// @native javax.microedition.m3g.Group.getChildImpl (I)I
extern "C" NativeResult Group_getChildImpl(NativeWords words) {
  return call<2>(words, [](const auto& a) { return shareHandle(self<Group>(a).child(a.intAt(1))); });
}

// @native javax.microedition.m3g.World.create ()I
extern "C" NativeResult World_create(NativeWords words) {
  return call<0>(words, [](const auto&) { return shareHandle(new World); });
}

// @native javax.microedition.m3g.World.getActiveCameraImpl ()I
extern "C" NativeResult World_getActiveCameraImpl(NativeWords words) {
  return call<1>(words, [](const auto& a) { return shareHandle(self<World>(a).activeCamera()); });
}

// @native javax.microedition.m3g.World.getBackgroundImpl ()I
extern "C" NativeResult World_getBackgroundImpl(NativeWords words) {
  // The background sits in a smart reference, so get() is used to reach the plain pointer that
  // shareHandle takes.
  return call<1>(words, [](const auto& a) { return shareHandle(self<World>(a).background.get()); });
}

// @native javax.microedition.m3g.World.setActiveCameraImpl (Ljavax/microedition/m3g/Camera;)V
extern "C" NativeResult World_setActiveCameraImpl(NativeWords words) {
  return call<2>(words, [](const auto& a) {
    self<World>(a).setActiveCamera(object<Camera>(a, 1));
  });
}

// @native javax.microedition.m3g.World.setBackgroundImpl (Ljavax/microedition/m3g/Background;)V
extern "C" NativeResult World_setBackgroundImpl(NativeWords words) {
  return call<2>(words, [](const auto& a) {
    // Assigning to the smart reference replaces the background held before. The camera above is
    // set through a method instead.
    self<World>(a).background = object<Background>(a, 1);
  });
}

// --- Transform

// @native javax.microedition.m3g.Transform.create ()I
extern "C" NativeResult Transform_create(NativeWords words) {
  return call<0>(words, [](const auto&) { return shareHandle(new Transform); });
}

// @native javax.microedition.m3g.Transform.createCopy (Ljavax/microedition/m3g/Transform;)I
extern "C" NativeResult Transform_createCopy(NativeWords words) {
  // There is no receiver: the source transform is word 0.
  return call<1>(words, [](const auto& a) {
    Transform* from = object<Transform>(a, 0);
    // The source is tested before the new object is created, so a null argument allocates nothing.
    if (from == nullptr) throwNullPointer();
    auto* t = new Transform;
    // Only the matrix is carried over. The new object has its own handle, and later changes to one
    // do not reach the other.
    t->matrix = from->matrix;
    return shareHandle(t);
  });
}

// @native javax.microedition.m3g.Transform.get ([F)V
extern "C" NativeResult Transform_get(NativeWords words) {
  return call<2>(words, [](const auto& a) {
    const Address out = a.referenceAt(1);
    if (out == 0) throwNullPointer();
    // At least 16 elements are required, not exactly 16. In an array of 20, elements 16 to 19 keep
    // their values.
    require(arrayLength(out) >= 16);
    putArray(out, self<Transform>(a).matrix.m, 16);
  });
}

// @native javax.microedition.m3g.Transform.setMatrix ([F)V
extern "C" NativeResult Transform_setMatrix(NativeWords words) {
  return call<2>(words, [](const auto& a) {
    const Address in = a.referenceAt(1);
    if (in == 0) throwNullPointer();
    require(arrayLength(in) >= 16);
    const auto v = copyArray<float>(in, 16);
    // The floats land in the matrix in the order they were given, the same order in which get
    // writes them out, so a get followed by setMatrix restores the matrix.
    std::copy(v.begin(), v.end(), self<Transform>(a).matrix.m);
  });
}

// @native javax.microedition.m3g.Transform.setTransform (Ljavax/microedition/m3g/Transform;)V
extern "C" NativeResult Transform_setTransform(NativeWords words) {
  return call<2>(words, [](const auto& a) {
    Transform* from = object<Transform>(a, 1);
    // Null is refused here, whereas Transformable.setTransform takes it to mean identity.
    if (from == nullptr) throwNullPointer();
    self<Transform>(a).matrix = from->matrix;
  });
}

// @native javax.microedition.m3g.Transform.invert ()V
extern "C" NativeResult Transform_invert(NativeWords words) {
  return call<1>(words, [](const auto& a) { self<Transform>(a).invert(); });
}

// @native javax.microedition.m3g.Transform.transpose ()V
extern "C" NativeResult Transform_transpose(NativeWords words) {
  return call<1>(words, [](const auto& a) {
    Transform& t = self<Transform>(a);
    // The transposed matrix is a separate result that is then assigned back, so no element is
    // overwritten while it is still needed.
    t.matrix = t.matrix.transposed();
  });
}

// @native javax.microedition.m3g.Transform.setIdentity ()V
extern "C" NativeResult Transform_setIdentity(NativeWords words) {
  return call<1>(words, [](const auto& a) { self<Transform>(a).matrix = Mat4::identity(); });
}

// @native javax.microedition.m3g.Transform.postMultiply (Ljavax/microedition/m3g/Transform;)V
extern "C" NativeResult Transform_postMultiply(NativeWords words) {
  return call<2>(words, [](const auto& a) {
    Transform* other = object<Transform>(a, 1);
    if (other == nullptr) throwNullPointer();
    Transform& t = self<Transform>(a);
    // The other matrix goes on the right, so it acts on a vector first and the old matrix second.
    // The product is formed before it is stored, so passing the transform itself squares it.
    t.matrix = t.matrix * other->matrix;
  });
}

// @native javax.microedition.m3g.Transform.postRotateImpl (FFFF)V
extern "C" NativeResult Transform_postRotateImpl(NativeWords words) {
  return call<5>(words, [](const auto& a) {
    // A rotation by a nonzero angle needs an axis: (90, 0, 0, 0) is refused and (90, 0, 0, 1)
    // passes. A zero angle passes even with a zero axis.
    require(!(a.floatAt(1) != 0 && a.floatAt(2) == 0 && a.floatAt(3) == 0 && a.floatAt(4) == 0));
    Transform& t = self<Transform>(a);
    t.matrix = t.matrix * Mat4::rotation(a.floatAt(1), a.floatAt(2), a.floatAt(3), a.floatAt(4));
  });
}

// @native javax.microedition.m3g.Transform.postRotateQuatImpl (FFFF)V
extern "C" NativeResult Transform_postRotateQuatImpl(NativeWords words) {
  return call<5>(words, [](const auto& a) {
    // Only the all-zero quaternion is refused, as it describes no rotation. One nonzero component
    // is enough, so (0, 0, 0, 1) passes.
    require(!(a.floatAt(1) == 0 && a.floatAt(2) == 0 && a.floatAt(3) == 0 && a.floatAt(4) == 0));
    Transform& t = self<Transform>(a);
    t.matrix = t.matrix * Quat{a.floatAt(1), a.floatAt(2), a.floatAt(3), a.floatAt(4)}.matrix();
  });
}

// @native javax.microedition.m3g.Transform.postScale (FFF)V
extern "C" NativeResult Transform_postScale(NativeWords words) {
  return call<4>(words, [](const auto& a) {
    Transform& t = self<Transform>(a);
    // Points are scaled before the old matrix acts. If that matrix moves by (5, 0, 0), a scale of
    // 2 takes (1, 0, 0) to (2, 0, 0) and then to (7, 0, 0).
    t.matrix = t.matrix * Mat4::scaling(a.floatAt(1), a.floatAt(2), a.floatAt(3));
  });
}

// @native javax.microedition.m3g.Transform.postTranslate (FFF)V
extern "C" NativeResult Transform_postTranslate(NativeWords words) {
  return call<4>(words, [](const auto& a) {
    Transform& t = self<Transform>(a);
    // The offset is applied before the old matrix, which therefore acts on it too. After a scale
    // of 2, a translation by (3, 0, 0) takes (1, 0, 0) to (4, 0, 0) and then to (8, 0, 0).
    t.matrix = t.matrix * Mat4::translation(a.floatAt(1), a.floatAt(2), a.floatAt(3));
  });
}

// @native javax.microedition.m3g.Transform.transformArray ([F)V
extern "C" NativeResult Transform_transformArray(NativeWords words) {
  return call<2>(words, [](const auto& a) {
    const Address array = a.referenceAt(1);
    if (array == 0) throwNullPointer();
    // The array is read as groups of x, y, z, w, so a length of 8 is two vectors and 6 is refused.
    // An empty array passes and nothing is transformed.
    require(arrayLength(array) % 4 == 0);
    auto v = copyArray<float>(array);
    const Mat4& m = self<Transform>(a).matrix;
    for (std::size_t i = 0; i + 3 < v.size(); i += 4) {
      // The result is kept apart until all four components are known. Writing v[i] earlier would
      // feed a changed x into the other three.
      const Vec4 r = m * Vec4{v[i], v[i + 1], v[i + 2], v[i + 3]};
      v[i] = r.x, v[i + 1] = r.y, v[i + 2] = r.z, v[i + 3] = r.w;
    }
    // The results overwrite the caller's input in one step after the loop.
    putArray(array, v.data(), v.size());
  });
}

// @native javax.microedition.m3g.Transform.transformImpl (Ljavax/microedition/m3g/VertexArray;[FZ)V
extern "C" NativeResult Transform_transformImpl(NativeWords words) {
  return call<4>(words, [](const auto& a) {
    const VertexArray* in = object<VertexArray>(a, 1);
    const Address out = a.referenceAt(2);
    if (in == nullptr || out == 0) throwNullPointer();
    const int n = in->vertexCount(), c = in->componentCount();
    // Each vertex yields four floats whatever its component count, so 3 vertices need room for 12.
    // A longer array is allowed and its tail is not written.
    require(arrayLength(out) >= n * 4);
    std::vector<float> v(static_cast<std::size_t>(n) * 4);
    const Mat4& m = self<Transform>(a).matrix;
    for (int i = 0; i < n; ++i) {
      // Missing components are filled in: z becomes 0, and w becomes 1 or 0 depending on the flag.
      // A vertex (1, 2, 3) turns into (1, 2, 3, 1) when it is true, so translation applies, and
      // (1, 2, 3, 0) when it is false, so it does not. With four components the flag has no
      // effect.
      Vec4 p{static_cast<float>(in->component(i, 0)), static_cast<float>(in->component(i, 1)),
             c > 2 ? static_cast<float>(in->component(i, 2)) : 0.0f,
             c > 3 ? static_cast<float>(in->component(i, 3)) : (a.booleanAt(3) ? 1.0f : 0.0f)};
      const Vec4 r = m * p;
      v[i * 4] = r.x, v[i * 4 + 1] = r.y, v[i * 4 + 2] = r.z, v[i * 4 + 3] = r.w;
    }
    // The output array is written once, after all vertices are done.
    putArray(out, v.data(), v.size());
  });
}
