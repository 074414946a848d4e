#pragma once

#include <string>

#include "puzzle/objects/object_base.h"
#include "puzzle/stage/stage_info.h"

namespace Tumbleroo::Game {

/// The stage's boss. It covers a square of cells, and leaves `WAIT` while it acts.
class BossBase : public ObjectBase {
  COMPONENT(BossBase, ObjectBase)
  NESTED_ENUM(State, ADVENT, WAIT, MOVE, ACITON, HEAL, DEATH);

  BossInfo bossInfo;
  State state = State::WAIT;
  int hp = 0;
  /// What attacks aim at.
  Ref<Object> pivot;

  virtual void SetBoss(const BossInfo& boss_info, const MissionInfo& mission_info);
  /// Starts its entry.
  virtual void SetAdvent();
  /// Counts one of the player's moves.
  virtual void AddCursor();
  /// Between turns: acts, or warns that it is about to.
  virtual void ProcessAction();
  /// True when they started something that must be waited for.
  virtual bool ProcessStartAbility();
  virtual bool ProcessEndAbility();
  virtual void Damage(int damage_, bool special_);
  virtual void SetHp(int hp_);
  virtual void Death();
  virtual void PlayAnimation(const std::string& name, bool loop);
};

}  // namespace Tumbleroo::Game
