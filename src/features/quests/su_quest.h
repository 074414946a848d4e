/*
 * Declares the quest screen, whose page is a record of widgets that fills itself from a quest, and
 * a bare achievements screen. The quest screen owns the page and the opening option, and hands the
 * quest to the page whenever it must be redrawn. The page keeps no quest of its own, so a change
 * of state shows only after another `ShowQuestProgressUI`.
 */
#pragma once

#include "engine/render/sprite.h"
#include "engine/text/label.h"
#include "protocol/packets/pages.h"
#include "screens/framework/open_options.h"

namespace Tumbleroo::OutGame {

/// One quest: its giver, story, goal, reward and time, with the one button that its state calls for.
class suQuest : public uOutGameSubUIBase {
  COMPONENT(suQuest, uOutGameSubUIBase)

  /// The page's widgets.
  struct QuestProgressUISetting {
    Ref<Object> ui_;
    Ref<Label> questTitle, story_, goalValue_, goalDesc_, reward1Value_, remainTimeText_;
    Ref<Sprite> goalTypeIcon_, reward1Icon_;
    Ref<Object> confirmButton_, goStageButton_, recieveRewardButton_, remainTimeRoot_, timeAlmostEndMark_, charRoot;
    RECORD(QuestProgressUISetting, ui_, questTitle, story_, goalValue_, goalDesc_, reward1Value_, remainTimeText_,
           goalTypeIcon_, reward1Icon_, confirmButton_, goStageButton_, recieveRewardButton_, remainTimeRoot_,
           timeAlmostEndMark_, charRoot);

    // Created by `LoadQuestNpcSkeleton` and replaced on each fill, so it is not among the fields
    // named in `RECORD`.
    Ref<Object> loadedCharObj_;

    void Init(const QuestInfo& questInfo, bool newAccepted);
    void LoadQuestNpcSkeleton(int npc);
    void ShowButton(const QuestInfo& quest, const MST_QUEST& row, bool newAccepted) const;
    void ShowTime(const QuestInfo& quest, const MST_QUEST& row) const;
  };
  struct QuestUISetting {
    QuestProgressUISetting progressUISettig_;
    RECORD(QuestUISetting, progressUISettig_);
  };

  eOutGameSubUIType GetUIType() const override { return eOutGameSubUIType::SU_Quest; }
  void OnOpened(UIOption option) override;
  void OnClosed(UIOption option) override;
  /// At once, without the tween.
  void OnClickClose() override;

  void Init(std::shared_ptr<QuestUIOpenOption> option);
  // `newAccepted` matters only for a quest that is also in `dicNewQuestInfo_`: it then gets the
  // confirm button in place of the way to its stage.
  void ShowQuestProgressUI(bool newAccepted);
  void OnClick_QuestProgress_GoStage();
  void OnClick_QuestProgress_RecieveReward();

 private:
  void OnRewarded(const cs_quest_reward_c& reply);

  Ref<uTweenStarter> tweenStarter_;
  QuestUISetting questUISetting_;
  // Null until the screen is first opened. The button handlers read the quest through it without a
  // check, so they count on a page that has been filled.
  std::shared_ptr<QuestUIOpenOption> questOption_;
};

/// The achievements' screen, which has nothing to list: they are kept by the platform.
class suAchieve : public uOutGameSubUIBase {
  COMPONENT(suAchieve, uOutGameSubUIBase)

  eOutGameSubUIType GetUIType() const override { return eOutGameSubUIType::SU_Achieve; }
  void OnClickClose() override { CloseAfterTween(*tweenStarter_); }

 private:
  Ref<uTweenStarter> tweenStarter_;
};

}  // namespace Tumbleroo::OutGame
