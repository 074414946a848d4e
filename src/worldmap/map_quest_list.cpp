/*
 * Fills the quest panel beside the map and keeps it in step with the user data. A rebuild clones
 * one icon for each held quest, filed by quest id, and each icon fills itself from the master row
 * and the quest record it shares with the user data. When a quest's time ends, a callback drops
 * that one entry without a rebuild. Rebuilding, dropping and resizing end in the same re-layout of
 * grid and scroll view. The marks over the map's figures listen separately, for the removal of a
 * quest.
 */
#include "worldmap/map_quest_list.h"

#include "engine/scene/register.h"
#include "foundation/define.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/text/string_local_util.h"
#include "screens/outgame_ui_manager.h"
#include "startup/userdata/master_lookups.h"
#include "startup/userdata/user_info_manager.h"

namespace Tumbleroo::OutGame {
namespace {

constexpr float kReducedHeight = 140, kExpandedHeight = 580;
/// From the list's lower edge to the centre of its handle.
constexpr float kHandleGap = 25;
/// The entries are clipped this far inside the background.
constexpr float kFrameWidth = 4;

/// A player who reads Korean gets the tag's fixed Korean wording.
std::string StateTagText(const QuestInfo& quest) {
  const Define::QuestDisplayState state = Define::GetQuestDisplayState(quest);
  if (state == Define::QuestDisplayState::None || UserInfoManager::Instance()->languageCode() == "ko") {
    return Define::GetQuestIconStateTagText(quest);
  }
  // The key is the prefix plus the enumerator's name, so renaming a state also changes the string
  // that is looked up.
  return StringLocalUtil::GetStrTable("quest_tag_" + EnumName(state));
}

}  // namespace

REGISTER_COMPONENT(MapQuestIcon,
                   FIELDS(npcIcon_, questStateTagImage_, questStateTagText_, progressGauge_, progressLabel_, timerRoot_,
                          timerText_),
                   OPERATIONS(OnClick));

// The record and id are stored before the master row is looked up. Without a row the icon keeps
// the template's pictures and texts, but a tap still has its quest to open.
void MapQuestIcon::Init(std::shared_ptr<QuestInfo> questInfo) {
  questInfo_ = std::move(questInfo);
  DISPLAY_QUESTID = questInfo_->questID_;
  const std::optional<MST_QUEST> quest = MasterLookups::Quest(DISPLAY_QUESTID);
  if (!quest) return Log::Error("There is no quest {0} in the master data", DISPLAY_QUESTID);
  const MST_QUEST& row = *quest;
  questStateTagImage_->sprite = Define::GetQuestIconStateTagSpriteName(*questInfo_);
  questStateTagText_->text = StateTagText(*questInfo_);
  progressGauge_->fillAmount = GetProgressRate(*questInfo_);
  if (progressLabel_) {
    // std::clamp needs an upper bound that is not below the lower one, hence the inner max.
    // Progress 7 towards a goal of 5 reads "5/5"; a goal of 0 leaves the label empty.
    const int done = std::clamp(questInfo_->receivedQuestInfo_.goal_vol, 0, std::max(row.goal_vol, 0));
    progressLabel_->text = row.goal_vol > 0 ? Format("{0}/{1}", done, row.goal_vol) : "";
  }
  npcIcon_->sprite = ResourceManager::Instance->LoadQuestIconImg(row.npc);
  timerRoot_->SetActive(row.goal_time > 0);
  if (row.goal_time > 0) timerText_->text = GetRemainTimeText(*questInfo_);
}

// A missing row gives an empty gauge. A goal of 0 or less counts as done, which also keeps it out
// of the division. 3 of 4 gives 0.75, and 9 of 4 is held at 1.
float MapQuestIcon::GetProgressRate(const QuestInfo& questInfo) {
  const auto row = MasterLookups::Quest(questInfo.questID_);
  if (!row) return 0;
  if (row->goal_vol <= 0) return 1;
  const auto progress = static_cast<float>(questInfo.receivedQuestInfo_.goal_vol);
  return std::clamp(progress / static_cast<float>(row->goal_vol), 0.0f, 1.0f);
}

std::string MapQuestIcon::GetRemainTimeText(const QuestInfo& questInfo) {
  const TimeSpan left = Util::GetRemainTimeSpan(questInfo.endTime_);
  const std::pair<int, const char*> units[] = {
      {left.Days(), "day"}, {left.Hours(), "hour"}, {left.Minutes(), "minute"}, {left.Seconds(), "second"}};
  // The units run from large to small and the first positive one ends the search: 0 days, 2 hours
  // and 35 minutes show the hours alone.
  for (const auto& [count, key] : units) {
    // A unit's text has a place for its number, which here goes in front instead.
    if (count > 0) return Format("{0}{1}", count, StringLocalUtil::FormatText(key, ""));
  }
  return "0";
}

void MapQuestIcon::OnClick() {
  const auto option = std::make_shared<QuestUIOpenOption>();
  option->questInfo_ = questInfo_;
  option->accepted_ = true;
  Screens().OpenSubUI(eOutGameSubUIType::SU_Quest, option);
}

REGISTER_COMPONENT(MapQuestList,
                   FIELDS(scrollViewBG_, scrollView_, questElementRootGrid_, questListSizeChangeButton_,
                          questListSizeChangeButtonImage_, questCountLabel_),
                   OPERATIONS(OnClickQuestListSizeChangeButton));

void MapQuestList::OnCreate() {
  CurrentUser().questInfo_.RegisterListener_QuestTimeEnd(this,
                                                         [this](const QuestInfo& quest) { OnQuestTimeEnd(quest); });
}

// Flag and size are reset together, so the first press of the handle after an activation expands
// the list.
void MapQuestList::OnActivate() {
  isExpanded_ = false;
  ReduceQuestPanelSize();
}

void MapQuestList::InitQuestIconList() {
  // The old icons are gone before the clones are made, so Arrange lays out the new ones alone.
  for (const auto& [id, entry] : std::exchange(questElementDic_, {})) entry->object().DestroyNow();
  for (const auto& [id, quest] : CurrentUser().questInfo_.dicUserQuestInfo_) {
    Object& entry = ResourceManager::Instance->LoadMapQuestIcon()->Clone(&questElementRootGrid_->object());
    questElementDic_[id] = &entry.Require<MapQuestIcon>();
    questElementDic_[id]->Init(quest);
  }
  Arrange();
  // Only a rebuild counts again: an expired quest leaves the number as it was.
  questCountLabel_->text = std::to_string(questElementDic_.size());
}

void MapQuestList::OnQuestTimeEnd(const QuestInfo& questInfo) {
  // A quest without an icon yields an empty node and is ignored. When the last entry goes, the
  // whole panel is hidden, and InitQuestIconList does not turn it on again.
  const auto entry = questElementDic_.extract(questInfo.questID_);
  if (!entry) return;
  entry.mapped()->object().DestroyNow();
  Arrange();
  if (questElementDic_.empty()) object().SetActive(false);
}

void MapQuestList::Arrange() {
  // The grid comes first, so that the scroll view resets against the new layout.
  questElementRootGrid_->Reposition();
  scrollView_->ResetPosition();
}

void MapQuestList::OnClickQuestListSizeChangeButton() {
  isExpanded_ = !isExpanded_;
  isExpanded_ ? ExpandQuestPanelSize() : ReduceQuestPanelSize();
}

void MapQuestList::ReduceQuestPanelSize() { Resize(kReducedHeight, "btn_130_down"); }

void MapQuestList::ExpandQuestPanelSize() { Resize(kExpandedHeight, "btn_130_up"); }

void MapQuestList::Resize(float height, const char* handleSprite) {
  SetScrollViewHeight(height);
  questListSizeChangeButton_->position.y = -height - kHandleGap;
  questListSizeChangeButtonImage_->sprite = handleSprite;
  Arrange();
}

// The view's parent sits half the height below 0, so the top edge stays put while the panel grows
// downwards. A height of 140 gives a clip of 132, with the parent at -70.
void MapQuestList::SetScrollViewHeight(float height) {
  scrollViewBG_->size.y = height;
  scrollView_->panel().clipSize.y = height - 2 * kFrameWidth;
  scrollView_->object().parent()->position.y = -height / 2;
}

REGISTER_COMPONENT(MapQuestNPC, FIELDS(questStateImg_));

void MapQuestNPC::OnCreate() {
  CurrentUser().questInfo_.onRemoveQuestInfo_.Add(this, [this](int questID) { OnRemoveQuestInfo(questID); });
}

void MapQuestNPC::ShowMark(const char* sprite) {
  questStateImg_->object().SetActive(true);
  questStateImg_->sprite = sprite;
}

void MapQuestNPC::OnRemoveQuestInfo(int questID) {
  // The callback comes for other quests too, and a figure that was never given a quest ignores
  // them all.
  if (questInfo_ && questInfo_->id == questID) HideQuestStateMark();
}

}  // namespace Tumbleroo::OutGame
