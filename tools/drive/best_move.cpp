// The players of the driver. The greedy one values the cells that each move would clear for the mission, the fair one
// takes the biggest match or special, the casual one any match; none looks further than the move.
#include "drive/stage_play.h"
#include "puzzle/board/game_stage_manager.h"
#include "puzzle/objects/devices/collectors.h"

namespace drive {
namespace {

using namespace Tumbleroo;
using namespace Tumbleroo::Game;
using Mission = MissionInfo::MissionType;
using Special = BlockInfo::Special;

/// What one hit on something that the mission counts is worth, against 1 for any cleared block.
constexpr float kGoal = 12;
constexpr float kObstacle = 2;
/// Low moves stir up more of the board.
constexpr float kPerRow = 0.15f;
constexpr float kSpecialPair = 90;

/// What a match is worth for the special that it leaves.
const std::map<MatchType, float> kMade{{MatchType::SQUARE, 12}, {MatchType::COLUMN, 14}, {MatchType::ROW, 14},
                                       {MatchType::CROSS, 18},  {MatchType::FIVE, 45},   {MatchType::BENEFIT, 70}};

GameStageManager& Board() { return *GameStageManager::I(); }

float CountAround(const Cell& cell, const auto& test) {
  return static_cast<float>(std::ranges::count_if(cell.nearCells(), [&](Cell* near) { return near && test(*near); }));
}

/// For what is hit in its own cell and from beside it.
float HitsOn(const Cell& cell, eBlockKind kind) {
  const auto holds = [kind](const Cell& any) {
    return (any.linkDummy && any.linkDummy->dummyInfo.blockKind() == kind) ||
           (any.linkFront && any.linkFront->frontInfo.blockKind() == kind) ||
           (any.linkSkin && any.linkSkin->skinInfo.blockKind() == kind);
  };
  return holds(cell) ? 1 : CountAround(cell, holds);
}

bool Has(const Cell& cell, BackInfo::Type back) { return cell.linkBack && cell.linkBack->backInfo.type == back; }

/// Whether a material would fall through the cell, portals included.
bool IsUnderMaterial(const Cell& cell) {
  for (const Cell* from : Board().cellList.list) {
    if (!from->linkBlock || from->linkBlock->blockInfo.type != BlockInfo::Type::MATERIAL) continue;
    for (size_t steps = 0; from && !from->IsEmpty() && steps < AllCoords().size(); ++steps) {
      const CellInfo::PortalInfo& portal = from->cellInfo.portalInfoIn;
      from = portal.Exists() ? Board().CellAt(portal.linkCoord) : from->bottomCell();
      if (from == &cell) return true;
    }
  }
  return false;
}

bool IsCollected(BlockInfo::Type color) {
  const auto wants = [color](const auto& devices) {
    return devices.contains(color) && devices.at(color) && devices.at(color)->remainCount > 0;
  };
  return wants(Board().animalBoxDic) || wants(Board().animalLockDic);
}

/// For each mission, the hits on its goal when the block of that colour is cleared from the cell.
using Aim = float (*)(const Cell&, BlockInfo::Type);
const std::map<Mission, Aim> kAims{
    {Mission::DROP, [](const Cell& cell, auto) -> float { return IsUnderMaterial(cell); }},
    {Mission::COLLECTION, [](const Cell&, auto color) -> float { return IsCollected(color) ? 0.5f : 0; }},
    {Mission::REMOVE_POISON, [](const Cell& cell, auto) -> float { return Has(cell, BackInfo::Type::POISON); }},
    {Mission::FIND,
     [](const Cell& cell, auto) -> float {
       return Has(cell, BackInfo::Type::POISON) ? cell.linkHiding ? 1 : 0.5f : 0;
     }},
    {Mission::REMOVE_HYPNOSIS, [](const Cell& cell, auto) { return HitsOn(cell, eBlockKind::Hypnosis); }},
    {Mission::HIT_BOSS,
     [](const Cell& cell, auto) {
       return cell.linkBoss ? 2 : std::min(CountAround(cell, [](Cell& near) { return !!near.linkBoss; }), 1.0f);
     }},
    {Mission::FIND_ICE,
     [](const Cell& cell, auto) {
       return HitsOn(cell, eBlockKind::BlockMaterial) + HitsOn(cell, eBlockKind::Ice) / 4;
     }},
    {Mission::RESCUE_EGG_WORKER, [](const Cell& cell, auto) { return HitsOn(cell, eBlockKind::EggWorker); }},
    {Mission::REMOVE_HAY, [](const Cell& cell, auto) { return HitsOn(cell, eBlockKind::Hay); }},
    {Mission::REMOVE_ICE, [](const Cell& cell, auto) { return HitsOn(cell, eBlockKind::Ice); }},
    {Mission::SPREAD_ANTIDOTES, [](const Cell& cell, auto) -> float { return !Has(cell, BackInfo::Type::ANTIDOTES); }},
};

/// The cells that a move clears, each with the colour that it would hold by then.
class Clearing {
 public:
  void Add(const Cell* cell, const BlockInfo& block) {
    if (!cell || cell->IsEmpty() || !cleared_.emplace(std::pair(cell->coord.x, cell->coord.y), block.type).second)
      return;
    if (block.special == Special::BUTTERFLY) extra_ += kGoal;
    if (block.special == Special::NONE) return;
    for (const Cell* other : Board().cellList.list) {
      const int dx = std::abs(other->coord.x - cell->coord.x), dy = std::abs(other->coord.y - cell->coord.y);
      const int reach = block.special == Special::BIG ? 2 : 1;
      const bool inLine = block.special == Special::VERTICAL ? dx == 0 : dy == 0;
      if (block.IsLineSpecial() ? inLine : dx + dy <= reach) Add(other);
    }
  }
  void Add(const Cell* cell) { Add(cell, cell->linkBlock ? cell->linkBlock->blockInfo : BlockInfo()); }

  /// What a fair player sees: the size of it all.
  float Size() const { return extra_ + static_cast<float>(cleared_.size()); }

  float Worth() const {
    const Mission mission = Board().stageInfo.missionInfo.missioinType;
    float blocks = extra_, hits = 0;
    bool touchesAntidote = false;
    for (const auto& [at, color] : cleared_) {
      const Cell& cell = *Board().CellAt({at.first, at.second});
      const auto isObstacle = [](const Cell& any) { return any.IsCovered() || any.linkDummy; };
      blocks += 1 + kPerRow * static_cast<float>(at.second) + kObstacle * CountAround(cell, isObstacle);
      if (kAims.contains(mission)) hits += kAims.at(mission)(cell, color);
      touchesAntidote |= Has(cell, BackInfo::Type::ANTIDOTES);
    }
    return blocks + (mission == Mission::SPREAD_ANTIDOTES && !touchesAntidote ? 0 : kGoal * hits);
  }

 private:
  std::map<std::pair<int, int>, BlockInfo::Type> cleared_;
  float extra_ = 0;
};

/// Adds the match that the block of `from` would make on `to`, and gives the worth of the special that it leaves.
float AddMatch(Cell& from, Cell& to, Clearing& clearing) {
  using enum MatchType;
  HintInfo hint;
  for (const MatchType type : {BENEFIT, FIVE, CROSS, COLUMN, ROW, SQUARE, THREE}) {
    if (!from.CheckEnableMatch(&to, type, hint)) continue;
    clearing.Add(&to, from.linkBlock->blockInfo);
    for (const Cell* member : hint.enableMatchCellList) {
      if (member != &from) clearing.Add(member);
    }
    return type == THREE ? 0 : kMade.at(type);
  }
  return 0;
}

/// 0 for a swap that does nothing. `aimed` weighs what the move does for the mission; otherwise only its size counts.
float WorthOf(Cell& from, Cell& to, bool aimed) {
  if (from.IsLock() || to.IsLock() || !from.linkBlock || !to.linkBlock) return 0;
  const BlockInfo &moved = from.linkBlock->blockInfo, &other = to.linkBlock->blockInfo;
  if (moved.IsSpecial() && other.IsSpecial()) return kSpecialPair;

  Clearing clearing;
  if (moved.type == BlockInfo::Type::RAINBOW && other.IsMatchBlock()) {
    for (const Cell* cell : Board().cellList.list) {
      if (cell->linkBlock && cell->linkBlock->blockInfo.type == other.type) clearing.Add(cell);
    }
    return aimed ? clearing.Worth() : clearing.Size();
  }
  const float made = AddMatch(from, to, clearing) + AddMatch(to, from, clearing);
  return made + (aimed ? clearing.Worth() : clearing.Size());
}

/// Every swap that does something, with its worth, in the order of the cells.
std::vector<std::pair<Move, float>> Moves(bool aimed) {
  std::vector<std::pair<Move, float>> moves;
  for (const Point at : AllCoords()) {
    Cell* const from = Board().CellAt(at);
    if (!from) continue;
    for (Cell* to : from->nearCells()) {
      if (!to) continue;
      if (const float worth = WorthOf(*from, *to, aimed); worth > 0) moves.push_back({{at, to->coord}, worth});
    }
  }
  return moves;
}

}  // namespace

std::optional<Move> BestMove() {
  std::optional<Move> best;
  float most = 0;
  for (const auto& [move, worth] : Moves(true)) {
    if (worth <= most) continue;
    most = worth;
    best = move;
  }
  return best;
}

std::optional<Move> ChooseMove(Player player, engine::RandomGenerator& chance) {
  if (player == Player::Greedy) return BestMove();
  std::vector<std::pair<Move, float>> moves = Moves(false);
  if (moves.empty()) return std::nullopt;
  if (player == Player::Fair) {
    // A person sees the biggest, not which of two equal ones lies first.
    const float most = std::ranges::max(moves, {}, [](const auto& move) { return move.second; }).second;
    std::erase_if(moves, [most](const auto& move) { return move.second < most; });
  }
  return chance.Pick(moves).first;
}

}  // namespace drive
