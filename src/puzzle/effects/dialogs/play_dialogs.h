#pragma once

#include <array>
#include <vector>

#include "engine/ui/button.h"
#include "masterdata/records/records.h"
#include "puzzle/effects/dialogs/dialog_base.h"
#include "puzzle/effects/hud/displays.h"

// The dialogs that open while a stage is under way.
namespace Tumbleroo::Game {

/// Closes itself after `activeTime`, or on a tap.
class TimedDialog : public UIDialogBase {
  COMPONENT(TimedDialog, UIDialogBase)

  void Enable(bool enable) override;
  void OnCloseButtonDown() { CloseIfSelectable(); }

  float activeTime = 2;

 protected:
  void OnFrame() override;

 private:
  float _currentActiveTime = 0;
};

class UIMissionDialog : public TimedDialog {
  COMPONENT(UIMissionDialog, TimedDialog)

  void Enable(bool enable) override;

  Ref<UIMissionIcon> missionIcon;
  Ref<Label> missionLabel;
};

/// Announces the help that a player gets after several failures.
class UISmartBalanceDialog : public TimedDialog {
  COMPONENT(UISmartBalanceDialog, TimedDialog)
};

class UIGamePauseDialog : public UIDialogBase {
  COMPONENT(UIGamePauseDialog, UIDialogBase)

  void Enable(bool enable) override;
  void OnResumeButtonDown() { CloseIfSelectable(); }
  void OnRestartButtonDown();
  void OnExitButtonDown();
  void OnBgmToggleChange();
  void OnSoundToggleChange();

  Ref<Toggle> bgmToggle, soundToggle;
};

/// Sells more turns when they have run out. Closed without a purchase, it lets the stage fail.
class UIGameContinueDialog : public UIDialogBase {
  COMPONENT(UIGameContinueDialog, UIDialogBase)

  using UIDialogBase::Enable;
  /// The price follows the director's own count. With no price at all it stays closed.
  void Enable(bool enable, int continue_count);
  void OnBuyButtonDown();
  void OnRubyBuyButtonDown();
  void OnCloseButtonDown() { CloseIfSelectable(); }
  void ContinueGame(int game_continue_count);
  void UpdateRuby();

 protected:
  void OnFrame() override;

 private:
  void ShowBonusItems();
  void Buy();

  Ref<Object> buyButton, plusIcon, itemRoot;
  std::array<Ref<MultipleWidgetSprite>, 2> itemIcon;
  Ref<Label> titleLabel, descriptionLabel, rubyLabel, priceLabel;
  MST_ITEM_ADD_TURN _mstItemAddTurn;
  std::vector<int> _addItemArray;
};

}  // namespace Tumbleroo::Game
