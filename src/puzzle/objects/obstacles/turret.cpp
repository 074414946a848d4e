/*
 * Runs turrets that shoot a thorn at a block every few moves. AddCreateObstockCursors advances the
 * cursor of each listed turret, and ProcessTurrets compares it with createTurn to let the turret
 * get ready or fire. Fire stores the target and starts the animation; CreateObstockBlock launches
 * the shot from there, and OnFrame returns the turret to WAIT afterwards.
 */
#include "puzzle/objects/obstacles/turret.h"

#include "engine/scene/register.h"
#include "engine/scene/templates.h"
#include "puzzle/objects/bosses/hp_displays.h"
#include "puzzle/objects/enemy_effects/enemy_effects.h"
#include "puzzle/objects/object_support.h"
#include "puzzle/objects/obstacles/plain_obstacles.h"

namespace Tumbleroo::Game {
namespace {

constexpr Vec2 kGaugeOffset{0, -40}, kMuzzleOffset{0, 50};
constexpr float kShortestFireSeconds = 0.2f;

}  // namespace

REGISTER_COMPONENT(DummyTurret, OPERATIONS(CreateObstockBlock));

void DummyTurret::OnDeactivate() { Unlist(*turretList, this); }

void DummyTurret::SetDummy(const DummyInfo& dummy_info) {
  Base::SetDummy(dummy_info);
  // The gauge is made once and kept as a child. Later calls of SetDummy reuse it and merely set it
  // up again.
  if (!_hpObject) {
    _hpObject = &Templates::Instantiate("WQD/Object/ObstockBlockHpObject", &object()).Require<ObstockBlockHpObject>();
    _hpObject->object().position = kGaugeOffset;
  }
  _hpObject->Init("Dummy", level);
  currentCreateObstockBlockCursor = 0;
  // This comes after Base, since the animation it starts depends on the turret type in dummyInfo.
  SetState(State::WAIT);
}

bool DummyTurret::SubLevel(int sub_) {
  if (!Base::SubLevel(sub_)) return false;
  // Updated before the level test, so the gauge also shows the hit that destroys the turret.
  _hpObject->SetHp(level);
  if (level <= 0) {
    CountDestroyed(eBlockKind::Turret);
  } else if (state != State::FIRE) {  // Starting the fire animation again would shoot again.
    UpdateAnimation();
  }
  return true;
}

void DummyTurret::CreateDestroyEffect() { HitEffect{"Particle_TurretEffect", "game-rock_break"}.Play(position()); }

void DummyTurret::SetState(State state_) {
  state = state_;
  _stepTime = 0;
  UpdateAnimation();
}

void DummyTurret::Fire(Cell* target_cell) {
  _targetCell = target_cell;
  SetState(State::FIRE);
}

void DummyTurret::UpdateAnimation() {
  static constexpr std::array kPoses{"Idle", "Ready", "Fire"};
  // Fetched on first use, so it is ready whichever caller comes first.
  if (!animator) animator = object().Get<Animator>();
  const char* kind = dummyInfo.turretType == DummyInfo::TurretType::ICE ? "Ice" : "Rocks";
  // The state's value is the index into kPoses, so the two orders must agree. An ICE turret in
  // FIRE plays "Dummy_Turret_Ice-Fire".
  animator->Play(Format("Dummy_Turret_{0}-{1}", kind, kPoses.at(static_cast<size_t>(state))));
}

void DummyTurret::OnFrame() {
  UpdateShake();
  if (state != State::FIRE) return;
  _stepTime += Time::Delta();
  // The minimum time and the end of the animation are both required before the turret waits again.
  if (_stepTime >= kShortestFireSeconds && animator->HasEnded()) SetState(State::WAIT);
}

void DummyTurret::CreateObstockBlock() {
  const Vec2 muzzle = position() + kMuzzleOffset;
  // Relies on Fire having stored the target; the thorn gets the cell as well as its present
  // position.
  SpawnEffect<TurretThornEffect>("TurretThornEffect", muzzle)
      .Init(dummyInfo, _targetCell, muzzle, _targetCell->position());
  HitEffect{"Particle_TurretFireEffect", "turret-fire"}.Play(muzzle);
}

void DummyTurret::AddCreateObstockCursors() {
  for (DummyTurret* turret : *turretList) ++turret->currentCreateObstockBlockCursor;
}

void DummyTurret::ProcessTurrets() {
  // Listed once for all turrets, so that the cells taken below are gone for those that follow.
  std::vector<Cell*> targets = CellsInArea(TheBoard().stageInfo.dummyTurretInfo.areaPointList, HoldsFreeColorBlock);
  for (DummyTurret* turret : *turretList) {
    // With a createTurn of 3, a cursor of 2 leaves one move and the turret gets ready; at 3 none
    // is left and it fires.
    const int movesLeft = turret->dummyInfo.createTurn - turret->currentCreateObstockBlockCursor;
    if (movesLeft == 1) turret->Ready();
    if (movesLeft > 0) continue;
    // The cursor is not reset here, so a turret without a target tries again at the next call.
    if (targets.empty()) {
      LogNoTarget();
      continue;
    }
    // TakeRandom removes the cell, so no two turrets shoot at the same one in a turn.
    turret->Fire(TakeRandom(targets));
    turret->currentCreateObstockBlockCursor = 0;
  }
}

}  // namespace Tumbleroo::Game
