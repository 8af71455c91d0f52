/*
 * Composes a local transform from separately stored translation, rotation, scale and a free
 * matrix, and changes those parts by rotation calls or by animated values. The matrix is rebuilt
 * from the current parts on each request, so an edit needs no further call to take effect.
 */
#include "m3g/transformable.h"

#include "m3g/animation.h"

namespace brevanic::m3g {

namespace {
Quat axisAngle(float degrees, float x, float y, float z) {
  // A zero axis passes only with a zero angle, where no direction is needed.
  require(!(degrees != 0 && x == 0 && y == 0 && z == 0));
  return Quat::fromAxisAngle(degrees, x, y, z);
}
Quat multiply(const Quat& a, const Quat& b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
          a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
          a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
}  // namespace

Mat4 Transformable::compositeTransform() const {
  return Mat4::translation(translation.x, translation.y, translation.z) * orientation.matrix() *
         Mat4::scaling(scale.x, scale.y, scale.z) * matrix;
}

void Transformable::setOrientation(float degrees, float x, float y, float z) {
  orientation = axisAngle(degrees, x, y, z);
}

void Transformable::preRotate(float degrees, float x, float y, float z) {
  // The new rotation goes on the left, so it acts after the existing one; postRotate puts it on
  // the right. Normalizing stops rounding errors from building up over repeated calls.
  orientation = multiply(axisAngle(degrees, x, y, z), orientation).normalized();
}

void Transformable::postRotate(float degrees, float x, float y, float z) {
  orientation = multiply(orientation, axisAngle(degrees, x, y, z)).normalized();
}

bool Transformable::isAnimatable(int property) const {
  return property == kPropOrientation || property == kPropScale || property == kPropTranslation;
}

bool Transformable::applyAnimatedValue(int property, const float* v, int count) {
  switch (property) {
    case kPropOrientation:
      orientation = Quat{v[0], v[1], v[2], v[3]}.normalized();
      return true;
    case kPropScale:
      // One value scales all three axes alike.
      scale = count == 1 ? Vec3{v[0], v[0], v[0]} : Vec3{v[0], v[1], v[2]};
      return true;
    case kPropTranslation:
      translation = {v[0], v[1], v[2]};
      return true;
    default:
      return false;
  }
}

}  // namespace brevanic::m3g
