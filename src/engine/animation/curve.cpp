/*
 * Maps a progress of 0..1 to eased progress and to points on a smooth path. Curve::Evaluate uses
 * Eased either on its own ease or, when the template gave points, to blend between the two around
 * t. PointOnPath picks a segment and its neighbours for CatmullRom, and PathLength samples
 * PointOnPath.
 */
#include "engine/animation/curve.h"

namespace engine {
namespace {

// Dips below 0 before it rises: at 0.5 it gives 0.25 * (1.35079 - 1.70158), about -0.088.
float Back(float t) {
  constexpr float kOvershoot = 1.70158f;
  return t * t * ((kOvershoot + 1) * t - kOvershoot);
}

/// A fall and three ever smaller hops.
float Bounce(float t) {
  constexpr float kSpan = 2.75f;
  // A parabola that is lowest, at 1 - height, where t * kSpan equals top. Neighbouring arcs meet
  // at 1: the second starts at 0.5 squared plus 0.75.
  const auto arc = [t](float top, float height) { return std::pow(kSpan * t - top, 2.0f) + 1 - height; };
  const float at = t * kSpan;
  return at < 1 ? arc(0, 1) : at < 2 ? arc(1.5f, 0.25f) : at < 2.5f ? arc(2.25f, 0.0625f) : arc(2.625f, 0.015625f);
}

}  // namespace

float Eased(Ease ease, float t) {
  // These returns make the ends exact. At 1 the elastic formula would give about 1.0005, and Step
  // would still be 0.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  const float rest = 1 - t;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - rest * rest;
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * rest * rest;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - rest * rest * rest;
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - 4 * rest * rest * rest;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return (1 - std::cos(t * kPi)) / 2;
    case Ease::InBack: return Back(t);
    case Ease::OutBack: return 1 - Back(rest);
    case Ease::OutElastic: return 1 - std::exp2(-10 * t) * std::cos(t * 20 * kPi / 3);
    case Ease::OutBounce: return Bounce(t);
    case Ease::Step: return 0;
  }
  return t;
}

float Curve::Evaluate(float t) const {
  if (points_.empty()) return Eased(ease_, t);
  // A t that lies on a point starts the segment after it, and outside the points the nearest value
  // holds. With {0: 0, 0.7: 1.1, 1: 1}, 0.35 is halfway to 0.7 and gives 0.55.
  const auto next = points_.upper_bound(t);
  if (next == points_.begin()) return next->second;
  const auto last = std::prev(next);
  if (next == points_.end()) return last->second;
  return Lerp(last->second, next->second, Eased(Ease::InOutSine, (t - last->first) / (next->first - last->first)));
}

void Curve::Read(const Value& value, const ReadContext& context) {
  // Evaluate prefers points to the ease, so old ones must go before a name can take effect.
  points_.clear();
  value.IsMap() ? ReadValue(value, points_, context) : ReadValue(value, ease_, context);
}

Vec2 CatmullRom(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t) {
  return p1 + 0.5f * t * (p2 - p0 + t * (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3 + t * (3.0f * (p1 - p2) + p3 - p0)));
}

Vec2 PointOnPath(std::span<const Vec2> points, float t) {
  const int last = static_cast<int>(points.size()) - 1;
  if (last < 1) return last < 0 ? Vec2() : points[0];
  const float along = Clamp01(t) * static_cast<float>(last);
  // The cap keeps t = 1 at the end of the last segment. With 4 points, t = 0.5 gives along = 1.5,
  // halfway from points[1] to points[2].
  const int i = std::min(static_cast<int>(along), last - 1);
  const Vec2 from = points[i], to = points[i + 1];
  // Past either end the path is taken to run straight on.
  return CatmullRom(i > 0 ? points[i - 1] : 2.0f * from - to, from, to,
                    i + 2 <= last ? points[i + 2] : 2.0f * to - from, along - static_cast<float>(i));
}

float PathLength(std::span<const Vec2> points) {
  constexpr size_t kStepsPerPoint = 20;
  const size_t steps = points.size() * kStepsPerPoint;
  const auto at = [&](size_t step) {
    return PointOnPath(points, static_cast<float>(step) / static_cast<float>(steps));
  };
  float length = 0;
  // Adds up straight chords, so the result is an approximation; with no points there are no steps
  // and the length is 0.
  for (size_t step = 0; step < steps; ++step) length += Distance(at(step), at(step + 1));
  return length;
}

}  // namespace engine
