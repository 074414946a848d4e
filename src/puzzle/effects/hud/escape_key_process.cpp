#include "puzzle/effects/hud/escape_key_process.h"

#include "engine/input/input.h"
#include "engine/scene/register.h"

namespace Tumbleroo::Game {

REGISTER_COMPONENT(EscapeKeyProcess);

void EscapeKeyProcess::OnFrame() {
  if (Input::KeyPressed(Key::Escape)) _sceneObject = &object();
}

void EscapeKeyProcess::OnLateFrame() {
  if (_sceneObject != &object()) return;
  _sceneObject = nullptr;
  if (*enableEscapeKey) OnEscapeClick();
}

}  // namespace Tumbleroo::Game
