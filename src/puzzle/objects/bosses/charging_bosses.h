#pragma once

#include <functional>

#include "puzzle/effects/effect.h"
#include "puzzle/objects/bosses/boss_base.h"

// The wild pigs, hedgehogs and skunks.
namespace Tumbleroo::Game {

/// A boss that runs straight to its new square and crushes all that is in its way. Nothing falls meanwhile. By default
/// it makes its entry that way too, from beyond a corner of the board.
class BossCharger : public BossBase {
  COMPONENT(BossCharger, BossBase)

  static constexpr float moveSpeed = 200, accelerationSpeed = 8000;

  void SetBoss(const BossInfo& boss_info, const MissionInfo& mission_info) override;
  void SetAdvent() override;
  void SetMove(Cell* target_cell) override;

 protected:
  /// The height of these curves says how hard it speeds up along the way: up and down again, or up to the very end.
  static constexpr FlightPath kStandardProfile{{-2, -5}, {0, 0}, {1, 0}, {3, 5}};
  static constexpr FlightPath kCrashProfile{{-1, -2}, {0, 0}, {1, 0}, {1, 0}};
  enum Step { Charge = 0, Rest = 1, Crash = 2, WindUp = 3 };
  enum class Pick { Any, Farthest };

  void Update_Advent() override { BossCharger::Update_Move(); }
  void Update_Move() override;

  /// One frame of the charge. True on arrival.
  bool ProcessMove(const FlightPath& profile);
  static Vec2 DrawDirection();
  /// Charges to a square along a line that `drawDirection` gives. False when the board has no square for it.
  bool ChargeAway(Pick pick = Pick::Any, const std::function<Vec2()>& drawDirection = DrawDirection);

 private:
  void CrushAt(Vec2 place);

  float moveAcceleration = 0;
};

/// The charge is its attack.
class BossWildPigBase : public BossCharger {
  COMPONENT(BossWildPigBase, BossCharger)
};

class BossWildPigLine : public BossWildPigBase {
  COMPONENT(BossWildPigLine, BossWildPigBase)

 protected:
  void OnAction() override { ChargeAway(); }
};

/// Runs as far as it can, crashes, and bounces off to a second square.
class BossWildPigBounce : public BossWildPigBase {
  COMPONENT(BossWildPigBounce, BossWildPigBase)

 protected:
  void OnAction() override;
  void Update_Move() override;

 private:
  Vec2 DrawBounceDirection() const;
};

/// Charges away at the end of a move in which a special has hit it.
class BossFleeing : public BossCharger {
  COMPONENT(BossFleeing, BossCharger)

  void Damage(int damage_, bool special_) override;
  bool ProcessEndAbility() override;

 private:
  bool _moveFlag = false;
};

/// Drops in from above, and throws thorns that turn blocks into one of its record's obstacles.
class BossHedgehogBase : public BossFleeing {
  COMPONENT(BossHedgehogBase, BossFleeing)

  void SetBoss(const BossInfo& boss_info, const MissionInfo& mission_info) override;
  void SetAdvent() override;
  void SetMove(Cell* target_cell) override;

 protected:
  void Update_Advent() override;
  void Update_Move() override;
  void OnAction() override;

 private:
  SoundRef adventAudioClip, thornAudioClip;
};

class BossHedgehogFront : public BossHedgehogBase {
  COMPONENT(BossHedgehogFront, BossHedgehogBase)
};

class BossHedgehogDummy : public BossHedgehogBase {
  COMPONENT(BossHedgehogDummy, BossHedgehogBase)
};

/// Stuns the blocks around it with a cloud.
class BossSkunkBase : public BossFleeing {
  COMPONENT(BossSkunkBase, BossFleeing)

  void CreateSkunkStunEffect(const std::vector<Cell*>& target_cell_list);

 protected:
  void OnAction() override;
  virtual const char* CloudTemplate() const = 0;

 private:
  SoundRef fartAudioClip;
};

class BossSkunkStun1 : public BossSkunkBase {
  COMPONENT(BossSkunkStun1, BossSkunkBase)

 protected:
  const char* CloudTemplate() const override { return "SkunkStun1Effect"; }
};

class BossSkunkStun2 : public BossSkunkBase {
  COMPONENT(BossSkunkStun2, BossSkunkBase)

 protected:
  const char* CloudTemplate() const override { return "SkunkStun2Effect"; }
};

}  // namespace Tumbleroo::Game
