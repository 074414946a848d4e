/*
 * Fills the quest page from two sources, the player's progress and the quest's master row, and
 * handles its buttons. `OnOpened` stores the option and `ShowQuestProgressUI` passes its quest to
 * the page, which chooses the button and the time display. Going to the stage closes this screen
 * first, while taking the reward waits for the server and then updates the quest, the user data
 * and the main menu. `questOption_` is shared state that may be replaced while the screen closes.
 */
#include "features/quests/su_quest.h"

#include "engine/scene/register.h"
#include "foundation/define.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/text/string_local_util.h"
#include "protocol/www_request.h"
#include "screens/main_menu/mu_main_menu.h"
#include "screens/outgame_ui_manager.h"
#include "screens/widgets/tween_starter.h"
#include "startup/stage_manager.h"
#include "startup/userdata/master_lookups.h"
#include "startup/userdata/user_info_manager.h"

namespace Tumbleroo::OutGame {
namespace {

using QuestState = ServerDefine::QuestState;

constexpr int kFigureOrder = 110;

// An ID of zero or less means that no character gives the quest, and a fixed substitute name is
// used.
std::string GiverName(int npc) {
  return npc > 0 ? StringLocalUtil::MIDXToName(npc)
                 : StringLocalUtil::GetStrTable(Define::alternativeQuestNPCNameStringID_);
}

}  // namespace

void suQuest::QuestProgressUISetting::Init(const QuestInfo& questInfo, bool newAccepted) {
  const auto row = MasterLookups::Quest(questInfo.questID_);
  // A quest that is missing from the master data hides the whole page, and nothing below may then
  // read the row.
  ui_->SetActive(row.has_value());
  if (!row) return;

  LoadQuestNpcSkeleton(row->npc);
  questTitle->text = StringLocalUtil::GetStrTable(row->quest_title);
  // The text receives the giver as argument 0, `goal_val` as 1 and `goal_vol` as 2, an order that
  // every translation relies on.
  story_->text = StringLocalUtil::FormatText(row->quest_story, GiverName(row->npc), row->goal_val, row->goal_vol);
  goalTypeIcon_->sprite = Define::GetQuestGoalIconSpriteName(*row);
  // Progress comes from the player's quest and the goal from the master row: 3 done out of 10
  // reads "3/10".
  goalValue_->text = Format("{0}/{1}", questInfo.receivedQuestInfo_.goal_vol, row->goal_vol);
  goalDesc_->text = Define::GetQuestGoalDesc(*row);
  reward1Icon_->sprite = Define::GetGoodsSpriteName(row->goods_type, row->goods_price, row->goods_vol);
  reward1Value_->text = Format("{0} +{1:N0}", StringLocalUtil::GetStrTable(EnumName(row->goods_type)), row->goods_vol);
  ShowButton(questInfo, *row, newAccepted);
  ShowTime(questInfo, *row);
}

void suQuest::QuestProgressUISetting::LoadQuestNpcSkeleton(int npc) {
  // The page can be filled many times, so the old figure goes first or the two would stand on top
  // of each other. If the new one cannot be loaded, the page stays without a figure.
  if (loadedCharObj_) loadedCharObj_->DestroyNow();
  loadedCharObj_ = ResourceManager::Instance->InstantiateSpin(npc, kFigureOrder, "UI");
  if (!loadedCharObj_) return;
  loadedCharObj_->SetParent(charRoot);
  loadedCharObj_->position = {};
  loadedCharObj_->scale = Vec2(1);
  loadedCharObj_->SetLayerRecursively(charRoot->layer);
}

// Exactly one button is left active, except in the state `None`, which leaves them untouched.
// `Complete` gives the reward button; `Progress` with `move` 12 gives the stage button; the same
// quest just accepted, or one with `move` 0, gives the confirm button.
void suQuest::QuestProgressUISetting::ShowButton(const QuestInfo& quest, const MST_QUEST& row, bool newAccepted) const {
  if (quest.questState_ == QuestState::None) return;
  const bool justAccepted = newAccepted && CurrentUser().questInfo_.dicNewQuestInfo_.contains(quest.questID_);
  const bool receive = quest.questState_ == QuestState::Complete;
  const bool go = quest.questState_ == QuestState::Progress && row.move != 0 && !justAccepted;
  recieveRewardButton_->SetActive(receive);
  goStageButton_->SetActive(go);
  confirmButton_->SetActive(!receive && !go);
}

void suQuest::QuestProgressUISetting::ShowTime(const QuestInfo& quest, const MST_QUEST& row) const {
  const bool timed = row.goal_time > 0;
  // A quest past its end counts as zero time left, so the text reads 00:00:00 and not a negative
  // time. With 1 day and 5 hours left only the day is shown; with 59 minutes and 5 seconds it is
  // 00:59:05.
  const TimeSpan left = std::max(Util::GetRemainTimeSpan(quest.endTime_), TimeSpan());
  remainTimeRoot_->SetActive(timed);
  timeAlmostEndMark_->SetActive(timed && left.TotalHours() == 0);
  if (!timed) return;
  // The same in every language.
  remainTimeText_->text = left.Days() > 0 ? Format("[ff00ff]{0}일[-] 후 종료 예정", left.Days())
                                          : Format("[ff00ff]{0:00}:{1:00}:{2:00}[-] 후 종료 예정", left.Hours(),
                                                   left.Minutes(), left.Seconds());
}

REGISTER_COMPONENT(suQuest, FIELDS(tweenStarter_, questUISetting_),
                   OPERATIONS(OnClick_QuestProgress_GoStage, OnClick_QuestProgress_RecieveReward));

void suQuest::OnOpened(UIOption option) {
  Base::OnOpened(option);
  Init(OptionAs<QuestUIOpenOption>(option));
}

void suQuest::Init(std::shared_ptr<QuestUIOpenOption> option) {
  questOption_ = std::move(option);
  ShowQuestProgressUI(false);
}

void suQuest::ShowQuestProgressUI(bool newAccepted) {
  QuestProgressUISetting& page = questUISetting_.progressUISettig_;
  if (!questOption_ || !questOption_->questInfo_) return page.ui_->SetActive(false);
  page.Init(*questOption_->questInfo_, newAccepted);
}

void suQuest::OnClickClose() { Screens().CloseSubUI(this); }

void suQuest::OnClosed(UIOption option) {
  // The base's close action may open this screen again, for another quest.
  const auto closed = questOption_;
  Base::OnClosed(std::move(option));
  if (closed && closed->onClose_) closed->onClose_();
}

void suQuest::OnClick_QuestProgress_GoStage() {
  // Read before closing, because closing may replace `questOption_` with another quest's.
  const auto row = MasterLookups::Quest(questOption_->questInfo_->questID_);
  Screens().CloseSubUI(GetUIType());
  const int stage = row ? row->move : 0;
  // A missing row counts as stage 0. If the last opened stage is 12, stage 12 goes ahead, while 13
  // is only logged, with the quest screen already closed.
  if (stage == 0 || stage > CurrentUser().stageInfo_.lastOpenedStageID_) {
    return Log::Info("The quest's stage {0} cannot be played yet", stage);
  }
  StageManager::Instance()->CurSelectedStageID = stage;
  Screens().OpenSubUI(eOutGameSubUIType::SU_StageReady);
}

void suQuest::OnClick_QuestProgress_RecieveReward() {
  auto callbacks = DelegateSet<cs_quest_reward_c>::ErrorNDataDel(&UserInfoManager::OnRecieveQuestReward);
  callbacks.AddCompleteDataDel(Guarded([this](const cs_quest_reward_c& reply) { OnRewarded(reply); }));
  WWWRequest::Requestquest_reward(callbacks, questOption_->questInfo_->questID_);
}

void suQuest::OnRewarded(const cs_quest_reward_c& reply) {
  questOption_->questInfo_->questState_ = QuestState::Rewarded;
  // With the state now `Rewarded`, the redraw swaps the reward button for the confirm button.
  ShowQuestProgressUI(false);

  UserInfo& user = CurrentUser();
  // Removal comes before the update, so a quest in the reply that has the same ID is not thrown
  // away.
  user.questInfo_.RemoveQuestInfo(reply.req_quest_idx);
  user.questInfo_.AddOrUpdateQuestInfo(reply.quest_info);
  UserInfoManager::Instance()->UpdateCharacterInfos(reply.char_info);
  user.characterPuzzleInfo.UpdatePuzzleInfos(reply.char_piece, reply.char_piece_idx, false);
  // Comes last, so the icons are rebuilt from the updated quests. The menu may not exist.
  if (muMainMenu* menu = muMainMenu::Instance()) menu->InitQuestIconList();
}

REGISTER_COMPONENT(suAchieve, FIELDS(tweenStarter_));

}  // namespace Tumbleroo::OutGame
