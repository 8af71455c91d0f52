// Vectors, 4x4 matrices (row-major, column vectors: p' = M p) and quaternions in float.
#pragma once

#include <cmath>
#include <cstring>

namespace brevanic::m3g {

struct Vec3 {
  float x = 0, y = 0, z = 0;
  Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  float dot(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
  Vec3 cross(const Vec3& o) const {
    return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
  }
  float length() const { return std::sqrt(dot(*this)); }
  Vec3 normalized() const {
    const float l = length();
    return l > 0 ? *this * (1.0f / l) : *this;
  }
};

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
};

struct Mat4 {
  float m[16];  // row-major: m[row * 4 + column]

  static Mat4 identity() {
    Mat4 r{};
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1;
    return r;
  }
  static Mat4 translation(float x, float y, float z) {
    Mat4 r = identity();
    r.m[3] = x;
    r.m[7] = y;
    r.m[11] = z;
    return r;
  }
  static Mat4 scaling(float x, float y, float z) {
    Mat4 r{};
    r.m[0] = x;
    r.m[5] = y;
    r.m[10] = z;
    r.m[15] = 1;
    return r;
  }
  // Rotation by `degrees` about the axis (x, y, z); a zero axis with a non-zero angle is
  // refused by the callers, a zero angle is the identity.
  static Mat4 rotation(float degrees, float x, float y, float z);

  float& at(int row, int column) { return m[row * 4 + column]; }
  float at(int row, int column) const { return m[row * 4 + column]; }
  Mat4 operator*(const Mat4& o) const;
  Vec4 operator*(const Vec4& v) const;
  Vec3 transformPoint(const Vec3& p) const;
  Vec3 transformVector(const Vec3& v) const;
  Mat4 transposed() const;
  // False when the matrix is singular (no inverse).
  bool inverse(Mat4& out) const;
  bool operator==(const Mat4& o) const { return std::memcmp(m, o.m, sizeof m) == 0; }
};

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;

  static Quat fromAxisAngle(float degrees, float ax, float ay, float az);
  Quat normalized() const;
  Mat4 matrix() const;
  // Angle in degrees and a unit axis; (0, 0, 0, 0) for the identity.
  void toAxisAngle(float out[4]) const;
  float dot(const Quat& o) const { return x * o.x + y * o.y + z * o.z + w * o.w; }
  Quat operator*(const Quat& o) const;
  Quat conjugate() const { return {-x, -y, -z, w}; }
  Quat negated() const { return {-x, -y, -z, -w}; }
  // Of a unit quaternion: its rotation as half the angle times the unit axis.
  Vec3 log() const;
  // The unit quaternion whose log() is v.
  static Quat exp(const Vec3& v);
};

Quat slerp(const Quat& a, const Quat& b, float t);

}  // namespace brevanic::m3g
