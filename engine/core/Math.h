// Small vector math for the engine and the game: 32-bit floats, metres, y up, angles in degrees where
// the game sees them. Mat4 is column-major (OpenGL layout). Everything here is a plain value type.
#pragma once

#include <cmath>
#include <cstdint>

namespace nl {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  // Equality is exact per component, with no tolerance: values reached by different arithmetic can
  // differ in the last bit, and a NaN component makes a vector unequal even to itself.
  constexpr bool operator==(const Vec2&) const = default;
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  float Length() const { return std::sqrt(x * x + y * y); }
  // A length of 1e-12 or less gives the zero vector instead of a division by almost nothing, so
  // callers must not count on a unit result. (3, 4) has length 5 and gives (0.6, 0.8).
  Vec2 Normalized() const { float l = Length(); return l > 1e-12f ? *this / l : Vec2{}; }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr bool operator==(const Vec3&) const = default;
  Vec3& operator+=(const Vec3& o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vec3& operator-=(const Vec3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  // Spares the square root when only comparing distances, but the other side must be squared too:
  // (1, 2, 2) gives 9 here and 3 from Length().
  float SqrLength() const { return x * x + y * y + z * z; }
  Vec3 Normalized() const { float l = Length(); return l > 1e-12f ? *this / l : Vec3{}; }
  static constexpr Vec3 Zero() { return {0, 0, 0}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
  static constexpr Vec3 Up() { return {0, 1, 0}; }
  static constexpr Vec3 Forward() { return {0, 0, 1}; }
  static constexpr Vec3 Right() { return {1, 0, 0}; }
};
inline constexpr Vec3 operator*(float s, const Vec3& v) { return v * s; }
inline float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The order of the arguments sets the sign: Cross(Right, Up) works out to (0, 0, 1), which is
// Forward, and swapping them gives (0, 0, -1).
inline Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Distance(const Vec3& a, const Vec3& b) { return (a - b).Length(); }
// t is not clamped, so values outside 0..1 extrapolate: from 0 to 10, t = 1.5 gives 15. Pass t
// through Clamp01 where the ends must hold.
inline Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
inline Vec3 Scale(const Vec3& a, const Vec3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
// Needs lo <= hi, because the lower bound is tested first and would win. A NaN fails both
// comparisons and comes back unchanged.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

struct Color {
  // A default Color is opaque white, not the transparent black of Clear().
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// Rotation quaternion. Euler angles follow one order everywhere: a rotation of z degrees about Z (roll),
// then x about X (pitch), then y about Y (yaw), all about the parent's fixed axes, so
// FromEuler(e) = Ry(e.y) * Rx(e.x) * Rz(e.z). ToEuler() returns each angle in [0, 360).
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quat Identity() { return {0, 0, 0, 1}; }
  static Quat AngleAxis(float degrees, const Vec3& axis);
  static Quat FromEuler(const Vec3& degrees);
  static Quat FromEuler(float x, float y, float z) { return FromEuler(Vec3{x, y, z}); }
  // The rotation that turns +z towards `forward` with +y as close to `up` as possible.
  static Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3::Up());
  static Quat Slerp(const Quat& a, const Quat& b, float t);
  static Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
  static float Angle(const Quat& a, const Quat& b);  // degrees, 0..180
  Vec3 ToEuler() const;
  Quat operator*(const Quat& o) const;
  Vec3 operator*(const Vec3& v) const;
  // Negating x, y and z gives the conjugate, which equals the inverse only at unit length, since
  // nothing is divided by the squared length. Normalize first if the quaternion may have drifted.
  Quat Inverse() const { return {-x, -y, -z, w}; }
  Quat Normalized() const;
  // Compares components, not rotations: q and -q turn a vector the same way yet are unequal here.
  bool operator==(const Quat&) const = default;
};

struct Mat4 {
  // The ones at 0, 5, 10 and 15 are the diagonal, so a default Mat4 is the identity. Identity()
  // relies on this initializer.
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // column-major: m[col * 4 + row]
  static Mat4 Identity() { return {}; }
  static Mat4 Translation(const Vec3& t);
  static Mat4 Rotation(const Quat& q);
  static Mat4 Scaling(const Vec3& s);
  static Mat4 TRS(const Vec3& t, const Quat& r, const Vec3& s);
  static Mat4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
  static Mat4 Orthographic(float left, float right, float bottom, float top, float zNear, float zFar);
  static Mat4 LookAt(const Vec3& eye, const Vec3& target, const Vec3& up);
  Mat4 operator*(const Mat4& o) const;
  Vec3 TransformPoint(const Vec3& p) const;
  Vec3 TransformVector(const Vec3& v) const;
  Mat4 Inverse() const;
  // Takes the row first although storage goes by column: At(1, 3) is m[13]. Both must be 0..3;
  // nothing checks them, and row 4 would land in the next column.
  float& At(int row, int col) { return m[col * 4 + row]; }
  float At(int row, int col) const { return m[col * 4 + row]; }
};

// Screen rectangle in pixels, origin bottom-left, y up.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  // All four edges count as inside, so two rectangles that share a border both contain a point on
  // it. A negative width or height contains nothing.
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool operator==(const Rect&) const = default;
};

}  // namespace nl
