#pragma once

#include "foundation/prelude.h"

namespace Tumbleroo::OutGame {

/// The platform achievements, as far as the user data addresses them. They are not built yet.
class AchievementManager {
 public:
  static void ChapterAchievement(int /*stageMax*/) {}
  static void CharacterAchievement() {}
};

}  // namespace Tumbleroo::OutGame
