/*
 * Turns a match into points and, for the larger shapes, a special block; it also runs the shuffle
 * and the sprites that fly off removed blocks. A match of three is settled entirely in Init, while
 * any other first gathers its blocks and is settled by RunStep. The shuffle turns block creation
 * and dropping off through shared switches until everything has come to rest.
 */
#include "puzzle/effects/board/match_effects.h"

#include "engine/animation/tween.h"
#include "engine/scene/register.h"
#include "foundation/corvane/util.h"
#include "puzzle/board/game_stage_manager.h"
#include "puzzle/director/game_manager.h"
#include "puzzle/effects/board/flights.h"
#include "puzzle/effects/characters/game_character.h"
#include "puzzle/effects/hud/game_ui_manager.h"

namespace Tumbleroo::Game {
namespace {

using Corvane::Util;

/// By the number of cells; the last is for any more.
constexpr int kMatchPoints[] = {0, 0, 0, 60, 120, 200, 240, 300};
/// From this many cells on, a match that gives a turn gives two.
constexpr size_t kCellsForTwoTurns = 7;

// The line runs across the match: a column gives HORIZONTAL, a row VERTICAL. A match without a
// case gives a plain block of its colour.
BlockInfo RewardFor(MatchType match, BlockInfo::Type color) {
  using enum BlockInfo::Special;
  switch (match) {
    case MatchType::SQUARE: return BlockInfo(color, BUTTERFLY);
    case MatchType::COLUMN: return BlockInfo(color, HORIZONTAL);
    case MatchType::ROW: return BlockInfo(color, VERTICAL);
    case MatchType::CROSS: return BlockInfo(color, BIG);
    case MatchType::FIVE:
    case MatchType::BENEFIT: return BlockInfo(BlockInfo::Type::RAINBOW);
    default: return BlockInfo(color);
  }
}

bool IsStillPlaying() {
  using enum GameManager::State;
  const GameManager::State state = GameManager::I()->state;
  return state == READY || state == USER || state == MATCH;
}

}  // namespace

REGISTER_COMPONENT(BlockEffectBase);
REGISTER_COMPONENT(BlockMatchEffect);

void BlockMatchEffect::Init(Cell* benchmark_cell, ScorePositionType score_position_type) {
  Init();
  benchmarkCell = benchmark_cell;
  scorePositionType = score_position_type;
  // Copied now, because scoring and the reward need the colour later; a cell without a block gives
  // a default record.
  blockInfo = benchmarkCell->linkBlock ? benchmarkCell->linkBlock->blockInfo : BlockInfo();
  SetStep(0);
  if (benchmarkCell->matchType != MatchType::THREE) return benchmarkCell->MoveMatchBlocks();

  scorePositionType == ScorePositionType::CENTER ? AddScore(benchmarkCell->GetMatchCellCenterPos()) : AddScore();
  benchmarkCell->RemoveMatchBlocks();
  PlayFx(Format("gem-match-{0:00}", Util::RandomMinMax(1, 3)));
  Finish();
}

void BlockMatchEffect::RunStep() {
  // Gives the matched blocks moveTime to come together before they are replaced.
  if (_stepTime < BlockBase::moveTime) return;
  if (benchmarkCell) CreateSpecial();
  Finish();
}

void BlockMatchEffect::CreateSpecial() {
  constexpr float kPopScale = 1.3f, kPopSeconds = 0.2f;
  const MatchType match = benchmarkCell->matchType;
  const BlockInfo reward = RewardFor(match, blockInfo.type);
  // The score is counted from the match before its blocks are removed, and they are removed before
  // the reward is created on the benchmark cell.
  AddScore();
  // In other states the match still gives its rainbow, but no turn.
  if (match == MatchType::BENEFIT && IsStillPlaying()) {
    UITurnBonusEffect::Send(benchmarkCell->matchCellList.size() >= kCellsForTwoTurns ? 2 : 1, benchmarkCell->position(),
                            true);
  }
  benchmarkCell->RemoveMatchBlocks();
  if (BlockBase* block = benchmarkCell->CreateBlock(reward)) {
    block->SetAdvent(false);
    const Tween swell = Tween::Scale(block->object(), Vec2(kPopScale), kPopSeconds);
    swell.Then(Tween::Scale(block->object(), Vec2(1), kPopSeconds).SetEase(Ease::OutBack));
  }
  SpawnEffect("BlockEffect-Special_Normal", benchmarkCell->position());
  PlayFx(reward.type == BlockInfo::Type::RAINBOW ? "gem-5match" : "gem-4match");
}

void BlockMatchEffect::AddScore() { AddScore(benchmarkCell->position()); }

void BlockMatchEffect::AddScore(Vec2 position) {
  const GameManager& director = *GameManager::I();
  const size_t size = benchmarkCell->matchCellList.size();
  // More than seven cells use the last entry, so nine give 300. Four cells at combo 2 give 120 *
  // 2, plus four times the character's bonus.
  const int base = kMatchPoints[std::min(size, std::size(kMatchPoints) - 1)];
  AwardPoints(blockInfo.type,
              base * director.comboCount + static_cast<int>(size) * director.character->GetBlockBonusScore(blockInfo),
              position);
}

REGISTER_COMPONENT(BlockShuffleEffect);

// Creation and dropping stay off until RunStep turns them on again, so the effect has to run to
// its end.
void BlockShuffleEffect::Init(bool fake) {
  BlockEffectBase::Init();
  _fake = fake;
  object().scale = {};
  GameUIManager::I()->shuffleMessage->Enable(true);
  *Cell::enableCreateBlock = *BlockBase::enableDrop = false;
  SetStep(Announce);
  PlayFx("gem-shuffle01");
}

void BlockShuffleEffect::RunStep() {
  if (_step == Announce) {
    if (_stepTime < GameUIManager::I()->shuffleMessage->activeTime) return;
    GameStageManager::I()->ShuffleBlock(_fake);
    // Rest is tested from the next call on, when the shuffle has already been started.
    SetStep(Shuffle);
  } else if (GameStageManager::I()->IsAllObjectStop()) {
    *Cell::enableCreateBlock = *BlockBase::enableDrop = true;
    Finish();
  }
}

REGISTER_COMPONENT(MatchBlockRemoveEffect, FIELDS(sprite));

void MatchBlockRemoveEffect::Init(const BlockInfo& block_info) {
  sprite->SetSprite(static_cast<int>(block_info.type));
  // Restores the alpha, which RunStep fades to 0.
  sprite->spriteRenderer->color = Color::White();
  _moveVelocity = Normalized({static_cast<float>(Util::RandomMinMax(-5, 5)) * 0.1f, 1}) * moveSpeed;
  SetStep(0);
  object().SetActive(true);
  animator->Play(Format("Remove-{0}", block_info.id()));
}

void MatchBlockRemoveEffect::RunStep() {
  constexpr float kSeconds = 0.8f;
  object().position += _moveVelocity * Time::Delta();
  _moveVelocity.y -= gravity * Time::Delta();
  const float t = _stepTime / kSeconds;
  // Stays opaque for the first 0.4 s, then fades: at 0.6 s, t is 0.75 and the alpha 0.5.
  sprite->spriteRenderer->color.a = Clamp01(2 - 2 * t);
  if (t >= 1) Finish();
}

}  // namespace Tumbleroo::Game
