/*
 * Changes values over time through shared States, which handles set up and AdvanceAll steps. The
 * factories go through Custom, which lists the State in `running`; setters then alter that same
 * State through any copy of the handle. State::Advance turns elapsed time into a lap and a
 * progress, passes it through the curve and hands it to `apply`. AdvanceAll drops what has
 * finished, was killed or has lost its owner, though handles may still hold it.
 */
#include "engine/animation/tween.h"

#include "engine/animation/particles.h"
#include "engine/base/diagnostics.h"
#include "engine/base/run_local.h"
#include "engine/base/time.h"
#include "engine/render/visual.h"

namespace engine {

struct Tween::State {
  Ref<Object> owner;
  float seconds = 0;
  Apply apply;
  Curve curve = Ease::OutQuad;
  std::function<void()> onComplete;
  std::shared_ptr<State> after;
  /// Negative during the delay.
  float elapsed = 0;
  int laps = 1;
  bool yoyo = false, realTime = false, undoWhenKilled = false;
  bool finished = false, killed = false;

  // A tween that is delayed or waits for another counts as running.
  bool IsRunning() const { return !finished && !killed && owner; }

  void Advance() {
    constexpr float kTolerance = 1e-5f;
    if (after) {
      // Once the earlier tween has finished, the link goes and this one's time starts with the
      // next call. If the earlier one stopped without finishing, this one is killed too, and so on
      // down the chain.
      after->finished ? after.reset() : void(killed = !after->IsRunning());
      return;
    }
    elapsed += realTime ? Time::RealDelta() : Time::Delta();
    if (elapsed < 0) return;
    // The tolerance lets frame times that add up to just under the length finish now and not a
    // frame later. Negative laps go on without end.
    finished = seconds <= 0 || (laps >= 0 && elapsed + kTolerance >= seconds * static_cast<float>(laps));
    // With 0.5 seconds, two laps and yoyo, 0.6 elapsed is lap 1 at t = 0.2, and the curve is given
    // 0.8. The last step takes t as exactly 1.
    const int lap = finished ? laps - 1 : static_cast<int>(elapsed / seconds);
    const float t = finished ? 1 : elapsed / seconds - static_cast<float>(lap);
    if (apply) apply(curve.Evaluate(yoyo && lap % 2 == 1 ? 1 - t : t));
    // `finished` is already set, so the callback sees this tween as no longer running.
    if (finished && onComplete) onComplete();
  }
};

namespace {

RunLocal<std::vector<std::shared_ptr<Tween::State>>> running;

int SwingCount(float seconds, int vibrato) {
  // At least 2, because callers make one offset fewer than this and need at least one.
  return std::max(2, static_cast<int>(seconds * static_cast<float>(vibrato)));
}

}  // namespace

float* AlphaOf(const Object& object) {
  if (auto* panel = object.Get<Panel>()) return &panel->alpha;
  auto* visual = object.Get<Visual>();
  return visual ? &visual->color.a : nullptr;
}

Tween Tween::Custom(Object& owner, float seconds, Apply apply) {
  return Tween(running->emplace_back(std::make_shared<State>(State{&owner, seconds, std::move(apply)})));
}

Tween Tween::Move(Object& object, Vec2 to, float seconds) {
  return Custom(object, seconds, [&object, to, from = std::optional<Vec2>()](float t) mutable {
    // Read at the first step and not on creation, so a delayed or chained move sets out from where
    // the object is by then.
    if (!from) from = object.WorldPosition();
    object.SetWorldPosition(t == 1 ? to : Lerp(*from, to, t));
  });
}

Tween Tween::Path(Object& object, std::vector<Vec2> points, float seconds) {
  return Custom(object, seconds, [&object, points = std::move(points), begun = false](float t) mutable {
    // The current place is put in front unless the path begins there: from (0, 0), the points (4,
    // 0) and (4, 4) make a path of three.
    if (!std::exchange(begun, true) && (points.empty() || points[0] != object.WorldPosition())) {
      points.insert(points.begin(), object.WorldPosition());
    }
    object.SetWorldPosition(PointOnPath(points, t));
  });
}

Tween Tween::Fade(Object& object, float to, float seconds) {
  float* alpha = AlphaOf(object);
  if (!alpha) throw std::runtime_error(object.Path() + " has nothing to fade");
  return To(object, *alpha, to, seconds);
}

// It only ever adds the change in its own offset, so several at once leave the value where they found it.
Tween Tween::Wobble(Object& object, Vec2& value, float seconds, std::vector<Vec2> offsets) {
  // Zero offsets at both ends make the value leave from and return to what it was.
  offsets.insert(offsets.begin(), Vec2());
  offsets.emplace_back();
  const Tween tween = Custom(object, seconds, [&value, offsets = std::move(offsets), added = Vec2()](float t) mutable {
    const float along = Clamp01(t) * static_cast<float>(offsets.size() - 1);
    const size_t i = std::min(static_cast<size_t>(along), offsets.size() - 2);
    const Vec2 offset = Lerp(offsets[i], offsets[i + 1], Eased(Ease::InOutSine, along - static_cast<float>(i)));
    // Offsets of 3 and then 5 add 3 and then 2, and the closing zero takes the rest away again.
    value += offset - std::exchange(added, offset);
  });
  // Kill then applies the end, where the offset is zero, and so removes what was added so far.
  tween.state_->undoWhenKilled = true;
  return tween.SetEase(Ease::Linear);
}

Tween Tween::PunchScale(Object& object, Vec2 punch, float seconds, int vibrato, float elasticity) {
  const int count = SwingCount(seconds, vibrato);
  std::vector<Vec2> offsets;
  offsets.reserve(std::max(count - 1, 0));
  for (int i = 0; i < count - 1; ++i) {
    // Swings shrink and change sides, with the backward ones scaled by elasticity. A count of 5, a
    // punch of 1 and an elasticity of 0.5 give 1, -0.4, 0.6, -0.2.
    offsets.push_back(punch * (1 - static_cast<float>(i) / static_cast<float>(count)) * (i % 2 == 0 ? 1 : -elasticity));
  }
  return Wobble(object, object.scale, seconds, std::move(offsets));
}

Tween Tween::Shake(Object& object, float seconds, Vec2 strength, int vibrato, float randomness, bool fadeOut) {
  const int count = SwingCount(seconds, vibrato);
  std::vector<Vec2> offsets;
  float angle = CosmeticChance().Range(0.0f, 360.0f);
  for (int i = 0; i < count - 1; ++i) {
    // Half a turn, give or take `randomness` degrees, so each swing goes roughly against the one
    // before.
    angle += 180 + CosmeticChance().Range(-randomness, randomness);
    offsets.push_back(DirectionOf(angle) * strength *
                      (fadeOut ? 1 - static_cast<float>(i) / static_cast<float>(count) : 1));
  }
  return Wobble(object, object.position, seconds, std::move(offsets));
}

Tween Tween::SetEase(Curve curve) const { return state_->curve = std::move(curve), *this; }
Tween Tween::SetDelay(float seconds) const { return state_->elapsed = -seconds, *this; }
Tween Tween::SetLoops(int laps, bool yoyo) const { return state_->laps = laps, state_->yoyo = yoyo, *this; }
Tween Tween::SetRealTime() const { return state_->realTime = true, *this; }
Tween Tween::OnComplete(std::function<void()> callback) const {
  return state_->onComplete = std::move(callback), *this;
}
Tween Tween::Then(Tween next) const {
  // `next` is already listed and just waits. Returning it lets a.Then(b).Then(c) run in that
  // order.
  next.state_->after = state_;
  return next;
}

bool Tween::IsRunning() const { return state_ && state_->IsRunning(); }

void Tween::Kill() const {
  // When the owner is gone this returns early, so the undo does not touch the owner's value.
  // Killing does not call onComplete.
  if (!IsRunning()) return;
  state_->killed = true;
  if (state_->undoWhenKilled) state_->apply(1);
}

Tween::operator Wait() const {
  // The copied handle keeps the State alive for the wait, which ends on a kill as well as on
  // completion.
  return Until([tween = *this] { return !tween.IsRunning(); });
}

bool Tween::IsRunning(const Object& owner) {
  return std::ranges::any_of(*running, [&](const auto& state) { return state->owner == &owner && state->IsRunning(); });
}

void Tween::Kill(const Object& owner) {
  for (const auto& state : *running) {
    if (state->owner == &owner) Tween(state).Kill();
  }
}

void Tween::AdvanceAll() {
  // The count is taken first, so tweens that callbacks add wait for the next pass. The index stays
  // good when the vector grows, and so does the reference, since each State is allocated on its
  // own.
  for (size_t i = 0, count = running->size(); i < count; ++i) {
    State& state = *(*running)[i];
    if (state.IsRunning()) CatchAndReport([&] { state.Advance(); });
  }
  std::erase_if(*running, [](const auto& state) { return !state->IsRunning(); });
}

}  // namespace engine
