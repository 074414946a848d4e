/*
 * Ties the parts of the in-game interface to one shared instance and handles its buttons. Pausing
 * depends on the director's state, and the toggles of the developer's panel write the chosen test
 * item into the game manager, where 0 means none.
 */
#include "puzzle/effects/hud/game_ui_manager.h"

#include "engine/scene/register.h"
#include "engine/scene/scenes.h"
#include "foundation/app_settings.h"
#include "puzzle/effects/characters/skill_effects.h"
#include "puzzle/effects/dialogs/play_dialogs.h"
#include "puzzle/effects/dialogs/result_dialogs.h"
#include "puzzle/effects/dialogs/tutorial_dialogs.h"
#include "puzzle/effects/items/item_window.h"

namespace Tumbleroo::Game {

REGISTER_COMPONENT(GameUIManager,
                   FIELDS(uiRoot, uiEffectRoot, uiNumberTextRoot, turnInfo, medalInfo, skillInfo, characterPieceInfo,
                          hintObject, pauseButton, itemWindow, testItemWindow, testItemToggle, smartBalanceDialog,
                          missionDialog, tutorialDialog, tutorialMessageDialog, gamePauseDialog, gameContinueDialog,
                          stageClearDialog, stageFailDialog, comboMessage, extraMoveMessage, comboBonusMessage,
                          characterBonusMessage, shuffleMessage, noMatchBlockMessageMessage, stageClearMessage),
                   OPERATIONS(OnPauseButtonDown, OnItemChangeButtonDown, OnTestItemToggleChanged));

Ref<GameUIManager> GameUIManager::I() {
  // OnCreate normally sets the instance; the search serves a caller that comes before it.
  if (!_instance && Scenes::ActiveName() == "Game") _instance = Scenes::Find<GameUIManager>();
  return _instance;
}

void GameUIManager::OnPauseButtonDown() {
  const GameManager& director = *GameManager::I();
  if (director.state == GameManager::State::USER && !director.IsOver()) gamePauseDialog->Enable(true);
}

void GameUIManager::OnEscapeClick() {
  // Only the back key is held off here during the boss tutorial; OnPauseButtonDown itself does not
  // look at it.
  if (!GameManager::I()->isBossTutorial) OnPauseButtonDown();
}

void GameUIManager::OnTestItemToggleChanged(int index) {
  int& chosen = GameManager::I()->selectItemId;
  if (testItemToggle.at(index - 1)->IsOn()) {
    // When the choice goes from 2 to 4 and toggle 4 reports first, the later "off" from toggle 2
    // finds 4 chosen and leaves it alone.
    chosen = index;
  } else if (chosen == index) {  // Choosing one toggle switches another off.
    chosen = 0;
  }
}

void GameUIManager::OnItemChangeButtonDown() {
  // While a test item is chosen the panel cannot be swapped away.
  if (!AppSettings::Current().developer || !testItemWindow || GameManager::I()->selectItemId != 0) return;
  const bool showPanel = itemWindow->object().IsActiveSelf();
  itemWindow->object().SetActive(!showPanel);
  testItemWindow->SetActive(showPanel);
}

}  // namespace Tumbleroo::Game
