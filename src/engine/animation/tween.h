#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/animation/curve.h"
#include "engine/scene/object.h"
#include "engine/scene/routine.h"

namespace engine {

/// The alpha of the object's panel or else of its picture; null when it has neither.
float* AlphaOf(const Object& object);

/// Changes a value over time, starting from what the value is when the tween begins. It belongs to an object, goes on
/// while that is inactive and dies with it. `co_await` waits for its end.
///
///     Tween::Move(block, cell, 0.15f).SetEase(Ease::Linear).OnComplete([this] { SetStep(1); });
class Tween {
 public:
  /// Gets the eased progress, from 0 to 1.
  using Apply = std::function<void(float)>;

  Tween() = default;

  static Tween Custom(Object& owner, float seconds, Apply apply);
  /// `value` must live as long as the owner.
  template <class T>
  static Tween To(Object& owner, T& value, T to, float seconds) {
    return Custom(owner, seconds, [&value, to, from = std::optional<T>()](float t) mutable {
      if (!from) from = value;
      value = t == 1 ? to : Lerp(*from, to, t);
    });
  }
  /// In world space, and relative to the parent.
  static Tween Move(Object& object, Vec2 to, float seconds);
  static Tween MoveLocal(Object& object, Vec2 to, float seconds) { return To(object, object.position, to, seconds); }
  /// From where it is, along a spline through points in world space.
  static Tween Path(Object& object, std::vector<Vec2> points, float seconds);
  static Tween Scale(Object& object, Vec2 to, float seconds) { return To(object, object.scale, to, seconds); }
  static Tween Rotate(Object& object, float to, float seconds) { return To(object, object.rotation, to, seconds); }
  static Tween Fade(Object& object, float to, float seconds);
  /// Swings out by `punch` and dies away, `vibrato` swings a second; `elasticity` is how far it swings the other way.
  static Tween PunchScale(Object& object, Vec2 punch, float seconds, int vibrato = 10, float elasticity = 1);
  /// Jolts about its place, `vibrato` times a second, each jolt within `randomness` degrees of straight back.
  static Tween Shake(Object& object, float seconds, Vec2 strength, int vibrato = 10, float randomness = 90,
                     bool fadeOut = true);
  static Tween Delay(Object& owner, float seconds) { return Custom(owner, seconds, nullptr); }

  /// The default is `OutQuad`.
  Tween SetEase(Curve curve) const;
  Tween SetDelay(float seconds) const;
  /// -1 is for ever. With `yoyo` every other lap runs backwards.
  Tween SetLoops(int laps, bool yoyo = false) const;
  Tween SetRealTime() const;
  Tween OnComplete(std::function<void()> callback) const;
  /// Makes a sequence: `next` waits for this one's end, dies if this one is killed, and is what is returned.
  Tween Then(Tween next) const;

  bool IsRunning() const;
  /// Ends it where it stands, without its callback. A punch or shake takes back what it has added.
  void Kill() const;
  operator Wait() const;

  static bool IsRunning(const Object& owner);
  static void Kill(const Object& owner);
  /// For the `Runtime`.
  static void AdvanceAll();

  struct State;

 private:
  explicit Tween(std::shared_ptr<State> state) : state_(std::move(state)) {}
  static Tween Wobble(Object& object, Vec2& value, float seconds, std::vector<Vec2> offsets);

  std::shared_ptr<State> state_;
};

}  // namespace engine
