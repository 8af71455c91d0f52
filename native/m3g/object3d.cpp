/*
 * Keeps one table that turns handles into live engine objects, and implements the behaviour scene
 * objects share. Constructing an EngineObject takes a slot and destroying it gives the slot back,
 * so a handle stops resolving once its object is gone. The table has no lock of its own. Searching
 * and animating both recurse over what references() reports, so a class that overrides it decides
 * how far they reach.
 */
#include "m3g/object3d.h"

#include <algorithm>

#include "m3g/animation.h"

namespace brevanic::m3g {

namespace {

// Slot index in the low 20 bits, generation above; handle 0 is never given out.
constexpr std::uint32_t kIndexBits = 20;
constexpr std::uint32_t kIndexMask = (1u << kIndexBits) - 1;

struct Slot {
  EngineObject* object = nullptr;
  std::uint32_t generation = 1;
};

struct HandleTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 unused
  std::vector<std::uint32_t> free;
  int live = 0;
};

HandleTable& table() {
  static HandleTable t;
  return t;
}

std::uint32_t allocateHandle(EngineObject* object) {
  HandleTable& t = table();
  std::uint32_t index;
  if (!t.free.empty()) {
    // The slot freed last is reused first, so only the generation raised in freeHandle tells the
    // new object from the previous one.
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = static_cast<std::uint32_t>(t.slots.size());
    if (index > kIndexMask) fail(ErrorIndex::kOutOfMemory);
    t.slots.push_back(Slot{});
  }
  t.slots[index].object = object;
  ++t.live;
  // Slot 5 in its first use, generation 1, gives 0x100005.
  return (t.slots[index].generation << kIndexBits) | index;
}

void freeHandle(std::uint32_t handle) {
  HandleTable& t = table();
  Slot& s = t.slots[handle & kIndexMask];
  s.object = nullptr;
  // Kept to the 12 bits a handle has room for, so that lookupHandle can compare it with the
  // handle's top bits: 4095 wraps to 0, which then becomes 1.
  s.generation = (s.generation + 1) & ((1u << (32 - kIndexBits)) - 1);
  if (s.generation == 0) s.generation = 1;
  t.free.push_back(handle & kIndexMask);
  --t.live;
}

}  // namespace

EngineObject::EngineObject(ClassIndex index) : class_(index), handle_(allocateHandle(this)) {}
EngineObject::EngineObject(const EngineObject& other)
    : class_(other.class_), handle_(allocateHandle(this)) {}
EngineObject::~EngineObject() { freeHandle(handle_); }

EngineObject* lookupHandle(std::uint32_t handle) {
  HandleTable& t = table();
  const std::uint32_t index = handle & kIndexMask;
  if (handle == 0 || index >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[index];
  if (s.object == nullptr || s.generation != handle >> kIndexBits) return nullptr;
  return s.object;
}

std::uint32_t shareHandle(EngineObject* object) {
  if (object == nullptr) return 0;
  object->addReference();
  return object->handle();
}

int liveObjectCount() { return table().live; }

// The copy shares the tracks, each gaining a reference, but has its own parameter bytes and a new
// handle.
Object3D::Object3D(const Object3D& other)
    : EngineObject(other), userId(other.userId), userParameters(other.userParameters),
      tracks_(other.tracks_) {}

Object3D::~Object3D() = default;

AnimationTrack* Object3D::animationTrack(int index) const {
  require(index >= 0 && index < animationTrackCount(), ErrorIndex::kIndexOutOfBounds);
  return static_cast<AnimationTrack*>(tracks_[index].get());
}

void Object3D::addAnimationTrack(AnimationTrack* track) {
  requireObject(track);
  require(isAnimatable(track->targetProperty()));
  for (const auto& o : tracks_) {
    const auto* t = static_cast<const AnimationTrack*>(o.get());
    require(t != track);
    // Tracks of one property must agree on the component count.
    if (t->targetProperty() == track->targetProperty())
      require(t->keyframeSequence()->componentCount() ==
              track->keyframeSequence()->componentCount());
  }
  tracks_.emplace_back(track);
}

void Object3D::removeAnimationTrack(AnimationTrack* track) {
  auto it = std::find_if(tracks_.begin(), tracks_.end(),
                         [&](const Ref<Object3D>& t) { return t.get() == track; });
  // Erasing the Ref deletes the track if this was its last reference; a track not in the list is
  // ignored.
  if (it != tracks_.end()) tracks_.erase(it);
}

void Object3D::references(std::vector<Object3D*>& out) const {
  for (const auto& t : tracks_) out.push_back(t.get());
}

Object3D* Object3D::find(std::int32_t id) {
  if (userId == id) return this;
  std::vector<Object3D*> refs;
  references(refs);
  for (Object3D* r : refs)
    if (r != nullptr)
      if (Object3D* f = r->find(id)) return f;
  return nullptr;
}

std::int32_t Object3D::animate(std::int32_t time) {
  // Own tracks are applied before those of referenced objects, and the earliest change wins: 40
  // here and 0x7fffffff below give 40.
  std::int32_t next = applyAnimations(*this, tracks_, time);
  std::vector<Object3D*> refs;
  references(refs);
  for (Object3D* r : refs)
    if (r != nullptr) next = std::min(next, r->animate(time));
  return next;
}

bool Object3D::applyAnimatedValue(int, const float*, int) { return false; }
bool Object3D::isAnimatable(int) const { return false; }

}  // namespace brevanic::m3g
