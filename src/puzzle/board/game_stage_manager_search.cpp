// The searches for matches and moves, and the shuffles.
#include "puzzle/board/game_stage_manager.h"
#include "puzzle/pooled.h"

namespace Tumbleroo::Game {
namespace {

using enum MatchType;

// Both searches walk this from the front, so a cell claimed by an earlier shape is no longer tried
// for a later one, and the first move found is of the worthiest type.
constexpr std::array kTypesByWorth{BENEFIT, FIVE, CROSS, COLUMN, ROW, SQUARE, THREE};
constexpr int kMaxShuffleAttempts = 200;
constexpr int kSmallestMatch = 3;

/// Each goes in before one that is already there, so the first always ends up last.
std::vector<Cell*> RandomOrder(std::span<Cell* const> cells) {
  std::vector<Cell*> order;
  for (Cell* cell : cells) order.insert(order.begin() + Random::Range(0, static_cast<int>(order.size())), cell);
  return order;
}

void ExchangeBlocks(Cell& first, Cell& second) {
  BlockBase* fromFirst = first.linkBlock;
  BlockBase* fromSecond = second.linkBlock;
  // The second cell is emptied first, so that at no moment are two cells linked to the same block.
  second.SetLinkBlock(nullptr);
  first.SetLinkBlock(fromSecond);
  second.SetLinkBlock(fromFirst);
}

/// Exchanges each cell's block, in a random order, with that of the first other cell that `suits`.
void Mix(std::span<Cell* const> cells, const auto& suits) {
  // Only the visiting order is random; partners are sought in the order of `cells`. A block may be
  // moved several times, and a cell without a fitting partner keeps its block for that turn.
  for (Cell* cell : RandomOrder(cells)) {
    const auto partner =
        std::ranges::find_if(cells, [&](Cell* other) { return other != cell && suits(*cell, *other); });
    if (partner != cells.end()) ExchangeBlocks(*cell, **partner);
  }
}

void FlyToCells(std::span<Cell* const> cells) {
  // The links have already been exchanged, so each block flies to the cell that it now belongs to.
  // Each cell here needs a block.
  for (const Cell* cell : cells) cell->linkBlock->Shuffle(cell->position());
  PlayFx("gem-shuffle02");
}

}  // namespace

void GameStageManager::BeginSearch() {
  std::ranges::stable_sort(cellList.list, [](Cell* a, Cell* b) { return Cell::SortComparer::Compare(*a, *b) < 0; });
  // Marks from an earlier search would make `CheckMatch` pass over their cells, so every search
  // starts by clearing them. Results that are still needed must be read before the next search.
  for (Cell* cell : cellList.list) cell->InitMatchValue();
}

int GameStageManager::CheckMatch() {
  BeginSearch();
  bool found = false;
  for (const MatchType type : kTypesByWorth) {
    for (Cell* cell : cellList.list) {
      if (!cell->matchBenchmarkCell && cell->CheckMatch(type)) found = true;
    }
  }
  return found;
}

bool GameStageManager::CheckEnableMatch(HintInfo& hint_info) {
  hint_info.Init();
  BeginSearch();
  for (const MatchType type : kTypesByWorth) {
    for (Cell* cell : cellList.list) {
      if (cell->CheckEnableMatch(type, hint_info)) return true;
    }
  }
  // Special pairs are tried only when no ordinary match can be made.
  return std::ranges::any_of(cellList.list, [&](Cell* cell) { return cell->CheckEnableSpecialMatch(hint_info); });
}

bool GameStageManager::CheckEnableMatch() {
  HintInfo unused;
  return CheckEnableMatch(unused);
}

std::vector<Cell*> GameStageManager::ShuffleCells() const {
  return FindCells(
      [](const Cell& cell) { return !cell.IsCovered() && cell.linkBlock && cell.linkBlock->blockInfo.IsPlain(); });
}

bool GameStageManager::CheckEnableShuffleBlock() const { return CheckEnableShuffleBlock(ShuffleCells()); }

bool GameStageManager::CheckEnableShuffleBlock(CellSpan shuffle_cell_list) {
  HintInfo unused;
  for (const Cell* cell : shuffle_cell_list) {
    for (Cell* near : cell->nearCells()) {
      if (!near || !near->CheckEnableShuffle()) continue;
      const auto makesMatch = [&](const Cell* other) { return other != cell && near->CheckEnableMatch(other, unused); };
      if (std::ranges::any_of(shuffle_cell_list, makesMatch)) return true;
    }
  }

  // No neighbour settled it, so colours are merely counted: three red blocks are enough even when
  // their cells lie far apart. The answer is therefore an estimate.
  if (std::ranges::none_of(shuffle_cell_list, [](const Cell* cell) { return cell->CheckEnableShuffle(); }))
    return false;
  return std::ranges::any_of(BlockInfo::kColors, [&](BlockInfo::Type color) {
    const auto colorOf = [](const Cell* cell) { return cell->linkBlock->blockInfo.type; };
    return std::ranges::count(shuffle_cell_list, color, colorOf) >= kSmallestMatch;
  });
}

void GameStageManager::ShuffleBlock(bool fake_) {
  if (cellList.list.empty()) return;
  fake_ ? FakeShuffleBlock(ShuffleCells()) : ShuffleBlock(ShuffleCells());
}

void GameStageManager::ShuffleBlock(CellSpan shuffle_cell_list) {
  std::vector<BlockBase*> before;
  for (const Cell* cell : shuffle_cell_list) before.push_back(cell->linkBlock);

  HintInfo unused;
  // Judges one exchange against the board of that moment. Later exchanges can still create a
  // match, which is why every attempt ends with a full search.
  const auto makesNoMatch = [&](Cell& a, Cell& b) {
    return !a.CheckEnableMatch(&b, unused) && !b.CheckEnableMatch(&a, unused);
  };
  shuffleFailed = true;
  // Each attempt mixes the result of the one before, not the original order.
  for (int attempt = 0; shuffleFailed && attempt < kMaxShuffleAttempts; ++attempt) {
    Mix(shuffle_cell_list, makesNoMatch);
    shuffleFailed = !CheckEnableMatch() || CheckMatch();
  }
  // Until here only links have changed; no block has been sent flying.
  if (!shuffleFailed) return FlyToCells(shuffle_cell_list);

  // All cells are emptied before any gets its old block back, so no block is linked twice on the
  // way.
  for (Cell* cell : shuffle_cell_list) cell->SetLinkBlock(nullptr);
  for (size_t i = 0; i < before.size(); ++i) shuffle_cell_list[i]->SetLinkBlock(before[i]);
  BeginSearch();  // Forgets the matches of the last attempt.
}

void GameStageManager::FakeShuffleBlock(CellSpan shuffle_cell_list) {
  Mix(shuffle_cell_list, [](const Cell&, const Cell&) { return true; });
  FlyToCells(shuffle_cell_list);
}

}  // namespace Tumbleroo::Game
