/*
 * Shows a village building as far as it is restored, with a label for what is still lacking.
 * InitInfo finds the table row, makes the UI and calls UpdateInfo, which splits what was earned
 * into the part held before and the part just won. It can draw the earlier state first, and
 * ProgressBuildingEffect then plays the way to the present one from the same stored counts. So
 * InitInfo and UpdateInfo have to come before the effect. A building is complete when both its
 * materials and its gold medals reach the number needed.
 */
#include "worldmap/village/restorable_building.h"

#include "engine/animation/particles.h"
#include "engine/input/collider.h"
#include "engine/scene/register.h"
#include "foundation/resources/resource_manager.h"
#include "screens/outgame_ui_manager.h"
#include "startup/userdata/master_lookups.h"
#include "startup/userdata/user_info_manager.h"
#include "worldmap/village/staging.h"

namespace Tumbleroo::OutGame {
namespace {

using IconState = uRestoreStateIcon::State;

constexpr float kPauseSeconds = 0.25f, kBuilderFadeSeconds = 0.5f;
/// By then the dust hides the site.
constexpr float kDustFramesBeforeChange = 4;

/// From 0, the bare site, to 4, nearly roofed.
int ProgressPicture(int materials, int needed) {
  constexpr int kFewestNeeded = 2;
  // A row for each number needed, a column for each number held.
  constexpr int kPictures[][6] = {{0, 3, 3}, {0, 2, 4, 4}, {0, 2, 3, 4, 4}, {0, 1, 2, 3, 4, 4}};
  // With 3 needed and 2 held, row 1 and column 2 give picture 4. Needs outside 2 to 5 have no row
  // and give the bare site, and the clamp keeps the column inside its row.
  const int row = needed - kFewestNeeded;
  return row >= 0 && row < std::ssize(kPictures) ? kPictures[row][std::clamp(materials, 0, needed)] : 0;
}

}  // namespace

REGISTER_COMPONENT(uRestoreStateIcon, FIELDS(lackMaterial, lackGoldMedal, buildComplete));

void uRestoreStateIcon::SetState(State state) {
  lackMaterial->SetActive(state == State::LACK_MATERIAL);
  lackGoldMedal->SetActive(state == State::LACK_GOLD_MEDAL);
}

REGISTER_COMPONENT(uRestorableMapBuildingUI, FIELDS(uiSetting_));

REGISTER_COMPONENT(uRestorableMapBuilding, FIELDS(buildingRoot_, ColliderPos_, ColliderSize_),
                   OPERATIONS(OnClickBuilding, InitBuildingCompleteParticleTime));

void uRestorableMapBuilding::OnCreate() {
  Collider& tapArea = object().GetOrAdd<Collider>();
  tapArea.offset = ColliderPos_;
  tapArea.size = ColliderSize_;
}

int uRestorableMapBuilding::TableId_() const {
  // The id is worked out once. A result of 0 is not taken as known, so the next call tries again.
  if (tableId_ > 0) return tableId_;
  // "Build_3-b(Clone)" becomes "3-b", and the letter turns into a number, so this looks up
  // building 2 of 3.
  const auto parts = Split(ReplaceAll(ReplaceAll(object().name, "Build_", ""), "(Clone)", ""), '-');
  if (parts.size() < 2 || parts[1].empty()) return 0;
  const auto row = MasterLookups::Building(ParseInt(parts[0]).value_or(0), parts[1].front() - 'a' + 1);
  return tableId_ = row ? row->id : 0;
}

void uRestorableMapBuilding::InitInfo() {
  if (!OutGameUIManager::Instance()) return;
  const auto row = MasterLookups::Building(TableId_());
  // A building that the table does not know is hidden and gets no UI, which makes UpdateInfo
  // return at once for it.
  if (!row) {
    object().SetActive(false);
    return Log::Warning("맵에 복구건물이 배치되어 있지만 테이블에는 정의 되어있지 않습니다. name : {0}", object().name);
  }
  CreateUIObject();
  // Needed before UpdateInfo, since IsComplete and the label read need_stage_num from it.
  tableInfo_ = *row;
  UpdateInfo(CurrentUser().villageRestoreInfo_.isShouldShowMapRestoreEFfect_);
}

void uRestorableMapBuilding::CreateUIObject() {
  // InitInfo can run again, and the UI made the first time is then kept.
  if (ui_) return;
  ui_ = ResourceManager::Instance->InstantiateBuildingUI<uRestorableMapBuildingUI>();
  Adopt(object(), ui_->object());
  uiSetting_ = ui_->uiSetting_;
}

void uRestorableMapBuilding::UpdateInfo(bool beforeMapBuildEffect) {
  if (!ui_) return;
  const VillageRestoreInfo& village = CurrentUser().villageRestoreInfo_;
  // Reads the stored id directly. That works because ui_ is made only after TableId_() has found a
  // row.
  const VillageRestoreInfo::Earned earned = village.GetAlreadyGotGoldMedalAndResource(tableId_);
  const bool justPlayed = CurrentUser().stageInfo_.lastOpenedStageID_ > 1 &&
                          VillageRestoreInfo::IsResourceStage(UserInfoManager::Instance()->LastPlayStageId, tableId_);
  // Capped by what was earned: the stage last played need not be the one last cleared.
  newGotResourceCount_ = justPlayed && earned.resources > 0 && village.IsGotNewResourceFromCurClearedStage();
  newGotGoldMedal_ = justPlayed && earned.goldMedals > 0 && village.IsGotNewGoldMedalFromCurClearedStage();
  alreadyGotResourceCount_ = earned.resources - newGotResourceCount_;
  alreadyGotMedal_ = earned.goldMedals - newGotGoldMedal_;

  const int materials = beforeMapBuildEffect ? alreadyGotResourceCount_ : earned.resources;
  const int medals = beforeMapBuildEffect ? alreadyGotMedal_ : earned.goldMedals;
  // The builders stay away when the effect is about to fade them in, or when it will complete the
  // building and they are not needed any more.
  const bool buildersAway =
      beforeMapBuildEffect && (newGotResourceCount_ > 0 || IsComplete(earned.resources, earned.goldMedals));
  uiSetting_.buildEffect_->object().SetActive(false);
  SetBuildingImage(materials, medals);
  for (const Ref<Widget>& builder : uiSetting_.builderObjList_)
    builder->object().SetActive(materials > 0 && !buildersAway);

  const bool complete = IsComplete(materials, medals);
  complete ? ShowComplete() : ShowLack(materials, medals);
  uiSetting_.getRewardIcon_->SetActive(complete && RewardStateOf(tableId_) == RewardState::Complete);
}

bool uRestorableMapBuilding::IsComplete(int materials, int medals) const {
  // The smaller of the two decides: with 3 needed, 3 materials and 2 medals are not enough.
  return std::min(materials, medals) >= tableInfo_.need_stage_num;
}

void uRestorableMapBuilding::ShowLack(int materials, int medals) {
  const int needed = tableInfo_.need_stage_num;
  // Materials come first. With 3 needed, 2 materials and 1 medal show 2/3 for materials; once
  // there are 3 materials, the label turns to medals and shows 1/3.
  uiSetting_.restoreStateIcon_->SetState(materials < needed ? IconState::LACK_MATERIAL : IconState::LACK_GOLD_MEDAL);
  uiSetting_.resourceCountLabel_->text =
      Format("[DC5A28]{0}[460000]/{1}[-]", materials < needed ? materials : medals, needed);
}

void uRestorableMapBuilding::ShowComplete() {
  uiSetting_.restoreStateIcon_->SetState(IconState::BUILD_COMPLETE);
  uiSetting_.noCompleteUIRoot_->SetActive(false);
}

void uRestorableMapBuilding::SetBuildingImage(int buildingGrade, int goldMedalCount) {
  // `buildingGrade` is the number of materials held. The test for more than 0 keeps a site without
  // materials from counting as complete when the row needs 0, as in a default row.
  const bool complete = buildingGrade > 0 && IsComplete(buildingGrade, goldMedalCount);
  buildingRoot_->SetActive(complete);
  uiSetting_.buildProgressImg_->object().SetActive(!complete);
  if (!complete) {
    uiSetting_.buildProgressImg_->sprite =
        LoadBulidProgressTexture(ProgressPicture(buildingGrade, tableInfo_.need_stage_num));
  } else if (Screens().MainKind() == eOutGameMainUIType::MU_MainMenu) {
    // The finished building gets its particles on the main menu alone.
    isBuildingComplete = true;
    CreateBuildingCompleteParticle();
  }
}

Image uRestorableMapBuilding::LoadBulidProgressTexture(int gotResourceCOunt) {
  // The pictures count from 0 and the file names from 1, so the bare site is "build_base_1".
  return ResourceManager::Instance->LoadBuildingTexture(Format("build_base_{0}", gotResourceCOunt + 1));
}

void uRestorableMapBuilding::CreateBuildingCompleteParticle() {
  // SetBuildingImage can run many times for a complete building, but the particles are made once.
  if (_buildingCompletedParticle) return;
  _buildingCompletedParticle = ResourceManager::Instance->InstantiateBuildingCompletedParticle();
  _buildingCompletedParticle->SetActive(false);
  Adopt(object(), *_buildingCompletedParticle);
  // The first wait is random and shorter than the later ones of 10 to 20 seconds, so buildings on
  // the same map tend not to start together.
  _buildingCompletedParticleTime = static_cast<float>(CosmeticChance().Range(1, 10));
}

void uRestorableMapBuilding::InitBuildingCompleteParticleTime() {
  _buildingCompletedParticleTime = static_cast<float>(CosmeticChance().Range(10, 20));
}

void uRestorableMapBuilding::OnFrame() {
  // Until the building has been shown complete there are no particles, and the timer stands still.
  if (!_buildingCompletedParticle) return;
  _buildingCompletedParticleTime -= Time::Delta();
  if (_buildingCompletedParticleTime > 0) return;
  _buildingCompletedParticle->SetActive(true);
  InitBuildingCompleteParticleTime();
}

void uRestorableMapBuilding::OnGetRewardComplete() {
  // Before CreateUIObject has run, uiSetting_ holds no icon to hide.
  if (ui_) uiSetting_.getRewardIcon_->SetActive(false);
}

void uRestorableMapBuilding::OnClickBuilding() {
  if (!OutGameUIManager::Instance()) return;
  const auto option = std::make_shared<BuildingRestoreInfoPopupUIOpenOption>();
  // Calls the method rather than reading the field, so the id is found even if InitInfo has not
  // run.
  option->restoreTableID_ = TableId_();
  Screens().OpenSubUI(eOutGameSubUIType::SU_BuildingRestoreInfoPopup, option);
  PlayVillageSound("button");
}

void uRestorableMapBuilding::ProgressBuildingEffect(std::function<void()> onEffectEnd) {
  StartRoutine(Co_ProgressBuildingEffect(std::move(onEffectEnd)));
}

Routine uRestorableMapBuilding::Co_ProgressBuildingEffect(std::function<void()> onEffectEnd) {
  // The two parts add up to all that was earned, as UpdateInfo last split it.
  const int materials = alreadyGotResourceCount_ + newGotResourceCount_, medals = alreadyGotMedal_ + newGotGoldMedal_;
  if (IsComplete(materials, medals)) {
    co_await BuildStep(materials, medals);
    PlayVillageSound("build-complete");
    ShowComplete();
    uiSetting_.getRewardIcon_->SetActive(CurrentUser().villageRestoreInfo_.IsEnableGetReward(tableId_));
  } else {
    const bool lacksMaterial = materials < tableInfo_.need_stage_num;
    // The dust plays just for a new material that leaves more to gather. When the last material
    // arrives but medals are lacking, the picture stays the same: with 3 needed, 2 and 3 materials
    // both give picture 4.
    if (lacksMaterial && newGotResourceCount_ > 0) co_await BuildStep(materials, medals);
    ShowLack(materials, medals);
    co_await BringInBuilders();
    if (!lacksMaterial) co_await Seconds(kPauseSeconds);
  }
  co_await Seconds(kPauseSeconds);
  // The callback runs while the effect's screen is still open; closing that comes last.
  if (onEffectEnd) onEffectEnd();
  Screens().CloseSubUI(eOutGameSubUIType::SU_BuildingRestoreEffect);
}

Routine uRestorableMapBuilding::BuildStep(int materials, int medals) {
  WidgetSpriteAnimation& dust = *uiSetting_.buildEffect_;
  PlayVillageSound("build-progress");
  dust.object().scale = Vec2(1);
  ShowFromStart(dust);
  // At 20 frames a second the picture changes after 0.2 seconds, in the middle of the dust.
  co_await Seconds(kDustFramesBeforeChange / static_cast<float>(dust.frameRate));
  SetBuildingImage(materials, medals);
  // The caller shows its label or builders after this, so they appear once the dust has ended.
  co_await Until([&] { return !dust.isPlay; });
}

Routine uRestorableMapBuilding::BringInBuilders() {
  // UpdateInfo may have hidden the builders, so they are switched on here and their alpha rises
  // from 0 to 1 in half a second.
  co_await EveryFrameFor(kBuilderFadeSeconds, [this](float t) {
    for (const Ref<Widget>& builder : uiSetting_.builderObjList_) {
      builder->object().SetActive(true);
      builder->color = Color::White().WithAlpha(t);
    }
  });
}

// Makes the building as a still picture under `parent`, with its texture animations switched off.
// The result is null when there is no object for that chapter and number, so callers have to check
// it.
Object* MakeBuildingPicture(const mst_village_restore& row, Object& parent) {
  Object* picture =
      ResourceManager::Instance->InstantiateBuildingObject<uRestorableMapBuilding>(row.chapter, row.build_num);
  if (!picture) return nullptr;
  Adopt(parent, *picture);
  for (uTextureAnimation* animation : picture->GetAllInChildren<uTextureAnimation>()) animation->SetEnabled(false);
  return picture;
}

}  // namespace Tumbleroo::OutGame
