/*
 * Opens and closes a dialog in two halves: Enable records the wish and starts a clip, and the
 * clip's events then show the contents, switch the buttons and at last deactivate the object.
 */
#include "puzzle/effects/dialogs/dialog_base.h"

#include "engine/scene/register.h"
#include "engine/ui/button.h"

namespace Tumbleroo::Game {

REGISTER_COMPONENT(UIDialogBase, FIELDS(backRect, pivot, popDialog),
                   OPERATIONS(EnableStart, EnableEnd, DisableStart, DisableEnd));

void UIDialogBase::OnCreate() {
  backRect->SetActive(false);
  pivot->SetActive(false);
  animator = object().Get<Animator>();
}

void UIDialogBase::Enable(bool enable) {
  isEnable = enable;
  SetStep(0);
  // Closing leaves the object active, since the clip still has to run up to DisableEnd.
  if (enable) object().SetActive(true);
  // A pop dialog opens with "Dialog-Enable-Pop"; a plain one closes with "Dialog-Disable".
  animator->Play(Format("Dialog-{0}{1}", enable ? "Enable" : "Disable", popDialog ? "-Pop" : ""));
}

void UIDialogBase::EnableStart() {
  backRect->SetActive(true);
  pivot->SetActive(true);
  EnableSelectable(false);
}

void UIDialogBase::EnableSelectable(bool enable) {
  for (Button* button : object().GetAllInChildren<Button>()) button->isEnabled = enable;
  for (Toggle* toggle : object().GetAllInChildren<Toggle>()) toggle->object().Require<Collider>().SetEnabled(enable);
  isEnableSelectable = enable;
}

void UIDialogBase::OnEscapeClick() { CloseIfSelectable(); }

void UIDialogBase::CloseIfSelectable() {
  if (TakesInput()) Enable(false);
}

}  // namespace Tumbleroo::Game
