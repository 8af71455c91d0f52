// The scene graph: Node and its kinds (Group, World, Camera, Light, Mesh, SkinnedMesh,
// MorphingMesh, Sprite3D) and the Background of a World.
#pragma once

#include <vector>

#include "m3g/appearance.h"
#include "m3g/transformable.h"
#include "m3g/vertex_data.h"

namespace brevanic::m3g {

class Group;

// Base of everything placed in a scene tree. It knows only the way up, through parent_; the way
// down belongs to Group and SkinnedMesh. Transforms between two nodes therefore work by climbing
// to the common root.
class Node : public Transformable {
 public:
  // setAlignment checks targets as a range from kNone to kZAxis, so the values must stay
  // contiguous and in this order.
  enum Alignment { kNone = 144, kOrigin = 145, kXAxis = 146, kYAxis = 147, kZAxis = 148 };

  explicit Node(ClassIndex index) : Transformable(index) {}
  Node(const Node& other);
  bool isAnimatable(int property) const override;
  bool applyAnimatedValue(int property, const float* value, int count) override;
  void setMatrix(const Mat4& m) override;

  Node* parent() const { return parent_; }
  // Sets the back pointer alone and does not add the node to the parent's list. Outside the owning
  // classes, use addChild and removeChild, which keep both sides in step.
  void setParent(Node* parent) { parent_ = parent; }
  // This node's transform to `target`'s space; false when they share no root.
  bool transformTo(const Node* target, Mat4& out) const;
  // The node to the root of its tree.
  Mat4 toRoot() const;
  const Node* root() const;
  // Whether this node is `other` or one of its ancestors.
  bool isAncestorOf(const Node* other) const;

  void setAlphaFactor(float alpha);
  // Stores the references and targets only; the orientation changes when align runs.
  void setAlignment(Node* zReference, int zTarget, Node* yReference, int yTarget);
  // Orients this node (and its descendants) towards the alignment references as seen
  // from `reference` (null: the node itself for origins).
  void align(const Node* reference);

  // The setter and animation keep this within 0 to 1; a direct write bypasses that check.
  float alphaFactor = 1;
  // -1 has every bit set.
  int scope = -1;
  bool renderingEnabled = true, pickingEnabled = true;
  // While both are kNone, align leaves this node's orientation as it is but still visits a group's
  // children.
  int zTarget = kNone, yTarget = kNone;
  Node* zReference = nullptr;  // not owned: references inside the same tree
  Node* yReference = nullptr;

 protected:
  // Not owning, because the parent holds this node. Whoever lets the node go must reset it to
  // null.
  Node* parent_ = nullptr;
};

// An ordered list of children held through Ref. For each entry the child's parent() is this group,
// and addChild, removeChild, copyChildren and the destructor maintain that link.
class Group : public Node {
 public:
  Group() : Node(ClassIndex::kGroup) {}
  Group(const Group& other);
  ~Group() override;
  // A deep copy: the children are duplicated as well, and the new group has no parent.
  Object3D* duplicate() const override { return new Group(*this); }
  void references(std::vector<Object3D*>& out) const override;

  int childCount() const { return static_cast<int>(children_.size()); }
  Node* child(int index) const;
  void addChild(Node* child);
  void removeChild(Node* child);

 protected:
  // Lets World pass its own ClassIndex, by which addChild recognizes and refuses it as a child.
  explicit Group(ClassIndex index) : Node(index) {}
  void copyChildren(const Group& other);
  std::vector<Ref<Node>> children_;
};

// Keeps the parameters rather than a finished matrix; projection() builds the matrix on each call,
// so animated changes to params take effect at the next one.
class Camera : public Node {
 public:
  enum Projection { kGeneric = 48, kParallel = 49, kPerspective = 50 };
  Camera() : Node(ClassIndex::kCamera) {}
  Object3D* duplicate() const override { return new Camera(*this); }
  bool isAnimatable(int property) const override;
  bool applyAnimatedValue(int property, const float* value, int count) override;

  void setPerspective(float fovy, float aspect, float nearPlane, float farPlane);
  void setParallel(float height, float aspect, float nearPlane, float farPlane);
  void setGeneric(const Mat4& m);
  Mat4 projection() const;

  int type = kParallel;
  // The meaning of the first slot depends on type. The defaults describe a parallel view 2 high
  // and 2 wide, with depth from -1 to 1.
  float params[4] = {2, 1, -1, 1};  // fovy or height, aspect, near, far
  // Read only while type is kGeneric; the other setters leave it unchanged.
  Mat4 generic = Mat4::identity();
};

class Light : public Node {
 public:
  // setMode accepts the range from kAmbient to kSpot, so the values must stay contiguous.
  enum Mode { kAmbient = 128, kDirectional = 129, kOmni = 130, kSpot = 131 };
  Light() : Node(ClassIndex::kLight) {}
  Object3D* duplicate() const override { return new Light(*this); }
  bool isAnimatable(int property) const override;
  bool applyAnimatedValue(int property, const float* value, int count) override;

  void setMode(int m);
  void setIntensity(float i) { intensity = i; }
  void setAttenuation(float c, float l, float q);
  void setSpotAngle(float angle);
  void setSpotExponent(float exponent);

  int mode = kDirectional;
  std::uint32_t color = 0x00FFFFFF;
  // Attenuation holds the constant, linear and quadratic coefficients; {1, 0, 0} means no falloff
  // with distance.
  float intensity = 1, attenuation[3] = {1, 0, 0}, spotAngle = 45, spotExponent = 0;
};

// One part of a mesh. The constructor of Mesh guarantees the index buffer, while the appearance
// may be null.
struct Submesh {
  Ref<IndexBuffer> indices;
  Ref<Appearance> appearance;
};

// One vertex buffer shared by one or more submeshes. The number of submeshes is fixed at
// construction; later only their appearances can be replaced.
class Mesh : public Node {
 public:
  Mesh(VertexBuffer* vertices, const std::vector<IndexBuffer*>& indices,
       const std::vector<Appearance*>& appearances);
  Object3D* duplicate() const override { return new Mesh(*this); }
  void references(std::vector<Object3D*>& out) const override;

  VertexBuffer* vertexBuffer() const { return vertices_.get(); }
  int submeshCount() const { return static_cast<int>(submeshes_.size()); }
  IndexBuffer* indexBuffer(int index) const;
  Appearance* appearance(int index) const;
  void setAppearance(int index, Appearance* appearance);

 protected:
  // For derived kinds, which differ in ClassIndex but need the same argument checks.
  Mesh(ClassIndex index, VertexBuffer* vertices, const std::vector<IndexBuffer*>& indices,
       const std::vector<Appearance*>& appearances);
  Ref<VertexBuffer> vertices_;
  std::vector<Submesh> submeshes_;
};

// Ties a run of count vertices, starting at first, to a bone. addTransform makes sure that weight
// and count are positive and that the run ends by 65535.
struct BoneBinding {
  Ref<Node> bone;
  int weight, first, count;
  Mat4 restToBone;  // skeleton space at rest to the bone's space
};

// A mesh whose skeleton has the mesh as its parent, although the mesh is not a Group. A walk up
// from a bone therefore passes through the skeleton and the mesh to the scene root.
class SkinnedMesh : public Mesh {
 public:
  SkinnedMesh(VertexBuffer* vertices, const std::vector<IndexBuffer*>& indices,
              const std::vector<Appearance*>& appearances, Group* skeleton);
  // Needed because a memberwise copy would share the skeleton and leave the bindings pointing at
  // the original's bones.
  SkinnedMesh(const SkinnedMesh& other);
  ~SkinnedMesh() override;
  Object3D* duplicate() const override { return new SkinnedMesh(*this); }
  void references(std::vector<Object3D*>& out) const override;

  Group* skeleton() const { return skeleton_.get(); }
  void addTransform(Node* bone, int weight, int first, int count);
  const std::vector<BoneBinding>& bones() const { return bones_; }
  // The bone's rest transform (the skeleton-to-bone matrix at addTransform).
  const BoneBinding* binding(const Node* bone) const;

 private:
  Ref<Group> skeleton_;
  // In the order of the addTransform calls; the same bone may appear several times.
  std::vector<BoneBinding> bones_;
};

// A mesh with alternative vertex buffers and one weight for each. Besides the weights, it animates
// whatever Mesh accepts.
class MorphingMesh : public Mesh {
 public:
  MorphingMesh(VertexBuffer* base, const std::vector<VertexBuffer*>& targets,
               const std::vector<IndexBuffer*>& indices,
               const std::vector<Appearance*>& appearances);
  Object3D* duplicate() const override { return new MorphingMesh(*this); }
  void references(std::vector<Object3D*>& out) const override;
  bool isAnimatable(int property) const override;
  bool applyAnimatedValue(int property, const float* value, int count) override;

  int targetCount() const { return static_cast<int>(targets_.size()); }
  VertexBuffer* target(int index) const;
  void setWeights(const float* weights, int count);
  const std::vector<float>& weights() const { return weights_; }

 private:
  std::vector<Ref<VertexBuffer>> targets_;
  // Runs parallel to targets_: entry i belongs to target i, and both have the same length.
  std::vector<float> weights_;
};

class Sprite3D : public Node {
 public:
  // Bounds the magnitude of the crop's width and height, not its position.
  static constexpr int kMaxCrop = 256;
  Sprite3D(bool scaled, Image2D* image, Appearance* appearance);
  Object3D* duplicate() const override { return new Sprite3D(*this); }
  void references(std::vector<Object3D*>& out) const override;
  bool isAnimatable(int property) const override;
  bool applyAnimatedValue(int property, const float* value, int count) override;

  Image2D* image() const { return image_.get(); }
  void setImage(Image2D* image);
  void setCrop(int x, int y, int width, int height);

  bool scaled;
  Ref<Appearance> appearance;
  // x, y, width, height. The constructor replaces the zeros through setImage, and every later
  // setImage resets the crop.
  int crop[4] = {0, 0, 0, 0};

 private:
  Ref<Image2D> image_;
};

// Derives from Object3D directly, so it has no transform and no parent; a World refers to it
// through a separate member.
class Background : public Object3D {
 public:
  enum { kBorder = 32, kRepeat = 33 };
  Background() : Object3D(ClassIndex::kBackground) {}
  Object3D* duplicate() const override { return new Background(*this); }
  void references(std::vector<Object3D*>& out) const override;
  bool isAnimatable(int property) const override;
  bool applyAnimatedValue(int property, const float* value, int count) override;

  Image2D* image() const { return image_.get(); }
  void setImage(Image2D* image);
  void setImageMode(int x, int y);
  void setCrop(int x, int y, int width, int height);

  // Packed as 0xAARRGGBB. Animation can change the alpha byte and the color bytes independently.
  std::uint32_t color = 0;
  int modeX = kBorder, modeY = kBorder;
  // x, y, width, height; the sizes may not be negative, unlike those of Sprite3D.
  int crop[4] = {0, 0, 0, 0};
  bool colorClear = true, depthClear = true;

 private:
  // May be null, and setImage(nullptr) clears it.
  Ref<Image2D> image_;
};

// The top of a scene tree: addChild refuses a World as a child, and SkinnedMesh refuses one as a
// skeleton.
class World : public Group {
 public:
  World() : Group(ClassIndex::kWorld) {}
  Object3D* duplicate() const override { return new World(*this); }
  void references(std::vector<Object3D*>& out) const override;

  Camera* activeCamera() const { return camera_.get(); }
  // Null is refused, so a camera can be replaced but not taken away again. Whether it belongs to
  // this tree is not checked here.
  void setActiveCamera(Camera* camera) { camera_ = requireObject(camera); }
  Ref<Background> background;

 private:
  // Null until the first setActiveCamera, so activeCamera() can return null.
  Ref<Camera> camera_;
};

}  // namespace brevanic::m3g
