/*
 * Gives a boss its hit points, its turn counters, its moves and its look. AddCursor counts a turn,
 * ProcessAction acts when enough turns have passed, and ProcessEndAbility settles healing. Damage
 * and Heal both go through SetHp and CheckAngry, and the angry flag in turn shortens the wait for
 * an action and switches the abilities on. OnFrame runs the step of the current state. One-shot
 * animations fall back to the looping one that fits the state and the angry flag. A move hides the
 * figure, crushes what lies under the landing square and holds drops until EndMove.
 */
#include "puzzle/objects/bosses/boss_base.h"

#include <limits>

#include "engine/audio/audio_source.h"
#include "engine/scene/register.h"
#include "foundation/corvane/game_sound_manager.h"
#include "foundation/corvane/scene_object_manager.h"
#include "foundation/corvane/util.h"
#include "puzzle/effects/board/flights.h"
#include "puzzle/effects/hud/game_ui_manager.h"
#include "puzzle/objects/bosses/hp_displays.h"
#include "puzzle/objects/enemy_effects/enemy_effects.h"
#include "puzzle/objects/object_support.h"

namespace Tumbleroo::Game {
namespace {

using Corvane::SceneObjectManager;
using Corvane::Util;

constexpr float kCellSize = Define::VALUE::CELL_SIZE;
/// The figures are drawn for a square of this many cells a side.
constexpr float kDrawnSide = 3;
constexpr int kHealPoints = 5;
constexpr float kHealSeconds = 1, kTintSeconds = 0.2f, kPlungeSeconds = 0.5f, kShortestLandingSeconds = 0.2f;
constexpr float kShakeSeconds = 0.5f, kShakeStrength = 15;
constexpr Color kHitTint{246 / 255.0f, 153 / 255.0f, 32 / 255.0f, 1};
/// The shares of its hit points between which a hidden character piece comes out.
constexpr float kLatestPieceShare = 0.2f, kEarliestPieceShare = 0.8f;

void CrushObstacles(const Cell& cell) {
  if (cell.linkDummy) cell.linkDummy->Destroy(true);
  if (cell.linkSkin) cell.linkSkin->Destroy(true);
  if (cell.linkFront) cell.linkFront->Destroy(true);
}

}  // namespace

REGISTER_COMPONENT(BossGhost, FIELDS(figure));
REGISTER_COMPONENT(BossBase, FIELDS(pivot, readyEffect, skeletonAnimation, bossScale, moveAudioClip, damageAudioClip,
                                    angryAudioClip, deathAudioClip));

void BossBase::OnCreate() {
  Base::OnCreate();
  objectType = ObjectType::BOSS;
  animator = object().Get<Animator>();
  WatchAnimations(*skeletonAnimation);
}

void BossBase::SetBoss(const BossInfo& boss_info, const MissionInfo& mission_info) {
  bossInfo = boss_info;
  // A negative value from the mission counts as zero, which keeps the range of the clamp in SetHp
  // valid.
  maxhp = std::max(mission_info.bossHp, 0);
  actionCursor = mission_info.bossActionTurn;
  bossAbility = mission_info.bossAbility;
  object().SetActive(true);

  const auto side = static_cast<float>(bossInfo.side());
  pivot->scale = Vec2(bossScale * side / kDrawnSide);
  // The object sits on the square's top left cell, so the pivot moves to the middle: with side 3,
  // one cell right and one down. The figure is drawn for 3 cells, so side 2 scales it by 2/3.
  pivot->position = Vec2(1, -1) * ((side - 1) * kCellSize / 2);

  // Created on the first call and used again later. It must exist before SetHp, which passes the
  // points on to it.
  if (!bossHp) bossHp = &Templates::Instantiate("WQD/Boss/BossHpObject", &object()).Require<BossHpObject>();
  bossHp->object().position = pivot->position + Vec2(0, side * kCellSize / 2);
  bossHp->Init(bossAbility, maxhp);
  SetHp(maxhp);
  SetState(State::WAIT);
}

void BossBase::SetLinkCell(Cell* link_cell) {
  if (!link_cell) linkCellList.clear();
  // Called once per covered cell. The first one becomes the anchor in linkCell, and later ones
  // just join the list. Null empties the list and unlinks the anchor.
  if (linkCellList.empty()) Base::SetLinkCell(link_cell);
  if (link_cell) linkCellList.push_back(link_cell);
}

void BossBase::SetState(State state_) {
  state = state_;
  SetStep(0);
}

void BossBase::OnFrame() {
  _stepTime += Time::Delta();
  switch (state) {
    case State::ADVENT: Update_Advent(); break;
    case State::MOVE: Update_Move(); break;
    case State::ACITON: Update_Action(); break;
    case State::HEAL: Update_Heal(); break;
    case State::WAIT:
    case State::DEATH: break;
  }
  // Outside the switch, so the hit tint also wears off while the boss waits or is dead.
  Update_Damage();
}

void BossBase::Update_Action() {
  if (*EnemyEffectBase::totalCount == 0) SetState(State::WAIT);
}

void BossBase::Update_Heal() {
  if (_stepTime >= kHealSeconds) SetState(State::WAIT);
}

// Turns.

void BossBase::AddCursor() {
  if (state == State::DEATH) return;
  _angrySoundFlag = false;
  ++_currentActionCursor;
  // Two counters, because ProcessAction and ProcessEndAbility reset them at different times.
  ++_currentEndAbilityCursor;
}

void BossBase::ProcessAction() {
  if (state == State::DEATH) return;
  // Anger saves one turn: with actionCursor 3 a calm boss acts at count 3, an angry one at 2. A
  // boss that turns angry at count 2 is therefore due at once. The warning effect shows one turn
  // ahead.
  const int due = angryFlag ? actionCursor - 1 : actionCursor;
  if (_currentActionCursor < due) {
    if (_currentActionCursor == due - 1) readyEffect->SetActive(true);
    return PlayAngrySound();
  }
  OnAction();
  readyEffect->SetActive(false);
  _currentActionCursor = 0;
}

bool BossBase::ProcessEndAbility() {
  // The counter is zero after the first call of a turn, so a repeated call can't heal twice.
  if (state == State::DEATH || _currentEndAbilityCursor <= 0) return false;
  const bool heals = bossAbility == BossAbility::ANGRY_HEAL && angryFlag && _damageFlag == NoHit;
  if (heals) Heal(kHealPoints);
  _damageFlag = NoHit;
  _currentEndAbilityCursor = 0;
  return heals;
}

std::vector<Cell*> BossBase::PickTargets(int count) {
  // Returns fewer than count cells when the board has too few free colour blocks.
  std::vector<Cell*> candidates = TheBoard().FindCells(HoldsFreeColorBlock), targets;
  while (std::ssize(targets) < count && !candidates.empty()) targets.push_back(TakeRandom(candidates));
  return targets;
}

// Hit points.

void BossBase::SetHp(int hp_) {
  hp = std::clamp(hp_, 0, maxhp);
  bossHp->SetHp(hp);
}

void BossBase::CheckAngry() {
  const bool wasAngry = std::exchange(angryFlag, hp <= AngryHpOf(maxhp));
  // Calming down has to restart the loop here. Turning angry doesn't: the hit's one-shot animation
  // returns to the wait animation, which then picks "angry".
  if (wasAngry && !angryFlag) PlayWaitAnimation();
}

void BossBase::Damage(int damage_, bool special_) {
  if (state == State::DEATH) return;
  if (bossAbility == BossAbility::ANGRY_SHIELD && angryFlag) {
    SceneObjectManager::Spawn("Effect", "ShieldEffect", pivot, pivot->WorldPosition()).scale = Vec2(1);
    PlayFx("boss-shield");
    // Whole-number halving: 5 becomes 2 and 1 becomes 0. The flag is from before this hit, so the
    // hit that makes the boss angry counts in full.
    damage_ /= 2;
  }
  if (hp > 0) {
    _damageFlag = special_ ? SpecialHit : PlainHit;
    ShowHit(damage_);
  }
  SetHp(hp - damage_);
  CheckAngry();
  if (hp == 0) Death();

  // Checked after Death as well, so a boss felled by a single hit still gives up its piece.
  if (!hideCharacterPiece || hp > characterPieceCreateHp) return;
  const Vec2 start = pivot->WorldPosition();
  const Vec2 icon = GameUIManager::I()->characterPieceInfo->characterPieceIcon->object().WorldPosition();
  SpawnEffect<CharacterPieceEffect>("CharacterPieceEffect", start).Init(start, GameUIManager::UIToWorld(icon), Vec2(1));
  HideCharacterPiece(false);
}

float BossBase::Scatter() const { return static_cast<float>(bossInfo.side() - 1) * kCellSize; }

void BossBase::ShowHit(int damage) {
  // A boss of side 1 has no scatter. With side 3 the reach is two cells, so the effect lands up to
  // one cell to either side and one to two cells up.
  const float reach = Scatter();
  const Vec2 offset{Util::RandomMinMax(-reach, reach) / 2, Util::RandomMinMax(reach / 2, reach)};
  SpawnEffect("DamageEffect", pivot->WorldPosition() + offset);
  ShowHpChange(damage, true);
  SetColor(kHitTint);
  // A new hit during the tint starts its 0.2 s again.
  _damageColorEffectTime = 0;
  _damageColorEffectFlag = true;
  PlayAnimation("dmg", false);
  PlayClip(damageAudioClip);
}

void BossBase::ShowHpChange(int points, bool damage) const {
  const float reach = Scatter();
  const Vec2 offset{Util::RandomMinMax(-reach, reach) / 2, Util::RandomMinMax(0.0f, reach)};
  SpawnNumberText("UIBossHpEffectText", GameUIManager::WorldToUI(pivot->WorldPosition() + offset))
      .Require<UIBossHpEffectText>()
      .SetHpEffect(points, damage);
}

void BossBase::SetColor(Color color) {
  for (Skeleton* figure : pivot->GetAllInChildren<Skeleton>()) figure->color = color;
}

void BossBase::Update_Damage() {
  if (!_damageColorEffectFlag) return;
  _damageColorEffectTime += Time::Delta();
  if (_damageColorEffectTime < kTintSeconds) return;
  SetColor(Color::White());
  _damageColorEffectFlag = false;
}

void BossBase::Heal(int heal) {
  if (state == State::DEATH) return;
  ShowHpChange(heal, false);
  SceneObjectManager::Spawn("Particle", "Particle_Heal", pivot, pivot->WorldPosition());
  // SetHp stops at maxhp, though the number shown is the full heal.
  SetHp(hp + heal);
  CheckAngry();
  SetState(State::HEAL);
  PlayFx("boss-HPregen");
}

void BossBase::Death() {
  if (state == State::MOVE) {  // Felled on its way, it must not keep the board frozen.
    object().SetWorldPosition(_endPos);
    // EndMove shows the hit point display again and sets WAIT, so hiding the display and setting
    // DEATH have to come later.
    EndMove();
  }
  readyEffect->SetActive(false);
  bossHp->object().SetActive(false);
  int& remainCount = TheMission().missionBoardInfo.remainCount;
  if (remainCount > 0) --remainCount;
  SetState(State::DEATH);
  // A one-shot still playing, such as "dmg", is left to finish. Its completion then starts
  // "death", because the state is already set.
  if (!_returnsToWait) PlayWaitAnimation();
  PlayClip(deathAudioClip);
}

void BossBase::HideCharacterPiece(bool hide_) {
  Base::HideCharacterPiece(hide_);
  if (!hide_) return;
  const auto full = static_cast<float>(maxhp);
  // With 50 hit points the bounds are 10 and 40, so the piece comes out neither on a light first
  // scratch nor at the very end.
  characterPieceCreateHp =
      Random::Range(static_cast<int>(full * kLatestPieceShare), static_cast<int>(full * kEarliestPieceShare));
}

// Animation and sound.

void BossBase::WatchAnimations(Skeleton& figure) {
  figure.onComplete.Add(this, [this, &figure](const std::string& /*name*/) {
    // Loops also report completion, and so may a figure that isn't current. Both are ignored.
    if (_returnsToWait && &figure == &CurrentFigure()) PlayWaitAnimation();
  });
}

void BossBase::PlayAnimation(const std::string& name, bool loop) {
  _returnsToWait = !loop;
  CurrentFigure().SetAnimation(0, name, loop);
}

void BossBase::PlayWaitAnimation() {
  PlayAnimation(state == State::DEATH ? "death" : angryFlag ? "angry" : "stand", true);
}

void BossBase::PlayClip(const SoundRef& clip) const {
  if (*Corvane::GameSoundManager::enableSound) object().Require<AudioSource>().PlayOneShot(clip);
}

void BossBase::PlayAngrySound() {
  // The flag is touched just when the boss is angry, and AddCursor clears it, so the sound plays
  // at most once a turn.
  if (angryFlag && !std::exchange(_angrySoundFlag, true)) PlayClip(angryAudioClip);
}

// Moves.

std::vector<Cell*> BossBase::SquareAt(const Cell& anchor) const {
  std::vector<Cell*> cells;
  for (const Point at : SquareOfCells(anchor.coord, bossInfo.side())) {
    // Coordinates off the board are left out, and FitsAt notices that by the count: side 2 needs
    // all 4 cells.
    if (Cell* cell = TheBoard().CellAt(at)) cells.push_back(cell);
  }
  return cells;
}

bool BossBase::FitsAt(const Cell& anchor) const {
  const std::vector<Cell*> cells = SquareAt(anchor);
  const int side = bossInfo.side();
  return std::ssize(cells) == ptrdiff_t{side} * side && std::ranges::none_of(cells, &Cell::IsEmpty);
}

bool BossBase::CheckEnableMove(const Cell* cell) const {
  constexpr float kTooNear = 2 * kCellSize;
  // The target must change both row and column and lie more than two cells away. The diagonal
  // neighbour, at about 1.4 cells, is too near; one column and two rows, at about 2.2, will do.
  return cell->coord.x != linkCell->coord.x && cell->coord.y != linkCell->coord.y &&
         Distance(cell->position(), linkCell->position()) > kTooNear && FitsAt(*cell);
}

void BossBase::SetMove(Cell* target_cell) {
  target_cell->SetLinkBoss(this, true);
  BeginMove(target_cell->position());
  // Needs the direction that BeginMove has just worked out.
  sprite->spriteRenderer->flipX = _moveDir.x > 0;
  PlayClip(moveAudioClip);
}

void BossBase::BeginMove(Vec2 destination) {
  SetState(State::MOVE);
  _startPos = position();
  _endPos = destination;
  _moveDir = Normalized(_endPos - _startPos);
  _moveDistance = Distance(_startPos, _endPos);
  _currentMoveDistance = 0;
  ShowFigure(false);
  animator->Play("Move");
}

void BossBase::ShowFigure(bool shown) {
  skeletonAnimation->object().SetActive(shown);
  bossHp->object().SetActive(shown);
  sprite->object().SetActive(!shown);
}

bool BossBase::Plunge() {
  const float t = Clamp01(_stepTime / kPlungeSeconds);
  // Squaring t makes the fall speed up: after half the time it has covered a quarter of the way.
  // The clamp ends it exactly on _endPos.
  object().SetWorldPosition(Lerp(_startPos, _endPos, t * t));
  return t >= 1;
}

void BossBase::Land() {
  for (Cell* cell : linkCellList) {
    DestroyObject(cell);
    // Keeps new blocks from falling into the crushed square before the boss has settled.
    HoldDrops(*cell);
  }
  ShakeScreen();
  TheDirector().PlayAnimation("surprised", true);
}

// The minimum time applies even if the animator already reports an end.
bool BossBase::HasLanded() const { return _stepTime >= kShortestLandingSeconds && animator->HasEnded(); }

void BossBase::EndMove() {
  // Lifts the endless hold set in Land. It goes over the whole board, so cells outside the square
  // are released too.
  for (Cell* cell : TheBoard().cellList.list) cell->DisableDrop(0);
  ShowFigure(true);
  PlayWaitAnimation();
  TheDirector().PlayWaitAnimation();
  SetState(State::WAIT);
}

void BossBase::ShakeScreen() { ShakeCamera(kShakeSeconds, kShakeStrength); }
void BossBase::HoldDrops(Cell& cell) { cell.DisableDrop(std::numeric_limits<float>::max()); }

void BossBase::DestroyObject(Cell* cell, Vec2 dir) {
  if (cell->linkBlock) cell->linkBlock->Destroy(dir);
  CrushObstacles(*cell);
}

void BossBase::DestroyObject(Cell* cell) {
  if (cell->linkBlock) cell->linkBlock->Destroy();
  CrushObstacles(*cell);
}

}  // namespace Tumbleroo::Game
