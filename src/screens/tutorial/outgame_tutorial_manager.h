#pragma once

#include "foundation/prelude.h"

namespace Tumbleroo::OutGame {

/// The map's tutorials, as far as the login addresses them. They are not built yet.
class OutGameTutorialManager {
 public:
  static void InitTutorialManager() {}
};

}  // namespace Tumbleroo::OutGame
