// The player's figure on the main menu's map: its place, its walk and the quests that it meets.
#include "foundation/sound/sound_manager.h"
#include "masterdata/data_manager.h"
#include "screens/main_menu/me_button.h"
#include "screens/main_menu/mu_main_menu.h"
#include "screens/outgame_ui_manager.h"
#include "startup/platform_manager.h"
#include "startup/userdata/user_info_manager.h"
#include "worldmap/map.h"
#include "worldmap/map_character.h"
#include "worldmap/map_stage_info.h"
#include "worldmap/map_stage_table.h"
#include "worldmap/stage_effects.h"

namespace Tumbleroo::OutGame {
namespace {

constexpr int kPlayerSortingOrder = 50;
constexpr int kMapQuestKind = 0;

/// The id of the quest that starts at the stage, if the player holds it.
std::optional<int> HeldQuestAt(int stageId) {
  // Just the first row for the stage counts, and the test for no rows must come before front() is
  // read.
  const std::vector<MST_QUEST> rows = DataManager::GetMST_QUEST_kind_location(kMapQuestKind, stageId);
  if (rows.empty() || !CurrentUser().questInfo_.IsUserQuest(rows.front().id)) return std::nullopt;
  return rows.front().id;
}

// The quest must be one that the player holds, as HeldQuestAt makes sure, because its entry is
// read without a fallback. False means that no screen came up, so the caller has to carry on by
// itself.
bool OpenQuest(int questId, bool accepted, std::function<void()> onClose) {
  const auto option = std::make_shared<QuestUIOpenOption>();
  option->questInfo_ = CurrentUser().questInfo_.dicUserQuestInfo_.at(questId);
  option->accepted_ = accepted;
  option->onClose_ = std::move(onClose);
  return Screens().OpenSubUI(eOutGameSubUIType::SU_Quest, option).get() != nullptr;
}

}  // namespace

void muMainMenu::InitPlayerMapCharacter() {
  const UserInfoManager& user = *UserInfoManager::Instance();
  const auto& platform = LumioPlatform::PlatformManager::Instance();
  mapCharacter_->Init(user.uid, user.SelectCharMIDX, platform.IdpUserID(), platform.ImageUrl(), kPlayerSortingOrder);
  // The listener is keyed by the button. Taking the old one off first leaves one listener, however
  // often the menu is opened.
  mapCharacter_->enableStateChange.Remove(meButton);
  mapCharacter_->enableStateChange.Add(meButton, [button = meButton](bool shown) { button->ChangeShowState(!shown); });
}

void muMainMenu::UpdateMeButton() {
  // A figure still under the floating root has no place on the map yet. The button is put away
  // only for a figure that is both placed and active; otherwise it slides in.
  const bool isPlaced = mapCharacter_->transCharPos_->parent()->name != "FloatingObjectRoot";
  isPlaced && mapCharacter_->object().IsActive() ? meButton->Init() : meButton->ChangeShowState(true);
}

void muMainMenu::OnUpdateMapScrollView() {
  // A placement that is still waiting for its stage buttons is dropped, so two never move the
  // figure at once.
  placement_.Stop();
  placement_ = StartRoutine(InitCharacterPos());
}

// Keeps the figure and the stage effect hidden until the map has buttons for both stages, then
// puts the figure down before showing it.
Routine muMainMenu::InitCharacterPos() {
  mapCharacter_->object().SetActive(false);
  currentStageEffect_->object().SetActive(false);
  const int lastOpened = CurrentUser().stageInfo_.lastOpenedStageID_;
  const int standing = CurrentUser().stageInfo_.CharStandingStageID();
  co_await Until([=, this] { return StageButton(standing) && StageButton(lastOpened); });

  // The effect starts here only if no walk is due. Standing on 12 with 12 opened last, it starts
  // now; with 13 opened last, it is left to OnMapCharacterMoveEnd.
  if (standing >= lastOpened) currentStageEffect_->StartEffect(StageButton(standing)->object().WorldPosition());
  mapCharacter_->TeleportToStage_ByStageId(standing);
  mapCharacter_->object().SetActive(true);
  mapCharacter_->InitAndStartDialogue();
}

void muMainMenu::SetStandingStage(int stageId) {
  if (MapStageInfo* button = StageButton(stageId)) mapCharacter_->standingStageInfo_ = button;
}

// Runs with every periodic refresh, so it rebuilds the figure only when the selected character
// differs from the one shown, and only if the figure is the player's own.
void muMainMenu::CheckAndRefreshPlayerMapCharacter() {
  const UserInfoManager& user = *UserInfoManager::Instance();
  if (mapCharacter_->IsInit() && user.uid != 0 && mapCharacter_->OwnerPlayerUniqueID() == user.uid &&
      mapCharacter_->CurCreatedCharID() != user.SelectCharMIDX)
    mapCharacter_->RefreshCharacter(user.SelectCharMIDX);
}

void muMainMenu::OnTeleportMe() {
  const UserStageInfo& stages = CurrentUser().stageInfo_;
  int mapId = 0;
  if (!MapStageTable::IsMapStageDefined(stages.lastOpenedStageID_, mapId)) return;
  // Set before the scroll starts, because CenterOnLastPlayedStage reads the last played stage to
  // find its goal.
  UserInfoManager::Instance()->SetLastPlayStageID(stages.CharStandingStageID());
  ShowLastPlayedStageOn(mapId);
}

void muMainMenu::StartMoveCharacterAndLockMove(MapStageInfo& standing, MapStageInfo& lastOpened, float delay) {
  // Scrolled out of sight, the figure would never arrive, and input would never come back.
  if (!standing.object().IsActive()) OnTeleportMe();
  // Input stays held for the whole walk. OnMapCharacterMoveEnd lets it go, or OnDeactivate if the
  // menu is left on the way.
  walkHold_ = Screens().HoldInput(object().name + "-StartMoveCharacterAndLockMove");
  mapCharacter_->StartMove(standing, standing.object(), lastOpened.object(), delay,
                           Guarded([this](Vec2 previous, Vec2 current) { OnMapCharacterMove(previous, current); }),
                           Guarded([this] { OnMapCharacterMoveEnd(); }));
  SoundManager::Instance()->PlayFx("stage-open");
}

void muMainMenu::OnMapCharacterMove(Vec2 /*previous*/, Vec2 current) {
  int mapId = 0;
  if (!MapStageTable::IsMapStageDefined(CurrentUser().stageInfo_.CharStandingStageID(), mapId)) return;
  // The scroll does not follow the figure below zero on the first map piece: at y = -3 it stays
  // put on map 1 but follows on map 2.
  if (current.y < 0 && mapId < 2) return;
  mapController_->MoveScroll_TeleportWithGoalWorldPosition(current);
  mapController_->KeepBelowTopBar(mapCharacter_->transCharPos_->WorldPosition());
}

void muMainMenu::OnMapCharacterMoveEnd() {
  effects_->isMapCharacterEnd_ = true;
  walkHold_.Release();
  UserStageInfo& stages = CurrentUser().stageInfo_;
  MapStageInfo* arrival = StageButton(stages.lastOpenedStageID_);
  if (arrival) currentStageEffect_->StartEffect(arrival->object().WorldPosition());

  bool showsQuest = false;
  // Standing on 12 with 13 opened last, the figure is now recorded at 13, and a quest is looked
  // for there. With no step forward, no quest is shown.
  if (stages.CharStandingStageID() < stages.lastOpenedStageID_) {
    stages.SetCharStandingStageID(stages.lastOpenedStageID_);
    const std::optional<int> quest = HeldQuestAt(stages.lastOpenedStageID_);
    showsQuest = quest && DisplayQuestStartUI(*quest);
  }
  if (arrival) arrival->InitStageFriendMapCharacter();
  // When a quest screen did open, closing it calls MapInitComplete instead, so the end of the
  // opening is reported by one way or the other.
  if (!showsQuest) MapInitComplete();
}

bool muMainMenu::DisplayQuestStartUI(int questID) {
  return OpenQuest(questID, /*accepted=*/false, WhileOpen([this] { MapInitComplete(); }));
}

// The tests run from left to right, and the callback is handed over only for a held and completed
// quest. On false no quest screen is open.
bool muMainMenu::CheckQuestCompleteAndOpenQuestUiIfComplete(int stageID, Action onCloseUI) {
  const std::optional<int> quest = HeldQuestAt(stageID);
  return quest &&
         CurrentUser().questInfo_.dicUserQuestInfo_.at(*quest)->questState_ == ServerDefine::QuestState::Complete &&
         OpenQuest(*quest, /*accepted=*/true, std::move(onCloseUI));
}

void muMainMenu::MapInitComplete() {
  // This blocker has another name than the hold taken for the walk, which is released through
  // walkHold_.
  Screens().ClearInputBlocker(object().name + "-MapInitComplete");
  effects_->isAllMapInitEffectEnd_ = true;
}

}  // namespace Tumbleroo::OutGame
