#pragma once

#include "engine/animation/animator.h"
#include "foundation/prelude.h"

namespace Tumbleroo::OutGame {

/// The button that slides in while the player's figure is out of sight, and leads back to it.
class muMainMenuMeButton : public Component {
  COMPONENT(muMainMenuMeButton, Component)

  /// Puts it out of view at once.
  void Init();
  void ChangeShowState(bool show) { PlayAnimation(show ? _openAnimationName : _closeAnimationName); }
  /// Asking for the last state again does not restart it.
  void PlayAnimation(const std::string& name);

 protected:
  void OnActivate() override { Init(); }

 private:
  Ref<Animator> anim;
  std::string _openAnimationName = "UI-Button-Enable-Right", _closeAnimationName = "UI-Button-Disable-Right";
  std::string lastAnimationName;
};

}  // namespace Tumbleroo::OutGame
