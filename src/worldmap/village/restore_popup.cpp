/*
 * Shows one village building in a popup, with a row for each stage it needs, its reward button and
 * the effects of its completion. OnOpened finds the building's row and makes sure that the
 * chapter's stage records are there before Init fills the dialog; stepping to a neighbour goes
 * through OnOpened again. Since replies arrive late, callbacks check that the popup still shows
 * what they were asked for, or carry their own copy of the row. The callers' end actions gather in
 * endActions_ and are fired on closing, or handed on to the reward's popups once a reward is
 * claimed. While closing_ is set, the popup is on its way out and takes no more steps or claims.
 */
#include "worldmap/village/restore_popup.h"

#include "engine/scene/register.h"
#include "features/achievement_manager.h"
#include "features/characters/pop_char_info.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/text/string_local_util.h"
#include "masterdata/data_manager.h"
#include "protocol/www_request.h"
#include "screens/outgame_ui_manager.h"
#include "screens/tutorial/outgame_tutorial_manager.h"
#include "startup/stage_manager.h"
#include "startup/userdata/master_lookups.h"
#include "worldmap/map.h"
#include "worldmap/village/restorable_building.h"
#include "worldmap/village/staging.h"

namespace Tumbleroo::OutGame {
namespace {

using Tutorials = OutGameTutorialManager;

constexpr Color kUnfinishedTint{211 / 255.0f, 173 / 255.0f, 128 / 255.0f, 1};
/// The frame of the completion burst under which the building gets its colours.
constexpr int kBurstPeakFrame = 5;

// Sets both grey and colour either way, so a picture can be lit again after it was dimmed.
void Light(Sprite& picture, bool lit) {
  constexpr Color kUnlit{0.9f, 0.9f, 0.9f, 0.6f};
  picture.grey = !lit;
  picture.color = lit ? Color::White() : kUnlit;
}

}  // namespace

REGISTER_COMPONENT(uBuildingRestoreStateElement,
                   FIELDS(stageNumLabel_, resourceImg_, medalImg_, stageBtnImg_, buttonBlocker_, resourceEffectInfo_,
                          goldMedalEffectInfo_, fadeInEffectDuration_, scaleDonwEffectDuration_, scaleDonwEffectCurve_,
                          stageId_),
                   OPERATIONS(OnClickGoStageButton));

void uBuildingRestoreStateElement::Init(const std::string& resourceImgName, int stageId, bool isGotResource,
                                        bool isGotGoldMedal, bool enable_stage_btn) {
  stageId_ = stageId;
  object().name = Format("BuildingRestoreStateElement_{0}", stageId);
  // The stamp shows the same picture as the row, since it lands on top of it.
  resourceImg_->sprite = resourceEffectInfo_.img_->sprite = resourceImgName;
  Light(*resourceImg_, isGotResource);
  Light(*medalImg_, isGotGoldMedal);
  stageNumLabel_->text = Format("[FFFD01FF]{0}[-]  {1}", StringLocalUtil::GetStrTable("restore_05"), stageId);
  // The last opened stage can itself be played: with 12 opened last, the button of 12 works and
  // that of 13 is blocked, whatever the caller allows.
  const bool playable = enable_stage_btn && stageId <= CurrentUser().stageInfo_.lastOpenedStageID_;
  Light(*stageBtnImg_, playable);
  buttonBlocker_->SetActive(!playable);
  resourceEffectInfo_.effectRoot_->SetActive(false);
  goldMedalEffectInfo_.effectRoot_->SetActive(false);
}

void uBuildingRestoreStateElement::OnClickGoStageButton() { StageManager::Instance()->OnSelectStage(stageId_); }

void uBuildingRestoreStateElement::StartRestoreEffect(bool isShowGoldMedalGetEffect, bool isShowResourceGetEffect,
                                                      std::function<void()> eventRestoreEffectEnd) {
  StartRoutine(
      Co_StartRestoreEffect(isShowGoldMedalGetEffect, isShowResourceGetEffect, std::move(eventRestoreEffectEnd)));
}

// With both winnings the material is stamped alongside, and the medal's stamp alone is awaited.
// The hold goes before onEnd, which may start the completion effect with a hold of its own. With
// neither, onEnd follows at once.
Routine uBuildingRestoreStateElement::Co_StartRestoreEffect(bool medal, bool resource, std::function<void()> onEnd) {
  const InputHold hold = Screens().HoldInput(object().name + "-StartRestoreEffect");
  if (medal && resource) StartRoutine(Stamp(resourceEffectInfo_));
  if (medal || resource) co_await Stamp(medal ? goldMedalEffectInfo_ : resourceEffectInfo_);
  hold.Release();
  if (onEnd) onEnd();
}

// Fades the picture in at twice its final size, then brings it down. With a goal of 0.8 it starts
// at 1.6 and is at 1.2 where the curve gives 0.5. It is left showing afterwards; Init hides it
// again.
Routine uBuildingRestoreStateElement::Stamp(EffectInfo effect) {
  Object& picture = effect.img_->object();
  const float goal = effect.imageGoalScaleRate_, start = 2 * goal;
  effect.effectRoot_->SetActive(true);
  picture.SetActive(true);
  picture.scale = Vec2(start);
  co_await EveryFrameFor(fadeInEffectDuration_,
                         [&](float t) { effect.img_->color = Color::White().WithAlpha(Lerp(0.5f, 1.0f, t)); });
  PlayVillageSound("congratulation");
  co_await EveryFrameFor(scaleDonwEffectDuration_, [&](float t) {
    picture.scale = Vec2(Lerp(start, goal, Clamp01(scaleDonwEffectCurve_.Evaluate(t))));
  });
  ShowFromStart(*effect.starEffect_);
  // The caller's input hold lasts as long as this wait, so the star animation has to be one that
  // stops by itself.
  co_await Until([&] { return !effect.starEffect_->isPlay; });
}

REGISTER_COMPONENT(suBuildingRestoreInfoPopup,
                   FIELDS(tweenStarter_, content_, buildingObjRoot_, locationLabel_, elementRootGrid_, rewardIcon_,
                          rewardCompleteBtn_, rewardGetBtn_, rewardGetBtnBlocker_, confirmBtn_, buildingRestoreEffect_,
                          buildCompleteEffect_, buildEffect_, testRestoreEffect_),
                   OPERATIONS(OnClickConfirmButton, OnClickLeftButton, OnClickRightButton, OnClickRewardGetButton,
                              OnClickRewardIcon));
REGISTER_COMPONENT(popBuildingRewardDesc);

void suBuildingRestoreInfoPopup::OnCreate() {
  tweenStarter_->AddPlayForwardEndCallback(this, [this](const std::string&) {
    openingHold_.Release();
    Tutorials::BroadCastEvent_TutorialStepStart(eTutoStepStartEvent::After_RestoreInfoPopup_OpenAnimEnd);
  });
}

// The hold covers the opening tween. The tween's forward end releases it, or OnClickClose if the
// popup is closed earlier.
void suBuildingRestoreInfoPopup::OnActivate() {
  openingHold_ = Screens().HoldInput(object().name + "-Wait Tween");
  if (closing_) StartRoutine(FinishClosing());
}

// An end action may cover the popup on its way out. When it is brought back, it must not stay.
Routine suBuildingRestoreInfoPopup::FinishClosing() {
  co_await EndOfFrame();
  // Asked again after the wait, because a new opening in the same frame clears the flag and the
  // popup must then stay.
  if (closing_) Screens().CloseSubUI(this);
}

void suBuildingRestoreInfoPopup::OnOpened(UIOption option) {
  Base::OnOpened(option);
  closing_ = false;
  const auto request = OptionAs<BuildingRestoreInfoPopupUIOpenOption>(option);
  // Added before the row is looked up, so that a caller with a bad id still gets its end when the
  // popup closes. Step's options bring no action, and those gathered earlier stay in place.
  if (request) endActions_.Add(nullptr, request->onEndDel);
  const auto row = request ? MasterLookups::Building(request->restoreTableID_) : std::nullopt;
  if (!row) {
    Log::Warning("There is no such building to show");
    return Screens().CloseSubUI(this);
  }
  // Hidden until Init, so that the former building is not seen while the records are fetched.
  content_->SetActive(false);
  CheckAndRequestNoRecievedChapterInfo(
      row->chapter,
      [=, this] {
        // A later opening replaces openOption_, and the late reply for the earlier one is then
        // dropped.
        if (openOption_ == request) Init(*request, *row);
      },
      [this] { Screens().CloseSubUI(this); });
}

void suBuildingRestoreInfoPopup::OnClosed(UIOption option) {
  Base::OnClosed(std::move(option));
  // Being covered by another screen also leads here. The end actions and closing_ are then kept,
  // and OnActivate finishes the closing when the popup comes back.
  if (Screens().IsHidden(OutGameUIManager::MakeUIKey(GetUIType()))) return;
  closing_ = false;
  endActions_.FireOnce();
}

void suBuildingRestoreInfoPopup::Init(const BuildingRestoreInfoPopupUIOpenOption& option,
                                      const mst_village_restore& row) {
  // Set first, because the buttons and the stage rows below are built from it.
  tableInfo_ = row;
  content_->SetActive(true);
  if (buildingObj_) buildingObj_->DestroyNow();
  buildingObj_ = MakeBuildingPicture(row, *buildingObjRoot_);
  locationLabel_->text = Format("[c8c8c8]{0}[-] {1} {2}", StringLocalUtil::GetStrTable("restore_02"),
                                StringLocalUtil::GetStrTable("restore_03"), row.chapter);
  rewardIcon_->sprite =
      row.goods_type == eGoodsType::CharacterPiece ? Format("icon_reward_{0}", row.goods_price) : "icon_reward";

  const auto earned = CurrentUser().villageRestoreInfo_.GetAlreadyGotGoldMedalAndResource(row.id);
  // The scarcer of the two decides: with 3 stages needed, 3 medals and 2 materials give 2, which
  // is not finished.
  const bool finished = std::min(earned.goldMedals, earned.resources) >= row.need_stage_num;
  PaintBuilding(finished);
  buildEffect_->SetActive(finished && !option.openForRestoreEffect_);
  InitButton(option.openForRestoreEffect_);
  InitScrollView(option.enablePlayBtn);
  buildingRestoreEffect_->object().SetActive(false);
  buildCompleteEffect_->SetActive(false);
  if (option.openForRestoreEffect_) StartRoutine(StartBuildCompleteEffect());
}

void suBuildingRestoreInfoPopup::PaintBuilding(bool finished) {
  if (!buildingObj_) return;
  for (Sprite* picture : buildingObj_->GetAllInChildren<Sprite>()) {
    picture->grey = !finished;
    picture->color = finished ? Color::White() : kUnfinishedTint;
  }
}

// While an effect is to come, only the confirm button shows. Otherwise the reward's state picks:
// claimed shows the mark, complete the open button, progress the same button under its blocker,
// and none of them any other state.
void suBuildingRestoreInfoPopup::InitButton(bool isInitForEffect) {
  const RewardState state = isInitForEffect ? RewardState::None : RewardStateOf(tableInfo_.id);
  confirmBtn_->SetActive(isInitForEffect);
  rewardCompleteBtn_->SetActive(state == RewardState::Rewarded);
  rewardGetBtn_->SetActive(state == RewardState::Complete || state == RewardState::Progress);
  rewardGetBtnBlocker_->SetActive(state == RewardState::Progress);
}

void suBuildingRestoreInfoPopup::InitScrollView(bool enablePlayBtn) {
  // The table is emptied along with the rows, since the loop below takes a stage found in it for a
  // duplicate.
  for (const auto& [stage, element] : std::exchange(createdElementTable_, {})) element->object().DestroyNow();
  const UserStageInfo& stages = CurrentUser().stageInfo_;
  for (const auto& [stage, image] : ResourceSlots(tableInfo_)) {
    // A slot without a stage gets no row, and a stage named twice gets one. StartRestoreEffect
    // later finds the row by this key.
    if (stage <= 0 || createdElementTable_.contains(stage)) continue;
    auto* element = ResourceManager::Instance->InstantiateBuildingRestoreStateElement<uBuildingRestoreStateElement>();
    createdElementTable_[stage] = element;
    Adopt(elementRootGrid_->object(), element->object());
    // A stage counts as cleared when a later one is open: with 12 opened last, 11 has its material
    // and 12 has not.
    element->Init(image, stage, stage < stages.lastOpenedStageID_,
                  stages.GetStageClearGrade(stage) >= ServerDefine::GoldMedal, enablePlayBtn);
  }
  elementRootGrid_->Reposition();
  FitStageRows();
}

// The well has room for the most stages that a building asks for. One that asks for fewer gets a shorter well and a
// shorter dialog: what lies above the well comes down, and what lies below it comes up, by half of what is saved each.
void suBuildingRestoreInfoPopup::FitStageRows() {
  constexpr float kWellMargin = 24;
  Object* well = elementRootGrid_->object().parent();
  Object* content = well ? well->parent() : nullptr;
  Object* dialog = content ? content->parent() : nullptr;
  auto* wellPicture = well ? well->Get<Sprite>() : nullptr;
  auto* dialogPicture = dialog ? dialog->Get<Sprite>() : nullptr;
  if (!wellPicture || !dialogPicture) return;
  // Measured on the first call only. Later calls start from the designed sizes and places, or the
  // savings of one building would add to those of the next.
  if (designedPlaces_.empty()) {
    designedWellHeight_ = wellPicture->size.y;
    designedDialogHeight_ = dialogPicture->size.y;
    for (Object* around : {content, dialog}) {
      for (Object* child : around->children()) {
        if (child != well && child != content) designedPlaces_.emplace_back(child, child->position);
      }
    }
  }
  const size_t columns = std::max(elementRootGrid_->columns, 1);
  // Rounded up, and at least one: 7 stages in 3 columns give (7 + 2) / 3 = 3 rows.
  const size_t rows = std::max<size_t>((createdElementTable_.size() + columns - 1) / columns, 1);
  const float needed = static_cast<float>(rows) * elementRootGrid_->cellSize.y + kWellMargin;
  // With cells 100 high, 3 rows need 324; a well designed at 424 saves 100, and its surroundings
  // move by 50 each. A building that needs more than the design saves nothing, so the dialog does
  // not grow.
  const float saved = std::max(designedWellHeight_ - needed, 0.0f);
  wellPicture->size.y = designedWellHeight_ - saved;
  dialogPicture->size.y = designedDialogHeight_ - saved;
  // The well's centre in the dialog's space: the content may lie off the dialog's centre.
  const float middle = well->position.y + content->position.y;
  for (const auto& [child, place] : designedPlaces_) {
    if (!child) continue;
    // Children of the content are brought into the dialog's space before they are compared: one at
    // 40, in a content at 30, lies at 70.
    const float inDialog = place.y + (child->parent() == content ? content->position.y : 0);
    child->position = {place.x, place.y + (inDialog > middle ? -saved : saved) / 2};
  }
}

Routine suBuildingRestoreInfoPopup::StartBuildCompleteEffect() {
  const InputHold hold = Screens().HoldInput(object().name + "StartBuildCompleteEffect");
  WidgetSpriteAnimation& burst = *buildingRestoreEffect_;
  PlayVillageSound("build-complete");
  ShowFromStart(burst);
  // The second condition ends the wait for a burst that stops before the peak frame.
  co_await Until([&] { return burst.currentFrame >= kBurstPeakFrame || !burst.isPlay; });
  PaintBuilding(true);
  buildEffect_->SetActive(true);
  co_await Until([&] { return !burst.isPlay; });
  buildCompleteEffect_->SetActive(true);
  hold.Release();
  // Swaps the confirm button for the reward's own, now that the effect is over.
  InitButton(false);
  // The tutorial is tied to the first building of the table, and starts only while its reward
  // waits to be claimed.
  if (tableInfo_.id == DataManager::Getmst_village_restores().front().id &&
      RewardStateOf(tableInfo_.id) == RewardState::Complete) {
    Tutorials::BroadCastEvent_TutorialOpen(eTutoOpenID::First_Restore_Reward);
    Tutorials::BroadCastEvent_TutorialStepStart(eTutoStepStartEvent::After_Popup_BuildEffect);
  }
}

void suBuildingRestoreInfoPopup::OnFrame() {
  if (std::exchange(testRestoreEffect_, false)) StartRestoreEffect();
}

void suBuildingRestoreInfoPopup::StartRestoreEffect() {
  const auto element = createdElementTable_.find(CurrentUser().stageInfo_.curClearedStageInfo_.stage_idx);
  // The stage just cleared may belong to another building, and then there is nothing to stamp.
  if (element == createdElementTable_.end()) return;
  const VillageRestoreInfo& village = CurrentUser().villageRestoreInfo_;
  element->second->StartRestoreEffect(village.IsGotNewGoldMedalFromCurClearedStage(),
                                      village.IsGotNewResourceFromCurClearedStage(), [this] {
                                        // The completion effect follows only when this stage's
                                        // winnings made the reward available.
                                        if (!CurrentUser().villageRestoreInfo_.IsEnableGetReward(tableInfo_.id)) return;
                                        InitButton(false);
                                        StartRoutine(StartBuildCompleteEffect());
                                      });
}

void suBuildingRestoreInfoPopup::Step(int direction) {
  if (closing_) return;
  const std::vector<mst_village_restore> rows = DataManager::Getmst_village_restores();
  const auto place = std::ranges::find(rows, tableInfo_.id, &mst_village_restore::id) - rows.begin();
  // Adding the size keeps the remainder from going negative: of 10 buildings, a step back from
  // place 0 gives (0 - 1 + 10) % 10 = 9, and a step on from 9 gives 0.
  const mst_village_restore& next = rows[(place + direction + std::ssize(rows)) % std::ssize(rows)];
  const auto option = std::make_shared<BuildingRestoreInfoPopupUIOpenOption>();
  option->restoreTableID_ = next.id;
  // The present building stays up until the records are there, and OnOpened then finds the chapter
  // ready. By then the popup may be closing or covered, so both are asked again.
  CheckAndRequestNoRecievedChapterInfo(next.chapter, [this, option] {
    if (!closing_ && Screens().CurSubUI_ == this) OnOpened(option);
  });
}

// Calls onEnd at once when the server has sent the chapter, or when the player has not reached it.
// With the last opened stage in chapter 3, chapter 4 gets empty local records, while chapter 2, if
// not yet received, is requested.
void suBuildingRestoreInfoPopup::CheckAndRequestNoRecievedChapterInfo(int curChapterId, Action onEnd, Action onError) {
  const UserStageInfo& stages = CurrentUser().stageInfo_;
  if (stages.chapterIdList_RecievedByServer.contains(curChapterId)) return onEnd();
  if (MasterLookups::ChapterOfStage(stages.lastOpenedStageID_).value_or(0) < curChapterId) {
    if (!stages.chapterIdList_MadeByClient.contains(curChapterId)) Map::MakeEmptyRecords(curChapterId);
    return onEnd();
  }
  auto callbacks = DelegateSet<cs_stage_info_c>::ErrorNDataDel(&UserInfoManager::SetStageInfo);
  callbacks.SetCompleteDel(Guarded([curChapterId, onEnd = std::move(onEnd)] {
    // A reply without records would not mark the chapter.
    CurrentUser().stageInfo_.chapterIdList_RecievedByServer.insert(curChapterId);
    onEnd();
  }));
  if (onError) callbacks.SetErrorDel(Guarded(std::move(onError)));
  WWWRequest::Requeststage_info(callbacks, curChapterId);
}

void suBuildingRestoreInfoPopup::OnClickRewardGetButton() {
  if (closing_ || RewardStateOf(tableInfo_.id) != RewardState::Complete) return;
  auto callbacks = DelegateSet<cs_village_reward_req_c>::ErrorNDataDel(&UserInfoManager::UpdateVillageRewardInfo);
  callbacks.AddCompleteDataDel(
      Guarded([this, row = tableInfo_](const cs_village_reward_req_c& reply) { OnRewardClaimed(row, reply); }));
  WWWRequest::Requestvillage_reward_req(callbacks, tableInfo_.chapter, tableInfo_.build_num);
}

// Tells the map's building of the claim, matching by the claimed row, while InitButton redraws for
// the building now shown.
void suBuildingRestoreInfoPopup::OnRewardClaimed(const mst_village_restore& row, const cs_village_reward_req_c& reply) {
  for (uRestorableMapBuilding* building : Screens().object().GetAllInChildren<uRestorableMapBuilding>()) {
    if (building->TableId_() == row.id) building->OnGetRewardComplete();
  }
  InitButton(false);
  Tutorials::BroadCastEvent_TutorialComplete(eTutoCompleteID::Get_RestoreReward);
  // From here on it is the reward's last popup that ends this one's business.
  const auto ending = std::make_shared<Event<>>(std::exchange(endActions_, {}));
  CheckAndShowVillageRestoreRewardPopup(reply, [ending] { ending->FireOnce(); });
  AchievementManager::Instance().BuildingAchievement(row);
}

void suBuildingRestoreInfoPopup::CheckAndShowVillageRestoreRewardPopup(const cs_village_reward_req_c& reply,
                                                                       Action onCloseAll) {
  // Passed as a copy, since the chest below still needs it when no puzzle screen opens.
  if (Screens().CheckAndOpenCharacterPuzzleGetUI(eGoodsType::CharacterPiece, PuzzleFXType::Skip, onCloseAll)) return;
  const auto chest = std::make_shared<ChestOpenEffectUIOpenOption>();
  chest->onWhiteFadeInEnd_ = Guarded([this, goods = reply.get_goods_info, onCloseAll = std::move(onCloseAll)] {
    // Runs under the chest's full white: the reward popups open first, then this popup is dropped
    // from behind them.
    Screens().CheckAllTypesRewardAndShowGetPopup(goods, {}, {}, onCloseAll, /*isSpecialCharacter=*/true);
    Screens().ClearPrevUIList();
    Screens().CloseSubUI(this);
  });
  Screens().OpenSubUI(eOutGameSubUIType::SU_ChestOpenEffect, chest);
}

void suBuildingRestoreInfoPopup::OnClickRewardIcon() {
  if (closing_) return;
  if (tableInfo_.goods_type != eGoodsType::CharacterPiece) {
    // For a character piece, goods_price is the character's id, as in the icon's name in Init. An
    // unknown id opens nothing.
    Screens().OpenPopUpUI(eOutGamePopUpUIType::POP_BuildingRewardDesc);
  } else if (const auto character = DataManager::Getmst_character(tableInfo_.goods_price)) {
    Screens().OpenSubUI(eOutGameSubUIType::SU_CharInfo,
                        std::make_shared<popCharInfo::popCharInfoData>(*character, std::nullopt, nullptr,
                                                                       ConfirmBtnType::Puzzle, nullptr));
  }
}

void suBuildingRestoreInfoPopup::OnClickClose() {
  // A second click does nothing. The flag stays set until OnClosed, so the closing can still be
  // finished if an end action covers the popup.
  if (std::exchange(closing_, true)) return;
  openingHold_.Release();
  tweenStarter_->PlayReverse(0, [this] {
    Screens().CloseSubUI(this);
    Tutorials::BroadCastEvent_TutorialStepStart(eTutoStepStartEvent::After_RestoreInfoPopup_OpenAnimEnd);
  });
  // Fired without waiting for the tween, so what the caller does next begins while the popup is
  // still going out.
  endActions_.FireOnce();
}

// Closes without the reverse tween; the end actions are left to OnClosed.
void suBuildingRestoreInfoPopup::OnClickConfirmButton() {
  Tutorials::BroadCastEvent_TutorialComplete(eTutoCompleteID::Click_RestorePopup_Confirm);
  Screens().CloseSubUI(this);
}

}  // namespace Tumbleroo::OutGame
