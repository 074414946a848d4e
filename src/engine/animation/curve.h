#pragma once

#include <span>
#include <vector>

#include "engine/base/enum.h"
#include "engine/base/math.h"

namespace engine {

/// `Step` holds the start until the very end.
ENUM(Ease, Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InSine, OutSine, InOutSine, InBack,
     OutBack, OutElastic, OutBounce, Step);

/// `t` is clamped to 0..1.
float Eased(Ease ease, float t);

/// A function of 0..1. In a template, an ease's name or points joined smoothly: `{0: 0, 0.7: 1.1, 1: 1}`.
class Curve {
 public:
  Curve(Ease ease = Ease::Linear) : ease_(ease) {}

  float Evaluate(float t) const;
  void Read(const Value& value, const ReadContext& context);

 private:
  Ease ease_;
  std::map<float, float> points_;
};

/// The Catmull-Rom segment from `p1` to `p2`.
Vec2 CatmullRom(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t);
/// The spline through all the points, each segment taking an equal share of `t`.
Vec2 PointOnPath(std::span<const Vec2> points, float t);
float PathLength(std::span<const Vec2> points);

}  // namespace engine
