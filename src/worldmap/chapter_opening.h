#pragma once

#include <vector>

#include "masterdata/records/records.h"
#include "screens/framework/input_hold.h"
#include "screens/framework/screen_base.h"

namespace engine {
class Label;
}

namespace Tumbleroo::OutGame {

/// The few lines with which two characters introduce a chapter.
class suChapterOpenDialogue : public uOutGameSubUIBase {
  COMPONENT(suChapterOpenDialogue, uOutGameSubUIBase)

  eOutGameSubUIType GetUIType() const override { return eOutGameSubUIType::SU_ChapterOpenDialogue; }
  void OnOpened(UIOption option) override;
  /// Completes the line that is being typed, or else goes on to the next.
  void OnClickNextButton();
  void OnClickClose() override;

 protected:
  void OnDeactivate() override { liftedBlocker_.Release(); }

 private:
  enum class State { Starting, Typing, Read };

  Routine ShowRow(int index);
  void ShowWholeLine();

  Ref<uTweenStarter> tweenStarter_;
  Ref<Object> nextBtnSprite_, dialogueBg_, char1Root_, char2Root_;
  Ref<Label> dialogueText_;

  std::vector<chapter_opening> chapterOpeningTableInfoList_;
  int curDialogueIndex = 0;
  State state_ = State::Read;
  std::string _dialogueText;
  RoutineHandle _dialogueCoroutine;
  /// It opens in the middle of the main menu's effects.
  InputHold liftedBlocker_;
};

/// Congratulates the player on the first chapter.
class popFirstChapterReward : public uOutGamePopUpUIAnimationBase {
  COMPONENT(popFirstChapterReward, uOutGamePopUpUIAnimationBase)

  eOutGamePopUpUIType GetUIType() const override { return eOutGamePopUpUIType::POP_FirstChapterReward; }
};

}  // namespace Tumbleroo::OutGame
