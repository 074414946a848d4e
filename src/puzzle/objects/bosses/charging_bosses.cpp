/*
 * Moves bosses in a straight line and crushes what lies under them, then adds each family's entry,
 * attack and flight. `SetMove` or `BeginMove` sets off, and the state's update then runs each
 * frame, with `_step` choosing the phase. `ProcessMove` covers the distance and `EndMove` closes
 * the move. Attacks and flights that charge go through `ChargeAway`, which finds a free square and
 * calls the virtual `SetMove`, so a subclass can add a phase of its own.
 */
#include "puzzle/objects/bosses/charging_bosses.h"

#include "engine/input/collider.h"
#include "engine/scene/register.h"
#include "foundation/corvane/util.h"
#include "puzzle/objects/enemy_effects/enemy_effects.h"
#include "puzzle/objects/object_support.h"

namespace Tumbleroo::Game {
namespace {

constexpr float kCellSize = Define::VALUE::CELL_SIZE;
constexpr float kRestSeconds = 0.3f, kHedgehogWindUpSeconds = 0.2f, kHedgehogRestSeconds = 0.1f;
/// After so many lines without a square, any square will do.
constexpr int kMostDirections = 50;
/// A long frame's step is crushed in strides this short, so that it skips no cell.
constexpr float kCrushStride = kCellSize / 4;

// Only the ratio of two such draws matters, because `ChargeAway` normalizes the direction.
float DrawAxis(int least = -100) { return static_cast<float>(Corvane::Util::RandomMinMax(least, 100)); }

}  // namespace

REGISTER_COMPONENT(BossCharger);

void BossCharger::SetBoss(const BossInfo& boss_info, const MissionInfo& mission_info) {
  constexpr float kLeftMargin = 67, kRight = 860, kHigh = 1000, kLow = 50;
  Base::SetBoss(boss_info, mission_info);
  // The object's position is that of its top left cell, so a start on the left must allow for the
  // square's whole width; on the right the margin alone is enough.
  const float left = -(static_cast<float>(bossInfo.side()) * kCellSize + kLeftMargin);
  const std::array<Vec2, 4> corners{{{left, kHigh}, {kRight, kHigh}, {left, kLow}, {kRight, kLow}}};
  object().SetWorldPosition(FromScreenCorner(Random::Pick(corners)));
}

void BossCharger::SetAdvent() {
  // The order matters: `SetMove` enters `MOVE`, so `ADVENT` has to be set after it.
  // `Update_Advent` then runs the same charge.
  SetMove(linkCell);
  SetState(State::ADVENT);
}

void BossCharger::SetMove(Cell* target_cell) {
  Base::SetMove(target_cell);
  for (Cell* cell : TheBoard().cellList.list) HoldDrops(*cell);
  TheDirector().PlayAnimation("surprised", true);
}

void BossCharger::Update_Move() {
  if (_step == Charge && ProcessMove(kStandardProfile)) {
    ShowFigure(true);
    SetStep(Rest);
  } else if (_step == Rest && _stepTime >= kRestSeconds) {
    // The entry gets here too, but in `ADVENT`, so it passes without the angry sound.
    if (state == State::MOVE) PlayAngrySound();
    EndMove();
  }
}

// `moveAcceleration` is speed gained so far, added to `moveSpeed`. With none gained yet, a curve
// height of 1 over a frame of 0.02 seconds adds 8000 * 0.02 = 160, so the frame covers (200 + 160)
// * 0.02 = 7.2 units. The clamp at zero keeps a falling curve from slowing the boss below
// `moveSpeed`. A distance of zero counts as full progress, which avoids the division and arrives
// at once.
bool BossCharger::ProcessMove(const FlightPath& profile) {
  const float progress = _moveDistance > 0 ? _currentMoveDistance / _moveDistance : 1;
  moveAcceleration = std::max(0.0f, moveAcceleration + profile.At(progress).y * accelerationSpeed * Time::Delta());
  const float reached = std::min(_currentMoveDistance + (moveSpeed + moveAcceleration) * Time::Delta(), _moveDistance);
  // The body runs at least once, so the square is crushed even when there is no distance to cover.
  // A step of two and a half strides crushes at 1, 2 and 2.5 strides.
  do {
    _currentMoveDistance = std::min(_currentMoveDistance + kCrushStride, reached);
    CrushAt(_startPos + _moveDir * _currentMoveDistance);
  } while (_currentMoveDistance < reached);

  const bool arrived = reached >= _moveDistance;
  // Arrival takes `_endPos` itself, so that rounding along the way can't leave the boss off its
  // cell. The gained speed is dropped as well, or a second charge would start with it.
  object().SetWorldPosition(arrived ? _endPos : _startPos + _moveDir * reached);
  if (arrived) moveAcceleration = 0;
  return arrived;
}

void BossCharger::CrushAt(Vec2 place) {
  for (const Point step : SquareOfCells(Point::Zero(), bossInfo.side())) {
    // Rows count downwards while world height grows upwards, hence the minus. Places beyond the
    // grid give no cell, as on the way in from a corner.
    Cell* cell = TheBoard().GetCell(place + Vec2(step.x, -step.y) * kCellSize);
    if (!cell) continue;
    DestroyObject(cell, _moveDir);
    HoldDrops(*cell);
  }
}

Vec2 BossCharger::DrawDirection() { return {DrawAxis(), DrawAxis()}; }

// Tries directions until one ray meets a cell that `CheckEnableMove` accepts, then picks among
// that ray's cells. `Farthest` takes the last of them, so it relies on the hits being listed from
// near to far. After 50 fruitless directions the whole board is searched; when that is empty too,
// nothing has changed and the caller has to carry on without a move.
bool BossCharger::ChargeAway(Pick pick, const std::function<Vec2()>& drawDirection) {
  std::vector<Cell*> squares;
  for (int tries = 0; tries < kMostDirections && squares.empty(); ++tries) {
    const Vec2 direction = Normalized(drawDirection());
    for (const Collider* hit : Physics::RaycastAll(linkCell->position(), direction, GameManager::cellLayerMask)) {
      if (Cell* cell = hit->object().GetInParents<Cell>(); cell && CheckEnableMove(cell)) squares.push_back(cell);
    }
  }
  if (squares.empty()) squares = TheBoard().FindCells([this](const Cell& cell) { return CheckEnableMove(&cell); });
  if (squares.empty()) return false;
  SetMove(pick == Pick::Farthest ? squares.back() : Random::Pick(squares));
  return true;
}

REGISTER_COMPONENT(BossWildPigBase);
REGISTER_COMPONENT(BossWildPigLine);
REGISTER_COMPONENT(BossWildPigBounce);

void BossWildPigBounce::OnAction() {
  // `Crash` marks the first of two runs and is set after the charge has begun. Without a square
  // the boss stays where it is.
  if (ChargeAway(Pick::Farthest)) SetStep(Crash);
}

void BossWildPigBounce::Update_Move() {
  if (_step != Crash) return Base::Update_Move();
  if (!ProcessMove(kCrashProfile)) return;
  ShakeScreen();
  // Half a side from the middle, towards the way it ran: one cell for a square of two by two.
  SpawnEffect("CrashEffect", pivot->WorldPosition() + _moveDir * (static_cast<float>(bossInfo.side()) * kCellSize / 2));
  // With nowhere to bounce to, `Charge` hands over to the base class. The distance is already
  // covered, so `ProcessMove` arrives on the next frame and the usual rest and `EndMove` follow.
  if (!ChargeAway(Pick::Any, [this] { return DrawBounceDirection(); })) SetStep(Charge);
}

// Off the board's edge it turns back, up or down.
Vec2 BossWildPigBounce::DrawBounceDirection() const {
  constexpr int kLeastRebound = 10;
  const bool atEdge = std::ranges::any_of(linkCellList, [this](const Cell* cell) {
    return cell->coord.y == linkCell->coord.y && cell->CheckNearEmptyCell() > 0;
  });
  // With `_moveDir.y` at 0.6, a draw of 40 at the edge gives -40, always against the run and never
  // level. Elsewhere a draw of -50 gives -30 and one of 50 gives 30, so either way is possible.
  return {DrawAxis(), atEdge ? -std::copysign(DrawAxis(kLeastRebound), _moveDir.y) : _moveDir.y * DrawAxis()};
}

REGISTER_COMPONENT(BossFleeing);

void BossFleeing::Damage(int damage_, bool special_) {
  Base::Damage(damage_, special_);
  // `_damageFlag` holds just the last hit. Collecting it here keeps a special on record when a
  // plain hit follows in the same move.
  _moveFlag |= _damageFlag == SpecialHit;
}

bool BossFleeing::ProcessEndAbility() {
  if (state == State::DEATH) return false;
  // The cursor is tested first, so the flag isn't spent before a player's move has been counted.
  // Once read it is cleared, even if no square is found; the boss then goes on to the base
  // reaction.
  if (_currentEndAbilityCursor > 0 && std::exchange(_moveFlag, false) && ChargeAway()) return true;
  return Base::ProcessEndAbility();
}

REGISTER_COMPONENT(BossHedgehogBase, FIELDS(adventAudioClip, thornAudioClip));
REGISTER_COMPONENT(BossHedgehogFront);
REGISTER_COMPONENT(BossHedgehogDummy);

void BossHedgehogBase::SetBoss(const BossInfo& boss_info, const MissionInfo& mission_info) {
  // Not the charger's entry from a corner of the board: this one drops in from above.
  BossBase::SetBoss(boss_info, mission_info);  // NOLINT(bugprone-parent-virtual-call)
  object().SetWorldPosition(AboveScreen(linkCell->position().x, kAboveHeight));
}

void BossHedgehogBase::SetAdvent() {
  // Starts the drop without `SetMove`, whose wind-up belongs to charges along the board.
  BeginMove(linkCell->position());
  SetState(State::ADVENT);
  PlayClip(moveAudioClip);
}

void BossHedgehogBase::Update_Advent() {
  if (_step == Charge && Plunge()) {
    Land();
    // `HasLanded` waits for this animation, so it must be playing before the step becomes `Rest`.
    animator->Play("Advent");
    PlayClip(adventAudioClip);
    SetStep(Rest);
  } else if (_step == Rest && HasLanded()) {
    EndMove();
  }
}

void BossHedgehogBase::SetMove(Cell* target_cell) {
  Base::SetMove(target_cell);
  // Comes after the base call, which sets the charge up; `Update_Move` then holds the boss still
  // for 0.2 seconds before it runs.
  SetStep(WindUp);
}

void BossHedgehogBase::Update_Move() {
  if (_step == WindUp && _stepTime >= kHedgehogWindUpSeconds) return SetStep(Charge);
  if (_step == Charge && ProcessMove(kStandardProfile)) return SetStep(Rest);
  if (_step == Rest && _stepTime >= kHedgehogRestSeconds) EndMove();
}

void BossHedgehogBase::OnAction() {
  // Tests the record's own number, since `ThornCount` adds one when angry: a record of 0 throws
  // nothing even then, while a record of 3 throws up to 4.
  if (bossInfo.createObstockBlockCount == 0 || bossInfo.obstockBlockList.empty()) return;
  PlayAnimation("attack", false);
  // Drawn once, so all thorns of an attack bring the same obstacle.
  const eBlockKind kind = Random::Pick(bossInfo.obstockBlockList);
  for (Cell* target : PickTargets(ThornCount())) {
    SpawnEffect<HedgehogThornEffect>("HedgehogThornEffect", pivot->WorldPosition()).Init(kind, target);
  }
  SetState(State::ACITON);
  PlayClip(thornAudioClip);
}

REGISTER_COMPONENT(BossSkunkBase, FIELDS(fartAudioClip));
REGISTER_COMPONENT(BossSkunkStun1);
REGISTER_COMPONENT(BossSkunkStun2);

void BossSkunkBase::OnAction() {
  // The cells around a square of two by two. A larger skunk sits on half of them itself.
  static constexpr std::array<Point, 8> kAround{{{0, -1}, {1, -1}, {0, 2}, {1, 2}, {-1, 0}, {-1, 1}, {2, 0}, {2, 1}}};
  std::vector<Cell*> targets;
  for (const auto [x, y] : kAround) {
    if (Cell* cell = linkCell->GetNearCell(x, y); cell && HoldsFreeColorOrRainbow(*cell)) targets.push_back(cell);
  }
  // The cloud appears even when no cell around it qualifies.
  CreateSkunkStunEffect(targets);
  PlayAnimation("attack", false);
}

void BossSkunkBase::CreateSkunkStunEffect(const std::vector<Cell*>& target_cell_list) {
  SpawnEffect<SkunkStunEffect>(CloudTemplate(), pivot->WorldPosition()).Init(target_cell_list);
  PlayClip(fartAudioClip);
}

}  // namespace Tumbleroo::Game
