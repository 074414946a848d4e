#pragma once

#include <functional>
#include <vector>

#include "screens/framework/input_hold.h"
#include "screens/framework/screen_base.h"

namespace engine {
class Label;
class TweenPosition;
}  // namespace engine

namespace Tumbleroo::OutGame {

class Map;
class MapQuestList;
class MapStageInfo;
class StageFlash;
class muMainMenuMeButton;
class uCurrentStageEffect;
class uMapCharacter;
class uRestorableMapBuilding;
struct cs_attendance_event_info_c;
struct cs_game_end_c;

/// The hub of the game: the world map under a bar of counters and menu buttons. Whenever it opens it plays back what
/// has changed, shows the popups that are due and walks the player's figure on; docs/world_map.md has the order.
class muMainMenu : public uOutGameMainUIBase {
  COMPONENT(muMainMenu, uOutGameMainUIBase)

  using Action = std::function<void()>;

  static Ref<muMainMenu> Instance() { return instance_; }
  /// The effects of the last return from a stage have all run.
  static bool IsAllMapInitEffectEnd_() { return effects_->isAllMapInitEffectEnd_; }
  /// Sets that flag and its two parts.
  static void SetIsAllMapInitEffectEnd_(bool ended) { *effects_ = {ended, ended, ended}; }

  eOutGameMainUIType GetUIType() const override { return eOutGameMainUIType::MU_MainMenu; }
  void OnOpened(UIOption option) override;

  Ref<uMapCharacter> MapCharacter_() const { return mapCharacter_; }
  bool MapScrollInitEnd_() const { return mapScrollInitEnd_; }
  /// When the map shows that stage's button, makes it the one that the player's figure counts as standing on.
  void SetStandingStage(int stageId);

  void RefreshFriendMapCharacter();
  void InitQuestIconList();
  void UpdateNewCharInfo();

  void OnClickStageBtn(const MapStageInfo& button);
  /// Opens a profile, or first spreads out the friends who share the stage.
  void OnClickPlayerPicture(MapStageInfo& button, const uMapCharacter& tapped);
  void OnClickBtn_Friend();
  void OnClickBtn_Restore();
  void OnClickAttendanceEventBtn();
  void OnTeleportMe();
  /// Places the player's figure anew.
  void OnUpdateMapScrollView();

  /// Runs the chain from the building effects on.
  void ProgressMapEffect();
  /// Handles the first popup or request that is due, which calls this again. With none, it runs `onEnd` and is false.
  bool CheckPopupAndDisplay(const Action& onEnd);

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void OnFrame() override;

 private:
  /// It outlives the screen, which is made anew after every stage.
  struct EffectState {
    bool isAllMapInitEffectEnd_, isMapCharacterEnd_, isMapStageEffectEnd_;
  };

  /// Wraps the next link of the chain, so that it is dropped once the screen has been left: its next opening starts a
  /// chain of its own.
  Action WhileOpen(Action link);
  /// Gives a screen its close action, or runs that at once when the screen could not be opened.
  template <class Screen>
  static void WhenClosed(const Ref<Screen>& screen, Action action) {
    if (!screen) return action();
    screen->onClosed_ = std::move(action);
  }
  MapStageInfo* StageButton(int stageId) const;

  // The bars and the scroll: mu_main_menu.cpp.
  void IgnoreHudTween();
  void InitMapScroll();
  void ShowLastPlayedStageOn(int mapId);
  Routine CenterOnLastPlayedStage();
  void CheckAndUpdate();
  void UpdateCharProductionSkillCompleteIcon();
  void ContractStageFriends();

  // The player's figure: map_figure.cpp.
  void InitPlayerMapCharacter();
  void UpdateMeButton();
  Routine InitCharacterPos();
  void CheckAndRefreshPlayerMapCharacter();
  void StartMoveCharacterAndLockMove(MapStageInfo& standing, MapStageInfo& lastOpened, float delay);
  void OnMapCharacterMove(Vec2 previous, Vec2 current);
  void OnMapCharacterMoveEnd();
  bool DisplayQuestStartUI(int questID);
  bool CheckQuestCompleteAndOpenQuestUiIfComplete(int stageID, Action onCloseUI);
  void MapInitComplete();

  // What is played back: start_effects.cpp.
  Routine InitStageEffect();
  Routine InitMapEffect();
  Routine Co_CheckAndDoStageEffect();
  Routine PlayFlash(Ref<StageFlash> flash, Vec2 worldPos, Action onChange);
  bool CheckAndDoMapBuildingRestoreEffect();
  void StartMapBuildingInsertEffect(Ref<uRestorableMapBuilding> building);
  void OnEndMapBuildingRestoringInsertEffect(Ref<uRestorableMapBuilding> building);
  Routine Co_StartCheckAndDoMapBuildingRestoreEffect(Ref<uRestorableMapBuilding> building);
  void OnEndAllBuildingRestoreEffect(Ref<uRestorableMapBuilding> building);
  Routine Co_MoveScrollFromBuildingToLastPlayedStage();
  void CheckPopupAndCharacterMoveAndOpenStageReadyUI();
  Routine Co_CheckAndCharacterMoveAndOpenStageReadyUI();
  Routine Co_CheckChapterOpenAndCharacterMove();
  Routine Co_CheckAndShowChapterOpenEffect(int standingChapter);
  Routine Co_CheckAndStartChapterOpenDialog();
  Routine ShowFirstChapterRewardPopup();
  Routine JumpToNewChapter(Ref<MapStageInfo> cleared, Ref<MapStageInfo> lastOpened);
  Routine Co_OpenStageReadyUI_AfterCharMoveEnd();

  // The popups: popup_chain.cpp. Each answers whether it was due.
  bool RefreshNotices(const Action& next);
  bool ShowNotice(const Action& next);
  bool AskForAttendance(const Action& next);
  bool ShowMonthlyPass(const Action& next);
  bool ResendStoredResult();
  void ShowAttendance(const cs_attendance_event_info_c& reply, Action onEnd);
  void OnStoredResultAccepted(int stageId, int grade, const cs_game_end_c& reply);
  void SetStoredResultFlag(int flag);

  static inline Ref<muMainMenu> instance_;
  static inline RunLocal<EffectState> effects_;

  Ref<Map> mapController_;
  Ref<MapQuestList> mapQuestList_;
  Ref<uMapCharacter> mapCharacter_;
  Ref<TweenPosition> topHudTweener_;
  Ref<muMainMenuMeButton> meButton;
  Ref<StageFlash> stageMedalChangeEffect_, stageOpenEffect_;
  Ref<uCurrentStageEffect> currentStageEffect_;
  Ref<Object> inviteCharacterCouponCountIcon, luckyCapsuleFreeIcon, luckyCapsuleFreeTicketCountIcon, characterNewIcon,
      characterCompleteIcon, messageCountIcon;
  Ref<Label> inviteCharacterCouponCountLabel, luckyCapsuleFreeTicketCountLabel, messageCountLabel;
  float mapCharacterMoveDelay_ = 0.1f;

  int _inGameResultSuccessFlag = 0;
  bool mapScrollInitEnd_ = false, _checkAttendanceEvent = false;
  /// How often the screen has been left.
  int departures_ = 0;
  std::vector<Ref<MapStageInfo>> stageFriendExpandedStageInfoList_;
  RoutineHandle placement_, centering_;
  InputHold walkHold_;
};

}  // namespace Tumbleroo::OutGame
