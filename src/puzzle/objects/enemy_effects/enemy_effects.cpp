/*
 * Runs the shots and clouds that change the board after a delay: they place obstacles, clear
 * blocks or put skins on them. Init or Launch stores the target and sets the first step; RunStep
 * then drives the effect by _stepTime, applies its result at the right moment and calls Finish at
 * the end. Straight shots go through the steps from Flying to Fading, while lobbed ones have a
 * single step. The board may change during a flight, so cells are examined again at the moment of
 * impact.
 */
#include "puzzle/objects/enemy_effects/enemy_effects.h"

#include "engine/scene/register.h"
#include "foundation/corvane/util.h"
#include "puzzle/objects/object_support.h"

namespace Tumbleroo::Game {
namespace {

using Corvane::Util;

constexpr const char* kLandingSound = "obstacle-spawn";
constexpr float kThornHiddenSeconds = 0.05f, kStrikeDelaySeconds = 0.2f, kClearedPauseSeconds = 0.5f;
constexpr float kStunDelaySeconds = 0.5f;

// Each makes room first: another shot may have landed on the cell while this one was flying.
void ClearStandingPlace(Cell& cell) {
  if (cell.linkBlock) cell.linkBlock->Destroy();
  if (cell.linkDummy) cell.linkDummy->Destroy();
}

void PutDummy(Cell& cell, std::string_view name, DummyInfo::Type type, int level) {
  ClearStandingPlace(cell);
  TheBoard().PlaceDummy(name, cell, {.type = type, .level = level});
}

void PutFront(Cell& cell, std::string_view name, FrontInfo::Type type, int level) {
  // Only the old front goes; a block or dummy under it stays and is covered.
  if (cell.linkFront) cell.linkFront->Destroy();
  TheBoard().PlaceFront(name, cell, {.type = type, .level = level});
}

void PutSkin(Cell& cell, std::string_view name, SkinInfo::Type type) {
  if (cell.linkSkin) cell.linkSkin->Destroy();
  TheBoard().PlaceSkin(name, cell, {.type = type});
}

}  // namespace

REGISTER_COMPONENT(EnemyEffectBase);

void EnemyEffectBase::CreateObstockObject(eBlockKind block_kind, Cell* target_cell, int obstock_block_level) {
  Cell& cell = *target_cell;
  // Ice with a level of 0 gets 3, and with a level of 1 it gets 1.
  const auto levelOr = [obstock_block_level](int full) {
    return obstock_block_level != 0 ? obstock_block_level : full;
  };
  switch (block_kind) {
    case eBlockKind::PoisonMushroom:
      ClearStandingPlace(cell);
      // A block that is still linked after the clearing keeps its place, and no mushroom is made.
      if (!cell.linkBlock) cell.CreateBlock(BlockInfo(BlockInfo::Type::POISON_MUSHROOM))->SetAdvent(false);
      return;
    case eBlockKind::Hay: return PutDummy(cell, "Dummy_Hay", DummyInfo::Type::HAY, levelOr(3));
    case eBlockKind::Rocks: return PutDummy(cell, "Dummy_Rocks", DummyInfo::Type::ROCKS, levelOr(3));
    case eBlockKind::AttackEgg: return PutDummy(cell, "Dummy_PhoenixEgg", DummyInfo::Type::PHOENIX_EGG, levelOr(2));
    case eBlockKind::Locked: return PutFront(cell, "Front_Locked", FrontInfo::Type::LOCKED, levelOr(2));
    case eBlockKind::Ice: return PutFront(cell, "Front_Ice", FrontInfo::Type::ICE, levelOr(3));
    case eBlockKind::Hypnosis: return PutSkin(cell, "Skin_Hypnosis", SkinInfo::Type::HYPNOSIS);
    default: return;
  }
}

void EnemyEffectBase::RemoveObject(Cell* cell, float disable_drop_time, std::optional<Vec2> dir) {
  // GetNearCell can give null at the edge of the board, so callers may pass its result on
  // unchecked. A block in the SELECT state is left alone.
  if (!cell || !HoldsFreeColorOrRainbow(*cell) || cell->linkBlock->state == BlockBase::State::SELECT) return;
  cell->SetSpecialEffectRegion(true);
  cell->DisableDrop(disable_drop_time);
  dir ? cell->linkBlock->Destroy(*dir) : cell->linkBlock->Destroy();
}

void EnemyEffectBase::ShowLanding(std::string_view sound) const {
  SpawnEffect("CreateObstockObjectEffect", _targetCell->position());
  PlayFx(sound);
}

REGISTER_COMPONENT(StraightShotEffect, FIELDS(sprite, particleEffect));

void StraightShotEffect::Launch(Cell* target_cell, float unitsPerSecond) {
  object().SetActive(true);
  _targetCell = target_cell;
  // The flight begins wherever the object stands, so it has to be put in place before Launch.
  _startPos = object().WorldPosition();
  _endPos = _targetCell->position();
  _moveTime = Distance(_startPos, _endPos) / unitsPerSecond;
  object().rotation = TurnTowards(_endPos - _startPos);
  sprite->SetActive(true);
  if (particleEffect) particleEffect->object().SetActive(false);
  SetStep(Flying);
  Fly(0);
}

void StraightShotEffect::RunStep() {
  if (_step == Flying) {
    // A shot launched from its own target has a _moveTime of 0; the comparison then gives 1
    // without dividing.
    const float t = _stepTime < _moveTime ? _stepTime / _moveTime : 1;
    object().SetWorldPosition(Lerp(_startPos, _endPos, t));
    Fly(t);
    if (t < 1) return;
    object().rotation = 0;
    sprite->SetActive(false);
    // Land chooses the next step. If that is Fading and no particles are alive, the shot finishes
    // in this same call.
    Land();
  }
  if (_step == Fading && !(particleEffect && particleEffect->IsAlive())) Finish();
}

REGISTER_COMPONENT(HedgehogThornEffect);

void HedgehogThornEffect::Init(eBlockKind block_kind, Cell* target_cell) {
  _blockKind = block_kind;
  Launch(target_cell, speed);
}

// It shows only once it has left the boss's middle.
void HedgehogThornEffect::Fly(float /*t*/) {
  const bool shown = _stepTime >= kThornHiddenSeconds;
  sprite->SetActive(shown);
  if (particleEffect) particleEffect->object().SetActive(shown);
}

void HedgehogThornEffect::Land() {
  CreateObstockObject(_blockKind, _targetCell, 0);
  ShowLanding(kLandingSound);
  if (particleEffect) particleEffect->Stop();
  SetStep(Fading);
}

REGISTER_COMPONENT(PhoenixEggThornEffect);

void PhoenixEggThornEffect::Fly(float t) {
  Base::Fly(t);
  // This replaces the heading that Launch has set: the egg makes one full turn over the flight, so
  // it stands at 90 degrees when t is 0.25.
  object().rotation = t * 360;
}

REGISTER_COMPONENT(ClearingThornEffect);

ClearingThornEffect::LineType ClearingThornEffect::DrawLineType() {
  return Util::GetPercent() < 50 ? LineType::VERTICAL : LineType::HORIZONTAL;
}

void ClearingThornEffect::Land() {
  // In the order of LineType, whose value is the index: NONE plays the cross.
  static constexpr std::array kClips{"ThornCross", "ThornVertical", "ThornHorizontal"};
  animator->Play(kClips.at(static_cast<size_t>(lineType)));
  SetStep(Striking);
}

// Adds the two steps between landing and fading, and leaves Flying and Fading to the base. The
// clip starts on landing, but the blocks go only kStrikeDelaySeconds later.
void ClearingThornEffect::RunStep() {
  if (_step == Striking && _stepTime >= kStrikeDelaySeconds) {
    // A cross asks for the middle cell twice. Once its block is gone the second call does nothing,
    // so at most five blocks go.
    for (const int i : {-1, 0, 1}) {
      if (lineType != LineType::HORIZONTAL) RemoveObject(_targetCell->GetNearCell(0, i), kClearedPauseSeconds);
      if (lineType != LineType::VERTICAL) RemoveObject(_targetCell->GetNearCell(i, 0), kClearedPauseSeconds);
    }
    if (particleEffect) particleEffect->object().SetActive(true);
    PlayFx(kLandingSound);
    SetStep(Playing);
  } else if (_step == Playing && animator->HasEnded()) {
    SetStep(Fading);
  }
  Base::RunStep();
}

REGISTER_COMPONENT(KingSpiderThornEffect, FIELDS(type));

void KingSpiderThornEffect::Init(Cell* target_cell) {
  // Set for both types, so a reused object keeps no line from its last shot. Land picks the clip
  // by it.
  lineType = type == Type::LINE ? DrawLineType() : LineType::NONE;
  Launch(target_cell, speed);
}

REGISTER_COMPONENT(PhoenixFeatherThornEffect);

void PhoenixFeatherThornEffect::Init(Cell* target_cell) {
  lineType = DrawLineType();
  Launch(target_cell, speed);
}

REGISTER_COMPONENT(LobbedShotEffect, FIELDS(sprite));

void LobbedShotEffect::Launch(int picture, Cell* target_cell, Vec2 start_pos, Vec2 end_pos) {
  // Control points far below both ends make the curve rise high between them.
  constexpr int kLeastLean = 50, kMostLean = 500, kLeastDepth = 2000, kMostDepth = 3000;
  const Vec2 lean{Util::RandomMinMax(kLeastLean, kMostLean), Util::RandomMinMax(kLeastDepth, kMostDepth)};
  // For a start at (0, 0) and a lean of (100, 2500) the first point is (-100, -2500). The last one
  // is always 2000 below the target.
  _movePoints = {start_pos - lean, start_pos, end_pos, end_pos - Vec2(0, kLeastDepth)};
  _targetCell = target_cell;
  sprite->SetSprite(picture);
  object().SetWorldPosition(start_pos);
  object().scale = Vec2(1);
  object().rotation = 0;
  object().SetActive(true);
  SetStep(0);
}

void LobbedShotEffect::RunStep() {
  constexpr float kSpinDegrees = 540;
  // The flight takes one second whatever the distance, because _stepTime itself is the progress.
  const float t = Clamp01(_stepTime);
  object().SetWorldPosition(_movePoints.At(t));
  // The size goes from 1 to 2 at the middle of the flight and back to 1.
  object().scale = Vec2(2 - std::abs(2 * t - 1));
  object().rotation = t * (_movePoints.start.x < _movePoints.end.x ? -kSpinDegrees : kSpinDegrees);
  if (t < 1) return;
  Land();
  Finish();
}

REGISTER_COMPONENT(TurretThornEffect);

void TurretThornEffect::Init(const DummyInfo& dummy_info, Cell* target_cell, Vec2 start_pos, Vec2 end_pos) {
  _blockKind = dummy_info.turretType == DummyInfo::TurretType::ICE ? eBlockKind::Ice : eBlockKind::Rocks;
  _obstockBlockLevel = dummy_info.obstockBlockLevel;
  Launch(static_cast<int>(dummy_info.turretType), target_cell, start_pos, end_pos);
}

void TurretThornEffect::Land() {
  CreateObstockObject(_blockKind, _targetCell, _obstockBlockLevel);
  ShowLanding(kLandingSound);
}

REGISTER_COMPONENT(NoteMakeEffect);

void NoteMakeEffect::Init(const DummyInfo& dummy_info, Cell* target_cell, Vec2 start_pos, Vec2 end_pos) {
  Launch(static_cast<int>(dummy_info.noteType), target_cell, start_pos, end_pos);
}

void NoteMakeEffect::Land() {
  ShowLanding("note-create");
  TheDirector().dAmpMake.erase(_targetCell->cellName);
}

REGISTER_COMPONENT(SkunkStunEffect, FIELDS(type));

void SkunkStunEffect::Init(const std::vector<Cell*>& target_cell_list) {
  object().SetActive(true);
  _targetCellList.assign(target_cell_list.begin(), target_cell_list.end());
  animator->Play("CircularSmoke");
  PlayParticle(type == Type::STURN1 ? "Particle_SkunkStun1" : "Particle_SkunkStun2", object().WorldPosition());
  SetStep(Spreading);
}

void SkunkStunEffect::RunStep() {
  if (_step == Clearing) {
    if (animator->HasEnded()) Finish();
    return;
  }
  if (_stepTime < kStunDelaySeconds) return;
  // The list is emptied as it is read. Blocks may have left or changed during the delay, so each
  // cell is tested now, and only those that pass have their linkBlock used below.
  for (Cell* cell : std::exchange(_targetCellList, {})) {
    if (!HoldsFreeColorOrRainbow(*cell)) continue;
    type == Type::STURN1 ? PutSkin(*cell, "Skin_SkunkStun1", SkinInfo::Type::SKUNK_STUN1)
                         : PutSkin(*cell, "Skin_SkunkStun2", SkinInfo::Type::SKUNK_STUN2);
    cell->linkBlock->UpdateAnimation();
  }
  PlayFx("game-hypnosis_add");
  SetStep(Clearing);
}

REGISTER_COMPONENT(BlockDestroyByBossEffect, FIELDS(sprite));

void BlockDestroyByBossEffect::Init(const BlockInfo& block_info, Vec2 dir_) {
  constexpr int kScatterDegrees = 30;
  sprite->SetSprite(static_cast<int>(block_info.type));
  // An earlier flight has faded the picture out to an alpha of 0, so the colour must be set again.
  sprite->spriteRenderer->color = Color::White();
  sprite->object().rotation = static_cast<float>(Util::RandomMinMax(0, 360));
  const auto scatter = static_cast<float>(Util::RandomMinMax(-kScatterDegrees, kScatterDegrees));
  // The block leaves within 30 degrees to either side of dir_. At 1500 units a second it covers
  // 750 in its half second.
  _moveVelocity = DirectionOf(AngleOf(dir_) + scatter) * moveSpeed;
  object().SetActive(true);
  SetStep(0);
}

void BlockDestroyByBossEffect::RunStep() {
  constexpr float kFlightSeconds = 0.5f, kFadeSeconds = 0.25f;
  object().position += _moveVelocity * Time::Delta();
  // Opaque for the first 0.25 seconds, then fading: at 0.375 seconds the alpha is 0.5.
  sprite->spriteRenderer->color.a = Clamp01((kFlightSeconds - _stepTime) / kFadeSeconds);
  if (_stepTime >= kFlightSeconds) Finish();
}

}  // namespace Tumbleroo::Game
