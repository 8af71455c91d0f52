/*
 * Implements the arithmetic behind transforms: building, composing, inverting and applying
 * matrices, and converting and interpolating quaternions. Vectors are columns, so in both products
 * the right-hand operand acts first. Functions taking degrees convert them to radians inside,
 * while log and exp work in radians. A zero axis or zero quaternion yields the identity instead of
 * a division by zero. Nothing is shared between calls.
 */
#include "m3g/math3d.h"

#include <algorithm>
#include <utility>

namespace brevanic::m3g {

namespace {
constexpr float kPi = 3.14159265358979f;
}

Mat4 Mat4::rotation(float degrees, float x, float y, float z) {
  const float len = std::sqrt(x * x + y * y + z * z);
  if (degrees == 0 || len == 0) return identity();
  x /= len;
  y /= len;
  z /= len;
  const float a = degrees * kPi / 180.0f;
  const float c = std::cos(a), s = std::sin(a), t = 1 - c;
  Mat4 r = identity();
  // Axis-angle formula on the unit axis. For 90 degrees about z, c = 0 and s = 1, so m[1] = -1 and
  // m[4] = 1, which turns (1, 0, 0) into (0, 1, 0).
  r.m[0] = t * x * x + c;
  r.m[1] = t * x * y - s * z;
  r.m[2] = t * x * z + s * y;
  r.m[4] = t * x * y + s * z;
  r.m[5] = t * y * y + c;
  r.m[6] = t * y * z - s * x;
  r.m[8] = t * x * z - s * y;
  r.m[9] = t * y * z + s * x;
  r.m[10] = t * z * z + c;
  return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      r.m[i * 4 + j] = m[i * 4] * o.m[j] + m[i * 4 + 1] * o.m[4 + j] + m[i * 4 + 2] * o.m[8 + j] +
                       m[i * 4 + 3] * o.m[12 + j];
  return r;
}

Vec4 Mat4::operator*(const Vec4& v) const {
  return {m[0] * v.x + m[1] * v.y + m[2] * v.z + m[3] * v.w,
          m[4] * v.x + m[5] * v.y + m[6] * v.z + m[7] * v.w,
          m[8] * v.x + m[9] * v.y + m[10] * v.z + m[11] * v.w,
          m[12] * v.x + m[13] * v.y + m[14] * v.z + m[15] * v.w};
}

Vec3 Mat4::transformPoint(const Vec3& p) const {
  const Vec4 r = *this * Vec4{p.x, p.y, p.z, 1};
  // With w = 0 the coordinates are returned undivided; otherwise (4, 2, 6, 2) becomes (2, 1, 3).
  if (r.w != 1 && r.w != 0) return {r.x / r.w, r.y / r.w, r.z / r.w};
  return {r.x, r.y, r.z};
}

Vec3 Mat4::transformVector(const Vec3& v) const {
  // The fourth column is left out, so translation does not affect directions.
  return {m[0] * v.x + m[1] * v.y + m[2] * v.z, m[4] * v.x + m[5] * v.y + m[6] * v.z,
          m[8] * v.x + m[9] * v.y + m[10] * v.z};
}

Mat4 Mat4::transposed() const {
  Mat4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.m[i * 4 + j] = m[j * 4 + i];
  return r;
}

bool Mat4::inverse(Mat4& out) const {
  // Gauss-Jordan elimination with partial pivoting, in double for accuracy.
  double a[4][8];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      // The matrix is copied in full before out is written, so out may be this same object.
      a[i][j] = m[i * 4 + j];
      a[i][j + 4] = i == j ? 1 : 0;
    }
  for (int c = 0; c < 4; ++c) {
    int pivot = c;
    for (int r = c + 1; r < 4; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
    // No usable pivot is left in this column; out is still untouched here.
    if (std::fabs(a[pivot][c]) < 1e-30) return false;
    if (pivot != c)
      for (int j = 0; j < 8; ++j) std::swap(a[c][j], a[pivot][j]);
    // Saved first, because the loop below overwrites a[c][c] with 1.
    const double d = a[c][c];
    for (int j = 0; j < 8; ++j) a[c][j] /= d;
    for (int r = 0; r < 4; ++r) {
      if (r == c || a[r][c] == 0) continue;
      const double f = a[r][c];
      for (int j = 0; j < 8; ++j) a[r][j] -= f * a[c][j];
    }
  }
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) out.m[i * 4 + j] = static_cast<float>(a[i][j + 4]);
  return true;
}

Quat Quat::fromAxisAngle(float degrees, float ax, float ay, float az) {
  const float len = std::sqrt(ax * ax + ay * ay + az * az);
  if (degrees == 0 || len == 0) return {};
  const float half = degrees * kPi / 360.0f;
  // For 90 degrees about (0, 0, 2), s = 0.7071 / 2, so z and w both come out as 0.7071.
  const float s = std::sin(half) / len;
  return {ax * s, ay * s, az * s, std::cos(half)};
}

Quat Quat::normalized() const {
  const float l = std::sqrt(dot(*this));
  if (l == 0) return {};
  return {x / l, y / l, z / l, w / l};
}

Mat4 Quat::matrix() const {
  const Quat q = normalized();
  Mat4 r = Mat4::identity();
  const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  r.m[0] = 1 - 2 * (yy + zz);
  r.m[1] = 2 * (xy - wz);
  r.m[2] = 2 * (xz + wy);
  r.m[4] = 2 * (xy + wz);
  r.m[5] = 1 - 2 * (xx + zz);
  r.m[6] = 2 * (yz - wx);
  r.m[8] = 2 * (xz - wy);
  r.m[9] = 2 * (yz + wx);
  r.m[10] = 1 - 2 * (xx + yy);
  return r;
}

void Quat::toAxisAngle(float out[4]) const {
  const Quat q = normalized();
  // Sine of half the angle; max absorbs rounding that would put a negative number under the root.
  const float s = std::sqrt(std::max(0.0f, 1 - q.w * q.w));
  if (s < 1e-6f) {
    out[0] = out[1] = out[2] = out[3] = 0;
    return;
  }
  out[0] = 2 * std::acos(std::min(1.0f, std::max(-1.0f, q.w))) * 180.0f / kPi;
  out[1] = q.x / s;
  out[2] = q.y / s;
  out[3] = q.z / s;
}

Quat Quat::operator*(const Quat& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::log() const {
  const Vec3 v{x, y, z};
  const float s = v.length();
  if (s < 1e-7f) return {};
  return v * (std::atan2(s, w) / s);
}

Quat Quat::exp(const Vec3& v) {
  const float angle = v.length();
  // sin(angle) / angle tends to 1 here, so v serves as the vector part without dividing by zero.
  if (angle < 1e-7f) return {v.x, v.y, v.z, 1};
  const Vec3 axis = v * (std::sin(angle) / angle);
  return {axis.x, axis.y, axis.z, std::cos(angle)};
}

Quat slerp(const Quat& a, const Quat& b0, float t) {
  Quat b = b0;
  float c = a.dot(b);
  // A quaternion and its negative are the same rotation, so flipping b selects the shorter arc.
  if (c < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    c = -c;
  }
  float wa, wb;
  // For nearly equal inputs sin(th) is close to 0, so linear weights are used and normalized()
  // restores unit length.
  if (c > 0.9995f) {
    wa = 1 - t;
    wb = t;
  } else {
    const float th = std::acos(c), s = std::sin(th);
    wa = std::sin((1 - t) * th) / s;
    wb = std::sin(t * th) / s;
  }
  return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
      .normalized();
}

}  // namespace brevanic::m3g
