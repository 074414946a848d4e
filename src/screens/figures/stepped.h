#pragma once

#include "engine/base/time.h"
#include "engine/scene/component.h"
#include "foundation/prelude.h"

namespace Tumbleroo {

/// The step that a frame-driven component is at, and how long it has been there. `Step` starts at 0.
template <class Step>
class Stepped {
 public:
  void SetStep(Step step) {
    _step = step;
    _stepTime = 0;
  }

 protected:
  /// A clip that has just been asked for is given this long before its end is looked for.
  static constexpr float kClipStartSeconds = 0.2f;

  Step _step{};
  float _stepTime = 0;
};

}  // namespace Tumbleroo
