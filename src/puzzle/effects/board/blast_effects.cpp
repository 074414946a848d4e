/*
 * Clears board cells either with rays that advance one cell per timed step or with a single hammer
 * blow around a centre. Each Init runs its base Init first, then BeginBlast, and for rays
 * StartSweep; RunStep then carries the effect from step to step. Flying effects tween to a target
 * and strike there, the others strike around the benchmark cell. Sweep and Hammer deal the boss
 * damage themselves, so the butterfly, which strikes with neither, does it on its own.
 */
#include "puzzle/effects/board/blast_effects.h"

#include "engine/animation/tween.h"
#include "engine/scene/register.h"
#include "foundation/corvane/util.h"
#include "puzzle/board/game_stage_manager.h"
#include "puzzle/director/game_manager.h"

namespace Tumbleroo::Game {
namespace {

using Corvane::Util;
using Ray = BlastEffect::Ray;
using enum BlastEffect::Hold;

constexpr int kLongestReach = 8;
constexpr float kBriefHold = 0.1f, kBlowSeconds = 0.5f;
constexpr Point kUp{0, -1}, kDown{0, 1}, kLeft{-1, 0}, kRight{1, 0};

// A column is held until the end, or the refill would fall into the blast.
constexpr Ray kCrossRays[] = {
    {kUp, {}, UntilReleased}, {kDown, {}, UntilReleased}, {kLeft, {}, ByDistance}, {kRight, {}, ByDistance}};
// Both spans rely on the order of the table above, with the column rays first.
constexpr auto kColumnRays = std::span(kCrossRays).first(2), kRowRays = std::span(kCrossRays).last(2);

// Each entry gives the direction, then the side: {kUp, kLeft} runs up the column left of the
// centre and at distance 2 hits offset (-1, -2).
constexpr Ray kBigCrossRays[] = {
    {kUp, {}, Briefly},       {kDown, {}, Briefly},      {kLeft, {}, ByDistance},    {kRight, {}, ByDistance},
    {kUp, kLeft, Briefly},    {kUp, kRight, Briefly},    {kDown, kLeft, Briefly},    {kDown, kRight, Briefly},
    {kLeft, kUp, ByDistance}, {kRight, kUp, ByDistance}, {kLeft, kDown, ByDistance}, {kRight, kDown, ByDistance},
};

Cell* Near(const Cell& center, Point offset) { return center.GetNearCell(offset.x, offset.y); }

}  // namespace

REGISTER_COMPONENT(BlastEffect);

void BlastEffect::BeginBlast(eBlockKind kind, int points) {
  kind_ = kind;
  Begin(kind, points, EnumName(kind));
  GameManager::I()->AddQuestBlock(kind);
}

// Only a view of the rays is kept, so the table must outlive the effect. Flying effects can set it
// up before take-off, as nothing is hit until Sweep runs.
void BlastEffect::StartSweep(std::span<const Ray> rays, int firstDistance) {
  rays_ = rays;
  enableRemove.assign(rays.size(), true);
  _blockRemoveIndex = firstDistance;
}

bool BlastEffect::Sweep(const Cell& center) {
  if (_stepTime < blockRemoveTime) return false;
  // At most one step is taken per call and the time left over is kept, which holds the pace at
  // uneven frame times: of 0.07 s, 0.02 s stays for the next step.
  _stepTime -= blockRemoveTime;
  const int distance = _blockRemoveIndex++;
  for (size_t i = 0; i < rays_.size(); ++i) {
    if (!enableRemove[i]) continue;
    const auto& [direction, side, hold] = rays_[i];
    // Farther cells are held longer: ByDistance gives 0.2 s at distance 1 and 0.9 s at distance 8,
    // while Briefly stays at 0.1 s.
    const float seconds =
        hold == UntilReleased ? kUntilReleased : kBriefHold * static_cast<float>(hold == ByDistance ? distance + 1 : 1);
    // A ray ends at the cell that answers Cutoff. The others go on, and the sweep counts to its
    // last distance even when no ray is left.
    enableRemove[i] =
        RemoveObject(Near(center, side + Point{direction.x * distance, direction.y * distance}), seconds) != Cutoff;
  }
  if (distance < kLongestReach) return false;
  DealBossDamage();
  return true;
}

// Only the first ray's hold is looked at, so a table with held columns must begin with one, as the
// cross does; for row rays and the big cross the loop body never runs. The whole column is
// released, including cells that no ray reached.
void BlastEffect::EndSweep(const Cell& center) {
  if (!animator->HasEnded()) return;
  for (int y = 0; y < StageInfo::yCellCount && rays_.front().hold == UntilReleased; ++y) {
    GameStageManager::I()->CellAt({center.coord.x, y})->DisableDrop(0);
  }
  Finish();
}

// A diamond of 2 hits 13 cells and one of 3 hits 21, as the square cuts off the four tips at
// distance 3. The centre is among the hit cells, so the push never normalizes a zero vector.
void BlastEffect::Hammer(const Cell& center, int diamond, int reach, float shake, float markScale) {
  constexpr int kHitSquare = 2;
  // The push fades to nothing at this distance, and pulls beyond it.
  constexpr float kPushRange = 7;
  for (int i = -reach; i <= reach; ++i) {
    for (int j = -reach; j <= reach; ++j) {
      if (std::max(std::abs(i), std::abs(j)) <= kHitSquare && std::abs(i) + std::abs(j) <= diamond) {
        RemoveObject(center.GetNearCell(i, j), kBlowSeconds);
      } else {
        // Board rows count downwards, so j is negated to point the push the right way in the
        // world. A cell three columns away is pushed by (1 - 3/7) * 80, about 46.
        const Vec2 away(i, -j);
        PingPongBlock(center.GetNearCell(i, j), Normalized(away), (1 - Length(away) / kPushRange) * pingPongValue,
                      kBlowSeconds);
      }
    }
  }
  DealBossDamage();
  ShakeCamera(kBlowSeconds, shake);
  PlayFx("gem-explosion");
  SpawnEffect("HammerEffect", object().WorldPosition()).scale = Vec2(markScale);
  PlayParticle("Particle_Hammer", object().WorldPosition());
}

REGISTER_COMPONENT(LineEffect);
REGISTER_COMPONENT(BlockSpecialEffect_Horizontal);
REGISTER_COMPONENT(BlockSpecialEffect_Vertical);
REGISTER_COMPONENT(BlockSpecialEffect_Cross);

void LineEffect::BeginLines(eBlockKind kind, int points, std::span<const Ray> rays) {
  BeginBlast(kind, points);
  StartSweep(rays, 1);
  PlayFx("gem-line_blast");
}

void LineEffect::RunStep() {
  switch (_step) {
    case Center: RemoveObject(benchmarkCell, kBriefHold); return SetStep(Sweeping);
    case Sweeping:
      if (Sweep(*benchmarkCell)) SetStep(Ending);
      return;
    case Ending: return EndSweep(*benchmarkCell);
    default: break;
  }
}

void BlockSpecialEffect_Horizontal::Init(Cell* benchmark_cell, Cell* partner_cell) {
  LineEffect::Init(benchmark_cell, partner_cell);
  BeginLines(eBlockKind::Horizontal, 500, kRowRays);
}

void BlockSpecialEffect_Vertical::Init(Cell* benchmark_cell, Cell* partner_cell) {
  LineEffect::Init(benchmark_cell, partner_cell);
  BeginLines(eBlockKind::Vertical, 500, kColumnRays);
}

void BlockSpecialEffect_Cross::Init(Cell* benchmark_cell, Cell* partner_cell, const BlockInfo& match_block_info) {
  LineEffect::Init(benchmark_cell, partner_cell, match_block_info);
  BeginLines(eBlockKind::Cross, 1500, kCrossRays);
}

REGISTER_COMPONENT(BlockSpecialEffect_BigCross);

void BlockSpecialEffect_BigCross::Init(Cell* benchmark_cell, Cell* partner_cell, const BlockInfo& match_block_info) {
  BlastEffect::Init(benchmark_cell, partner_cell, match_block_info);
  BeginBlast(eBlockKind::BigCross, 2000);
  // Starts at 2, as HitCenter takes the centre and the eight cells around it.
  StartSweep(kBigCrossRays, 2);
  PlayFx("gem-hammer");
}

void BlockSpecialEffect_BigCross::HitCenter() {
  constexpr Point kNeighbors[] = {kUp, kDown, kLeft, kRight, kUp + kLeft, kUp + kRight, kDown + kLeft, kDown + kRight};
  ShakeCamera(kBlowSeconds, 10);
  PlayFx("gem-explosion");
  PlayFx("gem-line_blast");
  RemoveObject(benchmarkCell, kBriefHold);
  // Each neighbour decides for the rays that would have passed through it at distance 1. The edge
  // neighbour kUp decides for one ray, the corner kUp + kLeft for two: the upward ray on the left
  // and the leftward ray above.
  for (const Point neighbor : kNeighbors) {
    const bool passes = RemoveObject(neighbor.x, neighbor.y, kBriefHold) != Cutoff;
    for (size_t i = 0; i < rays_.size(); ++i) {
      if (rays_[i].side + rays_[i].direction == neighbor) enableRemove[i] = passes;
    }
  }
}

// WindUp matches no case, so nothing is hit until the step has become Impact.
void BlockSpecialEffect_BigCross::RunStep() {
  switch (_step) {
    case Impact: HitCenter(); return SetStep(Sweeping);
    case Sweeping:
      if (Sweep(*benchmarkCell)) SetStep(Ending);
      return;
    case Ending: return EndSweep(*benchmarkCell);
    default: break;
  }
}

REGISTER_COMPONENT(HammerBlowEffect);
REGISTER_COMPONENT(BlockSpecialEffect_Big);
REGISTER_COMPONENT(BlockSpecialEffect_BigBig);

void HammerBlowEffect::BeginBlow(eBlockKind kind, int points) {
  // It swings in from the side that has room.
  constexpr int kLastColumnUnmirrored = 4;
  BeginBlast(kind, points);
  object().scale = {benchmarkCell->coord.x > kLastColumnUnmirrored ? -1 : 1, 1};
  PlayFx("gem-hammer");
}

void HammerBlowEffect::RunStep() {
  if (_step == Impact) {
    Strike();
    SetStep(Ending);
  } else if (_step == Ending) {
    FinishWithAnimation();
  }
}

void BlockSpecialEffect_Big::Init(Cell* benchmark_cell, Cell* partner_cell) {
  HammerBlowEffect::Init(benchmark_cell, partner_cell);
  BeginBlow(eBlockKind::Big, 1000);
}

void BlockSpecialEffect_Big::Strike() {
  Hammer(*benchmarkCell, /*diamond=*/2, /*reach=*/6, /*shake=*/15, /*markScale=*/0.8f);
}

void BlockSpecialEffect_BigBig::Init(Cell* benchmark_cell, Cell* partner_cell, const BlockInfo& match_block_info) {
  HammerBlowEffect::Init(benchmark_cell, partner_cell, match_block_info);
  BeginBlow(eBlockKind::BigBig, 3000);
}

void BlockSpecialEffect_BigBig::Strike() {
  Hammer(*benchmarkCell, /*diamond=*/3, /*reach=*/7, /*shake=*/20, /*markScale=*/1);
}

REGISTER_COMPONENT(FlyingEffect);
REGISTER_COMPONENT(BlockSpecialEffect_Butterfly, FIELDS(cross));
REGISTER_COMPONENT(LineFlyEffect);
REGISTER_COMPONENT(BlockSpecialEffect_VerticalFly);
REGISTER_COMPONENT(BlockSpecialEffect_HorizontalFly);
REGISTER_COMPONENT(BlockSpecialEffect_BigFly);

// The target is chosen at take-off, and without one the effect ends with no strike. The way is cut
// into eight legs whose inner points are shifted at random; the two ends are not, so it starts and
// lands exactly on the cells.
void FlyingEffect::RunStep() {
  constexpr int kLegs = 8;
  if (_step != TakeOff) return RunStrike();
  SetTargetCell();
  if (!targetCell) return Finish();
  std::vector<Vec2> points;
  for (int k = 0; k <= kLegs; ++k) {
    Vec2& point =
        points.emplace_back(Lerp(benchmarkCell->position(), targetCell->position(), static_cast<float>(k) / kLegs));
    if (k > 0 && k < kLegs)
      point += Vec2{Util::RandomMinMax(-moveRange, moveRange), Util::RandomMinMax(-moveRange, moveRange)};
  }
  // The points are captured by value because the tween runs on after this call returns. At t =
  // 0.55 it is 0.4 along leg 4; at t = 1 the leg is capped at 7 with a fraction of 1, which is the
  // last point.
  const auto fly = [this, points](float t) {
    const int leg = std::min(static_cast<int>(t * kLegs), kLegs - 1);
    object().SetWorldPosition(Lerp(points[leg], points[leg + 1], t * kLegs - static_cast<float>(leg)));
  };
  Tween::Custom(object(), moveTime, fly).OnComplete([this] { SetStep(Arrive); });
  PlayFx("gem-butterfly");
  SetStep(kWaiting);
}

// True means the cells have been hit, so the caller has to leave its step then, or the next call
// would hit them again.
bool FlyingEffect::HitThreeWhenDue(Point along, float disable_drop_time) {
  constexpr float kHoverSeconds = 0.2f;
  if (_stepTime < kHoverSeconds) return false;
  for (const int i : {-1, 0, 1}) RemoveObject(targetCell->GetNearCell(along.x * i, along.y * i), disable_drop_time);
  return true;
}

void BlockSpecialEffect_Butterfly::Init(Cell* benchmark_cell, Cell* partner_cell) {
  FlyingEffect::Init(benchmark_cell, partner_cell);
  type = Util::GetPercent() < 50 ? Type::VERTICAL : Type::HORIZONTAL;
  cross->rotation = type == Type::VERTICAL ? 0 : 90;
  BeginBlast(eBlockKind::Butterfly, 100);
}

void BlockSpecialEffect_Butterfly::RunStrike() {
  switch (_step) {
    case Arrive:
      animator->Play("Butterfly-Action");
      PlayFx(Format("gem-match-{0:00}", Util::RandomMinMax(1, 3)));
      return SetStep(Strike);
    case Strike:
      if (!HitThreeWhenDue(type == Type::VERTICAL ? kDown : kRight, kBlowSeconds)) return;
      DealBossDamage();
      return SetStep(Ending);
    case Ending: return FinishWithAnimation();
    default: break;
  }
}

void LineFlyEffect::RunStrike() {
  switch (_step) {
    case Arrive:
      animator->Play(EnumName(kind_) + "-Action");
      PlayFx("gem-line_blast");
      return SetStep(Strike);
    case Strike:
      // The three cells lie across the sweep, side by side for a vertical one. The target is their
      // middle, which is why the sweep starts at distance 1.
      if (HitThreeWhenDue(kind_ == eBlockKind::VerticalFly ? kRight : kDown, kBriefHold)) SetStep(Sweeping);
      return;
    case Sweeping:
      if (Sweep(*targetCell)) SetStep(Ending);
      return;
    case Ending: return EndSweep(*targetCell);
    default: break;
  }
}

void BlockSpecialEffect_VerticalFly::Init(Cell* benchmark_cell, Cell* partner_cell, const BlockInfo& match_block_info) {
  LineFlyEffect::Init(benchmark_cell, partner_cell, match_block_info);
  BeginBlast(eBlockKind::VerticalFly, 500);
  StartSweep(kColumnRays, 1);
}

void BlockSpecialEffect_HorizontalFly::Init(Cell* benchmark_cell, Cell* partner_cell,
                                            const BlockInfo& match_block_info) {
  LineFlyEffect::Init(benchmark_cell, partner_cell, match_block_info);
  BeginBlast(eBlockKind::HorizontalFly, 500);
  StartSweep(kRowRays, 1);
}

void BlockSpecialEffect_BigFly::Init(Cell* benchmark_cell, Cell* partner_cell, const BlockInfo& match_block_info) {
  FlyingEffect::Init(benchmark_cell, partner_cell, match_block_info);
  // Read at take-off, so it has to be set before the first step runs.
  moveTime = 2;
  BeginBlast(eBlockKind::BigFly, 1000);
}

void BlockSpecialEffect_BigFly::RunStrike() {
  if (_step != Arrive) return;
  Hammer(*targetCell, /*diamond=*/2, /*reach=*/6, /*shake=*/10, /*markScale=*/0.8f);
  Finish();
}

}  // namespace Tumbleroo::Game
