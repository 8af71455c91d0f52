/*
 * Implements the scene graph: it links nodes into trees, derives the transforms between them,
 * aligns nodes, builds camera projections and holds the state of meshes, sprites, lights and
 * backgrounds. A group holds its children through Ref while each child points back with a plain
 * pointer, so attaching, detaching and destroying must keep both directions in step. Transforms
 * are computed on request by walking parent_ up to the root. Setters that check their arguments do
 * so before changing state. Animation takes a separate path: isAnimatable names the accepted
 * properties, applyAnimatedValue writes them, and the node classes pass unknown properties to
 * their base class.
 */
#include "m3g/nodes.h"

#include <algorithm>
#include <cmath>

#include "m3g/animation.h"

namespace brevanic::m3g {

// --- Node

Node::Node(const Node& other) : Transformable(other) {
  // parent_ is not copied, so the copy starts outside any tree until its new owner calls
  // setParent.
  alphaFactor = other.alphaFactor;
  scope = other.scope;
  renderingEnabled = other.renderingEnabled;
  pickingEnabled = other.pickingEnabled;
  zTarget = other.zTarget;
  yTarget = other.yTarget;
  zReference = other.zReference;
  yReference = other.yReference;
}

void Node::setMatrix(const Mat4& m) {
  // The bottom row must be exactly 0 0 0 1, which keeps perspective out of a node's own matrix.
  require(m.m[12] == 0 && m.m[13] == 0 && m.m[14] == 0 && m.m[15] == 1);
  matrix = m;
}

Mat4 Node::toRoot() const {
  // Ancestors are multiplied on the left, giving root * ... * parent * this, so a point passes
  // through this node's transform first and the root's last.
  Mat4 r = compositeTransform();
  for (const Node* p = parent_; p != nullptr; p = p->parent_) r = p->compositeTransform() * r;
  return r;
}

const Node* Node::root() const {
  const Node* n = this;
  while (n->parent_ != nullptr) n = n->parent_;
  return n;
}

bool Node::isAncestorOf(const Node* other) const {
  // The walk starts at other itself, so a node counts as its own ancestor, and null gives false.
  for (const Node* n = other; n != nullptr; n = n->parent_)
    if (n == this) return true;
  return false;
}

bool Node::transformTo(const Node* target, Mat4& out) const {
  requireObject(target);
  if (root() != target->root()) return false;
  Mat4 inverse;
  if (!target->toRoot().inverse(inverse)) fail(ErrorIndex::kArithmetic);
  // Goes up to the shared root, then down through the inverse of the target's path. With this node
  // at x = 5 and the target at x = 2 under an untransformed root, this node's origin maps to x =
  // 3.
  out = inverse * toRoot();
  return true;
}

void Node::setAlphaFactor(float alpha) {
  require(alpha >= 0 && alpha <= 1);
  alphaFactor = alpha;
}

void Node::setAlignment(Node* zRef, int zT, Node* yRef, int yT) {
  require(zT >= kNone && zT <= kZAxis && yT >= kNone && yT <= kZAxis);
  require(zRef != this && yRef != this);
  // Refuses asking for the same direction twice; equal references are fine when both targets are
  // kNone.
  require(!(zRef == yRef && zT == yT && zT != kNone));
  zReference = zRef;
  zTarget = zT;
  yReference = yRef;
  yTarget = yT;
}

void Node::align(const Node* reference) {
  // Yields the wanted direction in the parent's space, the space this node's orientation acts in.
  // False means there is nothing to align to: no target, no reference, no parent, or a direction
  // of zero length.
  auto targetAxis = [&](const Node* ref, int target, Vec3& out) {
    if (target == kNone) return false;
    // The node's own reference wins; the one passed to align only fills in for null.
    const Node* r = ref != nullptr ? ref : reference;
    if (r == nullptr || parent_ == nullptr) return false;
    Mat4 m;
    if (!r->transformTo(parent_, m)) fail(ErrorIndex::kIllegalState);
    const Vec3 origin = m.transformPoint({0, 0, 0});
    switch (target) {
      // Points from this node's position to the reference's origin: translation (1, 0, 0) and
      // origin (4, 0, 0) give (3, 0, 0).
      case kOrigin: out = origin - translation; break;
      case kXAxis: out = m.transformVector({1, 0, 0}); break;
      case kYAxis: out = m.transformVector({0, 1, 0}); break;
      default: out = m.transformVector({0, 0, 1}); break;
    }
    return out.length() > 0;
  };
  Vec3 z, y;
  const bool hasZ = targetAxis(zReference, zTarget, z);
  const bool hasY = targetAxis(yReference, yTarget, y);
  if (hasZ || hasY) {
    Vec3 zAxis = hasZ ? z.normalized() : Vec3{0, 0, 1};
    Vec3 yAxis = hasY ? y.normalized() : Vec3{0, 1, 0};
    Vec3 xAxis = yAxis.cross(zAxis);
    // With only one axis requested, a zero cross product means it lies along the other's default,
    // and X is perpendicular to both. For z = (0, 1, 0) with the default y, X becomes (1, 0, 0)
    // and Y is rebuilt below as (0, 0, -1).
    if (xAxis.length() < 1e-6f) xAxis = Vec3{1, 0, 0};
    xAxis = xAxis.normalized();
    // A requested Z is kept exactly and Y is bent to be perpendicular to it. Only when Z was not
    // requested is Y kept and Z rebuilt.
    if (hasZ) yAxis = zAxis.cross(xAxis).normalized();
    else zAxis = xAxis.cross(yAxis).normalized();
    // The rotation whose columns are the new axes, as a quaternion.
    const float m00 = xAxis.x, m11 = yAxis.y, m22 = zAxis.z;
    const float trace = m00 + m11 + m22;
    Quat q;
    // The branch is chosen so that s stays well away from zero before it divides. Unrotated axes
    // have trace 3, so s = 4 and q = (0, 0, 0, 1).
    if (trace > 0) {
      const float s = std::sqrt(trace + 1) * 2;
      q = {(yAxis.z - zAxis.y) / s, (zAxis.x - xAxis.z) / s, (xAxis.y - yAxis.x) / s, s / 4};
    } else if (m00 > m11 && m00 > m22) {
      // With a trace of zero or less, the largest diagonal entry decides which component is
      // derived first. A half turn about x has diagonal (1, -1, -1), so s = 4 and q = (1, 0, 0,
      // 0).
      const float s = std::sqrt(1 + m00 - m11 - m22) * 2;
      q = {s / 4, (yAxis.x + xAxis.y) / s, (zAxis.x + xAxis.z) / s, (yAxis.z - zAxis.y) / s};
    } else if (m11 > m22) {
      const float s = std::sqrt(1 + m11 - m00 - m22) * 2;
      q = {(yAxis.x + xAxis.y) / s, s / 4, (zAxis.y + yAxis.z) / s, (zAxis.x - xAxis.z) / s};
    } else {
      const float s = std::sqrt(1 + m22 - m00 - m11) * 2;
      q = {(zAxis.x + xAxis.z) / s, (zAxis.y + yAxis.z) / s, s / 4, (xAxis.y - yAxis.x) / s};
    }
    orientation = q.normalized();
  }
  // Children follow after this orientation is stored, because their directions are measured in
  // this node's space.
  if (auto* g = dynamic_cast<Group*>(this))
    for (int i = 0; i < g->childCount(); ++i) g->child(i)->align(reference);
}

bool Node::isAnimatable(int p) const {
  return p == kPropAlpha || p == kPropPickability || p == kPropVisibility ||
         Transformable::isAnimatable(p);
}

bool Node::applyAnimatedValue(int p, const float* v, int count) {
  switch (p) {
    // Animation clamps a value that setAlphaFactor would refuse, so 1.2 becomes 1.
    case kPropAlpha: alphaFactor = std::clamp(v[0], 0.0f, 1.0f); return true;
    // The on/off properties switch at 0.5: 0.5 itself enables, 0.49 disables.
    case kPropPickability: pickingEnabled = v[0] >= 0.5f; return true;
    case kPropVisibility: renderingEnabled = v[0] >= 0.5f; return true;
    default: return Transformable::applyAnimatedValue(p, v, count);
  }
}

// --- Group

Group::Group(const Group& other) : Node(other) { copyChildren(other); }

void Group::copyChildren(const Group& other) {
  for (const auto& c : other.children_) {
    // duplicate() on a nested Group comes back to this method, so the whole subtree is copied.
    // Each copy arrives without a parent and is linked here.
    Node* copy = static_cast<Node*>(c->duplicate());
    copy->setParent(this);
    children_.emplace_back(copy);
  }
}

Group::~Group() {
  // A child that is still held elsewhere would otherwise keep a dangling parent_.
  for (auto& c : children_)
    if (c->parent() == this) c->setParent(nullptr);
}

Node* Group::child(int index) const {
  require(index >= 0 && index < childCount(), ErrorIndex::kIndexOutOfBounds);
  return children_[index].get();
}

void Group::addChild(Node* child) {
  requireObject(child);
  require(child != this && child->classIndex() != ClassIndex::kWorld);
  // Adding a child that is already here changes nothing, not even its position.
  if (child->parent() == this) return;
  // A node has at most one parent, so moving it takes a removeChild on the old group first.
  require(child->parent() == nullptr);
  // Refuses a cycle, which would make the walks along parent_ endless.
  require(!child->isAncestorOf(this));
  children_.emplace_back(child);
  child->setParent(this);
}

void Group::removeChild(Node* child) {
  if (child == nullptr) return;
  auto it = std::find_if(children_.begin(), children_.end(),
                         [&](const Ref<Node>& c) { return c.get() == child; });
  // Removing a node that is not a child is silently ignored.
  if (it == children_.end()) return;
  // The link is cleared while children_ still holds its Ref; after the erase the child may no
  // longer exist.
  child->setParent(nullptr);
  children_.erase(it);
}

void Group::references(std::vector<Object3D*>& out) const {
  Object3D::references(out);
  for (const auto& c : children_) out.push_back(c.get());
}

// --- Camera

void Camera::setPerspective(float fovy, float aspect, float n, float f) {
  // Near and far may come in either order but must differ, since projection() divides by n - f.
  require(fovy > 0 && fovy < 180 && aspect > 0 && n > 0 && f > 0 && n != f);
  type = kPerspective;
  params[0] = fovy, params[1] = aspect, params[2] = n, params[3] = f;
}

void Camera::setParallel(float height, float aspect, float n, float f) {
  // Near and far may be zero or negative here, as in the default range of -1 to 1.
  require(height > 0 && aspect > 0 && n != f);
  type = kParallel;
  params[0] = height, params[1] = aspect, params[2] = n, params[3] = f;
}

void Camera::setGeneric(const Mat4& m) {
  type = kGeneric;
  generic = m;
}

Mat4 Camera::projection() const {
  if (type == kGeneric) return generic;
  const float n = params[2], f = params[3];
  Mat4 p{};
  if (type == kPerspective) {
    // With fovy 90, t is 1. For n = 1 and f = 3 the depth row is -2 and -3, so z = -1 maps to -1 /
    // 1 = -1 and z = -3 maps to 3 / 3 = 1.
    const float t = 1.0f / std::tan(params[0] * 3.14159265358979f / 360.0f);
    p.at(0, 0) = t / params[1];
    p.at(1, 1) = t;
    p.at(2, 2) = (n + f) / (n - f);
    p.at(2, 3) = 2 * n * f / (n - f);
    p.at(3, 2) = -1;
  } else {
    // Width follows from height times aspect. The default camera (2, 1, -1, 1) gives scales of 1
    // and 1 and a depth factor of -1 with no offset.
    const float h = params[0], w = params[1] * h;
    p.at(0, 0) = 2 / w;
    p.at(1, 1) = 2 / h;
    p.at(2, 2) = -2 / (f - n);
    p.at(2, 3) = -(f + n) / (f - n);
    p.at(3, 3) = 1;
  }
  return p;
}

bool Camera::isAnimatable(int p) const {
  return p == kPropFarDistance || p == kPropFieldOfView || p == kPropNearDistance ||
         Node::isAnimatable(p);
}

bool Camera::applyAnimatedValue(int p, const float* v, int count) {
  switch (p) {
    // This slot is the field of view only in perspective mode; in parallel mode the same property
    // drives the height.
    case kPropFieldOfView: params[0] = v[0]; return true;
    case kPropNearDistance: params[2] = v[0]; return true;
    case kPropFarDistance: params[3] = v[0]; return true;
    default: return Node::applyAnimatedValue(p, v, count);
  }
}

// --- Light

void Light::setMode(int m) {
  require(m >= kAmbient && m <= kSpot);
  mode = m;
}

void Light::setAttenuation(float c, float l, float q) {
  // Refuses three zeros, for which the attenuation polynomial would be zero at every distance.
  require(c >= 0 && l >= 0 && q >= 0 && (c > 0 || l > 0 || q > 0));
  attenuation[0] = c, attenuation[1] = l, attenuation[2] = q;
}

void Light::setSpotAngle(float angle) {
  require(angle >= 0 && angle <= 90);
  spotAngle = angle;
}

void Light::setSpotExponent(float exponent) {
  require(exponent >= 0 && exponent <= 128);
  spotExponent = exponent;
}

bool Light::isAnimatable(int p) const {
  return p == kPropColor || p == kPropIntensity || p == kPropSpotAngle ||
         p == kPropSpotExponent || Node::isAnimatable(p);
}

bool Light::applyAnimatedValue(int p, const float* v, int count) {
  switch (p) {
    // Packs three components as 0x00RRGGBB, so v must hold at least three values.
    case kPropColor: color = unitToByte(v[0]) << 16 | unitToByte(v[1]) << 8 | unitToByte(v[2]); return true;
    case kPropIntensity: intensity = v[0]; return true;
    // Clamps to the limits that setSpotAngle enforces by refusing: 120 becomes 90.
    case kPropSpotAngle: spotAngle = std::clamp(v[0], 0.0f, 90.0f); return true;
    case kPropSpotExponent: spotExponent = std::clamp(v[0], 0.0f, 128.0f); return true;
    default: return Node::applyAnimatedValue(p, v, count);
  }
}

// --- Mesh

Mesh::Mesh(VertexBuffer* vertices, const std::vector<IndexBuffer*>& indices,
           const std::vector<Appearance*>& appearances)
    : Mesh(ClassIndex::kMesh, vertices, indices, appearances) {}

// The other mesh kinds come through here with their own ClassIndex, so the checks below hold for
// them too.
Mesh::Mesh(ClassIndex index, VertexBuffer* vertices, const std::vector<IndexBuffer*>& indices,
           const std::vector<Appearance*>& appearances)
    : Node(index), vertices_(requireObject(vertices)) {
  require(!indices.empty());
  // Surplus appearances are ignored: two index buffers with three appearances make two submeshes.
  // An appearance may be null, an index buffer may not.
  require(appearances.size() >= indices.size());
  for (std::size_t i = 0; i < indices.size(); ++i)
    submeshes_.push_back(Submesh{requireObject(indices[i]), appearances[i]});
}

IndexBuffer* Mesh::indexBuffer(int index) const {
  require(index >= 0 && index < submeshCount(), ErrorIndex::kIndexOutOfBounds);
  return submeshes_[index].indices.get();
}

Appearance* Mesh::appearance(int index) const {
  require(index >= 0 && index < submeshCount(), ErrorIndex::kIndexOutOfBounds);
  return submeshes_[index].appearance.get();
}

void Mesh::setAppearance(int index, Appearance* appearance) {
  require(index >= 0 && index < submeshCount(), ErrorIndex::kIndexOutOfBounds);
  submeshes_[index].appearance = appearance;
}

void Mesh::references(std::vector<Object3D*>& out) const {
  Object3D::references(out);
  out.push_back(vertices_.get());
  for (const auto& s : submeshes_) {
    out.push_back(s.indices.get());
    out.push_back(s.appearance.get());
  }
}

// --- SkinnedMesh

SkinnedMesh::SkinnedMesh(VertexBuffer* vertices, const std::vector<IndexBuffer*>& indices,
                         const std::vector<Appearance*>& appearances, Group* skeleton)
    : Mesh(ClassIndex::kSkinnedMesh, vertices, indices, appearances) {
  requireObject(skeleton);
  // The skeleton must have no parent yet, because this mesh takes that place itself.
  require(skeleton->classIndex() != ClassIndex::kWorld && skeleton->parent() == nullptr);
  skeleton_ = skeleton;
  skeleton->setParent(this);
}

SkinnedMesh::SkinnedMesh(const SkinnedMesh& other) : Mesh(other) {
  // The skeleton is duplicated rather than shared, since it can point back to only one mesh.
  skeleton_ = static_cast<Group*>(other.skeleton_->duplicate());
  skeleton_->setParent(this);
  // Bones are found again in the copied skeleton by their path from it.
  for (const BoneBinding& b : other.bones_) {
    // Child indices are gathered from the bone upwards. For child 2 of the skeleton's child 0 the
    // path is {2, 0}, which is then read backwards as child(0), child(2). The skeleton itself has
    // an empty path.
    std::vector<int> path;
    for (const Node* n = b.bone.get(); n != other.skeleton_.get(); n = n->parent()) {
      const auto* g = static_cast<const Group*>(n->parent());
      for (int i = 0; i < g->childCount(); ++i)
        if (g->child(i) == n) path.push_back(i);
    }
    Node* n = skeleton_.get();
    for (auto it = path.rbegin(); it != path.rend(); ++it) n = static_cast<Group*>(n)->child(*it);
    // restToBone is carried over as it is, so the copy keeps the original rest pose even if the
    // bones have moved since.
    bones_.push_back(BoneBinding{n, b.weight, b.first, b.count, b.restToBone});
  }
}

SkinnedMesh::~SkinnedMesh() {
  // The skeleton can outlive this mesh through another Ref and must not keep pointing to it.
  if (skeleton_ && skeleton_->parent() == this) skeleton_->setParent(nullptr);
}

void SkinnedMesh::addTransform(Node* bone, int weight, int first, int count) {
  requireObject(bone);
  // The skeleton itself is accepted as a bone. Passing this check also guarantees a common root,
  // so the result of transformTo below needs no test.
  require(skeleton_->isAncestorOf(bone));
  require(weight > 0 && count > 0 && first >= 0 && first + count <= 65535);
  Mat4 boneToSkeleton;
  // The bone's current pose is frozen as its rest pose, so call this before moving the bones.
  bone->transformTo(skeleton_.get(), boneToSkeleton);
  Mat4 inverse;
  // A zero scale between bone and skeleton ends here, before a binding is stored.
  if (!boneToSkeleton.inverse(inverse)) fail(ErrorIndex::kArithmetic);
  bones_.push_back(BoneBinding{bone, weight, first, count, inverse});
}

const BoneBinding* SkinnedMesh::binding(const Node* bone) const {
  // A bone may be bound more than once; the earliest binding is the one returned.
  for (const BoneBinding& b : bones_)
    if (b.bone.get() == bone) return &b;
  return nullptr;
}

void SkinnedMesh::references(std::vector<Object3D*>& out) const {
  Mesh::references(out);
  out.push_back(skeleton_.get());
}

// --- MorphingMesh

MorphingMesh::MorphingMesh(VertexBuffer* base, const std::vector<VertexBuffer*>& targets,
                           const std::vector<IndexBuffer*>& indices,
                           const std::vector<Appearance*>& appearances)
    : Mesh(ClassIndex::kMorphingMesh, base, indices, appearances) {
  for (VertexBuffer* t : targets) targets_.emplace_back(requireObject(t));
  // One weight per target, all starting at 0; the length does not change afterwards.
  weights_.assign(targets.size(), 0.0f);
}

VertexBuffer* MorphingMesh::target(int index) const {
  require(index >= 0 && index < targetCount(), ErrorIndex::kIndexOutOfBounds);
  return targets_[index].get();
}

void MorphingMesh::setWeights(const float* weights, int count) {
  requireObject(weights);
  // Too few weights are refused, extra ones ignored.
  require(count >= targetCount());
  for (int i = 0; i < targetCount(); ++i) weights_[i] = weights[i];
}

void MorphingMesh::references(std::vector<Object3D*>& out) const {
  Mesh::references(out);
  for (const auto& t : targets_) out.push_back(t.get());
}

bool MorphingMesh::isAnimatable(int p) const {
  return p == kPropMorphWeights || Mesh::isAnimatable(p);
}

bool MorphingMesh::applyAnimatedValue(int p, const float* v, int count) {
  if (p != kPropMorphWeights) return Mesh::applyAnimatedValue(p, v, count);
  // A short animated value is filled up with zeros instead of refused: with three targets and
  // count 2, the third weight becomes 0.
  for (int i = 0; i < targetCount(); ++i) weights_[i] = i < count ? v[i] : 0;
  return true;
}

// --- Sprite3D

Sprite3D::Sprite3D(bool scaled_, Image2D* image, Appearance* appearance_)
    : Node(ClassIndex::kSprite3D), scaled(scaled_), appearance(appearance_) {
  setImage(image);
}

void Sprite3D::setImage(Image2D* image) {
  image_ = requireObject(image);
  crop[0] = crop[1] = 0;
  // Larger images start with a limited crop: 512 by 64 gives {0, 0, 256, 64}.
  crop[2] = std::min(image->width(), kMaxCrop);
  crop[3] = std::min(image->height(), kMaxCrop);
}

void Sprite3D::setCrop(int x, int y, int width, int height) {
  // Negative sizes are allowed; only their magnitude is limited.
  require(std::abs(width) <= kMaxCrop && std::abs(height) <= kMaxCrop);
  crop[0] = x, crop[1] = y, crop[2] = width, crop[3] = height;
}

void Sprite3D::references(std::vector<Object3D*>& out) const {
  Object3D::references(out);
  out.push_back(image_.get());
  out.push_back(appearance.get());
}

bool Sprite3D::isAnimatable(int p) const { return p == kPropCrop || Node::isAnimatable(p); }

bool Sprite3D::applyAnimatedValue(int p, const float* v, int count) {
  if (p != kPropCrop) return Node::applyAnimatedValue(p, v, count);
  crop[0] = static_cast<int>(v[0]);
  crop[1] = static_cast<int>(v[1]);
  // A two-component value moves the crop and leaves its size alone.
  if (count == 4) {
    crop[2] = std::clamp(static_cast<int>(v[2]), -kMaxCrop, kMaxCrop);
    crop[3] = std::clamp(static_cast<int>(v[3]), -kMaxCrop, kMaxCrop);
  }
  return true;
}

// --- Background

void Background::setImage(Image2D* image) {
  // The format is checked first, so a refused image leaves the old image and crop in place.
  if (image != nullptr)
    require(image->format() == Image2D::kRgb || image->format() == Image2D::kRgba);
  image_ = image;
  // Removing the image with null keeps the last crop.
  if (image != nullptr) {
    crop[0] = crop[1] = 0;
    crop[2] = image->width();
    crop[3] = image->height();
  }
}

void Background::setImageMode(int x, int y) {
  require((x == kBorder || x == kRepeat) && (y == kBorder || y == kRepeat));
  modeX = x;
  modeY = y;
}

void Background::setCrop(int x, int y, int width, int height) {
  require(width >= 0 && height >= 0);
  crop[0] = x, crop[1] = y, crop[2] = width, crop[3] = height;
}

void Background::references(std::vector<Object3D*>& out) const {
  Object3D::references(out);
  out.push_back(image_.get());
}

bool Background::isAnimatable(int p) const {
  return p == kPropAlpha || p == kPropColor || p == kPropCrop;
}

bool Background::applyAnimatedValue(int p, const float* v, int count) {
  switch (p) {
    case kPropAlpha: color = (color & 0xFFFFFF) | unitToByte(v[0]) << 24; return true;
    case kPropColor:
      color = (color & 0xFF000000) | unitToByte(v[0]) << 16 | unitToByte(v[1]) << 8 | unitToByte(v[2]);
      // With three components the existing alpha survives; a fourth replaces it.
      if (count == 4) color = (color & 0xFFFFFF) | unitToByte(v[3]) << 24;
      return true;
    case kPropCrop:
      crop[0] = static_cast<int>(v[0]);
      crop[1] = static_cast<int>(v[1]);
      if (count == 4) {
        // Negative sizes become 0 here, where setCrop would refuse them.
        crop[2] = std::max(0, static_cast<int>(v[2]));
        crop[3] = std::max(0, static_cast<int>(v[3]));
      }
      return true;
    default: return false;
  }
}

// --- World

void World::references(std::vector<Object3D*>& out) const {
  Group::references(out);
  out.push_back(camera_.get());
  out.push_back(background.get());
}

}  // namespace brevanic::m3g
