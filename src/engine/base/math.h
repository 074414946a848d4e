#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

#define GLM_FORCE_CTOR_INIT
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/base/record.h"

namespace engine {

/// A point or direction in design units; y points up.
using Vec2 = glm::vec2;

inline constexpr float kPi = std::numbers::pi_v<float>;
constexpr float ToRadians(float degrees) { return degrees * kPi / 180; }
constexpr float ToDegrees(float radians) { return radians * 180 / kPi; }
constexpr float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }

/// `t` is not clamped.
template <class T>
constexpr T Lerp(const T& from, const T& to, float t) {
  return from + (to - from) * t;
}

inline float Length(Vec2 v) { return glm::length(v); }
inline float Distance(Vec2 a, Vec2 b) { return glm::distance(a, b); }
/// The zero vector stays zero.
inline Vec2 Normalized(Vec2 v) { return Length(v) > 1e-5f ? v / Length(v) : Vec2(); }
/// Degrees counter-clockwise from the x axis.
inline float AngleOf(Vec2 v) { return ToDegrees(std::atan2(v.y, v.x)); }
inline Vec2 DirectionOf(float degrees) { return {std::cos(ToRadians(degrees)), std::sin(ToRadians(degrees))}; }

/// Written in content as "#rrggbb" or "#rrggbbaa".
struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  static constexpr Color White() { return {}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  /// Six or eight hex digits, with or without "#".
  static std::optional<Color> FromHex(std::string_view hex);

  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color operator*(float k) const { return {r * k, g * k, b * k, a * k}; }
  bool operator==(const Color&) const = default;

  void Read(const Value& value, const ReadContext& context);
};

struct Rect {
  Vec2 min, max;

  static Rect Around(Vec2 center, Vec2 size) { return {center - size / 2.0f, center + size / 2.0f}; }
  Vec2 center() const { return (min + max) / 2.0f; }
  Vec2 size() const { return max - min; }
  float width() const { return max.x - min.x; }
  float height() const { return max.y - min.y; }
  bool IsEmpty() const { return max.x <= min.x || max.y <= min.y; }
  bool Contains(Vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
  bool Overlaps(const Rect& o) const { return !Intersection(o).IsEmpty(); }
  Rect Intersection(const Rect& o) const { return {glm::max(min, o.min), glm::min(max, o.max)}; }
  Rect Union(const Rect& o) const { return {glm::min(min, o.min), glm::max(max, o.max)}; }
  bool operator==(const Rect&) const = default;
};

/// A 2D transformation: where the two axes and the origin go.
struct Affine {
  Vec2 x{1, 0}, y{0, 1}, origin;

  /// Scales, then rotates, then moves.
  static Affine From(Vec2 position, float degrees, Vec2 scale) {
    const Vec2 right = degrees == 0 ? Vec2(1, 0) : DirectionOf(degrees);
    return {right * scale.x, Vec2(-right.y, right.x) * scale.y, position};
  }
  Vec2 ApplyToVector(Vec2 v) const { return x * v.x + y * v.y; }
  Vec2 Apply(Vec2 point) const { return origin + ApplyToVector(point); }
  /// The box around the transformed rectangle.
  Rect Apply(const Rect& rect) const {
    const Vec2 size = rect.size();
    return Rect::Around(Apply(rect.center()), glm::abs(x * size.x) + glm::abs(y * size.y));
  }
  Affine operator*(const Affine& inner) const {
    return {ApplyToVector(inner.x), ApplyToVector(inner.y), Apply(inner.origin)};
  }
  float Determinant() const { return x.x * y.y - x.y * y.x; }
  /// A transformation that flattens space has no inverse; only its move is undone.
  Affine Inverse() const;
};

/// Read from `[x, y]`, from `{x, y}` or from one number for both; written as `{x, y}`.
template <>
struct Codec<Vec2> {
  static void Read(const Value& value, Vec2& out, const ReadContext& context);
  static Value Write(Vec2 in);
};

}  // namespace engine
