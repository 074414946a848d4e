#pragma once

#include "engine/animation/curve.h"
#include "engine/render/sprite.h"
#include "foundation/prelude.h"

namespace Tumbleroo::OutGame {

/// Bars the way out of its piece's chapter until the player's figure has moved on.
class MapChapterLock : public Component {
  COMPONENT(MapChapterLock, Component)

  /// Shows or hides it, by where the figure stands.
  void Init();
  /// The locked look; `chapter` is the one that it guards.
  void InitActive(int chapter);
  /// For the caller to run. It leaves the lock faded out, but active.
  Routine Co_StartChapterOpenEffect();
  Routine Co_StartUnlockEffect();

 private:
  Ref<Object> bgObj_, effectImg_, lightEffect_;
  Ref<Sprite> lockImg_;
  Ref<Panel> root_;
  float lockSizeUpEffectDuration_ = 0.5f, unlocSizeUpEffectDuration_ = 0.5f, rootFadeOutDuration_ = 0.5f;
  float delayBeforeBounce_ = 0.25f, delaybeforeUnlock_ = 0.25f, delayAfterUnlock_ = 0.25f;
  Curve sizeupEffectCurve_, unlockSizeUpEffectCurve_;
  /// How much more it grows once it is open.
  float destUnLockImgScale_ = 1.25f;
};

}  // namespace Tumbleroo::OutGame
