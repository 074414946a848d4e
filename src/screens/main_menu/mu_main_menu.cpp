// The main menu's opening, badges and buttons.
#include "screens/main_menu/mu_main_menu.h"

#include <ranges>

#include "engine/animation/tweener.h"
#include "engine/input/collider.h"
#include "engine/input/input.h"
#include "engine/scene/register.h"
#include "engine/text/label.h"
#include "foundation/sound/sound_manager.h"
#include "masterdata/data_manager.h"
#include "screens/main_menu/me_button.h"
#include "screens/outgame_ui_manager.h"
#include "screens/tutorial/outgame_tutorial_manager.h"
#include "screens/widgets/tween_starter.h"
#include "startup/stage_manager.h"
#include "startup/userdata/master_lookups.h"
#include "startup/userdata/stored_result.h"
#include "startup/userdata/user_info_manager.h"
#include "worldmap/map.h"
#include "worldmap/map_character.h"
#include "worldmap/map_quest_list.h"
#include "worldmap/map_stage_info.h"
#include "worldmap/map_stage_table.h"
#include "worldmap/stage_effects.h"

namespace Tumbleroo::OutGame {
namespace {

constexpr float kRefreshSeconds = 1;
// Caps for the numbers on the badges, not for what the player may own.
constexpr int kMostMails = 99, kMostCoupons = 999, kMostTickets = 99;
constexpr int kProductionSkill = 1001;

// With 120 mails and a cap of 99 the label reads 99. A count of 0 hides the badge.
void ShowBadge(Object& badge, Label& label, int count, int most) {
  badge.SetActive(count > 0);
  label.text = std::to_string(std::min(count, most));
}

// Looks at the first skill alone, and is true once that is a production skill whose end time has
// passed. Characters or skills without master data count as not finished.
bool HasFinishedProducing(const char_info& owned) {
  const std::optional<mst_character> character = DataManager::Getmst_character(owned.char_midx);
  if (!character || character->skill1_id <= 0) return false;
  const std::optional<mst_character_skill> skill = DataManager::Getmst_character_skill(character->skill1_id);
  return skill && skill->skill_type == kProductionSkill && Time::Now() > owned.skill1_endtime;
}

/// The furthest building that the player has reached and not finished; else the first.
int BuildingInProgress() {
  const UserInfo& user = CurrentUser();
  const std::vector<mst_village_restore> rows = DataManager::Getmst_village_restores();
  // Walks the table from its end, so it relies on later rows being further buildings. With stages
  // up to 40 opened and rows starting at 10, 30 and 60, the row at 60 is passed over and the one
  // at 30 is taken, unless its reward flag is set; then the one at 10 is tried.
  for (const mst_village_restore& row : rows | std::views::reverse) {
    if (row.stage1 <= user.stageInfo_.lastOpenedStageID_ &&
        user.villageRestoreInfo_.GetTotalVillageRestoreInfo(row.id).reward_flag == 0)
      return row.id;
  }
  return 1;
}

void OpenProfile(int uid) {
  const auto option = std::make_shared<UserInfoUIOpenOption>();
  option->uid_ = uid;
  Screens().OpenSubUI(eOutGameSubUIType::SU_UserInfo, option);
}

// The collider sits on a child of the picture, so the component is looked for on the parent of
// what was hit.
bool IsPointerOnAPicture() {
  return std::ranges::any_of(Physics::HitsAt(Input::PointerPosition()), [](const Collider* hit) {
    return hit->object().parent() && hit->object().parent()->Get<uMapCharacterPicture>();
  });
}

}  // namespace

REGISTER_COMPONENT(muMainMenu,
                   FIELDS(mapController_, mapQuestList_, mapCharacter_, topHudTweener_, inviteCharacterCouponCountIcon,
                          luckyCapsuleFreeIcon, luckyCapsuleFreeTicketCountIcon, characterNewIcon,
                          characterCompleteIcon, messageCountIcon, inviteCharacterCouponCountLabel,
                          luckyCapsuleFreeTicketCountLabel, messageCountLabel, mapCharacterMoveDelay_, meButton,
                          stageMedalChangeEffect_, stageOpenEffect_, currentStageEffect_),
                   OPERATIONS(OnClickBtn_Friend, OnClickBtn_Restore, OnClickAttendanceEventBtn, OnTeleportMe,
                              OnUpdateMapScrollView));

void muMainMenu::OnCreate() {
  instance_ = this;
  // Badges start hidden so that none shows before its count or state has been worked out.
  for (Object* badge : {luckyCapsuleFreeIcon, luckyCapsuleFreeTicketCountIcon, characterNewIcon, characterCompleteIcon,
                        messageCountIcon}) {
    badge->SetActive(false);
  }
}

void muMainMenu::OnActivate() {
  CallEvery(0, kRefreshSeconds, [this] { CheckAndUpdate(); });
}

void muMainMenu::OnDeactivate() {
  // Makes every link from WhileOpen that was handed out before this moment void, even if the menu
  // is opened again later.
  ++departures_;
  CancelCalls();
  // A walk cut short by leaving may never report its end, and input would stay held.
  walkHold_.Release();
}

// Wraps a callback so that it runs only during the same stay on the menu. A link made when
// departures_ is 2 does nothing after the menu was left and reopened, as the count is then 3.
muMainMenu::Action muMainMenu::WhileOpen(Action link) {
  return Guarded([this, link = std::move(link), departures = departures_] {
    if (departures == departures_ && object().IsActive()) link();
  });
}

void muMainMenu::OnOpened(UIOption option) {
  Base::OnOpened(option);
  stageMedalChangeEffect_->object().SetActive(false);
  stageOpenEffect_->object().SetActive(false);
  currentStageEffect_->object().SetActive(false);
  const auto menuOption = OptionAs<MainMenuOpenOption>(option);
  // Settled before the HUD is activated on the next line, so that it appears in its final place.
  if (menuOption && menuOption->ignoreHudTween_) IgnoreHudTween();
  topHudTweener_->object().SetActive(true);
  SoundManager::Instance()->PlayBgm("bgm-Intro");
  SoundManager::Instance()->PlayFx("map-ambient", /*isLoop=*/true);
  _inGameResultSuccessFlag = StoredResult::Flag();

  InitPlayerMapCharacter();
  InitMapScroll();
  StartRoutine(InitStageEffect());
  // Comes after InitPlayerMapCharacter and InitMapScroll, since placing the figure needs both the
  // figure and the map's buttons.
  OnUpdateMapScrollView();
  StartRoutine(InitMapEffect());
  if (menuOption && menuOption->reservedSubUI_ != eOutGameSubUIType::None)
    Screens().OpenSubUI(menuOption->reservedSubUI_, menuOption->openOption_);
  if (OutGameTutorialManager::CheckAndStartPreProgressingTutorial()) IgnoreHudTween();
  UpdateNewCharInfo();
  UpdateCharProductionSkillCompleteIcon();
  UpdateMeButton();
  InitQuestIconList();
}

void muMainMenu::IgnoreHudTween() {
  if (auto* starter = topHudTweener_->object().Get<uTweenStarter>()) starter->SetEnabled(false);
  topHudTweener_->duration = 0;
  // Start, current position and goal become the same, so the tween shows no movement even if
  // something still plays it.
  topHudTweener_->from = topHudTweener_->object().position = topHudTweener_->to;
}

// May be null while the map has no button for the stage. Callers either test the result or wait
// for it in a routine.
MapStageInfo* muMainMenu::StageButton(int stageId) const { return mapController_->GetMapStageObject(stageId); }

void muMainMenu::InitMapScroll() {
  // The scroll view is built on the first opening only. Later openings return here and leave the
  // scroll where it was.
  if (std::exchange(mapScrollInitEnd_, true)) return;
  mapController_->InitInfiniteMapScrollView();
  const int stageId = UserInfoManager::Instance()->LastPlayStageId;
  int mapId = 0;
  if (!MapStageTable::IsMapStageDefined(stageId, mapId)) return Log::Error("Stage {0} is on no map piece", stageId);
  ShowLastPlayedStageOn(mapId);
}

void muMainMenu::ShowLastPlayedStageOn(int mapId) {
  // Map ids count from 1 and scroll indices from 0, so map 3 is index 2. This first jump is by
  // whole map pieces, and the routine below does the fine centering.
  mapController_->MoveScroll_TeleportWithAbsoluteIndex(mapId - 1);
  // An older centering that is still waiting would otherwise pull the scroll to its own stage
  // later.
  centering_.Stop();
  centering_ = StartRoutine(CenterOnLastPlayedStage());
}

// Waits until the button exists, because its exact position is known only then. The stage is read
// once at the start, so a later change of the last played stage does not move the goal.
Routine muMainMenu::CenterOnLastPlayedStage() {
  const int stageId = UserInfoManager::Instance()->LastPlayStageId;
  co_await Until([this, stageId] { return StageButton(stageId) != nullptr; });
  const Object& button = StageButton(stageId)->object();
  mapController_->MoveScroll_TeleportWithGoalWorldPosition(button.WorldPosition());
  mapController_->KeepBelowTopBar(button.WorldPosition());
}

void muMainMenu::CheckAndUpdate() {
  // The periodic call can come when there is no user manager, and everything below reads user
  // data.
  if (!UserInfoManager::Instance()) return;
  const UserMailInfo& mail = CurrentUser().mailInfo;
  ShowBadge(*messageCountIcon, *messageCountLabel,
            static_cast<int>(mail.friendMailList().size() + mail.giftMailList().size()), kMostMails);
  CheckAndRefreshPlayerMapCharacter();

  const Goods& goods = CurrentUser().goodsInfo;
  const int coupons = goods.GetGoodsCount(eGoodsType::CouponNormal) + goods.GetGoodsCount(eGoodsType::CouponPremium);
  ShowBadge(*inviteCharacterCouponCountIcon, *inviteCharacterCouponCountLabel, coupons, kMostCoupons);
  const bool isFree = goods.IsPossibleToUseFreeLuckyCapsule();
  luckyCapsuleFreeIcon->SetActive(isFree);
  // The free icon and the ticket count exclude each other. With a free capsule and 5 tickets, a
  // count of 0 is passed and only the free icon shows; without the free one the badge reads 5.
  ShowBadge(*luckyCapsuleFreeTicketCountIcon, *luckyCapsuleFreeTicketCountLabel,
            isFree ? 0 : goods.GetGoodsCount(eGoodsType::CapsuleTicket), kMostTickets);
}

void muMainMenu::UpdateNewCharInfo() { characterNewIcon->SetActive(CurrentUser().characterInfo.IsNewCharInfo()); }

void muMainMenu::UpdateCharProductionSkillCompleteIcon() {
  characterCompleteIcon->SetActive(
      std::ranges::any_of(CurrentUser().characterInfo.characterInfos, HasFinishedProducing));
}

void muMainMenu::RefreshFriendMapCharacter() { mapController_->RefreshFriendMapCharacter(); }

void muMainMenu::InitQuestIconList() {
  // With no quests the whole list is hidden and its icons are not built.
  const bool hasQuests = !CurrentUser().questInfo_.dicUserQuestInfo_.empty();
  mapQuestList_->object().SetActive(hasQuests);
  if (hasQuests) mapQuestList_->InitQuestIconList();
}

void muMainMenu::OnClickBtn_Friend() {
  Screens().OpenPopUpUI(eOutGamePopUpUIType::POP_Friend, std::make_shared<FriendUIOpenOption>());
}

void muMainMenu::OnClickBtn_Restore() {
  const auto option = std::make_shared<BuildingRestoreInfoPopupUIOpenOption>();
  option->restoreTableID_ = BuildingInProgress();
  Screens().OpenSubUI(eOutGameSubUIType::SU_BuildingRestoreInfoPopup, option);
}

void muMainMenu::OnClickStageBtn(const MapStageInfo& button) {
  // A stage that belongs to no chapter is logged and never reaches the stage manager.
  if (!MasterLookups::ChapterOfStage(button.stageId))
    return Log::Warning("muMainMenu - OnClickStageBtn() : No StageInfo, StageNum = {0}", button.stageId);
  StageManager::Instance()->OnSelectStage(button);
}

// Pictures that share a stage button are fanned out by the first tap, and a tap after that opens
// the profile of the one tapped. With no friends there the player's own profile opens at once.
// With a single friend, a tap on the friend opens that profile directly, while a tap on the
// player's own picture fans the two out first.
void muMainMenu::OnClickPlayerPicture(MapStageInfo& button, const uMapCharacter& tapped) {
  const int ownUid = UserInfoManager::Instance()->uid;
  const size_t friends = button.DicResultStageFriendInfo().size();
  if (friends == 0) return OpenProfile(ownUid);
  const bool isStacked = friends > 1 || tapped.OwnerPlayerUniqueID() == ownUid;
  if (!isStacked || button.isStageFriendExpanded_) return OpenProfile(tapped.OwnerPlayerUniqueID());
  button.isStageFriendExpanded_ = true;
  button.ExpandStageFriend();
  // Remembered so that ContractStageFriends can fold it again; the list does not own the buttons.
  stageFriendExpandedStageInfoList_.push_back(&button);
}

void muMainMenu::OnFrame() {
  // Letting go anywhere but on a picture folds all the fanned out groups. The empty list is tested
  // before the pointer's hits are looked up, so most frames skip that work.
  if (Input::PointerReleased() && !stageFriendExpandedStageInfoList_.empty() && !IsPointerOnAPicture())
    ContractStageFriends();
}

void muMainMenu::ContractStageFriends() {
  // The list is emptied before the loop starts, so each button is folded once and a group added
  // meanwhile is kept for the next time.
  for (MapStageInfo* button : std::exchange(stageFriendExpandedStageInfoList_, {})) {
    button->isStageFriendExpanded_ = false;
    button->ContractStageFriend();
  }
}

}  // namespace Tumbleroo::OutGame
