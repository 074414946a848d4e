#pragma once

#include <optional>
#include <vector>

#include "engine/animation/particles.h"
#include "puzzle/effects/effect.h"
#include "puzzle/objects/object_base.h"

namespace Tumbleroo::Game {

/// Something that a boss or an obstacle sends onto the board. The player may move only when none is left.
class EnemyEffectBase : public LiveCounted<EnemyEffectBase> {
  COMPONENT(EnemyEffectBase, StepEffect)

  /// A level of 0 means the obstacle's full strength. Kinds that are no obstacle place nothing.
  virtual void CreateObstockObject(eBlockKind block_kind, Cell* target_cell, int obstock_block_level);
  /// Takes a free colour block or rainbow off the board, without score; `dir` knocks it away.
  virtual void RemoveObject(Cell* cell, float disable_drop_time, std::optional<Vec2> dir = {});

 protected:
  /// The puff and the sound of something landing on the target.
  void ShowLanding(std::string_view sound) const;

  Ref<Cell> _targetCell;
};

/// Flies from where it is straight to a cell.
class StraightShotEffect : public EnemyEffectBase {
  COMPONENT(StraightShotEffect, EnemyEffectBase)

 protected:
  enum Step { Flying, Striking, Playing, Fading };

  /// It is drawn pointing up, and turns to face its way.
  void Launch(Cell* target_cell, float unitsPerSecond);
  void RunStep() override;
  /// `t` runs from 0 to 1.
  virtual void Fly(float t) = 0;
  virtual void Land() = 0;

  Ref<Object> sprite;
  /// May be missing.
  Ref<Particles> particleEffect;

 private:
  Vec2 _startPos, _endPos;
  float _moveTime = 0;
};

/// Turns a block into an obstacle.
class HedgehogThornEffect : public StraightShotEffect {
  COMPONENT(HedgehogThornEffect, StraightShotEffect)
  static constexpr float speed = 1200;

  void Init(eBlockKind block_kind, Cell* target_cell);

 protected:
  void Fly(float t) override;
  void Land() override;

 private:
  eBlockKind _blockKind = eBlockKind::None;
};

class PhoenixEggThornEffect : public HedgehogThornEffect {
  COMPONENT(PhoenixEggThornEffect, HedgehogThornEffect)

  void Init(Cell* target_cell) { Base::Init(eBlockKind::AttackEgg, target_cell); }

 protected:
  void Fly(float t) override;
};

/// Clears three blocks in a line, or five in a cross, a moment after it has landed.
class ClearingThornEffect : public StraightShotEffect {
  COMPONENT(ClearingThornEffect, StraightShotEffect)
  /// `NONE` clears both ways.
  NESTED_ENUM(LineType, NONE, VERTICAL, HORIZONTAL);

  LineType lineType = LineType::NONE;

 protected:
  static LineType DrawLineType();
  void RunStep() override;
  void Land() override;
};

class KingSpiderThornEffect : public ClearingThornEffect {
  COMPONENT(KingSpiderThornEffect, ClearingThornEffect)
  NESTED_ENUM(Type, LINE, CROSS);
  static constexpr float speed = 1200;

  Type type = Type::LINE;

  void Init(Cell* target_cell);

 protected:
  void Fly(float t) override { object().scale = Vec2(t); }
};

class PhoenixFeatherThornEffect : public ClearingThornEffect {
  COMPONENT(PhoenixFeatherThornEffect, ClearingThornEffect)
  static constexpr float speed = 1000;

  void Init(Cell* target_cell);

 protected:
  void Fly(float t) override { sprite->scale = Vec2(1 + t / 2); }
};

/// Rises, spinning, and comes down on a cell a second later.
class LobbedShotEffect : public EnemyEffectBase {
  COMPONENT(LobbedShotEffect, EnemyEffectBase)

 protected:
  void Launch(int picture, Cell* target_cell, Vec2 start_pos, Vec2 end_pos);
  void RunStep() override;
  virtual void Land() = 0;

 private:
  Ref<Corvane::MultipleSprite> sprite;
  FlightPath _movePoints;
};

class TurretThornEffect : public LobbedShotEffect {
  COMPONENT(TurretThornEffect, LobbedShotEffect)

  void Init(const DummyInfo& dummy_info, Cell* target_cell, Vec2 start_pos, Vec2 end_pos);

 protected:
  void Land() override;

 private:
  eBlockKind _blockKind = eBlockKind::None;
  int _obstockBlockLevel = 1;
};

/// A note on its way to a cell. Whoever sends it has placed the note already.
class NoteMakeEffect : public LobbedShotEffect {
  COMPONENT(NoteMakeEffect, LobbedShotEffect)

  void Init(const DummyInfo& dummy_info, Cell* target_cell, Vec2 start_pos, Vec2 end_pos);

 protected:
  void Land() override;
};

/// A skunk's cloud, which stuns the blocks on some cells.
class SkunkStunEffect : public EnemyEffectBase {
  COMPONENT(SkunkStunEffect, EnemyEffectBase)
  NESTED_ENUM(Type, STURN1, STURN2);

  Type type = Type::STURN1;

  void Init(const std::vector<Cell*>& target_cell_list);

 protected:
  void RunStep() override;

 private:
  enum Step { Spreading, Clearing };

  std::vector<Ref<Cell>> _targetCellList;
};

/// The picture of a block that a boss has knocked away.
class BlockDestroyByBossEffect : public StepEffect {
  COMPONENT(BlockDestroyByBossEffect, StepEffect)
  static constexpr float moveSpeed = 1500;

  void Init(const BlockInfo& block_info, Vec2 dir_);

 protected:
  void RunStep() override;

 private:
  Ref<Corvane::MultipleSprite> sprite;
  Vec2 _moveVelocity;
};

}  // namespace Tumbleroo::Game
