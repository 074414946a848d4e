#pragma once

#include "puzzle/objects/object_base.h"

namespace Tumbleroo::Game {

/// Something that a boss or an obstacle sends onto the board.
class EnemyEffectBase : public Component {
  COMPONENT(EnemyEffectBase, Component)

  static inline RunLocal<int> totalCount;
};

/// A note on its way to a cell.
class NoteMakeEffect : public EnemyEffectBase {
  COMPONENT(NoteMakeEffect, EnemyEffectBase)

  void Init(const DummyInfo& dummy_info, Cell* target_cell, Vec2 start, Vec2 end);
};

/// The picture of a block that a boss has knocked away.
class BlockDestroyByBossEffect : public Component {
  COMPONENT(BlockDestroyByBossEffect, Component)

  void Init(const BlockInfo& block_info, Vec2 dir_);
};

}  // namespace Tumbleroo::Game
