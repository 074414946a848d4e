// The screen manager's say over input: the blocker, the busy sign and the back key.
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/runtime.h"
#include "foundation/text/string_local_util.h"
#include "screens/framework/stage_links.h"
#include "screens/outgame_ui_manager.h"
#include "screens/title/mu_title.h"
#include "screens/tutorial/outgame_tutorial_manager.h"

namespace Tumbleroo::OutGame {

// The hold remembers the epoch in which it was made. If ClearInputBlocker runs before it ends, its
// release does nothing; otherwise it would take away a raise that a newer hold has made since.
InputHold OutGameUIManager::HoldInput(std::string caller, bool showLoadingImg) {
  SetInputBlocker(true, showLoadingImg, caller);
  return InputHold(Guarded([this, caller = std::move(caller), epoch = blockerEpoch_] {
    if (epoch == blockerEpoch_) SetInputBlocker(false, false, caller);
  }));
}

// Lowers the blocker over the heads of its holders until the returned hold ends. The blocker then
// comes back only if some raise is still counted: with a count of 1 that drops to 0 in the
// meantime, it stays down.
InputHold OutGameUIManager::LiftInputBlocker(std::string caller) {
  TurnOffInputBlocker_NoRefCount(caller);
  return InputHold(Guarded([this, caller = std::move(caller)] {
    if (inputBlockerRefCount_ > 0) TurnOnInputBlocker_NoRefCount(caller);
  }));
}

void OutGameUIManager::SetInputBlocker(bool enable, bool showLoadingImg, std::string_view caller) {
  if (!inputBlocker_) return;
  // Never below 0, so a surplus release cannot swallow the next raise.
  inputBlockerRefCount_ = std::max(0, inputBlockerRefCount_ + (enable ? 1 : -1));
  // overriddenRaises_ is how many of the counted raises a lift has overruled; it can never exceed
  // the count.
  overriddenRaises_ = std::min(overriddenRaises_, inputBlockerRefCount_);
  // Raising always shows the blocker, while lowering hides it only when no raise is left beyond
  // the overruled ones. After a lift at count 2, a new raise makes 3 and shows it; its release
  // returns to 2 and hides it again, though two older holders remain.
  if (enable || inputBlockerRefCount_ == overriddenRaises_) {
    inputBlocker_->SetActive(enable);
    if (inputBlockerLoadingImg_) inputBlockerLoadingImg_->SetActive(showLoadingImg);
  }
  LogBlocker(caller);
}

void OutGameUIManager::ClearInputBlocker(std::string_view caller) {
  ++blockerEpoch_;
  inputBlockerRefCount_ = 0;
  SetInputBlocker(false, false, caller);
}

void OutGameUIManager::TurnOnInputBlocker_NoRefCount(std::string_view caller) {
  // From here on the older raises count again, so the blocker stays up until the count reaches 0.
  overriddenRaises_ = 0;
  if (inputBlocker_) inputBlocker_->SetActive(true);
  LogBlocker(caller);
}

void OutGameUIManager::TurnOffInputBlocker_NoRefCount(std::string_view caller) {
  overriddenRaises_ = inputBlockerRefCount_;
  if (inputBlocker_) inputBlocker_->SetActive(false);
  LogBlocker(caller);
}

void OutGameUIManager::LogBlocker(std::string_view caller) const {
  Log::Info("Input blocker {0} for {1}: count {2} at {3:0.00} s", IsInputBlockerEnabled() ? "up" : "down", caller,
            inputBlockerRefCount_, Time::RealNow());
}

void OutGameUIManager::ShowIndicator(bool show, Action escape, const std::string& descId) {
  if (!indicator) return;
  indicator->ShowIndicator(show, true);
  // Has to follow ShowIndicator, which drops the callback when it hides the sign.
  indicator->SetEscapeCallback(std::move(escape));
  indicator->SetLabel(descId);
}

// The topmost thing takes the key: busy sign, then blocker or tutorial, popup, sub screen, main
// screen. A busy sign without an escape action still uses up the press.
void OutGameUIManager::OnEscapeOutGameUI() {
  if (!instance_) return;
  OutGameUIManager& screens = *instance_;
  if (screens.IsIndicatorShown()) return screens.indicator->OnEscapeIndicator();
  if (screens.IsInputBlockerEnabled() || OutGameTutorialManager::IsTutorialRunning()) return;
  if (screens.CurPopUpUI_) return screens.CurPopUpUI_->OnClickClose();
  if (screens.CurSubUI_) return screens.CurSubUI_->OnClickClose();

  using enum eOutGameMainUIType;
  switch (screens.MainKind()) {
    // The key does nothing here, so a new player cannot back out of the story or the starter pick.
    case None:
    case MU_FirstOpening:
    case MU_CharacterSelect: break;
    case MU_Intro:
      if (auto* title = dynamic_cast<muTitle*>(screens.CurMainUI_.get())) title->OnEscapeMuTitle();
      break;
    case MU_Character:
    case MU_CharGacha: screens.CloseMainUI(); break;
    default:
      screens.OpenPopUpUI(
          eOutGamePopUpUIType::POP_TwoBtn,
          std::make_shared<popTwoBtnData>(StringLocalUtil::GetStrTable("popup_title01"),
                                          StringLocalUtil::GetStrTable("ask_game_exit"), Application::Quit));
  }
}

void OutGameUIManager::OnApplicationPause(bool paused) {
  // Acts on the return to the app, not on leaving it, and only during a stage.
  if (paused || !StageLinks::IsInStage()) return;
  SimpleOneBtnPopUp(StringLocalUtil::GetStrTable("ingame_07"), StringLocalUtil::GetStrTable("ingame_02"));
}

}  // namespace Tumbleroo::OutGame
