// Keyframe animation: sequences sampled at a time (step, linear, slerp, spline, squad;
// constant or looping), controllers mapping world time to sequence time with a weight, and
// tracks binding a sequence and controller to one animatable property of an object.
#pragma once

#include <vector>

#include "m3g/object3d.h"

namespace brevanic::m3g {

// Animation target properties.
enum AnimatedProperty {
  kPropAlpha = 256,
  kPropAmbientColor = 257,
  kPropColor = 258,
  kPropCrop = 259,
  kPropDensity = 260,
  kPropDiffuseColor = 261,
  kPropEmissiveColor = 262,
  kPropFarDistance = 263,
  kPropFieldOfView = 264,
  kPropIntensity = 265,
  kPropMorphWeights = 266,
  kPropNearDistance = 267,
  kPropOrientation = 268,
  kPropPickability = 269,
  kPropScale = 270,
  kPropShininess = 271,
  kPropSpecularColor = 272,
  kPropSpotAngle = 273,
  kPropSpotExponent = 274,
  kPropTranslation = 275,
  kPropVisibility = 276,
};

struct KeyLine;

class KeyframeSequence : public Object3D {
 public:
  enum Interpolation { kLinear = 176, kSlerp = 177, kSpline = 178, kSquad = 179, kStep = 180 };
  enum Repeat { kConstant = 192, kLoop = 193 };

  KeyframeSequence(int keyframes, int components, int interpolation);
  Object3D* duplicate() const override { return new KeyframeSequence(*this); }

  int keyframeCount() const { return keyframes_; }
  int componentCount() const { return components_; }
  int interpolation() const { return interpolation_; }
  int repeatMode() const { return repeat_; }
  void setRepeatMode(int mode);
  int duration() const { return duration_; }
  void setDuration(int duration);
  int validRangeFirst() const { return first_; }
  int validRangeLast() const { return last_; }
  void setValidRange(int first, int last);
  void setKeyframe(int index, int time, const float* value, int count);
  // The time of keyframe `index`; its value into `out` (up to `count` components).
  int keyframe(int index, float* out, int count) const;
  // The value at sequence time `time` into out[componentCount()].
  void sample(float time, float* out) const;

 private:
  // The value between the keys at places j and j + 1 of `line`, a fraction s of the way.
  void interpolate(const KeyLine& line, int j, float s, float* out) const;
  int keyframes_, components_, interpolation_;
  int repeat_ = kConstant, duration_ = 0, first_ = 0, last_;
  std::vector<int> times_;
  std::vector<float> values_;
};

class AnimationController : public Object3D {
 public:
  AnimationController() : Object3D(ClassIndex::kAnimationController) {}
  Object3D* duplicate() const override { return new AnimationController(*this); }

  float speed = 1, weight = 1;
  int activeStart = 0, activeEnd = 0;
  float refSequenceTime = 0;
  int refWorldTime = 0;

  void setActiveInterval(int start, int end);
  void setWeight(float w);
  void setSpeed(float s, int worldTime);
  void setPosition(float sequenceTime, int worldTime);
  float position(int worldTime) const;
  bool isActive(int worldTime) const;
};

class AnimationTrack : public Object3D {
 public:
  AnimationTrack(KeyframeSequence* sequence, int property);
  Object3D* duplicate() const override { return new AnimationTrack(*this); }
  void references(std::vector<Object3D*>& out) const override;

  KeyframeSequence* keyframeSequence() const { return sequence_.get(); }
  AnimationController* controller() const { return controller_.get(); }
  void setController(AnimationController* c) { controller_ = c; }
  int targetProperty() const { return property_; }

 private:
  Ref<KeyframeSequence> sequence_;
  Ref<AnimationController> controller_;
  int property_;
};

// Blends and applies the active tracks of `target` at world time `time`, property by
// property; answers the time to the next change as Object3D::animate does.
std::int32_t applyAnimations(Object3D& target, const std::vector<Ref<Object3D>>& tracks,
                             std::int32_t time);

}  // namespace brevanic::m3g
