#pragma once

#include <deque>
#include <vector>

#include "puzzle/effects/effect.h"

namespace Tumbleroo::Game {

/// What a ready item, a gift or a bought continue does on the board. It plays its banner, whose event `ProcessItem`
/// sends the flights, and lasts until they have landed.
class ItemEffectBase : public LiveCounted<ItemEffectBase> {
  COMPONENT(ItemEffectBase, StepEffect)

  /// The cells that the effects running together have chosen. The director empties it.
  static inline RunLocal<std::vector<Ref<Cell>>> targetCellList;

  virtual void Init();

  Ref<Cell> targetCell;

 protected:
  void RunStep() override;
  /// By default: no block is on its way.
  virtual bool HasDelivered() const;

  Vec2 position() const { return object().WorldPosition(); }
  /// Changes one plain block, if there is any to spare.
  void SendBlock(const BlockInfo& block_info);

 private:
  enum Step { Start, Banner, Await };
};

class ItemEffect_Ready3TurnPlus : public ItemEffectBase {
  COMPONENT(ItemEffect_Ready3TurnPlus, ItemEffectBase)

  void ProcessItem();

 protected:
  bool HasDelivered() const override;
};

class ItemEffect_ReadyRainbowEffect : public ItemEffectBase {
  COMPONENT(ItemEffect_ReadyRainbowEffect, ItemEffectBase)

  void ProcessItem() { SendBlock(BlockInfo(BlockInfo::Type::RAINBOW)); }
};

/// Gives one line special.
class ItemEffect_ReadyMysteryEffect : public ItemEffectBase {
  COMPONENT(ItemEffect_ReadyMysteryEffect, ItemEffectBase)

  void ProcessItem();
};

/// The help for a player who has failed the stage several times: a dialog, and then up to three ready items.
class ItemEffect_SmartBalanceEffect : public ItemEffectBase {
  COMPONENT(ItemEffect_SmartBalanceEffect, ItemEffectBase)

  void Init() override { Init(kFailsForMystery); }
  void Init(int stage_fail_count);
  void CreateItemEffect();

  int stageFailCount = 0;

 protected:
  void RunStep() override;

 private:
  enum Step { OpenDialog, ReadDialog, Give, AwaitGifts };
  static constexpr int kFailsForTurns = 10, kFailsForRainbow = 20, kFailsForMystery = 30;
};

/// The turns and gifts of a bought continue.
class ItemEffect_GameContinue : public ItemEffectBase {
  COMPONENT(ItemEffect_GameContinue, ItemEffectBase)

  using ItemEffectBase::Init;
  void Init(const std::vector<int>& add_item_id_array);
  void ProcessItem();
  /// Shows the next gift on its button. One without a button is passed over.
  void AddItem();

 protected:
  bool HasDelivered() const override;

 private:
  std::deque<int> _addItemIdList;
};

}  // namespace Tumbleroo::Game
