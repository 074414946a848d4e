/*
 * Runs a boss that lives twice, with an egg in between. Damage and Death mostly record what
 * happened in flags; ProcessEndAbility acts on them later, turning the fallen boss into an egg,
 * counting the egg down or throwing feathers. TurnIntoEgg and Hatch both finish through Renew,
 * which replaces ability, points and gauge. They set _isEgg before that call, because it selects
 * the skeleton that is animated.
 */
#include "puzzle/objects/bosses/phoenix.h"

#include "engine/scene/register.h"
#include "foundation/corvane/util.h"
#include "puzzle/objects/bosses/hp_displays.h"
#include "puzzle/objects/enemy_effects/enemy_effects.h"
#include "puzzle/objects/object_support.h"

namespace Tumbleroo::Game {
namespace {

constexpr int kMovesUntilHatching = 5;
constexpr float kEggGapSeconds = 0.1f;

}  // namespace

REGISTER_COMPONENT(BossPhoenixBase,
                   FIELDS(skeletonAnimationEgg, thornAudioClip, changeEggAudioClip, resurrectionCursor,
                          resurrectionCursorText),
                   OPERATIONS(SetResurrectionCursorMax, CreateEggParticleEffect));
REGISTER_COMPONENT(BossPhoenix1);
REGISTER_COMPONENT(BossPhoenix2);

void BossPhoenixBase::OnCreate() {
  Base::OnCreate();
  // CurrentFigure can return either skeleton, so the egg's has to be watched too.
  WatchAnimations(*skeletonAnimationEgg);
}

void BossPhoenixBase::SetBoss(const BossInfo& boss_info, const MissionInfo& mission_info) {
  Base::SetBoss(boss_info, mission_info);
  object().SetWorldPosition(linkCell->position());
  SetResurrectionCursor(0);
  for (const Cell* cell : linkCellList) {
    // The four pointers are copied first, so destroying one layer cannot change which others are
    // visited.
    const std::array<ObjectBase*, 4> layers{cell->linkBlock, cell->linkDummy, cell->linkSkin, cell->linkFront};
    for (ObjectBase* layer : layers) {
      if (layer) layer->Destroy();
    }
  }
}

void BossPhoenixBase::SetAdvent() {
  Base::SetAdvent();
  animator->Play("Advent");
}

void BossPhoenixBase::Update_Advent() {
  if (animator->HasEnded()) SetState(State::WAIT);
}

void BossPhoenixBase::ProcessAction() {
  if (!_isEgg && !_resurrectionFlag) Base::ProcessAction();
}

void BossPhoenixBase::Damage(int damage_, bool special_) {
  // Between the fall and the change into an egg, hits are ignored; a second fall in that time
  // would be final and skip the egg.
  if (_resurrectionFlag) return;
  Base::Damage(damage_, special_);
  // Or-ed in, so an ordinary hit that follows does not wipe out the special one.
  _feathierFlag |= _damageFlag == SpecialHit;
}

void BossPhoenixBase::Death() {
  // The exchange lets just the first fall lead to the egg. A later one, be it the egg's or the
  // hatched boss's, hides the countdown and is final.
  if (!std::exchange(_enableResurrection, false)) {
    SetResurrectionCursor(0);
    return Base::Death();
  }
  _resurrectionFlag = true;
  PlayAnimation("angry", true);
  readyEffect->SetActive(true);
}

bool BossPhoenixBase::ProcessEndAbility() {
  if (state == State::DEATH || _currentEndAbilityCursor <= 0) return false;
  if (_resurrectionFlag) {
    TurnIntoEgg();
  } else if (_isEgg) {
    // From 5 the badge goes through 4, 3, 2 and 1; the fifth step reaches 0 and hatches the egg.
    SetResurrectionCursor(_resurrectionCursor - 1);
    if (_resurrectionCursor <= 0) Hatch();
  } else if (std::exchange(_feathierFlag, false)) {
    PlayAnimation("attack", false);
    for (Cell* target : PickTargets(bossInfo.createObstockBlockCount2)) CreatePhoenixFeatherThornEffect(target);
    return true;
  }
  return Base::ProcessEndAbility();
}

void BossPhoenixBase::TurnIntoEgg() {
  animator->Play("ChangeEgg");
  PlayClip(changeEggAudioClip);
  readyEffect->SetActive(false);
  _isEgg = true;
  _resurrectionFlag = false;
  Renew(BossAbility::NONE, bossInfo.subHp, bossInfo.subHp);
}

void BossPhoenixBase::Hatch() {
  const MissionInfo& mission = TheBoard().stageInfo.missionInfo;
  animator->Play("Advent");
  _isEgg = false;
  _currentActionCursor = _resurrectionCursor = 0;
  // Half of the mission's points, rounded down: with 25 it hatches with 12 on a gauge of 25.
  // _enableResurrection stays false, so the next fall is the last.
  Renew(mission.bossAbility, mission.bossHp, mission.bossHp / 2);
}

void BossPhoenixBase::Renew(BossAbility ability, int maximum, int points) {
  bossAbility = ability;
  maxhp = std::max(maximum, 0);
  bossHp->Init(ability, maxhp);
  bossHp->SetHpDirect(0);
  SetHp(points);
  PlayWaitAnimation();
}

void BossPhoenixBase::SetResurrectionCursor(int moves) {
  _resurrectionCursor = moves;
  resurrectionCursor->SetActive(moves > 0);
  resurrectionCursorText->text = std::to_string(moves);
}

void BossPhoenixBase::SetResurrectionCursorMax() {
  // The animation event can come after the egg has been broken; the badge then stays hidden.
  if (state != State::DEATH) SetResurrectionCursor(kMovesUntilHatching);
}

void BossPhoenixBase::CreateEggParticleEffect() {
  PlayParticle("Particle_BossEggEffect-L", pivot->WorldPosition());
  PlayFx("penguin-crack");
}

void BossPhoenixBase::PlayWaitAnimation() {
  if (!_isEgg) return Base::PlayWaitAnimation();
  if (state != State::DEATH) return PlayAnimation("stand", true);
  PlayAnimation("death", false);
  _returnsToWait = false;  // The shell stays broken.
}

int BossPhoenixBase::GetLinkMatchBlockCount(const Cell* cell, Point step) {
  int count = 0;
  for (; cell && HoldsFreeColorBlock(*cell); cell = cell->GetNearCell(step.x, step.y)) ++count;
  return count;
}

void BossPhoenixBase::OnAction() {
  PlayAnimation("attack", false);
  const Point step = Corvane::Util::GetPercent() < 50 ? Point{1, 0} : Point{0, 1};
  // Runs are capped at ThornCount: if that is 3, a run of 5 counts as 3, and its first three cells
  // are equally good starts.
  const auto eggsFrom = [&](const Cell& cell) { return std::min(GetLinkMatchBlockCount(&cell, step), ThornCount()); };
  int eggs = 0;
  for (const Cell* cell : TheBoard().cellList.list) eggs = std::max(eggs, eggsFrom(*cell));

  // Without a free colour block no egg is laid, but the attack animation and the state change
  // still happen. Otherwise at least one cell reached the maximum, so the pick below has something
  // to choose from.
  if (eggs > 0) {
    const std::vector<Cell*> starts = TheBoard().FindCells([&](const Cell& cell) { return eggsFrom(cell) == eggs; });
    const Cell* first = Random::Pick(starts);
    for (int i = 0; i < eggs; ++i) {
      StartRoutine(CreatePhoenixEggThornEffect(first->GetNearCell(step.x * i, step.y * i),
                                               static_cast<float>(i) * kEggGapSeconds));
    }
  }
  SetState(State::ACITON);
}

Routine BossPhoenixBase::CreatePhoenixEggThornEffect(Ref<Cell> target_cell, float delay_time) {
  // The routine goes on after OnAction has returned, so it keeps its own Ref to the cell.
  co_await Seconds(delay_time);
  SpawnEffect<PhoenixEggThornEffect>("PhoenixEggThornEffect", pivot->WorldPosition()).Init(target_cell);
  PlayClip(thornAudioClip);
}

void BossPhoenixBase::CreatePhoenixFeatherThornEffect(Cell* target_cell) {
  SpawnEffect<PhoenixFeatherThornEffect>(FeatherTemplate(), pivot->WorldPosition()).Init(target_cell);
  PlayClip(thornAudioClip);
}

}  // namespace Tumbleroo::Game
