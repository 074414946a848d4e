#pragma once

#include <string>

#include "engine/text/label.h"
#include "puzzle/effects/dialogs/dialog_base.h"

namespace Tumbleroo {
class UITutorialBase;
class UITutorialImage;
}  // namespace Tumbleroo

namespace Tumbleroo::Game {

/// The illustrated pages that explain what is new in a stage: the template "Common/Tutorial/UITutorial-<id>".
class UITutorialDialog : public UIDialogBase {
  COMPONENT(UITutorialDialog, UIDialogBase)

  /// A tutorial without a template is logged, and the dialog stays closed.
  void Enable(bool enable, int tutorial_id);
  void Enable(bool enable) override;
  void DisableEnd() override;
  /// Turns the page, or closes the dialog after the last.
  void OnOkButtonDown();
  void OnEscapeClick() override { OnOkButtonDown(); }

 private:
  /// Null for a tutorial that is one animation.
  UITutorialImage* Pictures() const;
  bool HasNextPage() const;
  void SetTexts();

  Ref<Object> tutorialRoot;
  Ref<Label> tutorialLabel, okButtonLabel;
  Ref<UITutorialBase> tutorial;
};

/// The message that ends the boss tutorial, typed out letter by letter. Closing it leaves for the map.
class UITutorialMessageDialog : public UIDialogBase {
  COMPONENT(UITutorialMessageDialog, UIDialogBase)

  using UIDialogBase::Enable;
  void Enable(bool enable, const std::string& message);
  void EnableEnd() override;
  /// The first press completes a message that is still being typed.
  void OnCloseButtonDown();
  void OnEscapeClick() override { OnCloseButtonDown(); }

 protected:
  void OnFrame() override;

 private:
  void ShowUpTo(size_t cursor);

  Ref<Label> messageLabel;
  /// Seconds for each character.
  float messageDelayTime = 0.04f;
  std::string _message;
  /// The bytes of the message that are shown.
  size_t _messageCursor = 0;
  float _messageTime = 0;
  bool _isMessageAnimation = false;
};

}  // namespace Tumbleroo::Game
