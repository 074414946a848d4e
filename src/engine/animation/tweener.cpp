/*
 * Steps a progress value between 0 and 1 on each animation update, runs it through the curve and
 * hands the result to the subclass's Show, which writes it into the object. Play only sets the
 * direction and enables the component; OnAnimate does the rest.
 */
#include "engine/animation/tweener.h"

#include "engine/animation/tween.h"
#include "engine/base/time.h"
#include "engine/render/visual.h"
#include "engine/scene/register.h"

namespace engine {

REGISTER_COMPONENT(Tweener, FIELDS(duration, delay, curve, style, realTime, onFinished),
                   OPERATIONS(PlayForward, PlayReverse, ResetToBeginning));
REGISTER_COMPONENT(TweenPosition, FIELDS(from, to));
REGISTER_COMPONENT(TweenScale, FIELDS(from, to));
REGISTER_COMPONENT(TweenRotation, FIELDS(from, to));
REGISTER_COMPONENT(TweenAlpha, FIELDS(from, to));
REGISTER_COMPONENT(TweenColor, FIELDS(from, to));

void Tweener::Play(bool forward) {
  forward_ = forward;
  SetEnabled(true);
}

void Tweener::ResetToBeginning() {
  progress_ = forward_ ? 0 : 1;
  waited_ = 0;
  Show(curve.Evaluate(progress_));
}

void Tweener::OnAnimate() {
  const float seconds = realTime ? Time::RealDelta() : Time::Delta();
  waited_ += seconds;
  if (waited_ < delay) return;
  // A duration of 0 makes a full step of 1, so the end is reached at once.
  progress_ += (duration > 0 ? seconds / duration : 1) * (forward_ ? 1.0f : -1.0f);
  const bool atEnd = forward_ ? progress_ >= 1 : progress_ <= 0;
  // Keeps the overshoot in both directions: 1.25 becomes 0.25, and -0.25 becomes 0.75.
  if (atEnd && style == Style::Loop) progress_ -= std::floor(progress_);
  if (atEnd && style == Style::PingPong) forward_ = !forward_;
  progress_ = Clamp01(progress_);
  Show(curve.Evaluate(progress_));
  if (!atEnd || style != Style::Once) return;
  waited_ = 0;
  // Disabled before the callback runs, so that an action in onFinished can start it again.
  SetEnabled(false);
  onFinished();
}

void TweenAlpha::Validate(const ReadContext&) const {
  if (!AlphaOf(object())) throw DataError("there is no panel or picture to fade");
}

void TweenAlpha::Show(float t) {
  if (float* alpha = AlphaOf(object())) *alpha = Clamp01(Lerp(from, to, t));
}

void TweenColor::Show(float t) { object().Require<Visual>().color = Lerp(from, to, t); }

}  // namespace engine
