/*
 * Gives a press of the back key to one receiver: each claims it in OnFrame, a later claim
 * replacing an earlier one of equal rank, and the last claimant acts in OnLateFrame.
 */
#include "puzzle/effects/hud/escape_key_process.h"

#include "engine/input/input.h"
#include "engine/scene/register.h"

namespace Tumbleroo::Game {

REGISTER_COMPONENT(EscapeKeyProcess);

void EscapeKeyProcess::OnFrame() {
  if (!Input::KeyPressed(Key::Escape) || (_sceneObject && _claimIsOverTheStage && !IsOverTheStage())) return;
  _sceneObject = &object();
  _claimIsOverTheStage = IsOverTheStage();
}

void EscapeKeyProcess::OnLateFrame() {
  if (_sceneObject != &object()) return;
  // The claim is cleared even while the key is disabled, so that press is used up, not kept for
  // later.
  _sceneObject = nullptr;
  _claimIsOverTheStage = false;
  if (*enableEscapeKey) OnEscapeClick();
}

}  // namespace Tumbleroo::Game
