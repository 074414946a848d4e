/*
 * Animates the marks over stage buttons, as routines that draw each frame from a share of elapsed
 * time. Starting an effect shows and moves its object, stops the routine of the run before and
 * begins a new one. The pulse repeats without end, while a flash runs once, with one callback at
 * its peak and one at its end. Kinds of flash differ in how ShowFlash draws the strength that the
 * common routine hands them.
 */
#include "worldmap/stage_effects.h"

#include "engine/scene/register.h"
#include "foundation/sound/sound_manager.h"

namespace Tumbleroo::OutGame {

Routine EveryFrameFor(float seconds, std::function<void(float)> show) {
  // The share comes from the clock, so a slow frame skips ahead instead of stretching the effect.
  // The loop ends before 1, hence the last call after it. With 0 seconds the loop is not entered,
  // nothing is divided by zero, and `show` gets 1 alone.
  for (const double start = Time::Now(); Time::Now() - start < seconds;) {
    show(static_cast<float>((Time::Now() - start) / seconds));
    co_await NextFrame();
  }
  show(1);
}

REGISTER_COMPONENT(uCurrentStageEffect, FIELDS(TEST_IsStartEffect, stageChangeEffect_, stageBounceEffectSize_,
                                               effectDuration_, effectDelay_, alphaCurve_));

void uCurrentStageEffect::OnFrame() {
  // Reading the flag also clears it, so setting it once starts the effect once.
  if (std::exchange(TEST_IsStartEffect, false)) StartEffect({});
}

void uCurrentStageEffect::StartEffect(Vec2 worldPos) {
  object().SetActive(true);
  object().SetWorldPosition(worldPos);
  // Two routines at a time would both write the scale and alpha of the same sprite.
  co_.Stop();
  co_ = StartRoutine(Pulse());
}

Routine uCurrentStageEffect::Pulse() {
  stageChangeEffect_->object().SetActive(true);
  while (true) {
    co_await EveryFrameFor(effectDuration_, [this](float t) {
      // With a size of 1.2, half way through the scale is 1.1.
      stageChangeEffect_->object().scale = Vec2(Lerp(1.0f, stageBounceEffectSize_, t));
      stageChangeEffect_->color.a = Clamp01(alphaCurve_.Evaluate(t));
    });
    // During the pause the sprite stays as the last step left it, at full size and with the
    // curve's final alpha.
    co_await Seconds(effectDelay_);
  }
}

REGISTER_COMPONENT(StageFlash, FIELDS(TEST_IsStartEffect, TEST_SetTotalRate, stageChangeEffect_, effect_,
                                      stageChangeEffectAppearTime_, stageChangeEffectStartDuration_,
                                      stageChangeEffectEndDuration_, totalRate_));
REGISTER_COMPONENT(uStageOpenEffect);
REGISTER_COMPONENT(uStageMedalChangeEffect, FIELDS(stageBounceEffectSize_));

void StageFlash::OnCreate() {
  stageChangeEffect_->object().SetActive(false);
  effect_->object().SetActive(false);
  ApplyTotalRate();
}

void StageFlash::OnFrame() {
  if (std::exchange(TEST_IsStartEffect, false)) StartEffect({}, nullptr, nullptr);
  if (std::exchange(TEST_SetTotalRate, false)) ApplyTotalRate();
}

// Overwrites the fields, so a second call scales what is already scaled. A rate of 2 turns 1
// second into 2 and 30 frames a second into 15, which keeps the frames in step with the flash. A
// rate of 0 or less changes nothing.
void StageFlash::ApplyTotalRate() {
  if (totalRate_ <= 0) return;
  stageChangeEffectAppearTime_ *= totalRate_;
  stageChangeEffectStartDuration_ *= totalRate_;
  stageChangeEffectEndDuration_ *= totalRate_;
  effect_->frameRate = static_cast<int>(static_cast<float>(effect_->frameRate) / totalRate_);
}

void StageFlash::StartEffect(Vec2 worldPos, Action onTimeToMedalChange, Action onEffectEnd) {
  object().SetActive(true);
  object().SetWorldPosition(worldPos);
  co_.Stop();
  co_ = StartRoutine(Flash(std::move(onTimeToMedalChange), std::move(onEffectEnd)));
}

Routine StageFlash::Flash(Action onTimeToMedalChange, Action onEffectEnd) {
  effect_->object().SetActive(false);  // So that its frames start over.
  effect_->object().SetActive(true);
  co_await Seconds(stageChangeEffectAppearTime_);
  stageChangeEffect_->object().SetActive(true);
  co_await EveryFrameFor(stageChangeEffectStartDuration_, [this](float t) { ShowFlash(t, true); });
  // The flash is at full strength here, which covers the change of the picture.
  if (onTimeToMedalChange) onTimeToMedalChange();
  co_await EveryFrameFor(stageChangeEffectEndDuration_, [this](float t) { ShowFlash(1 - t, false); });
  if (onEffectEnd) onEffectEnd();
}

void uStageMedalChangeEffect::StartEffect(Vec2 worldPos, Action onTimeToMedalChange, Action onEffectEnd) {
  SoundManager::Instance()->PlayFx("stage-medal");
  Base::StartEffect(worldPos, std::move(onTimeToMedalChange), std::move(onEffectEnd));
}

void uStageMedalChangeEffect::ShowFlash(float strength, bool /*rising*/) {
  stageChangeEffect_->color.a = strength;
  stageChangeEffect_->object().scale = Vec2(Lerp(1.0f, stageBounceEffectSize_, strength));
}

}  // namespace Tumbleroo::OutGame
