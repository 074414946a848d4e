#pragma once

#include "engine/text/label.h"
#include "puzzle/objects/bosses/boss_base.h"

namespace Tumbleroo::Game {

/// Lays rows of eggs, and answers specials with feathers. The first time it falls it becomes an egg, which must be
/// broken before its countdown ends, or it hatches again.
class BossPhoenixBase : public BossBase {
  COMPONENT(BossPhoenixBase, BossBase)

  /// The countdown's badge.
  Ref<Object> resurrectionCursor;

  bool IsEgg() const { return _isEgg; }

  void SetBoss(const BossInfo& boss_info, const MissionInfo& mission_info) override;
  void SetAdvent() override;
  void ProcessAction() override;
  bool ProcessEndAbility() override;
  /// A fall turns it into an egg at the move's end.
  bool IsEndOfMoveOwed() const override { return _resurrectionFlag; }
  void Damage(int damage_, bool special_) override;
  void Death() override;
  void PlayWaitAnimation() override;
  void CreatePhoenixFeatherThornEffect(Cell* target_cell);

  // Events of the animation "ChangeEgg".
  void SetResurrectionCursorMax();
  void CreateEggParticleEffect();

 protected:
  void OnCreate() override;
  void Update_Advent() override;
  void OnAction() override;
  Skeleton& CurrentFigure() const override { return _isEgg ? *skeletonAnimationEgg : *skeletonAnimation; }
  virtual const char* FeatherTemplate() const = 0;

 private:
  /// The free colour blocks in a row from that cell on.
  static int GetLinkMatchBlockCount(const Cell* cell, Point step);
  Routine CreatePhoenixEggThornEffect(Ref<Cell> target_cell, float delay_time);
  void SetResurrectionCursor(int moves);
  void TurnIntoEgg();
  void Hatch();
  /// A new life, for which the gauge fills up from empty.
  void Renew(BossAbility ability, int maximum, int points);

  Ref<Skeleton> skeletonAnimationEgg;
  Ref<Label> resurrectionCursorText;
  SoundRef thornAudioClip, changeEggAudioClip;

  bool _isEgg = false;
  int _resurrectionCursor = 0;
  /// It has yet to fall for the first time; and it has, and will turn at the end of the move.
  bool _enableResurrection = true, _resurrectionFlag = false;
  /// A special has hit it since it last threw feathers.
  bool _feathierFlag = false;
};

class BossPhoenix1 : public BossPhoenixBase {
  COMPONENT(BossPhoenix1, BossPhoenixBase)

 protected:
  const char* FeatherTemplate() const override { return "Phoenix1FeatherThornEffect"; }
};

class BossPhoenix2 : public BossPhoenixBase {
  COMPONENT(BossPhoenix2, BossPhoenixBase)

 protected:
  const char* FeatherTemplate() const override { return "Phoenix2FeatherThornEffect"; }
};

}  // namespace Tumbleroo::Game
