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
  /// An out-game screen lies over the whole stage, so it takes the key from any receiver of the stage itself,
  /// whichever came first in the frame.
  virtual bool IsOverTheStage() const { return false; }

  void OnFrame() override;
  void OnLateFrame() override;

 private:
  /// What has claimed this frame's key.
  static inline Ref<Object> _sceneObject;
  static inline bool _claimIsOverTheStage = false;
};

}  // namespace Tumbleroo::Game
