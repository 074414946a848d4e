#pragma once

#include "foundation/prelude.h"
#include "masterdata/records/enums.h"

namespace Tumbleroo::OutGame {

/// The map's tutorials, as far as the login addresses them. They are not built yet.
class OutGameTutorialManager {
 public:
  static void InitTutorialManager() {}
  static void BroadCastEvent_TutorialStepStart(eTutoStepStartEvent /*event*/) {}
  /// Its `curStepInfoList_` is set.
  static bool IsTutorialRunning() { return false; }
};

}  // namespace Tumbleroo::OutGame
