/*
 * Runs a boss that drops onto its square, climbs out of sight after a special hit and drops back
 * after a later move of the player. Entry, climb and return share `SetMove` and `Update_Move`;
 * `isHide` tells the climb from the drops, so it has to be set before the flight ends.
 */
#include "puzzle/objects/bosses/king_spider.h"

#include "engine/scene/register.h"
#include "puzzle/objects/enemy_effects/enemy_effects.h"
#include "puzzle/objects/object_support.h"

namespace Tumbleroo::Game {

REGISTER_COMPONENT(BossKingSpiderBase, FIELDS(thornAudioClip));
REGISTER_COMPONENT(BossKingSpider1);
REGISTER_COMPONENT(BossKingSpider2);

void BossKingSpiderBase::SetBoss(const BossInfo& boss_info, const MissionInfo& mission_info) {
  constexpr float kFigureLift = 20;
  Base::SetBoss(boss_info, mission_info);
  object().SetWorldPosition(AboveScreen(linkCell->position().x, kAboveHeight));
  pivot->position.y += kFigureLift;
}

void BossKingSpiderBase::SetAdvent() {
  isHide = false;
  _hideCursor = 0;
  // Stays in `MOVE` instead of `ADVENT`, so `Update_Move` runs the entry as well.
  SetMove(linkCell);
}

void BossKingSpiderBase::SetMove(Cell* target_cell) {
  // A drop claims its square before it sets off. A null target means the climb, which leaves the
  // old square claimed for now.
  if (target_cell) target_cell->SetLinkBoss(this, true);
  BeginMove(target_cell ? target_cell->position() : AboveScreen(position().x, kAboveHeight));
  PlayFx("spider-cast01");
}

void BossKingSpiderBase::Update_Move() {
  if (!linkCell) return;
  if (_step == Landing) {
    if (HasLanded()) EndMove();
    return;
  }
  if (!Plunge()) return;
  if (isHide) {
    // The square is given up only at the top of the climb. There is no landing to wait for, so the
    // boss goes straight to `WAIT`.
    linkCell->SetLinkBoss(nullptr, true);
    TheDirector().PlayWaitAnimation();
    return SetState(State::WAIT);
  }
  Land();
  ShowFigure(true);
  PlayWaitAnimation();
  PlayClip(moveAudioClip);
  SpawnEffect("KingSpiderMoveEffect", pivot->WorldPosition());
  SetStep(Landing);
}

void BossKingSpiderBase::AddCursor() {
  if (!isHide) return Base::AddCursor();
  // Moves made while it is away are counted apart, so they don't bring the next attack closer.
  ++_hideCursor;
}

void BossKingSpiderBase::ProcessAction() {
  if (!isHide) Base::ProcessAction();
}

void BossKingSpiderBase::Damage(int damage_, bool special_) {
  Base::Damage(damage_, special_);
  _hideFlag |= _damageFlag == SpecialHit;
}

// A special hit sends it up at the end of that move. The player's next move raises `_hideCursor`
// to 1, and the end of that move brings it down. Without the cursor test, a second call before any
// new move would bring it straight back.
bool BossKingSpiderBase::ProcessEndAbility() {
  if (state == State::DEATH) return false;
  if (isHide && _hideCursor > 0) {
    DropBack();
  } else if (!isHide && _currentEndAbilityCursor > 0 && std::exchange(_hideFlag, false)) {
    isHide = true;
    SetMove(nullptr);
    return true;
  }
  return Base::ProcessEndAbility();
}

void BossKingSpiderBase::DropBack() {
  const std::vector<Cell*> squares = TheBoard().FindCells([this](const Cell& cell) { return CheckEnableMove(&cell); });
  // With no free square it returns to the last one it held.
  Cell* target = squares.empty() ? TheBoard().CellAt(_lastLinkCellCoord) : Random::Pick(squares);
  // Moved sideways first, because the drop starts from where the boss stands.
  object().SetWorldPosition(AboveScreen(target->position().x, kAboveHeight));
  isHide = false;
  _hideCursor = 0;
  SetMove(target);
}

void BossKingSpiderBase::OnAction() {
  PlayAnimation("attack", false);
  // One thorn for each target, so a crowded board may get fewer than `ThornCount` asks for.
  for (Cell* target : PickTargets(ThornCount())) CreateKingSpiderThornEffect(target);
  SetState(State::ACITON);
  PlayClip(thornAudioClip);
}

void BossKingSpiderBase::CreateKingSpiderThornEffect(Cell* target_cell) {
  SpawnEffect<KingSpiderThornEffect>(ThornTemplate(), pivot->WorldPosition()).Init(target_cell);
}

}  // namespace Tumbleroo::Game
