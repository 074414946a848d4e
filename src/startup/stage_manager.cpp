/*
 * Moves the player between the map and the puzzle, with CurSelectedStageID as the link: selecting
 * a stage sets it, and StartCurrentStage sends it to the server. After play, the success and fail
 * handlers turn the outcome into a StageResult, and ReturnToMap stores it, prepares the map
 * chapters and opens the main menu. A replay leaves a count in the user's stage info that later
 * decides how a failure is shown.
 */
#include "startup/stage_manager.h"

#include "engine/scene/register.h"
#include "engine/scene/scenes.h"
#include "features/stage_ready/su_stage_ready.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/sound/sound_manager.h"
#include "protocol/network_manager.h"
#include "puzzle/board/game_stage_manager.h"
#include "screens/main_menu/mu_main_menu.h"
#include "screens/outgame_ui_manager.h"
#include "startup/app_controller.h"
#include "startup/loading_manager.h"
#include "startup/userdata/master_lookups.h"
#include "startup/userdata/screen_links.h"
#include "startup/userdata/user_info_manager.h"
#include "worldmap/map_stage_info.h"

namespace Tumbleroo::OutGame {
namespace {

void SilenceOutGame() {
  SoundManager::Instance()->StopBgm();
  SoundManager::Instance()->StopFXAll();
}

}  // namespace

REGISTER_COMPONENT(StageManager);

Ref<StageManager> StageManager::Instance() {
  if (!instance_) instance_ = Scenes::Find<StageManager>();
  return instance_;
}

void StageManager::OnSelectStage(int stageId) {
  CurSelectedStageID = stageId;
  Screens().OpenSubUI(eOutGameSubUIType::SU_StageReady);
}

void StageManager::OnSelectStage(const MapStageInfo& button) { OnSelectStage(button.stageId); }

void StageManager::OpenStageReadyFromCurrent() {
  const auto replay = [] {
    // The count is raised before the scene loads because OnStageFail reads it: raised from 0 to 1
    // here, it makes a failed replay return to the map as Success, not Fail.
    ++CurrentUser().stageInfo_.stageSucceedCount;
    Scenes::Load("Game");
  };
  Screens().OpenSubUI(eOutGameSubUIType::SU_StageReady, std::make_shared<uiStageReadyControlOption>(false, replay));
}

void StageManager::SelectLastOpenedStage() {
  const int last = CurrentUser().stageInfo_.lastOpenedStageID_;
  // A last opened stage that belongs to no chapter leaves the current selection unchanged.
  if (MasterLookups::ChapterOfStage(last)) CurSelectedStageID = last;
}

void StageManager::StartCurrentStage(std::function<void()> compleat, std::function<void()> onError) {
  // The stage id is captured by value, so a selection made while the request is under way does not
  // change which stage is copied ahead.
  auto callbacks = DelegateSet<cs_game_start_c>::ErrorNDataDel(
      [stage = CurSelectedStageID, compleat = std::move(compleat)](const cs_game_start_c& reply) {
        Game::GameStageManager::CopyAhead(stage);
        if (compleat) compleat();
        UserInfoManager::Instance()->SetGameStart(reply);
        UserInfoManager::Instance()->OnStartStage();
        SilenceOutGame();
      });
  callbacks.SetErrorDel(std::move(onError));
  NetworkManager::Instance()->RequestGameStart(CurSelectedStageID, CurrentUser().itemInfo.GetReadySelectItemList(),
                                               callbacks);
}

void StageManager::StartTutorialStage() {
  // No request is sent from here, so the steps of a server reply, SetGameStart and OnStartStage,
  // are not run by this start.
  CurSelectedStageID = 0;
  SilenceOutGame();
  ResourceManager::Instance->ClearAllTexture();
  ScreenLinks::ForgetMapChapters();
  Screens().FadeReloadAssetBundle(LoadingManager::InGameLoad);
}

void StageManager::OnStageSuccess(bool showNextStageInfo) {
  ReturnToMap(showNextStageInfo ? StageResult::Success_Next : StageResult::Success, "OnStageSuccess");
}

// A failed replay of a stage that was cleared on this visit still has that clear to show on the map.
void StageManager::OnStageFail() {
  ReturnToMap(CurrentUser().stageInfo_.stageSucceedCount != 0 ? StageResult::Success : StageResult::Fail,
              "OnStageFail");
}

void StageManager::ReturnToMap(StageResult result, std::string_view caller) {
  LastPlayedStageResult = result;
  if (result != StageResult::Fail) {
    muMainMenu::SetIsAllMapInitEffectEnd_(false);
    Log::Info("<color=red>{0} - muMainMenu.IsAllMapInitEffectEnd_ : </color>{1}", caller, false);
  }
  const int played = UserInfoManager::Instance()->LastPlayStageId,
            standing = CurrentUser().stageInfo_.CharStandingStageID();
  // The chapters are read before the main menu opens. The character may stand on another stage
  // than the one played, say 13 after playing 12, and then both are read; equal ids are read once.
  ScreenLinks::ReadMapChapterOf(played);
  if (standing != played) ScreenLinks::ReadMapChapterOf(standing);
  OpenMainMenuUI();
}

void StageManager::OpenMainMenuUI() {
  SoundManager::Instance()->StopBgm();
  AppController::Instance->LoadAndOpenMainUI(eOutGameMainUIType::MU_MainMenu);
}

void StageManager::OnStageRestart() { LoadingManager::InGameLoad(); }

void StageManager::OnOutgameLoadingUIOpened() {
  constexpr float kFadeSeconds = 0.1f;
  Log::Info("OnOutgameLoadingUIOpened()");
  Screens().OutgameLoadingTexture_()->StartDisapear(nullptr, kFadeSeconds);
}

}  // namespace Tumbleroo::OutGame
