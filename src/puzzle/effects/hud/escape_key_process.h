#pragma once

#include "engine/scene/component.h"
#include "foundation/prelude.h"

namespace Tumbleroo::Game {

/// Something that can take the back key during a stage. Of those that are active, the one activated last gets it.
class EscapeKeyProcess : public Component {
  COMPONENT(EscapeKeyProcess, Component)

  static inline RunLocal<bool> enableEscapeKey{[] { return true; }};

  virtual void OnEscapeClick() {}

 protected:
  void OnFrame() override;
  void OnLateFrame() override;

 private:
  /// What has claimed this frame's key.
  static inline Ref<Object> _sceneObject;
};

}  // namespace Tumbleroo::Game
