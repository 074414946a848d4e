#pragma once

#include "engine/animation/animator.h"
#include "puzzle/effects/hud/escape_key_process.h"

namespace Tumbleroo::Game {

/// A dialog of scene "Game" (template "game/dialogs/base"). Its clips call the four events; its buttons work only
/// between the end of the opening and the start of the closing.
class UIDialogBase : public EscapeKeyProcess {
  COMPONENT(UIDialogBase, EscapeKeyProcess)

  virtual void Enable(bool enable);
  virtual void EnableStart();
  virtual void EnableEnd() { EnableSelectable(true); }
  virtual void DisableStart() { EnableSelectable(false); }
  virtual void DisableEnd() { object().SetActive(false); }
  void EnableSelectable(bool enable);
  void OnEscapeClick() override;

  Ref<Object> backRect, pivot;
  bool popDialog = false;
  /// Set at once, before the animation has ended.
  bool isEnable = false;
  bool isEnableSelectable = false;

 protected:
  static constexpr int kIdle = 99;

  void OnCreate() override;
  void SetStep(int step) { _step = step, _stepTime = 0; }
  bool TakesInput() const { return isEnable && isEnableSelectable; }
  void CloseIfSelectable();

  Ref<Animator> animator;
  int _step = 0;
  float _stepTime = 0;
};

}  // namespace Tumbleroo::Game
