#pragma once

#include <string>

#include "puzzle/effects/dialogs/dialog_base.h"

namespace Tumbleroo::Game {

/// The illustrated pages that explain what is new in a stage.
class UITutorialDialog : public UIDialogBase {
  COMPONENT(UITutorialDialog, UIDialogBase)

  using UIDialogBase::Enable;
  void Enable(bool enable, int tutorial_id);
};

/// The message that ends the boss tutorial.
class UITutorialMessageDialog : public UIDialogBase {
  COMPONENT(UITutorialMessageDialog, UIDialogBase)

  using UIDialogBase::Enable;
  void Enable(bool enable, const std::string& message);
};

}  // namespace Tumbleroo::Game
