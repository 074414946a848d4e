#pragma once

#include "puzzle/objects/object_base.h"

namespace Tumbleroo::Game {

class FrontSpiderWeb : public FrontBase {
  COMPONENT(FrontSpiderWeb, FrontBase)

  /// Between turns: sends a spider for each web that the stage is short of.
  static void CreateSpiderEffect();
};

/// A spider on its way to spin a web.
class SpiderEffect : public Component {
  COMPONENT(SpiderEffect, Component)

  static inline RunLocal<int> totalCount;
};

}  // namespace Tumbleroo::Game
