#pragma once

#include <vector>

#include "engine/animation/animator.h"
#include "puzzle/objects/object_base.h"

namespace Tumbleroo::Game {

class ObstockBlockHpObject;

/// Throws an obstacle onto the board every few turns.
class DummyTurret : public DummyBase {
  COMPONENT(DummyTurret, DummyBase)
  NESTED_ENUM(State, WAIT, READY, FIRE);

  static inline RunLocal<std::vector<Ref<DummyTurret>>> turretList;

  State state = State::WAIT;
  /// The moves since its last shot.
  int currentCreateObstockBlockCursor = 0;

  /// Counts a move for every turret.
  static void AddCreateObstockCursors();
  /// Between turns: those that are due fire, each at a cell of its own, and those that are next take aim.
  static void ProcessTurrets();

  void SetDummy(const DummyInfo& dummy_info) override;
  bool SubLevel(int sub_) override;
  void CreateDestroyEffect() override;
  bool IsStop() const override { return state != State::FIRE; }

  void SetState(State state_);
  void Ready() { SetState(State::READY); }
  void Fire(Cell* target_cell);
  /// The shot itself; an event of the fire animation.
  void CreateObstockBlock();

 protected:
  void OnActivate() override { turretList->push_back(this); }
  void OnDeactivate() override;
  void OnFrame() override;

 private:
  void UpdateAnimation();

  Ref<Animator> animator;
  Ref<Cell> _targetCell;
  Ref<ObstockBlockHpObject> _hpObject;
  float _stepTime = 0;
};

}  // namespace Tumbleroo::Game
