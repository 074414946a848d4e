/*
 * Runs three village effects: winnings that fly into a building, a flash over a finished building,
 * and a chest that opens into white. Opening a screen stops the routines of an earlier opening and
 * starts anew; the first effect may instead leave the play to the map building. When the play is
 * over the screen closes itself, and the caller hears of it through a callback in the open option.
 * A part begun with StartRoutine runs alongside the rest, while one under co_await holds up what
 * follows, so the order of these calls is the timing.
 */
#include "worldmap/village/restore_effects.h"

#include "engine/scene/register.h"
#include "screens/outgame_ui_manager.h"
#include "startup/userdata/master_lookups.h"
#include "worldmap/village/restorable_building.h"
#include "worldmap/village/staging.h"

namespace Tumbleroo::OutGame {

REGISTER_COMPONENT(suBuildingRestoreEffect, FIELDS(resourceImg_, resourceEffect_, goldMedalEffect_,
                                                   notUseForEffectRoot_, useForEffectRoot_, moveCurve_, testEffect_));

void suBuildingRestoreEffect::OnOpened(UIOption option) {
  Base::OnOpened(std::move(option));
  Init();
}

void suBuildingRestoreEffect::OnFrame() {
  if (std::exchange(testEffect_, false)) Init();
}

// Every way through ends in OnAllEffectEnd: at once when there is no option, no active building or
// no effect type, otherwise after the flights or the building's own progress. A caller that waits
// for its callback is therefore not left hanging when there is nothing to show.
void suBuildingRestoreEffect::Init() {
  using enum MapBuildingRestoreEffectType;
  StopAllRoutines();
  const auto option = OptionAs<BuildingRestoreEffectUIOpenOption>(openOption_);
  uRestorableMapBuilding* building = option ? option->building_.get() : nullptr;
  if (!building || !building->object().IsActive() || option->effectType_ == None) return OnAllEffectEnd();

  const VillageRestoreInfo& village = CurrentUser().villageRestoreInfo_;
  const bool material = village.IsGotNewResourceFromCurClearedStage();
  const bool medal = village.IsGotNewGoldMedalFromCurClearedStage();
  notUseForEffectRoot_->SetActive(false);
  useForEffectRoot_->SetActive(true);
  Park(resourceEffect_, material);
  Park(goldMedalEffect_, medal);
  if (material) ShowMaterial(*building);

  // Taken only past the early return. OnAllEffectEnd gives it back, or OnDeactivate if the screen
  // is switched off midway.
  hold_ = Screens().HoldInput(object().name + "-Co_StartEffect");
  if (option->effectType_ == Building) {
    building->ProgressBuildingEffect(Guarded([this] { OnAllEffectEnd(); }));
  } else {
    StartRoutine(Co_StartEffect(building->object().WorldPosition(), material, medal));
  }
}

void suBuildingRestoreEffect::Park(const RestoreEffectInfo& flight, bool used) {
  Adopt(used ? *useForEffectRoot_ : *notUseForEffectRoot_, *flight.positionRoot_);
  flight.imgRoot_->SetActive(false);
  flight.completeEffect_->object().SetActive(false);
}

void suBuildingRestoreEffect::ShowMaterial(const uRestorableMapBuilding& building) {
  // Without a row an empty record stands in. If no slot carries the stage just cleared, the sprite
  // keeps its former picture.
  const auto slots = ResourceSlots(MasterLookups::Building(building.TableId_()).value_or(mst_village_restore()));
  const auto slot =
      std::ranges::find(slots, CurrentUser().stageInfo_.curClearedStageInfo_.stage_idx, &ResourceSlot::stage);
  if (slot != slots.end()) resourceImg_->sprite = slot->image;
}

Routine suBuildingRestoreEffect::Co_StartEffect(Vec2 building, bool material, bool medal) {
  if (material && medal) StartRoutine(Co_StartGetEffect(resourceEffect_, building));
  // With both winnings the material flies alongside, and the medal's flight alone decides when the
  // effect ends. With neither, the end comes at once.
  if (material || medal) co_await Co_StartGetEffect(medal ? goldMedalEffect_ : resourceEffect_, building);
  OnAllEffectEnd();
}

Routine suBuildingRestoreEffect::Co_StartGetEffect(RestoreEffectInfo info, Vec2 building) {
  constexpr float kScaleSeconds = 0.5f, kMoveSeconds = 0.45f, kRestSeconds = 1;
  constexpr float kGrown = 1.2f, kShrunk = 0.8f;
  // The pictures stand this far above the root that moves.
  constexpr Vec2 kPictureHeight{0, 100};
  const auto scale = [root = info.scaleRoot_](float from, float to) {
    return EveryFrameFor(kScaleSeconds, [=](float t) { root->scale = Vec2(Lerp(from, to, t)); });
  };

  info.imgRoot_->SetActive(true);
  info.scaleRoot_->position = {};
  co_await scale(1, kGrown);
  // Not awaited, so the picture shrinks while it moves. The move takes 0.45 s and the shrinking
  // 0.5 s; the picture is hidden before the last 0.05 s of it.
  StartRoutine(scale(kGrown, kShrunk));

  PlayVillageSound("build-collect");
  Object& mover = *info.positionRoot_;
  // Both ends are fixed before the first step, since the mover's own transform changes as it
  // flies. The height is taken off so that the picture, not its root, lands on the building: (300,
  // 500) becomes (300, 400).
  const Vec2 origin = mover.position, goal = mover.WorldTransform().Inverse().ApplyToVector(building) - kPictureHeight;
  co_await EveryFrameFor(kMoveSeconds,
                         [&](float t) { mover.position = Lerp(origin, goal, Clamp01(moveCurve_.Evaluate(t))); });

  info.imgRoot_->SetActive(false);
  WidgetSpriteAnimation& burst = *info.completeEffect_;
  ShowFromStart(burst);
  // The burst's length plus a rest: 12 frames at 24 a second give 0.5 + 1 = 1.5 s.
  co_await Seconds(static_cast<double>(burst.spriteList.size()) / burst.frameRate + kRestSeconds);
}

void suBuildingRestoreEffect::OnAllEffectEnd() {
  // Taken first, because closing may open this screen again.
  const auto option = OptionAs<BuildingRestoreEffectUIOpenOption>(openOption_);
  hold_.Release();
  Screens().CloseSubUI(this);
  if (option && option->onEffectEnd_) option->onEffectEnd_();
}

REGISTER_COMPONENT(suBuildingRestoreCompleteEffect, FIELDS(buildingObjRoot_, fadeInOutRoot_, fadeInDuration_));

void suBuildingRestoreCompleteEffect::OnOpened(UIOption option) {
  Base::OnOpened(option);
  StopAllRoutines();
  buildingObjRoot_->DestroyChildren();
  StartRoutine(Play(OptionAs<BuildingRestoreCompleteEffectUIOpenOption>(option)));
}

// The shared pointer keeps the option alive through the waits. At the default fade of 0.2 s the
// whole takes 0.2 + 2.25 + 0.2 = 2.65 s, with or without a building to flash.
Routine suBuildingRestoreCompleteEffect::Play(std::shared_ptr<BuildingRestoreCompleteEffectUIOpenOption> option) {
  constexpr float kShowSeconds = 2.25f;
  co_await EveryFrameFor(fadeInDuration_, [this](float t) { fadeInOutRoot_->alpha = t; });
  if (const auto row = MasterLookups::Building(option ? option->restoreTableId_ : 0)) StartRoutine(Flash(*row));
  co_await Seconds(kShowSeconds);
  co_await EveryFrameFor(fadeInDuration_, [this](float t) { fadeInOutRoot_->alpha = 1 - t; });
  Screens().CloseSubUI(this);
  // Emptied as it is called, so the same option cannot fire twice.
  if (option && option->onEffectEnd_) std::exchange(option->onEffectEnd_, nullptr)();
}

Routine suBuildingRestoreCompleteEffect::Flash(mst_village_restore row) {
  constexpr float kFlashSeconds = 0.25f;
  const Object* building = MakeBuildingPicture(row, *buildingObjRoot_);
  if (!building) co_return;
  // The copy fades out as a flash and uncovers the plain picture. It stays on, transparent, until
  // the next opening clears the root.
  Object& copy = building->Clone(buildingObjRoot_.get());
  copy.name = "BuildingEffect";
  PlayVillageSound("build-complete");
  co_await EveryFrameFor(kFlashSeconds, [pictures = copy.GetAllInChildren<Sprite>()](float t) {
    for (Sprite* picture : pictures) {
      picture->flash = 1;
      picture->color.a = 1 - t;
    }
  });
}

REGISTER_COMPONENT(suChestOpenEffect,
                   FIELDS(chest_, whiteBlinder_, chestEffectRoot_, confettiEffect_, whiteBlinderFadeInOutEffectCurve_,
                          whiteBlinderEffectDelay_, whiteBlinderFadeInOutDuration_, test_));

void suChestOpenEffect::OnOpened(UIOption option) {
  Base::OnOpened(std::move(option));
  StopAllRoutines();
  StartRoutine(StartEffect());
}

void suChestOpenEffect::OnFrame() {
  if (!std::exchange(test_, false)) return;
  const auto option = std::make_shared<ChestOpenEffectUIOpenOption>();
  option->onWhiteFadeInEnd_ = [] { Log::Info("OnWhiteFadeInEnd"); };
  OnOpened(option);
}

// Puts back what an earlier run changed, as Flash leaves the chest hidden and the confetti on. The
// sound keeps its own delay and does not wait for the chest.
Routine suChestOpenEffect::StartEffect() {
  constexpr float kSoundDelaySeconds = 0.5f;
  chestEffectRoot_->SetActive(true);
  confettiEffect_->SetActive(false);
  whiteBlinder_->object().SetActive(false);
  chest_->Open(Guarded([this] { StartRoutine(Flash()); }));
  co_await Seconds(kSoundDelaySeconds);
  PlayVillageSound("chapter-open");
}

Routine suChestOpenEffect::Flash() {
  co_await Seconds(whiteBlinderEffectDelay_);
  whiteBlinder_->object().SetActive(true);
  co_await FadeWhite(0, 1);
  // The chest goes and the caller's content comes while the white is full, so the swap is not
  // seen.
  chestEffectRoot_->SetActive(false);
  const auto option = OptionAs<ChestOpenEffectUIOpenOption>(openOption_);
  if (option && option->onWhiteFadeInEnd_) option->onWhiteFadeInEnd_();
  co_await FadeWhite(1, 0);
  confettiEffect_->SetActive(true);
  Screens().CloseSubUI(this);
}

Routine suChestOpenEffect::FadeWhite(float from, float to) {
  // Captured by value, because FadeWhite has returned before the frames run. One curve serves both
  // ways: where it gives 0.8, the alpha is 0.8 going up and 0.2 coming down.
  return EveryFrameFor(whiteBlinderFadeInOutDuration_, [=, this](float t) {
    whiteBlinder_->color = Color::White().WithAlpha(Lerp(from, to, whiteBlinderFadeInOutEffectCurve_.Evaluate(t)));
  });
}

}  // namespace Tumbleroo::OutGame
