/*
 * Renews spider webs up to the stage's limit. CreateSpiderEffect lists the cells that can take a
 * web and, for each spider, GetTargetCell sorts them into buckets by priority and draws one. Each
 * SpiderEffect then runs through its steps: it waits, drops, bounces, spins, and climbs back to
 * where it started. The web itself is placed at the end of Spin, and its activation raises
 * totalCount, so the count lags behind the spiders sent.
 */
#include "puzzle/objects/obstacles/spider_web.h"

#include "engine/scene/register.h"
#include "foundation/corvane/util.h"
#include "puzzle/objects/object_support.h"
#include "puzzle/objects/obstacles/plain_obstacles.h"

namespace Tumbleroo::Game {
namespace {

// The order is the order of preference, and the values serve as indexes. Spared must stay behind
// the three buckets that a spider may start with, and BucketCount last.
enum Bucket { MissionTargets, Specials, Ordinary, Spared, BucketCount };

constexpr float kStartHeight = 1350, kSpiderGapSeconds = 0.2f, kThreadLength = 50;
constexpr float kCastSeconds = 0.2f, kTravelSeconds = 0.3f, kBounceSeconds = 0.1f, kTwitchSeconds = 0.05f;
constexpr float kRestSeconds = 0.1f, kShortestSpinSeconds = 0.2f;
// Offsets from the target: the drop ends 20 below it, the rebound 10 above, and the spider then
// settles on it.
constexpr Vec2 kDip{0, -20}, kRebound{0, 10};

// A web needs a block or a dummy to hold, and a cell free of any front, boss or device.
bool CanTakeWeb(const Cell& cell) {
  return (cell.linkBlock || cell.linkDummy) && !cell.linkFront && !cell.linkBoss && !cell.linkDevice;
}

bool HoldsBlock(const Cell& cell, BlockInfo::Type type) {
  return cell.linkBlock && cell.linkBlock->blockInfo.type == type;
}

bool HoldsDummy(const Cell& cell, DummyInfo::Type type) {
  return cell.linkDummy && cell.linkDummy->dummyInfo.type == type;
}

// With or without priorities, these cells go into the last bucket, unless a mission or a special
// puts them higher.
bool IsSpared(const Cell& cell) {
  return HoldsBlock(cell, BlockInfo::Type::RAINBOW) || HoldsBlock(cell, BlockInfo::Type::MATERIAL) ||
         HoldsDummy(cell, DummyInfo::Type::EGG_WORKER);
}

Bucket PriorityOf(const Cell& cell, MissionInfo::MissionType mission) {
  using enum MissionInfo::MissionType;
  const bool hypnotised = cell.linkSkin && cell.linkSkin->skinInfo.type == SkinInfo::Type::HYPNOSIS;
  // The FIND mission is served by poison too, because its finds come free when the poison over
  // them is gone.
  if (((mission == REMOVE_POISON || mission == FIND) && HasBack(cell, BackInfo::Type::POISON)) ||
      (mission == REMOVE_HYPNOSIS && hypnotised) || (mission == REMOVE_HAY && HoldsDummy(cell, DummyInfo::Type::HAY))) {
    return MissionTargets;
  }
  // This comes after the mission test, so a special block on a mission's poison still counts as a
  // mission target.
  if (cell.linkBlock && cell.linkBlock->blockInfo.special != BlockInfo::Special::NONE) return Specials;
  return IsSpared(cell) ? Spared : Ordinary;
}

}  // namespace

REGISTER_COMPONENT(FrontSpiderWeb);

bool FrontSpiderWeb::SubLevel(int sub_) {
  if (!Base::SubLevel(sub_)) return false;
  if (level <= 0) CountDestroyed(eBlockKind::SpiderWeb);
  return true;
}

void FrontSpiderWeb::CreateDestroyEffect() { HitEffect{"Particle_SpiderWebEffect", "spider-cast02"}.Play(position()); }

void FrontSpiderWeb::CreateSpiderEffect() {
  const FrontSpiderWebInfo& webs = TheBoard().stageInfo.frontSpiderWebInfo;
  std::vector<Cell*> candidates = CellsInArea(webs.areaPointList, CanTakeWeb);
  // totalCount does not move during the loop, so i alone tracks the spiders sent: a limit of 5
  // with 3 webs standing sends two. A count at or over the limit sends none.
  for (int i = 0; i < webs.limitCount - *totalCount && !candidates.empty(); ++i) {
    *_getTargetFlag = i % Spared;
    // The starting bucket goes round with i: 0 mission targets, 1 specials, 2 ordinary, then
    // mission targets again. A fourth spider therefore prefers what the first did.
    Cell* target = GetTargetCell(candidates);
    // Without this two spiders could head for the same cell, as no web stands there yet.
    std::erase(candidates, target);
    // Each spider starts in its target's column, 0.2 seconds after the one before; the third waits
    // 0.4.
    SpawnEffect<SpiderEffect>("SpiderEffect", AboveScreen(target->position().x, kStartHeight))
        .Init(target, static_cast<float>(i) * kSpiderGapSeconds);
  }
}

Cell* FrontSpiderWeb::GetTargetCell(std::vector<Cell*>& target_cell_list) {
  const MissionInfo& mission = TheBoard().stageInfo.missionInfo;
  const bool byPriority = TheBoard().stageInfo.frontSpiderWebInfo.enablePriority;
  Corvane::Util::Shuffle(target_cell_list);

  std::array<std::vector<Cell*>, BucketCount> buckets;
  for (Cell* cell : target_cell_list) {
    const Bucket plain = IsSpared(*cell) ? Spared : Ordinary;
    buckets[byPriority ? PriorityOf(*cell, mission.missioinType) : plain].push_back(cell);
    // A collection mission names its targets by block type. Such a cell is added to the mission
    // bucket and also keeps its place in the usual one.
    if (!byPriority || mission.missioinType != MissionInfo::MissionType::COLLECTION) continue;
    for (const MissionInfo::BlockData& wanted : mission.blockDataList) {
      if (HoldsBlock(*cell, wanted.type)) buckets[MissionTargets].push_back(cell);
    }
  }
  for (int i = 0; i < BucketCount; ++i) {
    // The search wraps round: starting at 2 it tries ordinary, spared, mission targets, specials.
    // Every cell is in at least one bucket, so a list with entries yields a pick.
    if (const auto& bucket = buckets[(*_getTargetFlag + i) % BucketCount]; !bucket.empty()) return Random::Pick(bucket);
  }
  return Random::Pick(target_cell_list);
}

REGISTER_COMPONENT(SpiderEffect, FIELDS(sprite, line));

void SpiderEffect::Init(Cell* target_cell, float delay_time) {
  targetCell = target_cell;
  _delayTime = delay_time;
  _adventPos = object().WorldPosition();
  object().SetActive(true);
  // Delay and Cast do not move the spider. The start and target set here wait until Descend uses
  // them.
  HeadFor(targetCell->position() + kDip, Delay);
}

void SpiderEffect::HeadFor(Vec2 target, Step step) {
  _startPos = object().WorldPosition();
  _targetPos = target;
  SetStep(step);
}

bool SpiderEffect::MoveOver(float seconds) {
  // The clamp lands a late frame exactly on the target: 0.35 of 0.3 seconds still gives 1.
  object().SetWorldPosition(Lerp(_startPos, _targetPos, Clamp01(_stepTime / seconds)));
  return _stepTime >= seconds;
}

void SpiderEffect::RunStep() {
  Advance();
  // Measured after the move, so that the thread reaches the spider's new place. A distance of 500
  // gives a scale of 10.
  line->object().scale.y = Distance(_adventPos, object().WorldPosition()) / kThreadLength;
}

void SpiderEffect::Advance() {
  switch (_step) {
    case Delay:
      if (_stepTime < _delayTime) return;
      PlayFx("spider-cast01");
      return SetStep(Cast);
    case Cast:
      if (_stepTime >= kCastSeconds) SetStep(Descend);
      return;
    case Descend:
      if (MoveOver(kTravelSeconds)) HeadFor(targetCell->position() + kRebound, Bounce);
      return;
    case Bounce:
      if (MoveOver(kBounceSeconds)) HeadFor(targetCell->position(), Settle);
      return;
    case Settle:
      if (MoveOver(kTwitchSeconds)) SetStep(Rest);
      return;
    case Rest:
      if (_stepTime < kRestSeconds) return;
      animator->Play("Spider");
      return SetStep(Spin);
    case Spin:
      // Both must hold: the spin has a shortest duration, and its animation must have finished.
      if (_stepTime < kShortestSpinSeconds || !animator->HasEnded()) return;
      // A boss's thorn may have covered the cell meanwhile.
      if (targetCell->linkFront) targetCell->linkFront->Destroy();
      // The old front has to go first, as the web takes its place on the cell.
      TheBoard().PlaceFront("Front_SpiderWeb", *targetCell, {.type = FrontInfo::Type::SPIDER_WEB});
      PlayFx("spider-cast02");
      return HeadFor(targetCell->position() + kDip, Crouch);
    case Crouch:
      // The way up leads to _adventPos, kept since Init because _startPos changes with each move.
      if (MoveOver(kTwitchSeconds)) HeadFor(_adventPos, Climb);
      return;
    case Climb:
      if (MoveOver(kTravelSeconds)) Finish();
    default: break;
  }
}

}  // namespace Tumbleroo::Game
