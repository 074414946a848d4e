// What the main menu plays back when it opens, link by link.
#include "foundation/sound/sound_manager.h"
#include "masterdata/data_manager.h"
#include "screens/framework/signal.h"
#include "screens/main_menu/mu_main_menu.h"
#include "screens/outgame_ui_manager.h"
#include "screens/tutorial/outgame_tutorial_manager.h"
#include "startup/stage_manager.h"
#include "startup/userdata/user_info_manager.h"
#include "worldmap/map.h"
#include "worldmap/map_chapter_lock.h"
#include "worldmap/map_character.h"
#include "worldmap/map_piece.h"
#include "worldmap/map_stage_info.h"
#include "worldmap/stage_effects.h"
#include "worldmap/village/restorable_building.h"

namespace Tumbleroo::OutGame {
namespace {

using Sub = eOutGameSubUIType;
using Tutorials = OutGameTutorialManager;

// In seconds.
constexpr float kBeforeMedal = 0.3f, kBeforeFirstChapterReward = 0.25f, kBeforeNextStage = 1.3f, kAfterNextStage = 0.5f;
constexpr int kRewardWaiting = 1;

UserStageInfo& Stages() { return CurrentUser().stageInfo_; }
// Zero or less means that no stage has been played; CheckAndDoMapBuildingRestoreEffect tests for
// that.
int LastPlayedStage() { return UserInfoManager::Instance()->LastPlayStageId; }
// True while the figure stands short of the newest stage: standing on 12 with 13 open gives true,
// standing on 13 gives false. The answer changes once the figure counts as having moved, so
// routines that wait in between take it beforehand.
bool IsNewStageOpen() { return Stages().CharStandingStageID() < Stages().lastOpenedStageID_; }

// Both halves of the building effect open the same screen and differ in `type`. The end is
// reported through the option, not through the screen's close action.
void OpenBuildingEffect(MapBuildingRestoreEffectType type, MapStageInfo* button, uRestorableMapBuilding* building,
                        std::function<void()> onEnd) {
  const auto option = std::make_shared<BuildingRestoreEffectUIOpenOption>();
  option->stageObj_ = button;
  option->building_ = building;
  option->effectType_ = type;
  option->onEffectEnd_ = std::move(onEnd);
  Screens().OpenSubUI(Sub::SU_BuildingRestoreEffect, option);
}

}  // namespace

// The stage buttons.

// Buttons are made as they are now; this puts back how they were, for the effects to change.
Routine muMainMenu::InitStageEffect() {
  if (effects_->isAllMapInitEffectEnd_) co_return;
  // An id is set to 0 once its button has been handled, and the loop asks again each frame because
  // buttons may not exist yet. With 12 cleared and 13 opened, finding only button 12 leaves the
  // loop running for 13.
  int cleared = Stages().curClearedStageInfo_.stage_idx, opened = Stages().lastOpenedStageID_;
  while (!effects_->isMapStageEffectEnd_ && (cleared != 0 || opened != 0)) {
    if (MapStageInfo* button = StageButton(cleared)) {
      // The old grade is shown first. After an improvement from 1 to 3 the button shows 1 until
      // the medal flash in Co_CheckAndDoStageEffect changes it to 3.
      button->UpdateStageImage_Cleared(Stages().curClearedStageInfo_BeforeUpdate_.grade);
      cleared = 0;
    }
    if (MapStageInfo* button = StageButton(opened)) {
      button->UpdateStageImage(!IsNewStageOpen());
      opened = 0;
    }
    co_await NextFrame();
  }
}

// The building step looks through the map's objects, so the chain may start only once the map has
// finished making them. Input is held for that time and released before the first screen of the
// chain can open.
Routine muMainMenu::InitMapEffect() {
  const InputHold hold = Screens().HoldInput(object().name + "-InitMapEffect");
  co_await Until([this] { return mapController_->IsCreateMapDecorObjectEnd(); });
  hold.Release();
  ProgressMapEffect();
}

// Three ways lead on to the popups and the walk: through the building effects, through the puzzle
// piece screen, or directly. When a building effect takes over, the puzzle check is passed over. A
// resent result that is accepted enters here a second time, so the effects below need their own
// marks against playing twice.
void muMainMenu::ProgressMapEffect() {
  if (CheckAndDoMapBuildingRestoreEffect()) return;
  const Action next = WhileOpen([this] { CheckPopupAndCharacterMoveAndOpenStageReadyUI(); });
  if (!Screens().CheckAndOpenCharacterPuzzleGetUI(eGoodsType::CharSpecialPiece, PuzzleFXType::Normal, next)) next();
}

// Runs beside the chain, which does not wait for it. It plays the medal flash first and then the
// flash of the new stage.
Routine muMainMenu::Co_CheckAndDoStageEffect() {
  const Ref<MapStageInfo> cleared = StageButton(Stages().curClearedStageInfo_.stage_idx);
  if (effects_->isAllMapInitEffectEnd_ || effects_->isMapStageEffectEnd_ || !cleared) co_return;
  // Taken before the first wait, because the figure may move on while the medal flash plays.
  const bool opensStage = IsNewStageOpen();
  const int grade = Stages().curClearedStageInfo_.grade;

  // Only a better grade gets a flash: 1 to 3 does, 3 to 3 or 3 to 2 does not.
  if (Stages().curClearedStageInfo_BeforeUpdate_.grade < grade) {
    co_await Seconds(kBeforeMedal);
    co_await PlayFlash(stageMedalChangeEffect_, cleared->object().WorldPosition(),
                       [cleared, grade] { cleared->UpdateStageImage_Cleared(grade); });
  }
  const Ref<MapStageInfo> opened = StageButton(Stages().lastOpenedStageID_);
  if (!opened) co_return;
  if (opensStage)
    co_await PlayFlash(stageOpenEffect_, opened->object().WorldPosition(), [opened] { opened->UpdateOpenState(); });
  // This also ends the loop in InitStageEffect, which would otherwise put the old look back, and
  // it keeps a second ProgressMapEffect from playing the flashes again.
  effects_->isMapStageEffectEnd_ = true;
}

Routine muMainMenu::PlayFlash(Ref<StageFlash> flash, Vec2 worldPos, Action onChange) {
  // A restart would drop the end for which another link waits, with input held.
  co_await Until([flash] { return !flash->IsPlaying(); });
  const InputHold hold = Screens().HoldInput(object().name + "-" + flash->object().name);
  flash->StartEffect(worldPos, std::move(onChange), nullptr);
  // The routine stays until the flash is over, so that `hold` covers all of it and a caller that
  // awaits this can rely on its end.
  co_await Until([flash] { return !flash->IsPlaying(); });
}

// The village.

bool muMainMenu::CheckAndDoMapBuildingRestoreEffect() {
  // Started without waiting and before the tests, so the stage buttons get their flashes whether
  // or not a building has something to show.
  StartRoutine(Co_CheckAndDoStageEffect());
  if (!CurrentUser().villageRestoreInfo_.isShouldShowMapRestoreEFfect_ || LastPlayedStage() <= 0) return false;
  for (uRestorableMapBuilding* building : mapController_->GetRestorableBuildingObjectListInScroll()) {
    // The first building on the list that draws on the last played stage gets the effect; others
    // are not looked at in this run. True tells ProgressMapEffect that the building effects now
    // carry the chain.
    if (!VillageRestoreInfo::IsResourceStage(LastPlayedStage(), building->TableId_())) continue;
    StartMapBuildingInsertEffect(building);
    return true;
  }
  return false;
}

void muMainMenu::StartMapBuildingInsertEffect(Ref<uRestorableMapBuilding> building) {
  MapStageInfo* button = StageButton(LastPlayedStage());
  if (!button) return;
  OpenBuildingEffect(MapBuildingRestoreEffectType::InsertResourceNGoldMedal, button, building,
                     WhileOpen([this, building] { OnEndMapBuildingRestoringInsertEffect(building); }));
}

void muMainMenu::OnEndMapBuildingRestoringInsertEffect(Ref<uRestorableMapBuilding> building) {
  VillageRestoreInfo& village = CurrentUser().villageRestoreInfo_;
  // Cleared after the first half, so that another ProgressMapEffect does not insert the same
  // resources again.
  village.isShouldShowMapRestoreEFfect_ = false;
  // Only the first building in the table has tutorials tied to its restoring. The reward tutorial
  // is added when its reward is still waiting.
  if (building->TableId_() == DataManager::Getmst_village_restores().front().id) {
    Tutorials::BroadCastEvent_TutorialOpen(eTutoOpenID::First_Restore_Effect_End);
    Tutorials::BroadCastEvent_TutorialStepStart(eTutoStepStartEvent::After_RestoreEffect);
    if (village.GetTotalVillageRestoreInfo(building->TableId_()).reward_flag == kRewardWaiting)
      Tutorials::BroadCastEvent_TutorialOpen(eTutoOpenID::First_Restore_Reward);
  }
  StartRoutine(Co_StartCheckAndDoMapBuildingRestoreEffect(building));
}

Routine muMainMenu::Co_StartCheckAndDoMapBuildingRestoreEffect(Ref<uRestorableMapBuilding> building) {
  // The insert effect's screen and anything the tutorial events have opened must be gone first,
  // since the second half opens on the same sub layer.
  co_await Until([this] { return Screens().CurMainUI_ == this && !Screens().CurSubUI_ && !Screens().CurPopUpUI_; });
  OpenBuildingEffect(MapBuildingRestoreEffectType::Building, StageButton(LastPlayedStage()), building,
                     WhileOpen([this, building] { OnEndAllBuildingRestoreEffect(building); }));
}

void muMainMenu::OnEndAllBuildingRestoreEffect(Ref<uRestorableMapBuilding> building) {
  if (CurrentUser().villageRestoreInfo_.IsNeedGoldMedal(building->TableId_())) {
    Tutorials::BroadCastEvent_TutorialOpen(eTutoOpenID::Lack_Of_Score);
    Tutorials::BroadCastEvent_TutorialStepStart(eTutoStepStartEvent::After_Map_NeedScore);
  }
  const Action next = WhileOpen([this] { StartRoutine(Co_MoveScrollFromBuildingToLastPlayedStage()); });
  // An unfinished building goes straight on. A finished one first shows its info popup, which
  // receives `next` as its end.
  if (!building->isBuildingComplete) return next();
  const auto option = std::make_shared<BuildingRestoreInfoPopupUIOpenOption>();
  option->restoreTableID_ = building->TableId_();
  option->openForRestoreEffect_ = true;
  option->enablePlayBtn = false;
  option->onEndDel = next;
  Screens().OpenSubUI(Sub::SU_BuildingRestoreInfoPopup, option);
}

// Does no scrolling itself: it waits until no tutorial runs and the game's time is moving, then
// joins the common way to the popups.
Routine muMainMenu::Co_MoveScrollFromBuildingToLastPlayedStage() {
  co_await Until([] { return !Tutorials::IsTutorialRunning() && Time::Scale() > 0; });
  CheckPopupAndCharacterMoveAndOpenStageReadyUI();
}

// The way to the next stage.

void muMainMenu::CheckPopupAndCharacterMoveAndOpenStageReadyUI() {
  // The walk is the `onEnd` of the popup chain, so it starts in the pass that finds nothing left
  // to show.
  CheckPopupAndDisplay([this] { StartRoutine(Co_CheckAndCharacterMoveAndOpenStageReadyUI()); });
}

Routine muMainMenu::Co_CheckAndCharacterMoveAndOpenStageReadyUI() {
  const InputHold hold = Screens().HoldInput(object().name + "-Co_CheckAndCharacterMoveAndOpenStageReadyUI");
  co_await Co_CheckChapterOpenAndCharacterMove();
  // The review request, and a quest screen under it, must take input.
  hold.Release();
  const Signal reviewed;
  // The signal is awaited only if the popup was shown. Without a popup nothing would raise it, and
  // the routine would wait for ever.
  if (IsNewStageOpen() &&
      Screens().CheckAndShowReviewRequestPopup(Stages().curClearedStageInfo_.stage_idx, reviewed.Raiser())) {
    // This routine's own hold is gone, but others may still be in force, such as that of a flash
    // playing beside the chain.
    const InputHold lift = Screens().LiftInputBlocker(object().name + "-Review");
    co_await reviewed.Raised();
  }
  using Result = StageManager::StageResult;
  // Read and reset in one step, so the ready screen opens once for a played stage and not again
  // when the chain runs another time.
  if (std::exchange(StageManager::Instance()->LastPlayedStageResult, Result::None) == Result::Success_Next)
    StartRoutine(Co_OpenStageReadyUI_AfterCharMoveEnd());
}

// Order matters: the lock opens and the reward shows while the map is still at the old chapter,
// then the view jumps, and the quest check and the walk come last. If one of the three buttons is
// not on the map, all of this is skipped and the caller goes on.
Routine muMainMenu::Co_CheckChapterOpenAndCharacterMove() {
  const Ref<MapStageInfo> cleared = StageButton(Stages().curClearedStageInfo_.stage_idx);
  const Ref<MapStageInfo> standing = StageButton(Stages().CharStandingStageID());
  const Ref<MapStageInfo> lastOpened = StageButton(Stages().lastOpenedStageID_);
  if (effects_->isAllMapInitEffectEnd_ || !cleared || !standing || !lastOpened) co_return;
  // Both are taken before the jump moves the figure. If stage 20 ends chapter 1, going from 20 to
  // 21 makes both true; going from 12 to 13 inside a chapter makes only the first true.
  const bool opensStage = IsNewStageOpen(), opensChapter = standing->ChapterId() < lastOpened->ChapterId();

  if (opensChapter) co_await Co_CheckAndShowChapterOpenEffect(standing->ChapterId());
  if (std::exchange(Stages().shouldShowFirstChapterRewardPopup_, false)) co_await ShowFirstChapterRewardPopup();
  if (opensChapter) co_await JumpToNewChapter(cleared, lastOpened);

  const Action walk = WhileOpen([=, this] {
    // `isMapCharacterEnd_` is read when the walk is due, which may be only after a quest screen
    // has closed, not when the lambda is made.
    if (opensStage && !effects_->isMapCharacterEnd_)
      StartMoveCharacterAndLockMove(*standing, *lastOpened, mapCharacterMoveDelay_);
  });
  // With a new stage open, the quest is looked up by the stage the figure is leaving, otherwise by
  // the one just played. An opened quest screen starts the walk on closing; without one it starts
  // here.
  if (!CheckQuestCompleteAndOpenQuestUiIfComplete(opensStage ? standing->stageId : LastPlayedStage(), walk)) walk();
}

Routine muMainMenu::Co_CheckAndShowChapterOpenEffect(int standingChapter) {
  // Chapters count from 1 and pieces from 0, so this is the last piece of the chapter. With 4
  // pieces to a chapter, chapter 2 would have pieces 4 to 7 and this would give 7.
  const MapPiece* piece = mapController_->GetCreatedMapPieceObject(MapLayout::kPiecesPerChapter * standingChapter - 1);
  const Ref<MapChapterLock> lock = piece ? piece->object().GetInChildren<MapChapterLock>() : nullptr;
  if (!lock) co_return;
  mapController_->MoveScroll_TeleportWithGoalWorldPosition(lock->object().WorldPosition());
  co_await lock->Co_StartChapterOpenEffect();
  lock->object().SetActive(false);
  co_await Co_CheckAndStartChapterOpenDialog();
}

Routine muMainMenu::Co_CheckAndStartChapterOpenDialog() {
  const auto option = std::make_shared<ChapterOpenDialogueUIOpenOption>();
  option->chapterId_ = MapLayout::ReachedChapter();
  // The dialogue belongs to a chapter reached for the first time: coming from chapter 2 into 3
  // shows it for 3, while a previous stage already in 3 shows nothing.
  if (MapLayout::ChapterOf(Stages().PreCharStandingStageID()) >= option->chapterId_) co_return;
  const Signal closed;
  // If the screen cannot be opened, the signal is raised at once, so the wait below still ends.
  WhenClosed(Screens().OpenSubUI(Sub::SU_ChapterOpenDialogue, option), closed.Raiser());
  co_await closed.Raised();
}

Routine muMainMenu::ShowFirstChapterRewardPopup() {
  co_await Seconds(kBeforeFirstChapterReward);
  // The caller holds input during the whole sequence, and the player must be able to close this
  // popup.
  const InputHold lift = Screens().LiftInputBlocker(object().name + "-ShowFirstChapterRewardPopup");
  SoundManager::Instance()->PlayFx("congratulation");
  const Signal closed;
  WhenClosed(Screens().OpenPopUpUI(eOutGamePopUpUIType::POP_FirstChapterReward), closed.Raiser());
  co_await closed.Raised();
}

// Between chapters the figure is set down on the new stage instead of walking. The buttons get
// their final look here, so the stage effect is marked as ended and is not played on top of it.
Routine muMainMenu::JumpToNewChapter(Ref<MapStageInfo> cleared, Ref<MapStageInfo> lastOpened) {
  mapController_->MoveScroll_TeleportWithGoalWorldPosition(lastOpened->object().WorldPosition());
  mapCharacter_->TeleportToStage_ByStageId(lastOpened->stageId);
  cleared->UpdateStageImage(true);
  lastOpened->UpdateOpenState();
  effects_->isMapStageEffectEnd_ = true;
  // Started, not awaited, so that the end of the move is handled while the flash plays; the last
  // line then waits for it. It needs no change action because the button has already been updated.
  const RoutineHandle flash =
      StartRoutine(PlayFlash(stageMedalChangeEffect_, lastOpened->object().WorldPosition(), nullptr));
  OnMapCharacterMoveEnd();
  co_await flash;
}

Routine muMainMenu::Co_OpenStageReadyUI_AfterCharMoveEnd() {
  const std::string caller = object().name + "-Co_OpenStageReadyUI_AfterCharMoveEnd";
  const InputHold hold = Screens().HoldInput(caller);
  co_await Seconds(kBeforeNextStage);
  // Selected before the screen opens, so that the newest stage is already chosen when it does.
  // Input stays held for half a second beyond that.
  StageManager::Instance()->SelectLastOpenedStage();
  Screens().OpenSubUI(Sub::SU_StageReady);
  co_await Seconds(kAfterNextStage);
  Screens().ClearInputBlocker(caller);
}

}  // namespace Tumbleroo::OutGame
