#pragma once

#include "foundation/widgets/sprite_switch.h"
#include "puzzle/effects/effect.h"

namespace Tumbleroo::Game {

class BlockEffectBase : public LiveCounted<BlockEffectBase> {
  COMPONENT(BlockEffectBase, StepEffect)

  virtual void Init() { object().SetActive(true); }
};

/// Resolves one match: scores it, removes its blocks and, for more than three, leaves a special in their place.
class BlockMatchEffect : public BlockEffectBase {
  COMPONENT(BlockMatchEffect, BlockEffectBase)
  NESTED_ENUM(ScorePositionType, BENCHMARK, CENTER);

  using BlockEffectBase::Init;
  void Init(Cell* benchmark_cell, ScorePositionType score_position_type);
  void AddScore();
  void AddScore(Vec2 position);

 protected:
  void RunStep() override;

 private:
  void CreateSpecial();

  Ref<Cell> benchmarkCell;
  BlockInfo blockInfo;
  ScorePositionType scorePositionType = ScorePositionType::BENCHMARK;
};

/// Announces a shuffle and holds the board still until it is over.
class BlockShuffleEffect : public BlockEffectBase {
  COMPONENT(BlockShuffleEffect, BlockEffectBase)

  void Init() override { Init(false); }
  void Init(bool fake);

 protected:
  void RunStep() override;

 private:
  enum Step { Announce, Shuffle };
  bool _fake = false;
};

/// The picture of a removed block, which hops off the board and fades.
class MatchBlockRemoveEffect : public StepEffect {
  COMPONENT(MatchBlockRemoveEffect, StepEffect)

  static constexpr float moveSpeed = 500, gravity = 2500;

  void Init(const BlockInfo& block_info);

 protected:
  void RunStep() override;

 private:
  Ref<Corvane::MultipleSprite> sprite;
  Vec2 _moveVelocity;
};

}  // namespace Tumbleroo::Game
