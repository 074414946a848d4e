#include "screens/framework/stage_links.h"

#include "engine/scene/register.h"
#include "puzzle/effects/hud/escape_key_process.h"
#include "puzzle/effects/hud/game_ui_manager.h"
#include "screens/outgame_ui_manager.h"

namespace Tumbleroo::Game {

/// Closes its screen when the puzzle hands it the back key.
class OutGameUIEscapeKeyProcess : public EscapeKeyProcess {
  COMPONENT(OutGameUIEscapeKeyProcess, EscapeKeyProcess)

  void OnEscapeClick() override;

 protected:
  bool IsOverTheStage() const override { return true; }
};

REGISTER_COMPONENT(OutGameUIEscapeKeyProcess);

void OutGameUIEscapeKeyProcess::OnEscapeClick() {
  using enum OutGame::eOutGamePopUpUIType;
  OutGame::OutGameUIManager& screens = OutGame::Screens();
  if (screens.IsInputBlockerEnabled() || screens.IsIndicatorShown()) return;
  if (screens.CurPopUpUI_ && &screens.CurPopUpUI_->object() == &object()) {
    // These three have an action to run, which only their own way of closing does.
    const auto kind = screens.PopupKind();
    kind == POP_BuyItem || kind == POP_OneBtn || kind == POP_TwoBtn ? screens.CurPopUpUI_->OnClickClose()
                                                                    : screens.ClosePopUpUI();
  } else if (screens.CurSubUI_ && &screens.CurSubUI_->object() == &object()) {
    screens.CloseSubUI();
  }
}

}  // namespace Tumbleroo::Game

namespace Tumbleroo::OutGame::StageLinks {

bool IsInStage() { return Game::GameUIManager::I(); }

void ListenForBackKey(Object& screen) { screen.GetOrAdd<Game::OutGameUIEscapeKeyProcess>(); }

}  // namespace Tumbleroo::OutGame::StageLinks
