/*
 * Moves sparks, pieces and thrown things along timed paths and applies their result on arrival.
 * The SparkFlight kinds store their data in Init and call Launch; RunStep then calls Fly until the
 * time is up, and Land once. Cells, blocks and the turn count are changed in Land, so it has to
 * cope with whatever happened on the board meanwhile. The character piece and the boss attack run
 * steps of their own but also act only at the end.
 */
#include "puzzle/effects/board/flights.h"

#include "engine/scene/register.h"
#include "foundation/corvane/game_sound_manager.h"
#include "foundation/corvane/util.h"
#include "puzzle/blocks/block_match.h"
#include "puzzle/board/game_stage_manager.h"
#include "puzzle/director/game_manager.h"
#include "puzzle/effects/hud/game_ui_manager.h"
#include "puzzle/effects/hud/number_texts.h"
#include "puzzle/objects/bosses/boss_base.h"

namespace Tumbleroo::Game {
namespace {

using Corvane::Util;

constexpr float kCurveSeconds = 0.8f;

/// Dips below the start and comes down on the end, swinging out sideways by a draw from that range.
FlightPath SwingingPath(Vec2 start, Vec2 end, float side, float least, float most) {
  const auto swing = [&](float up) {
    return Vec2{side * Util::RandomMinMax(least, most), up * Util::RandomMinMax(250.0f, 500.0f)};
  };
  return {start + swing(-1), start, end, end + swing(1)};
}

/// Gives the cell's block the record, if it is still a plain one.
void Transform(Cell& cell, const BlockInfo& record) {
  // The block may have gone or changed since the launch, so it is looked up on landing. An empty
  // cell, another class of block or one that is already special is left as it is.
  auto* block = dynamic_cast<BlockMatch*>(cell.linkBlock.get());
  if (!block || !block->blockInfo.IsPlain()) return;
  if (record.type == BlockInfo::Type::NONE) return block->SetSpecial(record.special);
  if (record.type != BlockInfo::Type::RAINBOW) return block->SetBlock(record);
  // A rainbow is not set on the existing block: that one is destroyed and a new one is made,
  // provided the cell is empty afterwards.
  block->Destroy();
  if (!cell.linkBlock) cell.CreateBlock(record)->SetAdvent(false);
}

}  // namespace

REGISTER_COMPONENT(SparkFlight, FIELDS(sprite, particleEffect));

void SparkFlight::Launch(const FlightPath& path, float seconds, const std::string& state) {
  path_ = path;
  _moveTime = seconds;
  object().SetWorldPosition(path.start);
  object().SetActive(true);
  sprite->SetActive(true);
  particleEffect->Play();
  animator->Play(state);
  SetStep(Flying);
}

void SparkFlight::RunStep() {
  if (_step == Fading) {
    if (!particleEffect->IsAlive()) Finish();
  } else if (_stepTime < _moveTime) {
    // A flight time of 0 skips this branch, so nothing is divided by zero, and the spark goes
    // straight to its end.
    Fly(_stepTime / _moveTime);
  } else {
    Fly(1);
    animator->ResetToDefaults();
    sprite->SetActive(false);
    particleEffect->Stop();
    SetStep(Fading);
    Land();
  }
}

REGISTER_COMPONENT(CreateBlockEffect);

void CreateBlockEffect::Init(Cell* target_cell, const BlockInfo& block_info, Vec2 start_pos, Vec2 end_pos) {
  targetCell = target_cell;
  blockInfo = block_info;
  Launch(SwingingPath(start_pos, end_pos, Util::GetPercent() < 50 ? 1 : -1, 750, 1500), kCurveSeconds, "CreateBlock");
  PlayFx("build-collect");
}

void CreateBlockEffect::Land() {
  Transform(*targetCell, blockInfo);
  SpawnEffect("BlockEffect-Special_Normal", targetCell->position());
  PlayFx("congratulation");
}

REGISTER_COMPONENT(RemoveObjectEffect);

void RemoveObjectEffect::Init(Cell* target_cell, Vec2 start_pos, Vec2 end_pos) {
  constexpr float kSpeed = 800;
  targetCell = target_cell;
  object().rotation = TurnTowards(end_pos - start_pos);
  // The time follows from the distance, 0.5 s for 400 units. Only start and end are given, as
  // FlyStraight does not read the outer points.
  Launch({.start = start_pos, .end = end_pos}, Distance(start_pos, end_pos) / kSpeed, "RemoveObject");
  PlayFx("build-collect");
}

// Tries the linked object first and stops if that took the hit or the cell has no block. A
// BlockMatch scores only when plain, and its record is read before Remove. Other blocks are
// removed unless their destroy kind is DISABLE.
void RemoveObjectEffect::Land() {
  constexpr float kHoldSeconds = 0.3f;
  PlayFx("congratulation");
  if (targetCell->DirectRemoveLinkObject(ObjectBase::DestroyType::SPECIAL) || !targetCell->linkBlock) return;
  BlockBase& block = *targetCell->linkBlock;
  if (auto* colored = dynamic_cast<BlockMatch*>(&block)) {
    if (block.blockInfo.IsPlain())
      AwardPoints(block.blockInfo.type, PointsForBlock(block.blockInfo), targetCell->position());
    colored->Remove(ObjectBase::DestroyType::NORMAL, true, true, true, false);
    targetCell->DisableDrop(kHoldSeconds);
  } else if (block.GetSpecialDestroyKind() != ObjectBase::DestroyKind::DISABLE) {
    block.Remove();
  }
}

REGISTER_COMPONENT(UITurnBonusEffect);

void UITurnBonusEffect::Send(int bonus_turn, Vec2 start_pos, bool extra_move) {
  const Vec2 counter = GameUIManager::I()->turnInfo->turnLabel->object().WorldPosition();
  SpawnInterfaceEffect("UITurnBonusEffect", start_pos)
      .Require<UITurnBonusEffect>()
      .Init(bonus_turn, start_pos, counter, extra_move);
}

void UITurnBonusEffect::Init(int bonus_turn, Vec2 start_pos, Vec2 end_pos, bool extra_move) {
  bonusTurn = bonus_turn;
  _enxtraMove = extra_move;
  // Swings away from the middle of the interface, to the left when it starts left of the root.
  const float side = start_pos.x < GameUIManager::I()->uiRoot->WorldPosition().x ? -1 : 1;
  Launch(SwingingPath(start_pos, end_pos, side, 0, 2000), kCurveSeconds, "Effect-TurnBonus");
  PlayFx("build-collect");
}

void UITurnBonusEffect::Land() {
  GameManager::I()->AddTurn(bonusTurn);
  SpawnInterfaceEffect("UIAddTurnText", path_.end).Require<UIAddTurnText>().Init(bonusTurn);
  SpawnInterfaceEffect("UIAddTurnEffect", path_.end);
  if (_enxtraMove) {
    GameUIManager::I()->extraMoveMessage->SetActive(true);
    Corvane::GameSoundManager::I()->PlaySound("FX-Combo", "ComboEnd4_en");
  }
  PlayFx("congratulation");
}

REGISTER_COMPONENT(UILastFeverBonusEffect);

void UILastFeverBonusEffect::Init(Cell* target_cell, const BlockInfo& block_info, Vec2 start_pos, Vec2 end_pos) {
  constexpr float kSeconds = 0.5f;
  targetCell = target_cell;
  blockInfo = block_info;
  Launch({.start = start_pos, .end = end_pos}, kSeconds, "Effect-LastFeverBonus");
  // Launch sets the position but not the scale, so this shows the spark at half size from the
  // start.
  Fly(0);
}

void UILastFeverBonusEffect::Fly(float t) {
  FlyStraight(t);
  object().scale = Vec2(Lerp(0.5f, 1.0f, t));
}

void UILastFeverBonusEffect::Land() {
  Transform(*targetCell, blockInfo);
  // The points are awarded even if Transform left the block as it was.
  AwardPoints(blockInfo.type, GameManager::kLastFeverScore, targetCell->position());
  SpawnEffect("BlockEffect-Special_Normal", targetCell->position());
  PlayFx("gem-special");
}

REGISTER_COMPONENT(CharacterPieceEffect);

void CharacterPieceEffect::Init(Vec2 start_pos, Vec2 end_pos, Vec2 scale_) {
  const float side = start_pos.x < CameraX() ? -1 : 1;
  const auto bulge = [side] {
    return Vec2{side * Util::RandomMinMax(0.0f, 2000.0f), Util::RandomMinMax(1000.0f, 2000.0f)};
  };
  path_ = {start_pos + bulge(), start_pos, end_pos, end_pos + bulge()};
  object().scale = scale = scale_;
  object().SetWorldPosition(start_pos);
  object().SetActive(true);
  SetStep(Show);
  animator->Play("CharacterPiece");
  PlayFx("item-use");
}

void CharacterPieceEffect::RunStep() {
  constexpr float kShortestShow = 0.2f, kFlightSeconds = 1.3f;
  if (_step == Show) {
    // The piece is shown for at least 0.2 s, even if the animator already reports an end.
    if (_stepTime < kShortestShow || !animator->HasEnded()) return;
    PlayFx("mission-collect");
    return SetStep(Flying);
  }
  const float u = Eased(Ease::InCubic, _stepTime / kFlightSeconds);
  object().SetWorldPosition(path_.At(u));
  // Grows to 1.2 by the middle of the path, then shrinks to 0.5; both halves give 1.2 at u = 0.5.
  // With the cubic easing, u is only 0.125 after half the time.
  object().scale = scale * (u < 0.5f ? Lerp(1.0f, 1.2f, 2 * u) : Lerp(1.2f, 0.5f, 2 * u - 1));
  if (u < 1) return;
  GameManager::I()->SetCharacterPieceFindFlag(1);
  PlayParticle("Particle_MissionEffect", path_.end);
  Finish();
  PlayFx("congratulation");
}

REGISTER_COMPONENT(BossAttackEffect, FIELDS(sprite));

void BossAttackEffect::Init(int index, Vec2 start_pos, Vec2 end_pos, int attack_) {
  sprite->SetSprite(index);
  attack = attack_;
  const Vec2 windUp{Util::RandomMinMax(50, 500), Util::RandomMinMax(2000, 3000)};
  _movePoints = {start_pos - windUp, start_pos, end_pos, end_pos - Vec2(0, 2000)};
  SetStep(0);
  object().SetActive(true);
  // Applies the first position, scale and rotation at once, so that it is not shown with old ones
  // until the next step.
  RunStep();
}

void BossAttackEffect::RunStep() {
  constexpr float kSeconds = 1, kSpin = 540;
  const float t = _stepTime / kSeconds;
  if (t >= 1) {
    // The boss is looked up on impact; if there is none, the attack is dropped and the effect
    // still ends.
    if (BossBase* boss = GameStageManager::I()->boss) boss->Damage(attack, false);
    return Finish();
  }
  object().SetWorldPosition(_movePoints.At(t));
  object().scale = Vec2(1 + t);
  // One and a half turns over the flight, with a negative angle when it moves to the right.
  object().rotation = t * (_movePoints.start.x < _movePoints.end.x ? -kSpin : kSpin);
}

}  // namespace Tumbleroo::Game
