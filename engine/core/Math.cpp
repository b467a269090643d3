/*
 * Builds and combines rotations and 4x4 matrices. Products apply their right-hand factor first,
 * for quaternions and matrices alike. Matrices are stored by column, with the translation in m[12]
 * to m[14], and most factories write only the cells that differ from a default Mat4, so they
 * depend on that default being the identity. FromEuler and ToEuler must keep the same axis order,
 * and LookRotation, Slerp and ToEuler rely on Normalized to hand on unit quaternions.
 */
#include "engine/core/Math.h"

#include <algorithm>

namespace nl {

Quat Quat::AngleAxis(float degrees, const Vec3& axis) {
  Vec3 a = axis.Normalized();
  // Half the angle, because rotating a vector applies the quaternion from both sides: 90 degrees
  // about y gives (0, 0.707, 0, 0.707).
  float h = degrees * kDegToRad * 0.5f;
  float s = std::sin(h);
  return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

Quat Quat::FromEuler(const Vec3& e) {
  // Turns about z first, then x, then y. ToEuler takes apart exactly this product, so a change of
  // order here must be made there too.
  return AngleAxis(e.y, Vec3::Up()) * AngleAxis(e.x, Vec3::Right()) * AngleAxis(e.z, Vec3::Forward());
}

static float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  // fmod keeps the sign of its input, so -90 arrives as -90 and becomes 270.
  if (r < 0) r += 360.0f;
  // A tiny negative such as -1e-6 plus 360 rounds to exactly 360 in float, which would break the
  // half-open range.
  if (r >= 360.0f) r -= 360.0f;
  return r == 0.0f ? 0.0f : r;  // no -0 in dumps
}

Vec3 Quat::ToEuler() const {
  // Rotation matrix of R = Ry * Rx * Rz; m12 = -sin(pitch).
  Quat q = Normalized();
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  float m12 = 2 * (yz - wx);
  // Rounding can push the value just past 1, where asin returns NaN.
  float sinPitch = std::clamp(-m12, -1.0f, 1.0f);
  float pitch = std::asin(sinPitch);
  float yaw, roll;
  // Past this limit the pitch is within about 0.26 degrees of straight up or down. The terms for
  // yaw and roll all shrink with cos(pitch), so atan2 would be working on rounding noise.
  if (std::fabs(sinPitch) < 0.99999f) {
    float m02 = 2 * (xz + wy), m22 = 1 - 2 * (xx + yy);
    float m10 = 2 * (xy + wz), m11 = 1 - 2 * (xx + zz);
    yaw = std::atan2(m02, m22);
    roll = std::atan2(m10, m11);
  } else {
    // Gimbal lock: fold roll into yaw.
    float m20 = 2 * (xz - wy), m00 = 1 - 2 * (yy + zz);
    // With roll taken as 0, m20 is -sin(yaw) and m00 is cos(yaw).
    yaw = std::atan2(-m20, m00);
    roll = 0;
  }
  return {Wrap360(pitch * kRadToDeg), Wrap360(yaw * kRadToDeg), Wrap360(roll * kRadToDeg)};
}

Quat Quat::operator*(const Quat& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::operator*(const Vec3& v) const {
  Vec3 u{x, y, z};
  // Gives the same result as q * v * inverse(q) with two cross products, for unit quaternions
  // only. For 90 degrees about y and v = (0, 0, 1): t = (1.414, 0, 0), t * w = (1, 0, 0), Cross(u,
  // t) = (0, 0, -1), and the sum is (1, 0, 0).
  Vec3 t = Cross(u, v) * 2.0f;
  return v + t * w + Cross(u, t);
}

Quat Quat::Normalized() const {
  float l = std::sqrt(x * x + y * y + z * z + w * w);
  // A length near zero has no direction and would divide by zero, so it becomes no rotation.
  if (l < 1e-12f) return Identity();
  return {x / l, y / l, z / l, w / l};
}

Quat Quat::LookRotation(const Vec3& forward, const Vec3& up) {
  Vec3 f = forward.Normalized();
  if (f.SqrLength() < 1e-12f) return Identity();
  Vec3 r = Cross(up, f).Normalized();
  // Up parallel to forward leaves no sideways direction. World z serves as up instead, and if
  // forward lies along z as well, the next line picks x.
  if (r.SqrLength() < 1e-12f) r = Cross(Vec3{0, 0, 1}, f).Normalized();
  if (r.SqrLength() < 1e-12f) r = Vec3{1, 0, 0};
  Vec3 u = Cross(f, r);
  // Columns r, u, f form the rotation matrix.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  // The trace equals 4w² - 1. Each branch takes the root for a component that is large enough and
  // divides the others by it, which avoids dividing by something near zero. A half turn about y
  // has trace -1 and takes the m11 branch: s = 4, y = 1.
  float trace = m00 + m11 + m22;
  Quat q;
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

Quat Quat::Slerp(const Quat& a, const Quat& b0, float t) {
  t = Clamp01(t);
  Quat b = b0;
  float cosom = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // q and -q are the same rotation; flipping one takes the shorter way round.
  if (cosom < 0) { cosom = -cosom; b = {-b.x, -b.y, -b.z, -b.w}; }
  float k0, k1;
  // For nearly equal rotations sinom approaches zero, so plain linear weights are used and the
  // final Normalized restores the length. This also keeps a dot product rounded above 1 away from
  // acos.
  if (cosom > 0.9995f) {
    k0 = 1 - t; k1 = t;
  } else {
    float omega = std::acos(cosom), sinom = std::sin(omega);
    k0 = std::sin((1 - t) * omega) / sinom;
    k1 = std::sin(t * omega) / sinom;
  }
  return Quat{a.x * k0 + b.x * k1, a.y * k0 + b.y * k1, a.z * k0 + b.z * k1, a.w * k0 + b.w * k1}.Normalized();
}

float Quat::Angle(const Quat& a, const Quat& b) {
  // The dot product of unit quaternions is the cosine of half the angle between them, hence the
  // factor 2 below. fabs treats q and -q as equal.
  float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  return 2.0f * std::acos(std::min(d, 1.0f)) * kRadToDeg;
}

Quat Quat::RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  float angle = Angle(from, to);
  // Avoids dividing by an angle near zero and lands exactly on the target. Otherwise, 90 degrees
  // apart with a limit of 30 gives t = 1/3.
  if (angle < 1e-4f) return to;
  return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Mat4 Mat4::Translation(const Vec3& t) {
  Mat4 r;
  r.m[12] = t.x; r.m[13] = t.y; r.m[14] = t.z;
  return r;
}

Mat4 Mat4::Rotation(const Quat& q0) {
  // The formulas below hold for unit length only; any other length would distort the matrix.
  Quat q = q0.Normalized();
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  Mat4 r;
  r.At(0, 0) = 1 - 2 * (yy + zz); r.At(0, 1) = 2 * (xy - wz);     r.At(0, 2) = 2 * (xz + wy);
  r.At(1, 0) = 2 * (xy + wz);     r.At(1, 1) = 1 - 2 * (xx + zz); r.At(1, 2) = 2 * (yz - wx);
  r.At(2, 0) = 2 * (xz - wy);     r.At(2, 1) = 2 * (yz + wx);     r.At(2, 2) = 1 - 2 * (xx + yy);
  return r;
}

Mat4 Mat4::Scaling(const Vec3& s) {
  Mat4 r;
  r.m[0] = s.x; r.m[5] = s.y; r.m[10] = s.z;
  return r;
}

Mat4 Mat4::TRS(const Vec3& t, const Quat& q, const Vec3& s) {
  Mat4 r = Rotation(q);
  // Scales each rotation column by its own axis, which equals Translation * Rotation * Scaling
  // without two full products.
  for (int i = 0; i < 3; ++i) { r.m[i] *= s.x; r.m[4 + i] *= s.y; r.m[8 + i] *= s.z; }
  r.m[12] = t.x; r.m[13] = t.y; r.m[14] = t.z;
  return r;
}

Mat4 Mat4::Perspective(float fovY, float aspect, float n, float f) {
  float t = 1.0f / std::tan(fovY * kDegToRad * 0.5f);
  Mat4 r;
  // Cleared fully because the bottom right cell must be 0 here, not the identity's 1.
  for (float& v : r.m) v = 0;
  r.At(0, 0) = t / aspect;
  r.At(1, 1) = t;
  r.At(2, 2) = (f + n) / (n - f);
  r.At(2, 3) = 2 * f * n / (n - f);
  // Copies -z into w for the perspective divide. With n = 1 and f = 3, z = -1 ends at depth -1 and
  // z = -3 at depth 1.
  r.At(3, 2) = -1;
  return r;
}

Mat4 Mat4::Orthographic(float l, float rt, float b, float t, float n, float f) {
  Mat4 r;
  // Maps l..rt to -1..1: for 0..800 the scale is 1/400 and the offset -1. Each pair of limits must
  // differ, or this divides by zero.
  r.At(0, 0) = 2 / (rt - l);
  r.At(1, 1) = 2 / (t - b);
  r.At(2, 2) = -2 / (f - n);
  r.At(0, 3) = -(rt + l) / (rt - l);
  r.At(1, 3) = -(t + b) / (t - b);
  r.At(2, 3) = -(f + n) / (f - n);
  return r;
}

Mat4 Mat4::LookAt(const Vec3& eye, const Vec3& target, const Vec3& up) {
  // Right-handed view matrix looking down -z, as OpenGL expects.
  Vec3 f = (target - eye).Normalized();
  Vec3 s = Cross(f, up).Normalized();
  Vec3 u = Cross(s, f);
  Mat4 r;
  r.At(0, 0) = s.x; r.At(0, 1) = s.y; r.At(0, 2) = s.z;
  r.At(1, 0) = u.x; r.At(1, 1) = u.y; r.At(1, 2) = u.z;
  r.At(2, 0) = -f.x; r.At(2, 1) = -f.y; r.At(2, 2) = -f.z;
  // Moves the eye to the origin after the rotation, so the offsets are measured along the view
  // axes. Up must not be parallel to the view direction, or s has no direction.
  r.At(0, 3) = -Dot(s, eye);
  r.At(1, 3) = -Dot(u, eye);
  r.At(2, 3) = Dot(f, eye);
  return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int rr = 0; rr < 4; ++rr) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += At(rr, k) * o.At(k, c);
      r.At(rr, c) = s;
    }
  return r;
}

Vec3 Mat4::TransformPoint(const Vec3& p) const {
  // Row 3 is not read and nothing is divided by w, so this suits affine matrices, not a
  // projection.
  return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3),
          At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3),
          At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)};
}

Vec3 Mat4::TransformVector(const Vec3& v) const {
  // Leaves out column 3: directions turn and scale but do not move.
  return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z, At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z,
          At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z};
}

Mat4 Mat4::Inverse() const {
  const float* a = m;
  float inv[16];
  // Cofactors in transposed order; dividing them by the determinant gives the inverse. The
  // determinant below reuses inv[0], inv[4], inv[8] and inv[12], so these must be filled first.
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Mat4 r;
  // A matrix that cannot be inverted yields a default Mat4, with no sign of failure. The limit is
  // absolute: a uniform scale of 1e-7 has determinant 1e-21 and already falls under it.
  if (std::fabs(det) < 1e-20f) return r;
  for (int i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
  return r;
}

}  // namespace nl
