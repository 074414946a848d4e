#pragma once

#include <vector>

#include "puzzle/objects/object_base.h"

namespace Tumbleroo::Game {

/// Throws an obstacle onto the board every few turns.
class DummyTurret : public DummyBase {
  COMPONENT(DummyTurret, DummyBase)

  static inline RunLocal<std::vector<Ref<DummyTurret>>> turretList;

  /// Counts a move for every turret.
  static void AddCreateObstockCursors();
  /// Between turns: those that are due fire.
  static void ProcessTurrets();
};

}  // namespace Tumbleroo::Game
