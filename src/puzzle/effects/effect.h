#pragma once

#include <string_view>

#include "engine/animation/animator.h"
#include "puzzle/pooled.h"
#include "puzzle/stage/block_info.h"

namespace Tumbleroo::Game {

/// A step machine: once a frame its timer moves on and `RunStep` acts on the current step.
class StepEffect : public Component {
  COMPONENT(StepEffect, Component)

  /// Also for animation events, which call `SetStep(1)` at the moment of impact.
  void SetStep(int step) { _step = step, _stepTime = 0; }

 protected:
  /// The step in which only a callback moves it on.
  static constexpr int kWaiting = 99;

  void OnCreate() override { animator = object().Get<Animator>(); }
  void OnFrame() override;
  virtual void RunStep() = 0;

  /// Back to the pool.
  void Finish() { object().SetActive(false); }
  void FinishWithAnimation();

  Ref<Animator> animator;
  int _step = 0;
  float _stepTime = 0;
};

/// Gives a family of effects the count of its active members, which is what the director waits on.
template <class Family, class Parent = StepEffect>
class LiveCounted : public Parent {
 public:
  static inline RunLocal<int> totalCount;

 protected:
  void OnActivate() override { ++*totalCount; }
  void OnDeactivate() override { --*totalCount; }
};

/// A curve from `start` to `end`, bent by two control points that lie before the one and after the other.
struct FlightPath {
  Vec2 before, start, end, after;

  Vec2 At(float t) const { return CatmullRom(before, start, end, after, t); }
};

/// Puts an active object of the pool's group "UI" under the interface's root for effects, or that for numbers.
Object& SpawnInterfaceEffect(std::string_view name, Vec2 position);
Object& SpawnNumberText(std::string_view name, Vec2 position);

/// Adds the points to the score and shows them there, in the digits of that colour.
void AwardPoints(BlockInfo::Type color, int points, Vec2 position);
/// Shows a "+" number there; the caller adds the points.
void ShowBonus(int points, Vec2 position);
/// What a plain block is worth when an effect removes it.
int PointsForBlock(const BlockInfo& block);
/// Unless the camera is shaking already.
void ShakeCamera(float seconds, float strength, int vibrato = 100, float randomness = 180);
float CameraX();
/// Degrees by which something that points up must turn to point along `direction`.
inline float TurnTowards(Vec2 direction) { return direction == Vec2() ? 0 : AngleOf(direction) - 90; }

}  // namespace Tumbleroo::Game
