#pragma once

#include <functional>

#include "engine/animation/curve.h"
#include "engine/render/sprite.h"
#include "foundation/widgets/sprite_switch.h"

// What marks the stage buttons when the player comes back from a stage. Each is moved to its button when it starts.
namespace Tumbleroo::OutGame {

/// Calls `show` once a frame with the elapsed share of that time, from 0 up to and including 1.
Routine EveryFrameFor(float seconds, std::function<void(float)> show);

/// The pulse around the stage that the player stands on. It runs until its object is hidden.
class uCurrentStageEffect : public Component {
  COMPONENT(uCurrentStageEffect, Component)

  void StartEffect(Vec2 worldPos);

  /// For developers: starts it at the world's origin.
  bool TEST_IsStartEffect = false;

 protected:
  void OnCreate() override { stageChangeEffect_->object().SetActive(false); }
  void OnFrame() override;

 private:
  Routine Pulse();

  Ref<Sprite> stageChangeEffect_;
  float stageBounceEffectSize_ = 1.2f, effectDuration_ = 1, effectDelay_ = 1;
  Curve alphaCurve_;
  RoutineHandle co_;
};

/// A flash over a stage button, behind which the caller changes the button's picture.
class StageFlash : public Component {
  COMPONENT(StageFlash, Component)

  using Action = std::function<void()>;

  /// Starting it again drops the callbacks of the run that it interrupts.
  virtual void StartEffect(Vec2 worldPos, Action onTimeToMedalChange, Action onEffectEnd);
  bool IsPlaying() const { return co_.IsRunning(); }

  /// For developers: start it at the world's origin, and apply `totalRate_` once more.
  bool TEST_IsStartEffect = false, TEST_SetTotalRate = false;

 protected:
  void OnCreate() override;
  void OnFrame() override;
  /// `strength` rises from 0 to 1 before the change and falls back after it.
  virtual void ShowFlash(float strength, bool rising) { stageChangeEffect_->color.a = rising ? 1 : strength; }

  Ref<Sprite> stageChangeEffect_;

 private:
  void ApplyTotalRate();
  Routine Flash(Action onTimeToMedalChange, Action onEffectEnd);

  Ref<WidgetSpriteAnimation> effect_;
  float stageChangeEffectAppearTime_ = 1, stageChangeEffectStartDuration_ = 1, stageChangeEffectEndDuration_ = 1;
  /// Multiplies all the times.
  float totalRate_ = 1;
  RoutineHandle co_;
};

/// For a better medal: it sounds, fades in and swells.
class uStageMedalChangeEffect : public StageFlash {
  COMPONENT(uStageMedalChangeEffect, StageFlash)

  void StartEffect(Vec2 worldPos, Action onTimeToMedalChange, Action onEffectEnd) override;

 protected:
  void ShowFlash(float strength, bool rising) override;

 private:
  float stageBounceEffectSize_ = 1.2f;
};

/// For a stage that opens.
class uStageOpenEffect : public StageFlash {
  COMPONENT(uStageOpenEffect, StageFlash)
};

}  // namespace Tumbleroo::OutGame
