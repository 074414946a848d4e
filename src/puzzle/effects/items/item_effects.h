#pragma once

#include <vector>

#include "puzzle/effects/effect.h"

namespace Tumbleroo::Game {

/// What a ready item, a gift or a bought continue does on the board.
class ItemEffectBase : public LiveCounted<ItemEffectBase> {
  COMPONENT(ItemEffectBase, StepEffect)

  /// The cells that the effects running together have chosen. The director empties it.
  static inline RunLocal<std::vector<Ref<Cell>>> targetCellList;

  virtual void Init() = 0;
};

/// The help for a player who has failed the stage several times.
class ItemEffect_SmartBalanceEffect : public ItemEffectBase {
  COMPONENT(ItemEffect_SmartBalanceEffect, ItemEffectBase)

  using ItemEffectBase::Init;
  void Init(int stage_fail_count);
};

/// The turns and gifts of a bought continue.
class ItemEffect_GameContinue : public ItemEffectBase {
  COMPONENT(ItemEffect_GameContinue, ItemEffectBase)

  using ItemEffectBase::Init;
  void Init(const std::vector<int>& add_item_id_array);
};

}  // namespace Tumbleroo::Game
