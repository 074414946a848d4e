#pragma once

#include "engine/render/sprite.h"
#include "engine/text/label.h"
#include "foundation/prelude.h"

namespace Tumbleroo::OutGame {

/// The title's progress bar. It follows the download while there is one, and otherwise the login.
class IntroProgress : public Component {
  COMPONENT(IntroProgress, Component)

  /// Ends a moment after the bar has filled.
  RoutineHandle WaitForEnd;
  bool IsPatchIng = false;

 protected:
  void OnCreate() override;
  void OnFrame() override;
  void OnLateFrame() override;
  void OnDeactivate() override { IsPatchIng = false; }

 private:
  Routine Follow();
  Routine FollowDownload();
  void Show(float value);

  Ref<Label> _progressLB, _thumbLB;
  Ref<Sprite> _progress;
  float _targetValue = 0, _currentValue = 0;
};

}  // namespace Tumbleroo::OutGame
