#pragma once

#include <vector>

#include "engine/animation/curve.h"
#include "engine/input/collider.h"
#include "engine/text/label.h"
#include "foundation/prelude.h"
#include "masterdata/records/records.h"

namespace Tumbleroo::OutGame {

/// Marks a button that a tutorial can point at.
class uTutorialButton : public Component {
  COMPONENT(uTutorialButton, Component)

  eTutoBTNInfo ButtonType() const { return buttonType_; }
  void SetButtonType(eTutoBTNInfo type) { buttonType_ = type; }

 private:
  eTutoBTNInfo buttonType_ = eTutoBTNInfo::None;
};

/// Shows one row of a tutorial's step: the guide's words, and a copy of a button lifted above the dimmed screen. The
/// copy's actions stay bound to the screen that it came from.
class uTutorialStep : public Component {
  COMPONENT(uTutorialStep, Component)

  /// The order of the tutorial's layer in scene "OutgameUI".
  static constexpr int TUTORIAL_UI_ROOT_SORT_ORDER = 3000;

  void Init(const tutorial_step& row);
  /// It has a button or a tap area that ends the step.
  bool CanBeEnded() const { return liveButton_ || inputBlocker_->IsActiveSelf(); }
  void SetTapAnywhere(bool enable);
  /// Gives the screen its own button back.
  void OnStepEnd();
  void SkipDialogueTextEffect();

  void OnClickSkipButton();
  void OnClickInputBlocker() { OnClickSkipButton(); }
  void OnClickCopiedTutorialButton();
  void OnClickDialogueSkipButton();

 private:
  void CheckDialog();
  Routine Talk(Object* box, bool atBottom);
  Routine Type();
  std::string DialogueText() const;
  void SetLocked(bool locked);

  void CheckGameButton();
  /// What the row points at; null when it is nowhere.
  Object* FindTarget() const;
  Object& Lift(const Object& target);
  void CheckButtonGuideMark();
  void CheckArrowMark();

  Ref<Object> screenDim_, skipButton_, inputBlocker_, dialogueCollider_;
  /// A talk box and its label for each `eTutoTalkType` from 1.
  std::vector<Ref<Object>> dialogueRootList_;
  std::vector<Ref<Label>> dialogueText_;
  std::vector<Ref<Object>> touchMarkList_;
  Ref<Object> buttonGuideMark_, arrowMark_, btnRoot_;
  Vec2 dialogueStartPos_Bottom_, dialogueEndtPos_Bottom_, dialogueStartPos_Center_, dialogueEndPos_Center_;
  float dialogueMoveDuration_ = 0.4f;
  Curve dialogueMoveCurve_;

  tutorial_step stepTableInfo_;
  Ref<uTutorialButton> copiedButton_, originButton_;
  /// Where the copy takes taps, unless it is only shown.
  Ref<Collider> liveButton_;
  Ref<Label> destDialogueTextLabel_;
  RoutineHandle coDialgueTextEffect_;
  /// While the talk box slides in, and once the step has ended.
  bool isLockButton_ = false;
};

}  // namespace Tumbleroo::OutGame
