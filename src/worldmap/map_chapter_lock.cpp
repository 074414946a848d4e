/*
 * Shows a lock on a map piece while the player's figure stands in that piece's chapter or an
 * earlier one, and plays its opening. The chapter is read from the parents, so Init must run after
 * the object has been placed under its piece. The opening runs strictly in sequence: the closed
 * lock grows with its glow, the picture changes, the open lock grows further, and the root fades
 * out.
 */
#include "worldmap/map_chapter_lock.h"

#include "engine/scene/register.h"
#include "foundation/sound/sound_manager.h"
#include "startup/userdata/user_info_manager.h"
#include "worldmap/map_piece.h"
#include "worldmap/stage_effects.h"

namespace Tumbleroo::OutGame {
namespace {

constexpr float kGrownScale = 2, kSmallGlow = 0.5f;

}  // namespace

REGISTER_COMPONENT(MapChapterLock,
                   FIELDS(bgObj_, lockImg_, effectImg_, lockSizeUpEffectDuration_, sizeupEffectCurve_,
                          unlocSizeUpEffectDuration_, unlockSizeUpEffectCurve_, destUnLockImgScale_, delayBeforeBounce_,
                          delaybeforeUnlock_, delayAfterUnlock_, lightEffect_, root_, rootFadeOutDuration_));

void MapChapterLock::Init() {
  const MapPiece* piece = object().GetInParents<MapPiece>();
  // On a piece of chapter 3, a figure in chapter 3 leaves the lock shown and named for chapter 4,
  // while a figure in chapter 4 hides it.
  const bool locked =
      piece && MapLayout::ChapterOf(CurrentUser().stageInfo_.CharStandingStageID()) <= piece->GetChapterID();
  object().SetActive(locked);
  if (locked) InitActive(piece->GetChapterID() + 1);
}

void MapChapterLock::InitActive(int chapter) {
  object().name = Format("MapChapterLock:{0}", chapter);
  bgObj_->SetActive(true);
  effectImg_->scale = Vec2(kSmallGlow);
  effectImg_->SetActive(false);
  lockImg_->object().scale = Vec2(1);
  lockImg_->sprite = "icon_lock1";
}

Routine MapChapterLock::Co_StartChapterOpenEffect() {
  Log::Info("StartChapterOpenEffect() start");
  SoundManager::Instance()->PlayFx("chapter-open");
  object().SetActive(true);
  co_await Co_StartUnlockEffect();
}

Routine MapChapterLock::Co_StartUnlockEffect() {
  Object& lock = lockImg_->object();
  bgObj_->SetActive(false);
  effectImg_->SetActive(true);
  lock.SetActive(true);
  lightEffect_->SetActive(false);
  // A finished run leaves the root at alpha 0, so a replay has to bring it back first.
  root_->alpha = 1;
  co_await EveryFrameFor(lockSizeUpEffectDuration_, [this](float t) {
    lockImg_->object().scale = Vec2(Lerp(1.0f, kGrownScale, sizeupEffectCurve_.Evaluate(t)));
    effectImg_->scale = Vec2(Lerp(kSmallGlow, 1.0f, sizeupEffectCurve_.Evaluate(t)));
  });
  co_await Seconds(delayBeforeBounce_);

  effectImg_->SetActive(false);
  lockImg_->sprite = "icon_lock2";
  lightEffect_->SetActive(true);
  co_await EveryFrameFor(unlocSizeUpEffectDuration_, [this](float t) {
    // With the default factor of 1.25, the scale goes from 2 to 2.5 as the curve rises from 0 to
    // 1.
    lockImg_->object().scale =
        Vec2(kGrownScale * Lerp(1.0f, destUnLockImgScale_, unlockSizeUpEffectCurve_.Evaluate(t)));
  });
  co_await Seconds(delaybeforeUnlock_ + delayAfterUnlock_);
  co_await EveryFrameFor(rootFadeOutDuration_, [this](float t) { root_->alpha = 1 - t; });
}

}  // namespace Tumbleroo::OutGame
