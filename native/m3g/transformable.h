// Transform (a free 4x4 matrix object of the binding) and Transformable: translation T,
// orientation R, scale S and a general matrix M, composed as T R S M.
#pragma once

#include "m3g/math3d.h"
#include "m3g/object3d.h"

namespace brevanic::m3g {

class Transform : public EngineObject {
 public:
  Transform() : EngineObject(ClassIndex::kTransform), matrix(Mat4::identity()) {}
  Mat4 matrix;

  void invert() {
    Mat4 inverse;
    if (!matrix.inverse(inverse)) fail(ErrorIndex::kArithmetic);
    matrix = inverse;
  }
};

class Transformable : public Object3D {
 public:
  explicit Transformable(ClassIndex index) : Object3D(index) {}

  Vec3 translation;
  Vec3 scale{1, 1, 1};
  Quat orientation;
  Mat4 matrix = Mat4::identity();

  Mat4 compositeTransform() const;
  void setOrientation(float degrees, float x, float y, float z);
  void preRotate(float degrees, float x, float y, float z);
  void postRotate(float degrees, float x, float y, float z);
  // A general matrix; nodes other than Texture2D need its bottom row to be 0 0 0 1.
  virtual void setMatrix(const Mat4& m) { matrix = m; }

  bool isAnimatable(int property) const override;
  bool applyAnimatedValue(int property, const float* value, int count) override;
};

}  // namespace brevanic::m3g
