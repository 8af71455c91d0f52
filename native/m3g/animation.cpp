/*
 * Stores keyframes, samples them at a given time and blends the results into the properties of an
 * animated object. applyAnimations drives it: for each track a controller turns world time into
 * sequence time, the sequence's sample() finds the segment around that time, and interpolate()
 * computes the value there. The weighted samples of the tracks sharing a property are summed and
 * handed to the target once. Controllers keep a reference pair of world and sequence time, so a
 * change of speed or position moves that pair and not the stored keys.
 */
#include "m3g/animation.h"

#include <cmath>
#include <limits>

#include "m3g/math3d.h"

namespace brevanic::m3g {

namespace {

// Says whether a property can take values of this many components; the AnimationTrack constructor
// refuses the pair otherwise. A new property needs a case here, or the default rejects every
// sequence for it.
bool compatible(int property, int components) {
  switch (property) {
    case kPropAlpha: case kPropDensity: case kPropFarDistance: case kPropFieldOfView:
    case kPropIntensity: case kPropNearDistance: case kPropPickability: case kPropShininess:
    case kPropSpotAngle: case kPropSpotExponent: case kPropVisibility:
      return components == 1;
    case kPropAmbientColor: case kPropEmissiveColor: case kPropSpecularColor:
    case kPropTranslation:
      return components == 3;
    case kPropColor: case kPropDiffuseColor:
      return components == 3 || components == 4;
    case kPropCrop:
      return components == 2 || components == 4;
    case kPropScale:
      return components == 1 || components == 3;
    case kPropOrientation:
      return components == 4;
    case kPropMorphWeights:
      return true;
    default:
      return false;
  }
}

}  // namespace

// The valid range starts out ending at the last key. The checks run before the arrays are sized,
// so a zero or negative count never reaches assign(). Slerp and squad need four components because
// their values are read as quaternions.
KeyframeSequence::KeyframeSequence(int keyframes, int components, int interpolation)
    : Object3D(ClassIndex::kKeyframeSequence), keyframes_(keyframes), components_(components),
      interpolation_(interpolation), last_(keyframes - 1) {
  require(keyframes >= 1 && components >= 1);
  require(interpolation >= kLinear && interpolation <= kStep);
  if (interpolation == kSlerp || interpolation == kSquad) require(components == 4);
  times_.assign(keyframes, 0);
  values_.assign(static_cast<std::size_t>(keyframes) * components, 0.0f);
}

void KeyframeSequence::setRepeatMode(int mode) {
  require(mode == kConstant || mode == kLoop);
  repeat_ = mode;
}

void KeyframeSequence::setDuration(int duration) {
  require(duration > 0);
  duration_ = duration;
}

void KeyframeSequence::setValidRange(int first, int last) {
  // Only the bounds are checked: first may be greater than last, which makes the range wrap past
  // the end of the array in sample().
  require(first >= 0 && first < keyframes_ && last >= 0 && last < keyframes_,
          ErrorIndex::kIndexOutOfBounds);
  first_ = first;
  last_ = last;
}

void KeyframeSequence::setKeyframe(int index, int time, const float* value, int count) {
  require(index >= 0 && index < keyframes_, ErrorIndex::kIndexOutOfBounds);
  requireObject(value);
  // All checks come before the first write, so a refused call leaves the key as it was. A value
  // array longer than the component count is accepted and its extra entries are ignored.
  require(time >= 0 && count >= components_);
  times_[index] = time;
  float* v = &values_[static_cast<std::size_t>(index) * components_];
  for (int i = 0; i < components_; ++i) v[i] = value[i];
  // Keys of the quaternion modes are stored at unit length, because slerp and the conjugate and
  // logarithm steps in interpolate() work on rotations.
  if (interpolation_ == kSlerp || interpolation_ == kSquad) {
    const Quat q = Quat{v[0], v[1], v[2], v[3]}.normalized();
    v[0] = q.x, v[1] = q.y, v[2] = q.z, v[3] = q.w;
  }
}

int KeyframeSequence::keyframe(int index, float* out, int count) const {
  require(index >= 0 && index < keyframes_, ErrorIndex::kIndexOutOfBounds);
  // A null out asks for the key's time alone, and count is then not checked.
  if (out != nullptr) {
    require(count >= components_);
    for (int i = 0; i < components_; ++i)
      out[i] = values_[static_cast<std::size_t>(index) * components_ + i];
  }
  return times_[index];
}

// The valid keys of a sequence as one line: a looping sequence's line goes on round after
// round, each a duration later; a constant one ends at its first and last key.
struct KeyLine {
  // References, not copies: a KeyLine must not outlive the key list and times it was built over.
  // The list must have at least one entry, since round() divides by its size.
  const std::vector<int>& keys;
  const std::vector<int>& times;
  bool loop;
  int duration;

  int size() const { return static_cast<int>(keys.size()); }
  bool has(int j) const { return loop || (j >= 0 && j < size()); }
  // Division rounding down, which plain integer division does not do for negatives. With three
  // keys, j = 3 is in round 1, j = -1 and -3 are in round -1, and j = -4 is in round -2. key()
  // then maps j = -1 to the last key, and time() puts it one duration earlier.
  int round(int j) const { return j >= 0 ? j / size() : -((size() - 1 - j) / size()); }
  int key(int j) const { return keys[j - round(j) * size()]; }
  float time(int j) const {
    return static_cast<float>(times[key(j)]) + static_cast<float>(round(j)) * duration;
  }
  // The factors that scale key j's tangent for the segment before it (incoming) and after
  // it (outgoing), so the curve's speed in time is the same on both sides of the key
  // however unevenly the keys are spaced.
  float incoming(int j) const { return factor(time(j) - time(j - 1), j); }
  float outgoing(int j) const { return factor(time(j + 1) - time(j), j); }

 private:
  // Twice the share that one side has in the span between both neighbours. Keys at 0, 10 and 20
  // give 1 on both sides of the middle key; keys at 0, 10 and 40 give 0.5 incoming and 1.5
  // outgoing. When the span is not positive it returns 1, which avoids dividing by zero.
  float factor(float side, int j) const {
    const float span = time(j + 1) - time(j - 1);
    return span > 0 ? 2 * side / span : 1;
  }
};

namespace {

// Quaternion q made to lie in the same hemisphere as `near`, so paths between them are the
// shortest.
Quat nearest(const Quat& q, const Quat& near) { return q.dot(near) < 0 ? q.negated() : q; }

}  // namespace

// Computes the value at fraction s of the segment from key j to key j + 1 of the line. j may be
// the last key of a looping line, as line.key() brings j + 1 back to the first. Neighbours further
// out must be tested with line.has() first, because a constant line has none past its ends.
void KeyframeSequence::interpolate(const KeyLine& line, int j, float s, float* out) const {
  auto value = [&](int k) { return &values_[static_cast<std::size_t>(line.key(k)) * components_]; };
  const float* va = value(j);
  const float* vb = value(j + 1);
  switch (interpolation_) {
    case kStep:
      for (int i = 0; i < components_; ++i) out[i] = va[i];
      return;
    case kSlerp: {
      const Quat q = slerp(Quat{va[0], va[1], va[2], va[3]}, Quat{vb[0], vb[1], vb[2], vb[3]}, s);
      out[0] = q.x, out[1] = q.y, out[2] = q.z, out[3] = q.w;
      return;
    }
    case kSquad: {
      // Spherical quadrangle interpolation: the inner quaternions a and b are set so the
      // path leaves q0 and reaches q1 along the tangents of their keys (the mean of the
      // logarithms of the steps to and from each neighbour; none at the ends of a constant
      // sequence), scaled for the spacing of the keys like a spline's.
      auto quat = [&](int k) {
        const float* v = value(k);
        return Quat{v[0], v[1], v[2], v[3]};
      };
      // q and its negative are the same rotation, so each neighbour is flipped to match the key
      // beside it before the logarithms are taken. The order matters: q1 follows q0, and the key
      // after follows q1 as already flipped.
      const Quat q0 = quat(j), q1 = nearest(quat(j + 1), q0);
      const Vec3 step = (q0.conjugate() * q1).log();
      Vec3 tangent0, tangent1;
      if (line.has(j - 1)) {
        const Quat before = nearest(quat(j - 1), q0);
        tangent0 = ((before.conjugate() * q0).log() + step) * (0.5f * line.outgoing(j));
      }
      if (line.has(j + 2)) {
        const Quat after = nearest(quat(j + 2), q1);
        tangent1 = (step + (q1.conjugate() * after).log()) * (0.5f * line.incoming(j + 1));
      }
      // Each inner quaternion turns its key by half the difference between the tangent and the
      // plain step. If a tangent equals the step, the inner quaternion is the key itself and that
      // end behaves like slerp.
      const Quat a = q0 * Quat::exp((tangent0 - step) * 0.5f);
      const Quat b = q1 * Quat::exp((step - tangent1) * 0.5f);
      // The outer weight 2s(1 - s) is 0 at both ends, so the curve passes through q0 and q1
      // exactly, and it peaks at 0.5 in the middle.
      const Quat q = slerp(slerp(q0, q1, s), slerp(a, b, s), 2 * s * (1 - s));
      out[0] = q.x, out[1] = q.y, out[2] = q.z, out[3] = q.w;
      return;
    }
    case kSpline: {
      // Catmull-Rom tangents from the neighbouring keys, scaled for the spacing of the
      // keys; the ends of a constant sequence have flat tangents.
      const float h00 = 2 * s * s * s - 3 * s * s + 1, h10 = s * s * s - 2 * s * s + s;
      const float h01 = -2 * s * s * s + 3 * s * s, h11 = s * s * s - s * s;
      const bool hasBefore = line.has(j - 1), hasAfter = line.has(j + 2);
      const float* before = hasBefore ? value(j - 1) : nullptr;
      const float* after = hasAfter ? value(j + 2) : nullptr;
      const float fa = hasBefore ? 0.5f * line.outgoing(j) : 0;
      const float fb = hasAfter ? 0.5f * line.incoming(j + 1) : 0;
      for (int i = 0; i < components_; ++i) {
        const float ma = hasBefore ? fa * (vb[i] - before[i]) : 0;
        const float mb = hasAfter ? fb * (after[i] - va[i]) : 0;
        out[i] = h00 * va[i] + h10 * ma + h01 * vb[i] + h11 * mb;
      }
      return;
    }
    default:
      for (int i = 0; i < components_; ++i) out[i] = va[i] + (vb[i] - va[i]) * s;
  }
}

void KeyframeSequence::sample(float time, float* out) const {
  // The valid keys in order (the range may wrap around the end of the array).
  std::vector<int> keys;
  // With five keyframes, first 3 and last 1, the keys are 3, 4, 0, 1. The loop ends because the
  // walk passes through every index and last_ is held in range by setValidRange.
  for (int k = first_;; k = (k + 1) % keyframes_) {
    keys.push_back(k);
    if (k == last_) break;
  }
  const int n = static_cast<int>(keys.size());
  // Looping needs a positive duration, as fmod and the round times depend on it; without one the
  // sequence is sampled as constant.
  const KeyLine line{keys, times_, repeat_ == kLoop && duration_ > 0, duration_};
  auto valueOf = [&](int k) {
    for (int i = 0; i < components_; ++i)
      out[i] = values_[static_cast<std::size_t>(k) * components_ + i];
  };
  if (n == 1) return valueOf(keys[0]);
  if (line.loop) {
    time = std::fmod(time, static_cast<float>(duration_));
    // fmod keeps the sign of its first operand, so with a duration of 100 a time of -30 leaves -30
    // and is moved to 70.
    if (time < 0) time += duration_;
    const float firstTime = times_[keys[0]], lastTime = times_[keys[n - 1]];
    if (time < firstTime || time >= lastTime) {
      // Between the last key and the first key of the next round.
      const float ta = lastTime, tb = firstTime + duration_;
      // A time before the first key belongs to the segment begun in the previous round, so it is
      // moved on by one duration. With first key 10, last key 80 and duration 100, time 5 becomes
      // 105 and s = (105 - 80) / (110 - 80), about 0.83.
      const float t = time < firstTime ? time + duration_ : time;
      const float s = tb > ta ? (t - ta) / (tb - ta) : 0;
      return interpolate(line, n - 1, s, out);
    }
  } else {
    // A constant sequence holds its first value before the range and its last value after it.
    if (time <= times_[keys[0]]) return valueOf(keys[0]);
    if (time >= times_[keys[n - 1]]) return valueOf(keys[n - 1]);
  }
  for (int i = 0; i + 1 < n; ++i) {
    const float ta = times_[keys[i]], tb = times_[keys[i + 1]];
    // The half-open test gives a time that falls on a key to the segment starting there. Two keys
    // with equal times can never match, so the division is never by zero.
    if (time >= ta && time < tb) return interpolate(line, i, (time - ta) / (tb - ta), out);
  }
  // A time from the first key up to the last always lies in some segment above, so only a NaN,
  // which fails every comparison, ends here.
  valueOf(keys[n - 1]);
}

void AnimationController::setActiveInterval(int start, int end) {
  require(start <= end);
  activeStart = start;
  activeEnd = end;
}

void AnimationController::setWeight(float w) {
  require(w >= 0);
  weight = w;
}

void AnimationController::setSpeed(float s, int worldTime) {
  // Must run before speed changes, because position() uses the old speed; this keeps the sequence
  // from jumping. From position 0 at time 0 with speed 1, setting speed 2 at time 1000 stores
  // 1000, and time 1500 then gives 1000 + 2 * 500 = 2000.
  refSequenceTime = position(worldTime);
  refWorldTime = worldTime;
  speed = s;
}

void AnimationController::setPosition(float sequenceTime, int worldTime) {
  refSequenceTime = sequenceTime;
  refWorldTime = worldTime;
}

float AnimationController::position(int worldTime) const {
  return refSequenceTime + speed * static_cast<float>(worldTime - refWorldTime);
}

bool AnimationController::isActive(int worldTime) const {
  // Equal ends mean no limit, not an empty interval. Otherwise the start is included and the end
  // is not.
  if (activeStart == activeEnd) return true;
  return worldTime >= activeStart && worldTime < activeEnd;
}

AnimationTrack::AnimationTrack(KeyframeSequence* sequence, int property)
    : Object3D(ClassIndex::kAnimationTrack), sequence_(requireObject(sequence)),
      property_(property) {
  require(property >= kPropAlpha && property <= kPropVisibility);
  // sequence can be used here because requireObject has already checked it in the initialiser
  // list.
  require(compatible(property, sequence->componentCount()));
}

void AnimationTrack::references(std::vector<Object3D*>& out) const {
  Object3D::references(out);
  out.push_back(sequence_.get());
  out.push_back(controller_.get());
}

std::int32_t applyAnimations(Object3D& target, const std::vector<Ref<Object3D>>& objects,
                             std::int32_t time) {
  std::vector<AnimationTrack*> tracks;
  // The cast is unchecked, so the caller must pass a list holding nothing but animation tracks.
  for (const auto& o : objects) tracks.push_back(static_cast<AnimationTrack*>(o.get()));
  std::int32_t next = std::numeric_limits<std::int32_t>::max();
  std::vector<bool> done(tracks.size(), false);
  std::vector<float> sum, sample;
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    // The first track of a property gathers all later tracks with the same property and marks them
    // done, so the target gets one value for each property.
    if (done[i]) continue;
    const int property = tracks[i]->targetProperty();
    const int components = tracks[i]->keyframeSequence()->componentCount();
    sum.assign(components, 0.0f);
    sample.assign(components, 0.0f);
    float totalWeight = 0;
    for (std::size_t j = i; j < tracks.size(); ++j) {
      if (tracks[j]->targetProperty() != property) continue;
      done[j] = true;
      AnimationController* c = tracks[j]->controller();
      if (c == nullptr || !c->isActive(time) || c->weight == 0) continue;
      tracks[j]->keyframeSequence()->sample(c->position(time), sample.data());
      // The sum is not divided by the total weight. Values 10 and 20 give 15 with weights of 0.5
      // each, but 30 with weights of 1 each.
      for (int k = 0; k < components; ++k) sum[k] += c->weight * sample[k];
      totalWeight += c->weight;
      // Any contributing track makes the result 0; if none contributes, the largest int is
      // returned.
      next = 0;
    }
    // When no track contributed, the property keeps its present value and is not set to zero. The
    // buffer is reused for the next property, so the target must not hold on to the pointer.
    if (totalWeight > 0) target.applyAnimatedValue(property, sum.data(), components);
  }
  return next;
}

}  // namespace brevanic::m3g
