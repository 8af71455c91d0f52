// Engine objects: reference counts, the handles the binding holds, and the Object3D base of
// the scene graph (user ID, user parameters, animation tracks, references, duplication).
//
// An object starts with no references; Ref<T> and handles given to the binding each own
// one. A handle is an index into the handle table with a generation in its top bits, so a
// stale or forged handle finds nothing instead of a freed object.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "m3g/errors.h"

namespace brevanic::m3g {

// The class numbers the binding sees, declared once: the build writes the class side's
// com.vorx.m3g.ClassIndices from the enumerators below.
enum class ClassIndex : std::int32_t {
  kAnimationController = 0,
  kAnimationTrack = 1,
  kAppearance = 2,
  kBackground = 3,
  kCamera = 4,
  kCompositingMode = 5,
  kFog = 6,
  kGraphics3D = 7,
  kGroup = 8,
  kImage2D = 9,
  kKeyframeSequence = 10,
  kLight = 11,
  kLoader = 12,
  kMaterial = 13,
  kMesh = 14,
  kMorphingMesh = 15,
  kPolygonMode = 17,
  kRayIntersection = 18,
  kSkinnedMesh = 19,
  kSprite3D = 20,
  kTexture2D = 22,
  kTransform = 23,
  kTriangleStripArray = 24,
  kVertexArray = 25,
  kVertexBuffer = 26,
  kWorld = 27,
  kUnknown = 28,
};

class EngineObject {
 public:
  explicit EngineObject(ClassIndex index);
  EngineObject(const EngineObject& other);
  EngineObject& operator=(const EngineObject&) = delete;
  virtual ~EngineObject();

  ClassIndex classIndex() const { return class_; }
  std::uint32_t handle() const { return handle_; }
  int referenceCount() const { return references_; }
  void addReference() { ++references_; }
  void releaseReference() {
    if (--references_ <= 0) delete this;
  }

 private:
  ClassIndex class_;
  std::uint32_t handle_;
  int references_ = 0;
};

// An owning pointer: one reference for as long as it points at the object.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* p) : p_(p) {  // NOLINT: implicit on purpose
    if (p_) p_->addReference();
  }
  Ref(const Ref& o) : Ref(o.p_) {}
  Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  template <class U>
  Ref(const Ref<U>& o) : Ref(o.get()) {}  // NOLINT
  ~Ref() {
    if (p_) p_->releaseReference();
  }
  Ref& operator=(Ref o) {
    std::swap(p_, o.p_);
    return *this;
  }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  T* p_ = nullptr;
};

// The handle table.
EngineObject* lookupHandle(std::uint32_t handle);
// A new reference to `object` for the binding: its handle, or 0 for null.
std::uint32_t shareHandle(EngineObject* object);
// Number of live engine objects (for tests that check nothing leaks).
int liveObjectCount();

// The object of `handle` as a T (null for handle 0); a handle of another class is an
// illegal argument.
template <class T>
T* objectOf(std::uint32_t handle) {
  if (handle == 0) return nullptr;
  auto* o = dynamic_cast<T*>(lookupHandle(handle));
  if (o == nullptr) fail(ErrorIndex::kIllegalArgument);
  return o;
}

class AnimationTrack;

struct UserParameter {
  std::int32_t id;
  std::vector<std::uint8_t> value;
};

class Object3D : public EngineObject {
 public:
  explicit Object3D(ClassIndex index) : EngineObject(index) {}
  Object3D(const Object3D& other);
  ~Object3D() override;

  std::int32_t userId = 0;
  std::vector<UserParameter> userParameters;

  int animationTrackCount() const { return static_cast<int>(tracks_.size()); }
  AnimationTrack* animationTrack(int index) const;
  void addAnimationTrack(AnimationTrack* track);
  void removeAnimationTrack(AnimationTrack* track);

  // Applies the animation tracks of this object and everything it references at world
  // time `time`; answers the milliseconds until the next change (0x7fffffff: never).
  std::int32_t animate(std::int32_t time);
  // The objects this one references directly, in a fixed order.
  virtual void references(std::vector<Object3D*>& out) const;
  // The first object with `id` in this object and the ones it reaches.
  Object3D* find(std::int32_t id);
  // A copy as the class defines it (nodes and their descendants deep, the rest shallow).
  virtual Object3D* duplicate() const = 0;

  // Applies one animated value (the target property's components); false when this class
  // has no such property.
  virtual bool applyAnimatedValue(int property, const float* value, int count);
  // Validation of a track's property against this class.
  virtual bool isAnimatable(int property) const;

 protected:
  std::vector<Ref<Object3D>> tracks_;  // AnimationTracks
};

}  // namespace brevanic::m3g
