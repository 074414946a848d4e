// A cell's tests against the match patterns, and the resolution of the match of which it is the benchmark.
#include "puzzle/blocks/block_match.h"
#include "puzzle/board/game_stage_manager.h"
#include "puzzle/objects/bosses/boss_base.h"

namespace Tumbleroo::Game {
namespace {

using Pattern = MatchPattern::Pattern;
using enum MatchType;

// Searches over all types try these in order and stop at the first that fits. A shape that
// contains a smaller one has to stand before it: five in a row also holds three in a row, and with
// THREE first it would be reported as that.
constexpr std::array kTypesDescending{BENEFIT, FIVE, CROSS, ROW, COLUMN, SQUARE, THREE};

// The steps count from `origin`, which is not tested itself, so callers check its block on their
// own. A step that leaves the grid makes the pattern fail.
bool Fits(const Pattern& pattern, const Cell& origin, const auto& accepts) {
  return std::ranges::all_of(pattern, [&](Point step) {
    const Cell* cell = origin.GetNearCell(step.x, step.y);
    return cell && accepts(*cell);
  });
}

/// Adds the cells of the first pattern of the type that fits. False when none does.
bool CollectFirstFit(MatchType type, const Cell& origin, const auto& accepts, std::vector<Ref<Cell>>& cells) {
  for (const Pattern& pattern : MatchPattern::Of(type)) {
    if (!Fits(pattern, origin, accepts)) continue;
    for (const Point step : pattern) cells.push_back(origin.GetNearCell(step.x, step.y));
    return true;
  }
  return false;
}

// A cover whose kind for a normal hit is DIRECT keeps its cell in matches; RemoveMatchBlocks then
// spends the hit on the cover and the block stays.
bool LetsMatch(const ObjectBase* cover) {
  return !cover || cover->GetNormalDestroyKind() == ObjectBase::DestroyKind::DIRECT;
}

/// Null unless the cell holds an uncovered block that can be swapped into a pattern.
const BlockInfo* SwappableBlock(const Cell* cell) {
  if (!cell || cell->IsEmpty() || cell->IsCovered() || !cell->linkBlock) return nullptr;
  return cell->linkBlock->blockInfo.type == BlockInfo::Type::RAINBOW ? nullptr : &cell->linkBlock->blockInfo;
}

}  // namespace

// Negative puts `cell_1` first. With a block only in `cell_1` the result is 0 - 1 = -1. With state
// times 3 and 5 it is 1 - 0 = 1, so the later one goes first. Two cells without blocks tie.
int Cell::SortComparer::Compare(const Cell& cell_1, const Cell& cell_2) {
  const BlockBase* first = cell_1.linkBlock;
  const BlockBase* second = cell_2.linkBlock;
  if (!first || !second) return (second != nullptr) - (first != nullptr);
  return (first->lastStateTime < second->lastStateTime) - (first->lastStateTime > second->lastStateTime);
}

void Cell::InitMatchValue() {
  matchBenchmarkCell = nullptr;
  matchType = NONE;
  matchCellList.clear();
}

bool Cell::IsMatchable() const {
  // IsLock is not the test here: a cell under a cover counts as locked, yet it may still match.
  return linkBlock && linkBlock->blockInfo.IsMatchBlock() && !IsEmpty() && LetsMatch(linkFront) && LetsMatch(linkSkin);
}

bool Cell::OffersColor(BlockInfo::Type color) const {
  const BlockBase* block = linkBlock;
  return block && block->blockInfo.type == color && block->state != BlockBase::State::SELECT && IsMatchable();
}

HintInfo::State Cell::DirectionTo(const Cell* other) const {
  // `other` must not be null: at the top edge topCell() is null too, and the answer would be UP.
  if (other == topCell()) return HintInfo::State::UP;
  if (other == bottomCell()) return HintInfo::State::DOWN;
  if (other == leftCell()) return HintInfo::State::LEFT;
  return other == rightCell() ? HintInfo::State::RIGHT : HintInfo::State::NO;
}

bool Cell::CheckMatch(MatchType match_type) {
  if (!IsMatchable()) return false;
  // The earlier result has to go before the search, which appends to the list. A failed search
  // therefore leaves the cell with no match.
  InitMatchValue();
  const BlockInfo::Type color = linkBlock->blockInfo.type;
  // Cells that another match has claimed do not join, so the benchmark that is tested first gets
  // the shared cells.
  const auto joins = [color](const Cell& cell) { return cell.OffersColor(color) && !cell.matchBenchmarkCell; };
  if (!CollectFirstFit(match_type, *this, joins, matchCellList)) return false;

  matchType = match_type;
  matchCellList.push_back(this);
  for (Cell* member : matchCellList) member->SetBenchmarkCell(this);
  return true;
}

MatchType Cell::CheckMatch() {
  for (const MatchType type : kTypesDescending) {
    if (CheckMatch(type)) return type;
  }
  return NONE;
}

// Tests the move without making it. The pattern is laid around `change_cell` in the colour of this
// cell's block, and this cell cannot join, since its block will have left. For a block moving from
// (2, 1) up to (2, 0), steps (-1, 0) and (-2, 0) ask for its colour at (1, 0) and (0, 0).
bool Cell::CheckEnableMatch(const Cell* change_cell, MatchType match_type, HintInfo& hint_info) {
  const BlockInfo* moved = SwappableBlock(this);
  const BlockInfo* displaced = SwappableBlock(change_cell);
  if (!moved || !displaced || !moved->IsMatchBlock() || (moved->IsSpecial() && displaced->IsSpecial())) return false;

  std::vector<Ref<Cell>>& cells = hint_info.enableMatchCellList;
  cells.clear();
  const auto joins = [&](const Cell& cell) { return &cell != this && cell.OffersColor(moved->type); };
  if (!CollectFirstFit(match_type, *change_cell, joins, cells)) return false;

  cells.insert(cells.begin(), this);
  hint_info.benchmarkCell = this;
  hint_info.state = DirectionTo(change_cell);
  return true;
}

bool Cell::CheckEnableMatch(MatchType match_type, HintInfo& hint_info) {
  return std::ranges::any_of(nearCells(), [&](Cell* near) { return CheckEnableMatch(near, match_type, hint_info); });
}

bool Cell::CheckEnableMatch(const Cell* change_cell, HintInfo& hint_info) {
  return std::ranges::any_of(kTypesDescending,
                             [&](MatchType type) { return CheckEnableMatch(change_cell, type, hint_info); });
}

bool Cell::CheckEnableMatch(HintInfo& hint_info) {
  // The types form the outer loop, so the highest type in any direction wins: a FIVE to the right
  // is found before a THREE upwards.
  return std::ranges::any_of(kTypesDescending, [&](MatchType type) { return CheckEnableMatch(type, hint_info); });
}

bool Cell::CheckEnableSpecialMatch(Cell* near_cell, HintInfo& hint_info) {
  if (!near_cell || IsLock() || near_cell->IsLock() || !linkBlock || !near_cell->linkBlock) return false;
  const BlockInfo& own = linkBlock->blockInfo;
  const BlockInfo& other = near_cell->linkBlock->blockInfo;
  const bool rainbowAndColor = (own.type == BlockInfo::Type::RAINBOW && other.IsMatchBlock()) ||
                               (other.type == BlockInfo::Type::RAINBOW && own.IsMatchBlock());
  if (!rainbowAndColor && !(own.IsSpecial() && other.IsSpecial())) return false;

  hint_info.benchmarkCell = this;
  hint_info.enableMatchCellList.push_back(this);
  hint_info.enableMatchCellList.push_back(near_cell);
  hint_info.state = DirectionTo(near_cell);
  return true;
}

bool Cell::CheckEnableSpecialMatch(HintInfo& hint_info) {
  return std::ranges::any_of(nearCells(), [&](Cell* near) { return CheckEnableSpecialMatch(near, hint_info); });
}

bool Cell::CheckEnableShuffle(MatchType match_type) const {
  if (!IsMatchable()) return false;
  return std::ranges::any_of(MatchPattern::Of(match_type), [this](const Pattern& pattern) {
    // The last block has to come in from a neighbour outside the pattern.
    const auto feeds = [&](const Cell* near) {
      // With this cell at (3, 3) and steps (1, 0) and (2, 0), the neighbour (4, 3) belongs to the
      // pattern, so the missing block can come from (3, 2), (3, 4) or (2, 3). It has to move,
      // hence the lock test.
      if (!near || near->IsLock() || !near->IsMatchable()) return false;
      return std::ranges::none_of(pattern, [&](Point step) { return coord + step == near->coord; });
    };
    return Fits(pattern, *this, std::mem_fn(&Cell::IsMatchable)) && std::ranges::any_of(nearCells(), feeds);
  });
}

bool Cell::CheckEnableShuffle() const {
  return std::ranges::any_of(kTypesDescending, [this](MatchType type) { return CheckEnableShuffle(type); });
}

bool Cell::CheckAntidotesInMatchList() const {
  return std::ranges::any_of(matchCellList, [](const Cell* member) {
    return member->linkBack && member->linkBack->backInfo.type == BackInfo::Type::ANTIDOTES;
  });
}

void Cell::MoveMatchBlocks() {
  const bool antidotes = CheckAntidotesInMatchList();
  for (Cell* member : matchCellList) {
    if (!member->linkBlock || member->IsLock()) continue;
    // Keeps the cell closed for 0.2 seconds, so that no new block drops into it while the old one
    // slides away or fires.
    member->DisableDrop(defaultDisableDropTime);
    auto* block = dynamic_cast<BlockMatch*>(member->linkBlock.get());
    if (block && block->blockInfo.IsSpecial()) {
      block->SetCreateAntidotesFlag(antidotes);
      block->Remove(DestroyType::NORMAL, /*remove_near_object=*/true, /*enable_effect=*/false,
                    /*enable_mission_effect=*/true, /*bIsItem=*/false);
    } else {
      member->linkBlock->Move(this, /*select_block=*/false, /*enable_effect=*/false);
    }
  }
}

void Cell::RemoveMatchBlocks() {
  const bool antidotes = CheckAntidotesInMatchList();
  int damage = 0;
  for (Cell* member : matchCellList) {
    auto* block = dynamic_cast<BlockMatch*>(member->linkBlock.get());
    if (!block) continue;
    // A protected cell loses nothing, so the protection has to end before the hit.
    member->SetProtection(false);
    member->DisableDrop(defaultDisableDropTime);
    // A cover that takes the hit spares the block beneath, which is then neither removed nor
    // counted against the boss.
    if (member->DirectRemoveLinkObject(DestroyType::NORMAL)) continue;

    if (block->CheckNearBoss()) damage += Define::VALUE::MATCH_DAMAGE;
    block->SetCreateAntidotesFlag(antidotes);
    block->Remove(DestroyType::NORMAL, /*remove_near_object=*/true, /*enable_effect=*/matchType == THREE,
                  /*enable_mission_effect=*/true, /*bIsItem=*/false);
  }
  // The damage is summed and dealt in one call: three removed members, two of them near the boss,
  // give 2 x MATCH_DAMAGE.
  if (BossBase* boss = GameStageManager::I()->boss; boss && damage > 0) boss->Damage(damage, false);
}

Vec2 Cell::GetMatchCellCenterPos() const {
  // Finds the middle of the bounding box, rounded down to a cell: x from 2 to 5 gives 7 / 2 = 3.
  // That cell need not belong to the match. With an empty list it is this cell.
  Point low = coord, high = coord;
  for (const Cell* member : matchCellList) {
    low = {std::min(low.x, member->coord.x), std::min(low.y, member->coord.y)};
    high = {std::max(high.x, member->coord.x), std::max(high.y, member->coord.y)};
  }
  return GameStageManager::I()->CellAt({(low.x + high.x) / 2, (low.y + high.y) / 2})->position();
}

}  // namespace Tumbleroo::Game
