#pragma once

#include "engine/scene/component.h"
#include "foundation/prelude.h"

namespace Tumbleroo::OutGame {

/// The world-map main menu, as far as the user data addresses it. The screen itself is not built yet.
class muMainMenu : public Component {
 public:
  static Ref<muMainMenu> Instance() { return nullptr; }
  /// Sets the flag that the map's start-up effects have ended, and its two parts.
  static void SetIsAllMapInitEffectEnd_(bool /*ended*/) {}

  void UpdateNewCharInfo() {}
  void InitQuestIconList() {}
  void RefreshFriendMapCharacter() {}
  /// When the map shows that stage's button, makes it the map character's `standingStageInfo`.
  void SetStandingStage(int /*stageId*/) {}
};

}  // namespace Tumbleroo::OutGame
