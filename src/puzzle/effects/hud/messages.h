#pragma once

#include "engine/animation/skeleton.h"
#include "engine/render/sprite.h"
#include "puzzle/effects/effect.h"
#include "puzzle/effects/hud/escape_key_process.h"

namespace Tumbleroo::Game {

/// Points out a move when the player hesitates: first its blocks wiggle, then an arrow plays.
class UIHintObject : public StepEffect {
  COMPONENT(UIHintObject, StepEffect)

  void SetHintInfo(const HintInfo& hint_info);
  void Enable(bool enable);
  /// Pausing also starts the wait anew.
  void Pause(bool pause);
  /// Skips the wait.
  void SetDirect(bool direct) { _directFlag = direct; }

  Ref<Object> pivot;
  HintInfo hintInfo;
  bool isEnable = false, isPause = false;

 protected:
  void OnFrame() override;
  void RunStep() override;

 private:
  enum Step { Hesitate, Wiggle, Point };
  void Hide();

  bool _directFlag = false;
};

/// A banner across the screen, which closes itself after `activeTime`. Its clips call the four events.
class UIMessageBase : public EscapeKeyProcess {
  COMPONENT(UIMessageBase, EscapeKeyProcess)

  virtual void Enable(bool enable);
  virtual void EnableStart() { EnableSelectable(false); }
  virtual void EnableEnd() { EnableSelectable(true); }
  virtual void DisableStart() { EnableSelectable(false); }
  virtual void DisableEnd() { object().SetActive(false); }
  void EnableSelectable(bool enable);
  void OnSkipButtonDown();
  void OnEscapeClick() override { OnSkipButtonDown(); }

  /// 0 or less keeps it up until it is skipped.
  float activeTime = 1;
  bool isSkip = false;
  bool isEnable = false, isEnableSelectable = false;

 protected:
  void OnCreate() override { animator = object().Get<Animator>(); }
  void OnFrame() override;

  Ref<Animator> animator;

 private:
  float _currentActiveTime = 0;
};

class UIMessageImage : public UIMessageBase {
  COMPONENT(UIMessageImage, UIMessageBase)

  void Enable(bool enable) override;
  void EnableStart() override;
  void DisableEnd() override;

  Ref<Sprite> sprite;

 protected:
  void OnCreate() override;
};

class UIMessageSkeleton : public UIMessageBase {
  COMPONENT(UIMessageSkeleton, UIMessageBase)

  void Enable(bool enable) override;

  Ref<Skeleton> skeletonAnimation;
};

}  // namespace Tumbleroo::Game
