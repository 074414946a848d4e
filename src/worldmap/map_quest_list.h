#pragma once

#include <map>
#include <memory>

#include "engine/render/sprite.h"
#include "engine/text/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"
#include "masterdata/records/records.h"
#include "startup/userdata/quest_info.h"

namespace Tumbleroo::OutGame {

/// One held quest beside the map: its giver, state, progress and time. A tap opens the quest.
class MapQuestIcon : public Component {
  COMPONENT(MapQuestIcon, Component)

  void Init(std::shared_ptr<QuestInfo> questInfo);
  /// From 0 to 1.
  static float GetProgressRate(const QuestInfo& questInfo);
  /// The largest whole unit.
  static std::string GetRemainTimeText(const QuestInfo& questInfo);
  void OnClick();

  int DISPLAY_QUESTID = 0;

 private:
  Ref<Sprite> npcIcon_, questStateTagImage_, progressGauge_;
  /// The progress in numbers over the gauge, so that a quest not yet begun shows more than an empty trough.
  Ref<Label> progressLabel_;
  Ref<Label> questStateTagText_, timerText_;
  Ref<Object> timerRoot_;
  std::shared_ptr<QuestInfo> questInfo_;
};

/// The held quests, in a list that shows one entry until it is pulled open. Template "features/quest_list".
class MapQuestList : public Component {
  COMPONENT(MapQuestList, Component)

  void InitQuestIconList();
  void OnClickQuestListSizeChangeButton();
  void ReduceQuestPanelSize();
  void ExpandQuestPanelSize();
  void SetScrollViewHeight(float height);
  void OnQuestTimeEnd(const QuestInfo& questInfo);

 protected:
  void OnCreate() override;
  void OnActivate() override;

 private:
  void Resize(float height, const char* handleSprite);
  void Arrange();

  Ref<Sprite> scrollViewBG_, questListSizeChangeButtonImage_;
  Ref<ScrollView> scrollView_;
  Ref<Grid> questElementRootGrid_;
  Ref<Object> questListSizeChangeButton_;
  Ref<Label> questCountLabel_;

  std::map<int, Ref<MapQuestIcon>> questElementDic_;
  bool isExpanded_ = false;
};

/// A mark over a figure that has a quest; it goes when the quest does.
class MapQuestNPC : public Component {
  COMPONENT(MapQuestNPC, Component)

  void SetQuestInfo(const MST_QUEST& quest) { questInfo_ = quest; }
  void ShowNewQuestMark() { ShowMark("icon_exclamation"); }
  void ShowQuestProcessMark() { ShowMark("icon_questionmark"); }
  void HideQuestStateMark() { questStateImg_->object().SetActive(false); }
  void OnRemoveQuestInfo(int questID);

  Ref<Sprite> questStateImg_;

 protected:
  void OnCreate() override;

 private:
  void ShowMark(const char* sprite);

  std::optional<MST_QUEST> questInfo_;
};

}  // namespace Tumbleroo::OutGame
