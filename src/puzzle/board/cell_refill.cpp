// What a creation cell makes.
#include "foundation/corvane/util.h"
#include "puzzle/blocks/block_kinds.h"
#include "puzzle/board/game_stage_manager.h"
#include "puzzle/director/game_manager.h"

namespace Tumbleroo::Game {
namespace {

/// So one cell makes a colour three times in a row at most.
constexpr int kMaxColorRepeats = 2;
/// Enough that a colour which lines up nothing is all but always found, when there is one.
constexpr int kMostColorDraws = 50;

}  // namespace

void Cell::Update_CreateBlock() {
  if (linkBlock || disableDrop || IsLock() || !*enableCreateBlock) return;

  GameManager& game = *GameManager::I();
  if (game.enableCreateCharacterPieceBlock) {
    CreateBlock(BlockInfo(BlockInfo::Type::CHARACTER_PIECE), positionAbove());
    return game.EnableCreateCharacterPieceBlock(false);
  }
  if (TryCreateMaterialBlock() || TryCreateExtraBlock()) return;
  if (cellInfo.independent) _createSameBlockTypeCount = 0;
  CreateBlock(BlockInfo(DrawColor()), positionAbove());
}

bool Cell::TryCreateMaterialBlock() {
  GameManager& game = *GameManager::I();
  const MissionInfo& mission = GameStageManager::I()->stageInfo.missionInfo;
  if (mission.missioinType != MissionInfo::MissionType::DROP) return false;
  if (!game.enableCreateMaterialBlock || !cellInfo.dropMaterialBlock) return false;

  const int onBoard = *BlockMaterial::totalCount;
  const bool needed = mission.endlessDrop || onBoard < game.missionBoard->missionBoardInfo.remainCount;
  if (onBoard >= mission.limitValue || !needed) return false;
  CreateBlock(BlockInfo(BlockInfo::Type::MATERIAL), positionAbove());
  game.EnableCreateDropBlock(false);
  return true;
}

bool Cell::TryCreateExtraBlock() {
  if (!cellInfo.createExtraBlock || std::ssize(createExtraBlockList) >= cellInfo.createExtraBlocklimitCount)
    return false;
  for (const auto& extra : cellInfo.createExtraBlockInfoList) {
    if (extra.prob <= static_cast<int>(Corvane::Util::GetPercent())) continue;
    createExtraBlockList.push_back(CreateBlock(MakeExtraBlockInfo(extra), positionAbove()));
    createPortal->PlayAnimation();
    return true;
  }
  return false;
}

BlockInfo Cell::MakeExtraBlockInfo(const CellInfo::CreateExtraBlockInfo& extra) {
  using Extra = CellInfo::CreateExtraBlockInfo::Type;
  using Special = BlockInfo::Special;
  if (extra.type == Extra::RAINBOW) return BlockInfo(BlockInfo::Type::RAINBOW);
  if (extra.type == Extra::POISON_MUSHROOM) return BlockInfo(BlockInfo::Type::POISON_MUSHROOM);

  BlockInfo block(DrawColor());
  switch (extra.type) {
    case Extra::LINE: block.special = Corvane::Util::GetPercent() < 50 ? Special::HORIZONTAL : Special::VERTICAL; break;
    case Extra::BIG: block.special = Special::BIG; break;
    case Extra::BUTTERFLY: block.special = Special::BUTTERFLY; break;
    case Extra::BLOCK_ROCKS:
      block.rocksFlag = true;
      block.rocksCursor = extra.blockRocksCursor;
      break;
    default: break;
  }
  return block;
}

const Cell* Cell::SettlingCell() const {
  // The blocks below it in its run settle first; the new one comes to rest on top of them.
  std::vector<const Cell*> run;
  int held = 0;
  for (const Cell* below = this; below && !below->IsLock(); below = below->bottomCell()) {
    run.push_back(below);
    if (below->linkBlock) ++held;
  }
  return std::ssize(run) > held ? run[std::ssize(run) - held - 1] : nullptr;
}

BlockInfo::Type Cell::DrawColor() {
  const CreateMatchBlockInfo& table =
      cellInfo.independent ? cellInfo.createMatchBlockInfo : GameStageManager::I()->stageInfo.createMatchBlockInfo;
  const bool mustChange = _createSameBlockTypeCount >= kMaxColorRepeats && table.CanGiveOtherThan(_createBlockType);
  // While the stage starts, the board that the player first moves on holds no match that the player did not make:
  // a new block takes a colour that lines up nothing where it will settle.
  const bool starting = GameManager::I()->state == GameManager::State::START;
  const Cell* landing = starting ? SettlingCell() : nullptr;
  const auto refused = [&](BlockInfo::Type color) {
    return (mustChange && color == _createBlockType) ||
           (landing && GameStageManager::I()->MatchesWhenSettled(color, landing->coord));
  };
  BlockInfo::Type color = table.GetBlockType();
  for (int draws = 1; refused(color) && draws < kMostColorDraws; ++draws) color = table.GetBlockType();
  while (mustChange && color == _createBlockType) color = table.GetBlockType();

  _createSameBlockTypeCount = color == _createBlockType ? _createSameBlockTypeCount + 1 : 0;
  _createBlockType = color;
  return color;
}

}  // namespace Tumbleroo::Game
