/*
 * Clears blocks for the rainbow specials. For one colour, a ray flies to each matching block and
 * marks it; once no ray is alive and a pause has passed, the cells are cleared one at a time in
 * the order the rays were sent. The derived effects decide in `OnStepDone` and `ClearBlock` when
 * the rainbow's cells may refill and how a block goes. Two rainbows together skip the rays and
 * clear growing square rings. `RunStep` does nothing in `WindUp`, so the next step has to be set
 * from outside it.
 */
#include "puzzle/effects/board/rainbow_effects.h"

#include "engine/scene/register.h"
#include "foundation/corvane/util.h"
#include "puzzle/blocks/block_match.h"
#include "puzzle/board/game_stage_manager.h"
#include "puzzle/director/game_manager.h"
#include "puzzle/effects/board/blast_effects.h"
#include "puzzle/effects/characters/game_character.h"
#include "puzzle/objects/bosses/boss_base.h"

namespace Tumbleroo::Game {
namespace {

using DestroyKind = ObjectBase::DestroyKind;
using DestroyType = ObjectBase::DestroyType;
using Special = BlockInfo::Special;

BlockMatch* ColorBlockOf(const Cell& cell) { return dynamic_cast<BlockMatch*>(cell.linkBlock.get()); }
bool LetsBlockThrough(const ObjectBase* cover) {
  return !cover || cover->GetNormalDestroyKind() == DestroyKind::DIRECT;
}

}  // namespace

REGISTER_COMPONENT(RainbowEffectObject, FIELDS(head, tail));

void RainbowEffectObject::Init(Cell* start_cell, Cell* end_cell, const BlockInfo& block_info) {
  constexpr float kTailLength = 65;
  object().SetActive(true);
  startCell = start_cell;
  endCell = end_cell;
  blockInfo = block_info;
  const Vec2 way = endCell->position() - startCell->position();
  object().rotation = TurnTowards(way);
  object().SetWorldPosition(startCell->position());
  tail->scale = {1, 0};
  _moveDistance = Length(way);
  _currentDistance = _createParticleTime = 0;
  // The tail's scale at full stretch: a way of 130 units needs 130 / 65 = 2.
  _tailScale = _moveDistance / kTailLength;
}

void RainbowEffectObject::OnFixedFrame() {
  constexpr float kTrailAfterSeconds = 0.1f;
  _currentDistance += moveSpeed * Time::kFixedDelta;
  // Held at exactly 1 from the end on, which makes the comparison below reliable. A ray of 300
  // units arrives after about 0.3 seconds.
  const float progress = _currentDistance < _moveDistance ? _currentDistance / _moveDistance : 1;
  object().SetWorldPosition(Lerp(startCell->position(), endCell->position(), progress));
  tail->scale.y = _tailScale * progress;
  if (progress == 1) Arrive();
  _createParticleTime += Time::kFixedDelta;
  // The timer isn't reset, so after 0.1 seconds each further fixed frame of the flight leaves a
  // particle, while a short ray lands before that and leaves none.
  if (_createParticleTime >= kTrailAfterSeconds)
    PlayParticle("Particle_RainbowEffect", object().WorldPosition()).rotation = object().rotation;
}

void RainbowEffectObject::Arrive() {
  if (BlockMatch* block = ColorBlockOf(*endCell)) {
    // A line special is drawn anew for each block, vertical or horizontal, whichever of them the
    // ray carries. Blocks that already have a special keep it.
    if (block->blockInfo.IsPlain() && blockInfo.IsLineSpecial()) {
      block->SetSpecial(Corvane::Util::GetPercent() < 50 ? Special::VERTICAL : Special::HORIZONTAL);
    } else if (block->blockInfo.IsPlain() && blockInfo.special != Special::NONE) {
      block->SetSpecial(blockInfo.special);
    }
    if (!endCell->IsCovered()) block->Select();
    SpawnEffect("BlockEffect-Special_Rainbow", endCell->position());
  }
  if (endCell->linkBlock) PlayFx("gem-special");
  object().SetActive(false);
}

REGISTER_COMPONENT(ColorRainbowEffect);

void ColorRainbowEffect::SendRays() {
  const auto isOfColor = [this](const Cell& cell) {
    return LetsBlockThrough(cell.linkFront) && LetsBlockThrough(cell.linkSkin) && cell.linkBlock &&
           cell.linkBlock->state != BlockBase::State::SELECT && cell.linkBlock->blockInfo.type == matchBlockInfo.type;
  };
  _startCell = benchmarkCell;
  _removeCellList.clear();
  for (Cell* cell : GameStageManager::I()->FindCells(isOfColor)) {
    SpawnEffect<RainbowEffectObject>("BlockEffect-Rainbow", _startCell->position())
        .Init(_startCell, cell, matchBlockInfo);
    // The cell is kept and not the block, so whatever stands there when its turn comes takes the
    // hit.
    _removeCellList.emplace_back(cell);
  }
  ShakeCamera(/*seconds=*/1, /*strength=*/5, /*vibrato=*/50, /*randomness=*/90);
}

void ColorRainbowEffect::RunStep() {
  constexpr float kPauseSeconds = 0.4f, kSecondsPerBlock = 0.05f, kHoldSeconds = 0.1f;
  switch (_step) {
    case Gather: SendRays(); return SetStep(AwaitRays);
    case AwaitRays:
      // The count covers the rays of all rainbow effects, so two that run together wait for each
      // other's.
      if (*RainbowEffectObject::totalCount > 0) return;
      OnStepDone(AwaitRays);
      return SetStep(Pause);
    case Pause:
      if (_stepTime < kPauseSeconds) return;
      OnStepDone(Pause);
      return SetStep(Clear);
    case Clear:
      if (_stepTime < kSecondsPerBlock) return;
      // Checked before each removal, so a colour with no blocks goes straight on to `Ending`. Ten
      // cells take ten waits of 0.05 seconds, and an eleventh finds the list empty.
      if (_removeCellList.empty()) return SetStep(Ending);
      RemoveObject(_removeCellList.front(), kHoldSeconds);
      _removeCellList.erase(_removeCellList.begin());
      OnStepDone(Clear);
      return SetStep(Clear);
    case Ending:
      if (!animator->HasEnded()) return;
      ReleaseStrandedBlocks();
      return Finish();
    default: break;
  }
}

// A block that was marked and then covered, protected or moved before its turn came would stay marked for good.
void ColorRainbowEffect::ReleaseStrandedBlocks() const {
  const auto isAnother = [this](const auto* effect) {
    return effect != this && dynamic_cast<const ColorRainbowEffect*>(effect);
  };
  // Another rainbow may still need its marks, so the release is left to the last one running. This
  // effect is itself still in the list here and has to be left out of the search.
  if (std::ranges::any_of(*_blockSpecialEffectBaseList, isAnother)) return;
  for (Cell* cell : GameStageManager::I()->cellList.list) {
    BlockMatch* block = ColorBlockOf(*cell);
    if (!block || block->state != BlockBase::State::SELECT) continue;
    block->SetSortingLayer("Block");
    block->SetState(BlockBase::State::WAIT);
  }
}

// Unlike the base version, this one accepts blocks in `SELECT`, since the rays have marked them,
// and gathers no boss damage. A cover that takes the hit spares the block beneath it.
BlockSpecialEffectBase::HitResult ColorRainbowEffect::RemoveObject(Cell* cell, float disable_drop_time) {
  if (!Reach(cell, disable_drop_time)) return Nothing;
  if (cell->DirectRemoveLinkObject(DestroyType::SPECIAL)) return Hit;
  if (!cell->linkBlock || cell->linkBlock->GetSpecialDestroyKind() == DestroyKind::DISABLE) return Nothing;
  ClearBlock(*cell);
  return Hit;
}

REGISTER_COMPONENT(BlockSpecialEffect_Rainbow_Normal);

// The base `Init` comes first because it sets `benchmarkCell` and `matchBlockInfo`, which the rest
// reads. Only the rainbow's own cell is held, so this effect can do without a partner.
void BlockSpecialEffect_Rainbow_Normal::Init(Cell* benchmark_cell, Cell* partner_cell,
                                             const BlockInfo& match_block_info) {
  ColorRainbowEffect::Init(benchmark_cell, partner_cell, match_block_info);
  Begin(eBlockKind::Rainbow, 1500, "Rainbow_Normal");
  rainbow_ = benchmarkCell->linkBlock;
  targetBlockTypetList->push_back(matchBlockInfo.type);
  benchmarkCell->DisableDrop(kUntilReleased);
  PlayFx("lion");
}

void BlockSpecialEffect_Rainbow_Normal::OnDeactivate() {
  // Two rainbows may hold the same colour, so just one entry is erased and the other's stays.
  const auto reserved = std::ranges::find(*targetBlockTypetList, matchBlockInfo.type);
  if (reserved != targetBlockTypetList->end()) targetBlockTypetList->erase(reserved);
  ColorRainbowEffect::OnDeactivate();
}

void BlockSpecialEffect_Rainbow_Normal::OnStepDone(Step step) {
  // The remembered block is compared with the one in the cell now, so a block that has since
  // replaced the rainbow isn't removed by mistake.
  if (step == AwaitRays && rainbow_ && rainbow_ == benchmarkCell->linkBlock) rainbow_->DirectRemove();
  if (step == Pause) benchmarkCell->DisableDrop(0);
}

void BlockSpecialEffect_Rainbow_Normal::ClearBlock(Cell& cell) {
  if (cell.linkBlock->blockInfo.special == Special::NONE) score += PointsForBlock(cell.linkBlock->blockInfo);
  BlockMatch* block = ColorBlockOf(cell);
  if (!block) return;
  if (BossBase* boss = GameStageManager::I()->boss; boss && block->CheckNearBoss())
    boss->Damage(Define::VALUE::MATCH_DAMAGE, false);
  block->SetCreateAntidotesFlag(createAntidotesFlag);
  block->Remove(DestroyType::NORMAL, true, true, true, false);
}

REGISTER_COMPONENT(BlockSpecialEffect_Rainbow_Special);

void BlockSpecialEffect_Rainbow_Special::Init(Cell* benchmark_cell, Cell* partner_cell,
                                              const BlockInfo& match_block_info) {
  ColorRainbowEffect::Init(benchmark_cell, partner_cell, match_block_info);
  // A line special starts at 3000 points; the character's bonus for the block and the one that
  // `Begin` adds for the kind come on top.
  const int points = matchBlockInfo.IsLineSpecial() ? 3000 : matchBlockInfo.special == Special::BIG ? 5000 : 1500;
  Begin(eBlockKind::Rainbow, points + GameManager::I()->character->GetBlockBonusScore(blockInfo), "Rainbow_Special");
  for (Cell* cell : {benchmark_cell, partner_cell}) cell->DisableDrop(kUntilReleased);
  PlayFx("lion_special");
}

void BlockSpecialEffect_Rainbow_Special::OnStepDone(Step step) {
  if (step == Pause) {
    for (Cell* cell : {benchmarkCell, partnerCell}) cell->DisableDrop(0);
  }
  // The exchange is reached only after a cleared cell of a butterfly rainbow, and succeeds once:
  // that cell hands the mission priority to the butterflies alive at that moment, and later ones
  // get none from here.
  if (step != Clear || matchBlockInfo.special != Special::BUTTERFLY || !std::exchange(missionPriorityFlag, false))
    return;
  for (BlockSpecialEffectBase* effect : *_blockSpecialEffectBaseList) {
    if (dynamic_cast<BlockSpecialEffect_Butterfly*>(effect)) effect->SetMissionPriorityFlag(true);
  }
}

void BlockSpecialEffect_Rainbow_Special::ClearBlock(Cell& cell) {
  // Paid at once at the block's own place, not added to the sum in `score`.
  if (cell.linkBlock->blockInfo.special == Special::NONE)
    AddScore(cell.position(), PointsForBlock(cell.linkBlock->blockInfo));
  BlockMatch* block = ColorBlockOf(cell);
  if (!block) return;
  block->SetCreateAntidotesFlag(createAntidotesFlag);
  block->Remove(DestroyType::SPECIAL, false, false, true, false);
}

REGISTER_COMPONENT(BlockSpecialEffect_RainbowParty);

void BlockSpecialEffect_RainbowParty::Init(Cell* benchmark_cell, Cell* partner_cell,
                                           const BlockInfo& match_block_info) {
  BlockSpecialEffectBase::Init(benchmark_cell, partner_cell, match_block_info);
  Begin(eBlockKind::RainbowParty, 10000, "RainbowParty");
  _removeStep = 0;
  GameManager::I()->AddQuestBlock(eBlockKind::RainbowParty);
  for (Cell* cell : {benchmark_cell, partner_cell}) cell->DisableDrop(kUntilReleased);
  PlayFx("lion_2x");
}

// Walks the whole square but hits only its edge: ring 0 is the centre cell, ring 1 the 8 cells
// around it, ring 2 the next 16. The cells are held, so that nothing drops into them while the
// outer rings are still to come.
void BlockSpecialEffect_RainbowParty::ClearRing() {
  const int ring = _removeStep++;
  for (int i = -ring; i <= ring; ++i) {
    for (int j = -ring; j <= ring; ++j) {
      if (std::abs(i) == ring || std::abs(j) == ring) RemoveObject(i, j, kUntilReleased);
    }
  }
}

void BlockSpecialEffect_RainbowParty::RunStep() {
  constexpr int kLastRing = 8;
  constexpr float kSecondsPerRing = 0.08f, kPauseSeconds = 0.2f;
  switch (_step) {
    case Shake: ShakeCamera(/*seconds=*/1, /*strength=*/10); return SetStep(Rings);
    case Rings:
      if (_stepTime < kSecondsPerRing) return;
      ClearRing();
      // `_removeStep` is 9 after ring 8, so nine rings run, in about 0.72 seconds.
      if (_removeStep <= kLastRing) return SetStep(Rings);
      // The base `RemoveObject` has added up the boss hits of all rings, and they are dealt as one
      // doubled blow.
      _bossDamage *= 2;
      DealBossDamage();
      return SetStep(Pause);
    case Pause:
      if (_stepTime < kPauseSeconds) return;
      // The rings keep no list of the cells they held, so the whole board is released.
      for (Cell* cell : GameStageManager::I()->cellList.list) cell->DisableDrop(0);
      return SetStep(Ending);
    case Ending: return FinishWithAnimation();
    default: break;
  }
}

}  // namespace Tumbleroo::Game
