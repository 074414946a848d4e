#pragma once

#include <array>

#include "engine/scene/screen.h"
#include "engine/ui/button.h"
#include "puzzle/effects/hud/displays.h"
#include "puzzle/effects/hud/messages.h"

namespace Tumbleroo::Game {

class UIGameContinueDialog;
class UIGamePauseDialog;
class UIItemWindow;
class UIMissionDialog;
class UISkillInfo;
class UISmartBalanceDialog;
class UIStageClearDialog;
class UIStageFailDialog;
class UITutorialDialog;
class UITutorialMessageDialog;

/// Holds every part of the in-game interface (template "game/hud"), and opens the pause dialog.
class GameUIManager : public EscapeKeyProcess {
  COMPONENT(GameUIManager, EscapeKeyProcess)

  /// Empty outside scene "Game".
  static Ref<GameUIManager> I();

  /// The board and the interface share one space.
  static Vec2 WorldToUI(Vec2 position) { return position; }
  static Vec2 UIToWorld(Vec2 position) { return position; }

  void OnPauseButtonDown();
  void OnEscapeClick() override;
  /// Swaps the item bar and the developer's panel.
  void OnItemChangeButtonDown();
  /// `index` is the test item, from 1.
  void OnTestItemToggleChanged(int index);

  Ref<Object> uiRoot, uiEffectRoot, uiNumberTextRoot;
  Ref<UITurnInfo> turnInfo;
  Ref<UIMedalInfo> medalInfo;
  Ref<UISkillInfo> skillInfo;
  Ref<UICharacterPieceInfo> characterPieceInfo;
  Ref<UIHintObject> hintObject;
  Ref<Object> pauseButton;
  Ref<UIItemWindow> itemWindow;
  Ref<Object> testItemWindow;
  std::array<Ref<Toggle>, 5> testItemToggle;

  Ref<UISmartBalanceDialog> smartBalanceDialog;
  Ref<UIMissionDialog> missionDialog;
  Ref<UITutorialDialog> tutorialDialog;
  Ref<UITutorialMessageDialog> tutorialMessageDialog;
  Ref<UIGamePauseDialog> gamePauseDialog;
  Ref<UIGameContinueDialog> gameContinueDialog;
  Ref<UIStageClearDialog> stageClearDialog;
  Ref<UIStageFailDialog> stageFailDialog;

  Ref<UIComboMessage> comboMessage;
  /// These play when they are activated.
  Ref<Object> extraMoveMessage, comboBonusMessage, characterBonusMessage;
  Ref<UIMessageBase> shuffleMessage, noMatchBlockMessageMessage, stageClearMessage;

 protected:
  void OnCreate() override { _instance = this; }

 private:
  static inline Ref<GameUIManager> _instance;
};

}  // namespace Tumbleroo::Game
