/*
 * Starts a special effect, passes its hits to the board, adds up points and boss damage, and picks
 * targets. `Init` copies what it needs from the cells and activates the object, which enters it in
 * the shared list of live effects; `Begin` then sets the score. Hits go through `RemoveObject`,
 * and the collected points are paid on deactivation. The shared list lets effects avoid each
 * other's targets when `SetTargetCell` ranks the free cells with `Appraise` and draws one of the
 * best.
 */
#include "puzzle/effects/board/special_effect_base.h"

#include "engine/animation/tween.h"
#include "engine/scene/register.h"
#include "puzzle/blocks/block_match.h"
#include "puzzle/board/game_stage_manager.h"
#include "puzzle/director/game_manager.h"
#include "puzzle/effects/characters/game_character.h"
#include "puzzle/objects/bosses/boss_base.h"
#include "puzzle/objects/devices/collectors.h"

namespace Tumbleroo::Game {
namespace {

using DestroyKind = ObjectBase::DestroyKind;
using DestroyType = ObjectBase::DestroyType;
using Mission = MissionInfo::MissionType;

// A null cell gives false, so `Init` can ask about a partner that doesn't exist.
bool HasBack(const Cell* cell, BackInfo::Type type) {
  return cell && cell->linkBack && cell->linkBack->backInfo.type == type;
}
bool HasBoss(const Cell& cell) { return cell.linkBoss && cell.linkBoss->bossInfo.type != BossInfo::Type::NONE; }
bool IsPendingMatch(const Cell& cell) { return cell.matchType != MatchType::NONE || cell.matchBenchmarkCell; }

/// What a flying effect would like to hit, best first.
enum class Worth {
  // The order is the ranking: `SetTargetCell` uses these values as sorted keys and takes the
  // first, so moving an entry changes what gets hit.
  ServesMission,
  Boss,
  Lock,
  Ice,
  Mushroom,
  Rocks,
  Turret,
  Poison,
  Hay,
  UnderMaterial,
  Hypnosis,
  Web,
  Collected,
  EggWorker,
  NoAntidote,
  PlainBlock,
  Anything
};

struct Candidate {
  Cell* cell;
  Worth worth;
};

Cell* CellUnderMaterial(const Cell& cell) {
  const CellInfo::PortalInfo& portal = cell.cellInfo.portalInfoIn;
  Cell* below = portal.Exists() ? GameStageManager::I()->CellAt(portal.linkCoord) : cell.bottomCell();
  // `SetTargetCell` has filtered out taken targets for the upper cell only, so the cell below is
  // checked here.
  return below && !BlockSpecialEffectBase::IsTargetCell(below) && below->EnableLinkObjectSpecialDestroy() ? below
                                                                                                          : nullptr;
}

bool IsBeingCollected(BlockInfo::Type color) {
  const auto& boxes = GameStageManager::I()->animalBoxDic;
  const auto box = boxes.find(color);
  return box != boxes.end() && box->second && box->second->remainCount > 0;
}

/// The first rule that fits decides.
std::optional<Candidate> Appraise(Cell& cell, bool priority, bool spreadsAntidotes) {
  const Mission mission = GameStageManager::I()->stageInfo.missionInfo.missioinType;
  const auto wanted = [&](Mission kind) { return priority && mission == kind; };
  const auto as = [&](Worth worth, bool servesMission = false) {
    return Candidate{&cell, servesMission ? Worth::ServesMission : worth};
  };
  const auto front = cell.linkFront ? cell.linkFront->frontInfo.type : FrontInfo::Type::NONE;
  const auto dummy = cell.linkDummy ? cell.linkDummy->dummyInfo.type : DummyInfo::Type::NONE;
  const BlockBase* block = cell.linkBlock;
  const auto blockType = block ? block->blockInfo.type : BlockInfo::Type::NONE;
  const bool plain = block && block->blockInfo.IsPlain() && block->state != BlockBase::State::SELECT;

  if (HasBoss(cell) && cell.linkBoss->state != BossBase::State::DEATH)
    return as(Worth::Boss, wanted(Mission::HIT_BOSS));
  if (front == FrontInfo::Type::LOCKED) return as(Worth::Lock);
  if (front == FrontInfo::Type::ICE) {
    // Material under ice serves `FIND_ICE` even without priority; the other mission rules in this
    // function need the flag.
    return as(Worth::Ice,
              (dummy == DummyInfo::Type::MATERIAL && mission == Mission::FIND_ICE) || wanted(Mission::REMOVE_ICE));
  }
  if (blockType == BlockInfo::Type::POISON_MUSHROOM) return as(Worth::Mushroom);
  if (dummy == DummyInfo::Type::ROCKS || dummy == DummyInfo::Type::PHOENIX_EGG) return as(Worth::Rocks);
  if (dummy == DummyInfo::Type::TURRET) return as(Worth::Turret);
  if (block && HasBack(&cell, BackInfo::Type::POISON)) {
    const bool hidesBlueprint = cell.linkHiding && cell.linkHiding->hidingInfo.type == HidingInfo::Type::BLUEPRINT;
    return as(Worth::Poison, (hidesBlueprint && wanted(Mission::FIND)) || wanted(Mission::REMOVE_POISON));
  }
  if (dummy == DummyInfo::Type::HAY) return as(Worth::Hay, wanted(Mission::REMOVE_HAY));
  // When nothing below can be hit, the material's own cell goes on to the later rules.
  if (Cell* below = blockType == BlockInfo::Type::MATERIAL ? CellUnderMaterial(cell) : nullptr) {
    return Candidate{below, wanted(Mission::DROP) ? Worth::ServesMission : Worth::UnderMaterial};
  }
  if (cell.linkSkin && cell.linkSkin->skinInfo.type == SkinInfo::Type::HYPNOSIS)
    return as(Worth::Hypnosis, wanted(Mission::REMOVE_HYPNOSIS));
  if (front == FrontInfo::Type::SPIDER_WEB) return as(Worth::Web);
  if (plain && IsBeingCollected(blockType)) return as(Worth::Collected, wanted(Mission::COLLECTION));
  if (dummy == DummyInfo::Type::EGG_WORKER) return as(Worth::EggWorker, wanted(Mission::RESCUE_EGG_WORKER));
  // In this mission a cell without antidotes that gets this far beats a plain block, but it ranks
  // as mission work only for an effect that has priority and spreads antidotes itself.
  if (mission == Mission::SPREAD_ANTIDOTES && !HasBack(&cell, BackInfo::Type::ANTIDOTES))
    return as(Worth::NoAntidote, priority && spreadsAntidotes);
  if (plain) return as(Worth::PlainBlock);
  return cell.EnableLinkObjectSpecialDestroy() ? std::optional(as(Worth::Anything)) : std::nullopt;
}

Cell* AnyPlayableCell() {
  const auto& cells = GameStageManager::I()->cellList.list;
  // One full round from a random start: with 5 cells and start 3 it tries 4, 0, 1, 2 and 3. An
  // empty list gives null.
  const int count = static_cast<int>(cells.size()), start = Random::Range(0, count);
  for (int i = 1; i <= count; ++i) {
    if (Cell* cell = cells[(start + i) % count]; cell && !cell->IsEmpty()) return cell;
  }
  return nullptr;
}

}  // namespace

REGISTER_COMPONENT(BlockSpecialEffectBase);

void BlockSpecialEffectBase::OnActivate() {
  LiveCounted::OnActivate();
  // A target left from an earlier use would keep its cell closed to the other effects.
  targetCell = nullptr;
  _blockSpecialEffectBaseList->push_back(this);
}

void BlockSpecialEffectBase::OnDeactivate() {
  LiveCounted::OnDeactivate();
  targetCell = nullptr;
  // `Init` doesn't set the priority flag, so without this a reused effect would inherit it.
  createAntidotesFlag = missionPriorityFlag = false;
  std::erase(*_blockSpecialEffectBaseList, this);
  // Not when it goes because the scene does.
  if (!object().IsActiveSelf()) AddScore(_scorePos, score);
  score = 0;
}

void BlockSpecialEffectBase::Init(Cell* benchmark_cell, Cell* partner_cell) {
  benchmarkCell = benchmark_cell;
  partnerCell = partner_cell;
  // Copied now because the block may be gone by the time the points are awarded in its colour.
  blockInfo = benchmarkCell->linkBlock ? benchmarkCell->linkBlock->blockInfo : BlockInfo();
  _scorePos = benchmarkCell->position();
  _bossDamage = 0;
  createAntidotesFlag =
      HasBack(benchmarkCell, BackInfo::Type::ANTIDOTES) || HasBack(partnerCell, BackInfo::Type::ANTIDOTES);
  SpawnEffect("BlockEffect-Special_Normal", _scorePos);
  // Activation clears `targetCell`, so a target has to be chosen after `Init`.
  object().SetActive(true);
  SetStep(0);
}

void BlockSpecialEffectBase::Init(Cell* benchmark_cell, Cell* partner_cell, const BlockInfo& match_block_info) {
  Init(benchmark_cell, partner_cell);
  matchBlockInfo = match_block_info;
}

// Overwrites `score`, so it has to come before the first hit adds points.
void BlockSpecialEffectBase::Begin(eBlockKind kind, int points, const std::string& state) {
  score = points + GameManager::I()->character->GetSpecialBlockBonusScore(kind);
  animator->Play(state);
}

// Tells whether the cell may be hit. One that is waiting for a match is still marked and held, but
// gives false, so its block is left to that match.
bool BlockSpecialEffectBase::Reach(Cell* cell, float disable_drop_time) {
  if (!cell || cell->IsEmpty()) return false;
  cell->SetSpecialEffectRegion(true);
  cell->DisableDrop(disable_drop_time);
  return !IsPendingMatch(*cell);
}

// The order decides who takes the hit: first a cover, which spares what lies beneath, then a boss,
// then the block. Boss hits are only added up here and reach the boss through `DealBossDamage`.
BlockSpecialEffectBase::HitResult BlockSpecialEffectBase::RemoveObject(Cell* cell, float disable_drop_time) {
  if (!Reach(cell, disable_drop_time)) return Nothing;
  if (const ObjectBase* cover = cell->DirectRemoveLinkObject(DestroyType::SPECIAL)) {
    return cover->GetSpecialDestroyKind() == DestroyKind::CUTOFF ? Cutoff : Hit;
  }
  if (HasBoss(*cell)) {
    _bossDamage += Define::VALUE::SPECIAL_DAMAGE;
    return HitBoss;
  }
  BlockBase* block = cell->linkBlock;
  if (!block) {
    // The special's own block is gone already, and has left the tile under it to this hit.
    const bool own = cell == benchmarkCell || cell == partnerCell;
    if (own && cell->linkBack && cell->linkBack->GetSpecialDestroyKind() != DestroyKind::DISABLE)
      cell->linkBack->SubLevel(1);
    return Hit;
  }
  const DestroyKind kind = block->GetSpecialDestroyKind();
  // A block in `SELECT` is left to the rainbow that marked it.
  if (kind == DestroyKind::DISABLE || block->state == BlockBase::State::SELECT) return Nothing;
  auto* colored = dynamic_cast<BlockMatch*>(block);
  // Blocks that aren't a `BlockMatch` can't carry the antidotes flag; they take the plain `Remove`
  // and add no points here.
  if (kind == DestroyKind::CUTOFF || !colored) {
    block->Remove();
    return kind == DestroyKind::CUTOFF ? Cutoff : Hit;
  }
  if (colored->blockInfo.IsPlain()) score += PointsForBlock(colored->blockInfo);
  colored->SetCreateAntidotesFlag(createAntidotesFlag);
  colored->Remove(DestroyType::SPECIAL, true, true, true, false);
  return Hit;
}

BlockSpecialEffectBase::HitResult BlockSpecialEffectBase::RemoveObject(int x, int y, float disable_drop_time) {
  return RemoveObject(benchmarkCell->GetNearCell(x, y), disable_drop_time);
}

// Moves a waiting block by `dir * ping_pong_value` and back, half the time each way: 0.1 seconds
// out and 0.1 back for a total of 0.2. Dropping is held off for as long, so that a fall doesn't
// compete with the tween.
void BlockSpecialEffectBase::PingPongBlock(Cell* cell, Vec2 dir, float ping_pong_value, float ping_pong_time) {
  if (!cell || IsPendingMatch(*cell) || cell->IsLock() || !cell->linkBlock ||
      cell->linkBlock->state != BlockBase::State::WAIT)
    return;
  cell->DisableDrop(ping_pong_time);
  Object& block = cell->linkBlock->object();
  const Tween away = Tween::Move(block, cell->position() + dir * ping_pong_value, ping_pong_time / 2);
  away.Then(Tween::Move(block, cell->position(), ping_pong_time / 2).SetEase(Ease::OutBack));
}

void BlockSpecialEffectBase::PingPongBlock(int x, int y, Vec2 dir, float ping_pong_value, float ping_pong_time) const {
  PingPongBlock(benchmarkCell->GetNearCell(x, y), dir, ping_pong_value, ping_pong_time);
}

void BlockSpecialEffectBase::AddScore(Vec2 pos, int points) const {
  if (points != 0) AwardPoints(blockInfo.type, points, pos);
}

// The sum isn't cleared here, so a second call in the same run would deal it again; `Init` sets it
// back to 0.
void BlockSpecialEffectBase::DealBossDamage() const {
  if (BossBase* boss = GameStageManager::I()->boss; boss && _bossDamage > 0) boss->Damage(_bossDamage, true);
}

// Effects without a target hold null, so a null cell would match them; callers have to pass an
// existing cell.
bool BlockSpecialEffectBase::IsTargetCell(const Cell* cell) {
  return std::ranges::any_of(*_blockSpecialEffectBaseList,
                             [cell](const auto* effect) { return effect->targetCell == cell; });
}

// The first bucket of the sorted map is the best one: a single boss cell beats ten plain blocks,
// and equals are drawn at random. This effect's own earlier target is passed over too, since the
// effect is in the list itself. `_scorePos` moves along, so the points are awarded at the target.
void BlockSpecialEffectBase::SetTargetCell() {
  std::map<Worth, std::vector<Cell*>> buckets;
  for (Cell* cell : GameStageManager::I()->FindCells([](const Cell& each) { return !IsTargetCell(&each); })) {
    if (const auto found = Appraise(*cell, missionPriorityFlag, createAntidotesFlag))
      buckets[found->worth].push_back(found->cell);
  }
  targetCell = buckets.empty() ? AnyPlayableCell() : Random::Pick(buckets.begin()->second);
  if (targetCell) _scorePos = targetCell->position();
}

void BlockSpecialEffectBase::CreateLineBgEffect(float x, float y, bool horizontal) {
  SpawnEffect("BlockEffect-LineSpecialBg", {x, y}).rotation = horizontal ? 90 : 0;
}

}  // namespace Tumbleroo::Game
