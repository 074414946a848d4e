#include "screens/main_menu/me_button.h"

#include "engine/scene/register.h"

namespace Tumbleroo::OutGame {

REGISTER_COMPONENT(muMainMenuMeButton, FIELDS(anim, _openAnimationName, _closeAnimationName));

void muMainMenuMeButton::Init() {
  lastAnimationName = _closeAnimationName;
  anim->Play(_closeAnimationName, 1);
}

void muMainMenuMeButton::PlayAnimation(const std::string& name) {
  if (!object().IsActive() || std::exchange(lastAnimationName, name) == name) return;
  // The two clips mirror each other, so one that interrupts the other turns round where the button is.
  anim->Play(name, 1 - Clamp01(anim->NormalizedTime()));
}

}  // namespace Tumbleroo::OutGame
