#pragma once

#include "engine/animation/particles.h"
#include "foundation/widgets/sprite_switch.h"
#include "puzzle/effects/effect.h"

// Things that fly somewhere and act when they land.
namespace Tumbleroo::Game {

/// A spark with a trail. It lives on after landing until the trail has died out.
class SparkFlight : public StepEffect {
  COMPONENT(SparkFlight, StepEffect)

 protected:
  void Launch(const FlightPath& path, float seconds, const std::string& state);
  void RunStep() override;
  /// `t` runs from 0 to 1. By default it speeds up along the curve.
  virtual void Fly(float t) { object().SetWorldPosition(path_.At(t * t)); }
  void FlyStraight(float t) { object().SetWorldPosition(Lerp(path_.start, path_.end, t * t)); }
  virtual void Land() = 0;

  FlightPath path_;

 private:
  enum Step { Flying, Fading };

  Ref<Object> sprite;
  Ref<Particles> particleEffect;
  float _moveTime = 0;
};

/// Turns a plain block into a special or a rainbow. A record of type `NONE` only gives the block its special.
class CreateBlockEffect : public LiveCounted<CreateBlockEffect, SparkFlight> {
  COMPONENT(CreateBlockEffect, SparkFlight)

  void Init(Cell* target_cell, const BlockInfo& block_info, Vec2 start_pos, Vec2 end_pos);

 protected:
  void Land() override;

 private:
  Ref<Cell> targetCell;
  BlockInfo blockInfo;
};

/// Hits the topmost thing on a cell.
class RemoveObjectEffect : public LiveCounted<RemoveObjectEffect, SparkFlight> {
  COMPONENT(RemoveObjectEffect, SparkFlight)

  void Init(Cell* target_cell, Vec2 start_pos, Vec2 end_pos);

 protected:
  void Fly(float t) override { FlyStraight(t); }
  void Land() override;

 private:
  Ref<Cell> targetCell;
};

/// Carries extra turns to the turn counter.
class UITurnBonusEffect : public LiveCounted<UITurnBonusEffect, SparkFlight> {
  COMPONENT(UITurnBonusEffect, SparkFlight)

  /// Takes one from the pool and sends it from there to the counter.
  static void Send(int bonus_turn, Vec2 start_pos, bool extra_move);
  void Init(int bonus_turn, Vec2 start_pos, Vec2 end_pos, bool extra_move);

 protected:
  void Land() override;

 private:
  int bonusTurn = 0;
  bool _enxtraMove = false;
};

/// After a clear, carries one unused turn to a block, which becomes a special.
class UILastFeverBonusEffect : public LiveCounted<UILastFeverBonusEffect, SparkFlight> {
  COMPONENT(UILastFeverBonusEffect, SparkFlight)

  void Init(Cell* target_cell, const BlockInfo& block_info, Vec2 start_pos, Vec2 end_pos);

 protected:
  void Fly(float t) override;
  void Land() override;

 private:
  Ref<Cell> targetCell;
  BlockInfo blockInfo;
};

/// Shows a character piece that was found, and carries it to its icon.
class CharacterPieceEffect : public LiveCounted<CharacterPieceEffect> {
  COMPONENT(CharacterPieceEffect, StepEffect)

  void Init(Vec2 start_pos, Vec2 end_pos, Vec2 scale_);

 protected:
  void RunStep() override;

 private:
  enum Step { Show, Flying };

  FlightPath path_;
  Vec2 scale;
};

/// What a character throws at the boss.
class BossAttackEffect : public LiveCounted<BossAttackEffect> {
  COMPONENT(BossAttackEffect, StepEffect)

  void Init(int index, Vec2 start_pos, Vec2 end_pos, int attack_);

 protected:
  void RunStep() override;

 private:
  Ref<Corvane::MultipleSprite> sprite;
  int attack = 0;
  FlightPath _movePoints;
};

}  // namespace Tumbleroo::Game
