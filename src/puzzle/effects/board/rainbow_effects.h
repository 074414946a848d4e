#pragma once

#include "puzzle/effects/board/special_effect_base.h"

namespace Tumbleroo::Game {

class BlockBase;

/// The ray from a rainbow to one block of its colour. It marks the block, and passes on the special that it carries.
class RainbowEffectObject : public LiveCounted<RainbowEffectObject, Component> {
  COMPONENT(RainbowEffectObject, Component)

  static constexpr float moveSpeed = 1000;

  void Init(Cell* start_cell, Cell* end_cell, const BlockInfo& block_info);

 protected:
  void OnFixedFrame() override;

 private:
  void Arrive();

  Ref<Object> head, tail;
  Ref<Cell> startCell, endCell;
  BlockInfo blockInfo;
  float _moveDistance = 0, _currentDistance = 0, _tailScale = 0, _createParticleTime = 0;
};

/// Sends a ray to every block of one colour, and then clears them one by one.
class ColorRainbowEffect : public BlockSpecialEffectBase {
  COMPONENT(ColorRainbowEffect, BlockSpecialEffectBase)

  using BlockSpecialEffectBase::RemoveObject;
  HitResult RemoveObject(Cell* cell, float disable_drop_time) override;

 protected:
  enum Step { WindUp, Gather, AwaitRays, Pause, Clear, Ending };

  void RunStep() override;
  /// Removes one block that no cover shields.
  virtual void ClearBlock(Cell& cell) = 0;
  /// Called as `AwaitRays` and `Pause` are completed, and with `Clear` after each cell.
  virtual void OnStepDone(Step step) = 0;

  Ref<Cell> _startCell;
  std::vector<Ref<Cell>> _removeCellList;

 private:
  void SendRays();
  void ReleaseStrandedBlocks() const;
};

/// A rainbow that was swapped with a plain block, or hit.
class BlockSpecialEffect_Rainbow_Normal : public ColorRainbowEffect {
  COMPONENT(BlockSpecialEffect_Rainbow_Normal, ColorRainbowEffect)

  /// The colours that are being cleared now.
  static inline RunLocal<std::vector<BlockInfo::Type>> targetBlockTypetList;

  using ColorRainbowEffect::Init;
  void Init(Cell* benchmark_cell, Cell* partner_cell, const BlockInfo& match_block_info) override;

 protected:
  void OnDeactivate() override;
  void ClearBlock(Cell& cell) override;
  void OnStepDone(Step step) override;

 private:
  Ref<BlockBase> rainbow_;
};

/// A rainbow that was swapped with a special block: every block of that colour gets the special, and fires it.
class BlockSpecialEffect_Rainbow_Special : public ColorRainbowEffect {
  COMPONENT(BlockSpecialEffect_Rainbow_Special, ColorRainbowEffect)

  using ColorRainbowEffect::Init;
  void Init(Cell* benchmark_cell, Cell* partner_cell, const BlockInfo& match_block_info) override;

 protected:
  void ClearBlock(Cell& cell) override;
  void OnStepDone(Step step) override;
};

/// Two rainbows: clears the board in square rings.
class BlockSpecialEffect_RainbowParty : public BlockSpecialEffectBase {
  COMPONENT(BlockSpecialEffect_RainbowParty, BlockSpecialEffectBase)

  using BlockSpecialEffectBase::Init;
  void Init(Cell* benchmark_cell, Cell* partner_cell, const BlockInfo& match_block_info) override;

 protected:
  void RunStep() override;

 private:
  enum Step { WindUp, Shake, Rings, Pause, Ending };
  void ClearRing();

  int _removeStep = 0;
};

}  // namespace Tumbleroo::Game
