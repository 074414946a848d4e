/*
 * Prepares a stage and launches it. The ready items are loaded and sorted once, on creation; each
 * opening then refills the screen from the stage that `StageManager` has selected. Taps on a slot
 * come back through `ClickItemDel` and either explain the item, open its shop or change the list
 * of chosen ids. The start button hands that list to the user's item info before it asks for the
 * start, and `StageStartEnd` or the opener's callback takes over from there.
 */
#include "features/stage_ready/su_stage_ready.h"

#include <algorithm>

#include "engine/scene/register.h"
#include "features/characters/pop_char_info.h"
#include "features/stage_ready/pop_ready_item_buy.h"
#include "features/stage_ready/ranking_list.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/sound/sound_manager.h"
#include "foundation/text/string_local_util.h"
#include "masterdata/data_manager.h"
#include "puzzle/effects/characters/game_character.h"
#include "puzzle/stage/stage_file.h"
#include "screens/characters/character_views.h"
#include "screens/outgame_ui_manager.h"
#include "screens/widgets/tween_starter.h"
#include "startup/loading_manager.h"
#include "startup/outside_services.h"
#include "startup/stage_manager.h"
#include "startup/userdata/screen_links.h"
#include "startup/userdata/user_info_manager.h"

namespace Tumbleroo::OutGame {
namespace {

constexpr int kRainbowItem = 110020;
constexpr int kMysteryItem = 110030;
constexpr Color kForbiddenTint{0.5f, 0.5f, 0.5f, 1};

constexpr int kFigureOrder = 110;
constexpr float kGestureSeconds = 3;
constexpr const char* kGesture = "action";

struct MedalLook {
  const char *bonus, *medal;
};
/// By grade.
constexpr std::array<MedalLook, 4> kMedals{{
    {"", ""},
    {"icon_plus5", "icon_90_bronze"},
    {"icon_plus10", "icon_90_silver"},
    {"icon_plus15", "icon_90_gold"},
}};

int SelectedStageId() { return StageManager::Instance()->GetCurSelectedStageID(); }

std::optional<mst_stage> SelectedStage() {
  const std::vector<mst_stage> rows = DataManager::Getmst_stage_stage_index(SelectedStageId());
  return rows.empty() ? std::nullopt : std::optional(rows.front());
}

// These two items can be forbidden, each by its own column being 1; any other item is allowed on
// every stage.
bool Forbids(const mst_stage& stage, int itemId) {
  return (itemId == kRainbowItem && stage.Lion_Item == 1) || (itemId == kMysteryItem && stage.Bomb_Item == 1);
}

}  // namespace

REGISTER_COMPONENT(ItemControl, FIELDS(itemIconSP, itemCountLB, itemCountSP, itemPlusSP, ItemSelectSP),
                   OPERATIONS(OnClickItem));

// A slot ends in one of three states: greyed without a badge when forbidden, with the count when
// owned, or with the plus sign when there is none left. A record with a volume of 0 counts as not
// owned.
void ItemControl::SetData(const MST_ITEM& item, const item_info* owned, const std::optional<mst_stage>& stage) {
  cachedTableData = item;
  cachedData = CopyOf(owned);
  cachedStageData = stage;
  IsDisable = stage && Forbids(*stage, item.id);

  // `IsOwned` looks at the copy made above, so that has to come first. The test also keeps a null
  // `owned` from being read.
  if (IsOwned()) itemCountLB->text = std::to_string(owned->vol);
  itemCountSP->object().SetActive(!IsDisable && IsOwned());
  itemPlusSP->object().SetActive(!IsDisable && !IsOwned());
  // Set in both cases, because a slot is filled again for other stages and would otherwise stay
  // grey.
  itemIconSP->color = IsDisable ? kForbiddenTint : Color::White();
  itemIconSP->sprite = StringLocalUtil::ConvertItemIDToSPName(item.id);
}

void ItemControl::OnClickItem() {
  if (ClickItemDel) ClickItemDel(*this);
}

REGISTER_COMPONENT(suStageReady,
                   FIELDS(tooltipGO, tooltipLB, tooltipTail, bonusSP, tweenStarter_, stageInfo_, missionTitle_,
                          charRoot, ItemControls, rankingList_, resourceStageMark_),
                   OPERATIONS(OnPlayReverseFinished, OnClickChar, OnClickStartBtn));

void suStageReady::OnCreate() {
  cachedTableData = DataManager::GetMST_ITEM_item_kind(eItemKind::Ready);
  // An `item_array` of 0 keeps an item off the screen; the others are placed by that number, and
  // equal numbers keep the order of the master data.
  std::erase_if(cachedTableData, [](const MST_ITEM& item) { return item.item_array == 0; });
  std::ranges::stable_sort(cachedTableData, {}, &MST_ITEM::item_array);
}

void suStageReady::OnOpened(UIOption option) {
  Base::OnOpened(option);
  LoadSelectSpinChar();
  const std::optional<mst_stage> selected = SelectedStage();
  // The character is loaded by now, but the stage, item and ranking parts are left as they were.
  if (!selected) return Log::Error("The stage ready screen opened without a stage");
  const mst_stage& stage = *selected;
  InitResourceStageInfo(stage);
  InitStageInfo(stage);
  InitItemInfo();
  // The highlights and the list of chosen ids are cleared together, as they have to agree. A
  // choice made on an earlier opening is not carried over.
  for (ItemControl* slot : ItemControls) slot->ChangeClickState(false);
  cachedUseItemIdList.clear();
  tooltipGO->SetActive(false);
  InitRankingInfo();
  if (option) uidata = OptionAs<uiStageReadyControlOption>(option);
}

void suStageReady::LoadSelectSpinChar() {
  const int chosen = UserInfoManager::Instance()->SelectCharMIDX;
  // Opening the screen again with the same character keeps the model. The id is stored even when
  // loading fails, but the missing model makes the next opening try again.
  if (loadCharBase && loadedCharMidx == chosen) return;
  loadedCharMidx = chosen;
  loadCharBase = ShowCharacterModel(chosen, kFigureOrder, *charRoot);
  if (!loadCharBase) return;
  Util::SkeletonRandomAnimationPlay(*loadCharBase);
  Util::SkeletonRandomSoundPlay(*loadCharBase);
  nextAnimationTime = Time::Now() + kGestureSeconds;
}

void suStageReady::OnFrame() {
  if (!loadCharBase || Time::Now() < nextAnimationTime) return;
  // The time moves on even when the gesture is still playing. It is then not restarted, and the
  // next attempt comes 3 seconds later.
  nextAnimationTime = Time::Now() + kGestureSeconds;
  if (loadCharBase->CurrentAnimation() != kGesture) loadCharBase->PlayAnimation(kGesture, /*loop=*/false);
}

// Marks the stage when at least one building of its chapter needs it.
void suStageReady::InitResourceStageInfo(const mst_stage& stage) {
  const auto needsStage = [&](const mst_village_restore& building) {
    return VillageRestoreInfo::IsResourceStage(stage.stage_index, building.id);
  };
  resourceStageMark_->SetActive(
      std::ranges::any_of(DataManager::Getmst_village_restore_chapter(stage.chapter_index), needsStage));
}

void suStageReady::InitStageInfo(const mst_stage& stage) {
  stageInfo_.stageNum_->text = Format("STAGE {0}", stage.stage_index);
  InitMissionInfo(stage);
  InitClearGradeInfo(CurrentUser().stageInfo_.GetStageClearGrade(stage.stage_index));
}

void suStageReady::InitMissionInfo(const mst_stage& stage) {
  missionTitle_->text = StringLocalUtil::GetStrTable("mission_" + EnumName(stage.stage_kind));
}

void suStageReady::InitClearGradeInfo(int grade) {
  // Grade 2 picks "icon_plus10" and the silver medal. A grade outside 1 to 3, such as -1 or 4,
  // falls back to the first entry instead of reading past the table.
  const MedalLook& look = kMedals[grade > 0 && grade < std::ssize(kMedals) ? grade : 0];
  bonusSP->sprite = look.bonus;
  stageInfo_.clearGradeImg_->sprite = look.medal;
}

// Runs on opening and again after a purchase, to show the new counts. It leaves the highlights and
// the chosen ids alone, so buying one item does not undo the choice of another. Slots beyond the
// items are hidden.
void suStageReady::InitItemInfo() {
  const std::optional<mst_stage> stage = SelectedStage();
  for (size_t k = 0; k < ItemControls.size(); ++k) {
    ItemControl& slot = *ItemControls[k];
    slot.object().SetActive(k < cachedTableData.size());
    if (k >= cachedTableData.size()) continue;
    slot.SetData(cachedTableData[k], UserInfoManager::Instance()->GetItemInfo(cachedTableData[k].id), stage);
    // Assigned, not added, so filling a slot again leaves it with a single handler.
    slot.ClickItemDel = [this](ItemControl& tapped) { OnClickItem(tapped); };
  }
}

void suStageReady::InitRankingInfo() {
  rankingList_->Init(SelectedStageId(), Guarded([this] { OnLoginWithLoginButton(); }));
}

// The order of the checks matters: a forbidden item explains itself even when none is owned, and
// an item that has run out leads to the shop and cannot be chosen.
void suStageReady::OnClickItem(ItemControl& slot) {
  const MST_ITEM& item = slot.Item();
  if (slot.IsDisable) return ShowTooltip(slot, "start_item_explain");
  if (!slot.IsOwned()) return OpenItemShop(item.id);

  ShowTooltip(slot, item.item_desc_id);
  // `erase` returns how many ids it removed, which tells whether the item was chosen. Tapping A, B
  // and then A again leaves B alone in the list.
  const bool wasChosen = std::erase(cachedUseItemIdList, item.id) > 0;
  if (!wasChosen) cachedUseItemIdList.push_back(item.id);
  slot.ChangeClickState(!wasChosen);
}

void suStageReady::ShowTooltip(const ItemControl& slot, std::string_view key) {
  // Switched off first, so that a tooltip still up from the last tap appears anew.
  tooltipGO->SetActive(false);
  tooltipGO->SetActive(true);
  tooltipTail->position.x = slot.object().position.x;
  tooltipLB->text = StringLocalUtil::GetStrTable(key);
}

void suStageReady::OpenItemShop(int itemId) {
  const auto openRubyShop = [] {
    Screens().OpenPopUpUI(eOutGamePopUpUIType::POP_RubyShop, std::make_shared<RubyShopData>(ShopTabs::Ruby));
  };
  // No callback for the reply is passed, as the slots are refreshed through `ItemBuyCompleat`
  // below. The ruby callback captures nothing, so it can run after the popup has closed.
  const auto option = std::make_shared<PopItemBuyData>(itemId, nullptr, openRubyShop, [] { Screens().ClosePopUpUI(); });
  // The cast gives null when the call returned no popup or one of another type, and then there is
  // nothing to attach to.
  if (auto* shop =
          dynamic_cast<popReadyItemBuy*>(Screens().OpenPopUpUI(eOutGamePopUpUIType::POP_BuyItem, option).get()))
    shop->ItemBuyCompleat = Guarded([this] { InitItemInfo(); });
}

void suStageReady::OnClickChar() {
  // Without an option the tap is allowed; an option can turn it off.
  if (uidata && !uidata->IsShowCharInfo) return;
  popCharInfo::OpenForChosenCharacter(ConfirmBtnType::Character);
}

void suStageReady::OnClickStartBtn() {
  UserInfo& user = CurrentUser();
  // A heart is needed only when both the hot time event and the unlimited hearts have ended. If
  // either still runs, the balance is not checked.
  const bool costsHeart = user.noticeInfo_.IsHotTimeEventEnd() && user.goodsInfo.IsUnlimitHeartTimeEnd();
  if (costsHeart && !Screens().CheckEnoughAndOpenGoodsBuyRecommendPopup(eGoodsType::Heart, 1)) return;

  // Has to come before the start call, so that the choice is stored by the time the stage starts.
  user.itemInfo.SetReadySelectItemList(cachedUseItemIdList);
  TrackAttributionEvent("stage_start");
  const bool handsOverItself = !uidata || !uidata->StartEndCallback;
  StageManager::Instance()->StartCurrentStage(handsOverItself ? Guarded([this] { StageStartEnd(); })
                                                              : uidata->StartEndCallback);
}

void suStageReady::StageStartEnd() {
  SoundManager::Instance()->StopBgm();
  // The steps capture nothing of the screen, so they do not depend on it still being there when
  // they run. Reading the stage file is requested before the in-game load begins. With a
  // `StartEndCallback` set, the start button does not come here.
  Screens().FadeReloadAssetBundle([] {
    ResourceManager::Instance->ClearAllTexture();
    ScreenLinks::ForgetMapChapters();
    Game::StageFile::ReadAhead(StageManager::Instance()->CurSelectedStageID);
    LoadingManager::InGameLoad();
    CurrentUser().stageInfo_.stageSucceedCount = 0;
  });
}

// Closing takes two steps: the tween starter gets its turn here, and `OnPlayReverseFinished`, a
// registered operation, then removes the screen.
void suStageReady::OnClickClose() { CloseAfterTween(*tweenStarter_); }

void suStageReady::OnPlayReverseFinished() { Screens().CloseSubUI(this); }

}  // namespace Tumbleroo::OutGame
