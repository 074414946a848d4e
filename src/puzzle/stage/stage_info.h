#pragma once

#include <array>
#include <string>
#include <vector>

#include "puzzle/stage/layer_infos.h"

// What a stage file says about the stage as a whole. The field names are the file's keys.
namespace Tumbleroo::Game {

ENUM(BossAbility, NONE, ANGRY_HEAL, ANGRY_SHIELD);
ENUM(MaterialType, NONE, HAMMER, ROPE, LUMBER, PAINT, GOLDBAR, BRICK, SHOVEL, NOSHIE);

/// What the player has to do.
struct MissionInfo {
  NESTED_ENUM(MissionType, SCORE, DROP, COLLECTION, REMOVE_POISON, FIND, REMOVE_HYPNOSIS, HIT_BOSS, FIND_ICE,
              RESCUE_EGG_WORKER, REMOVE_HAY, REMOVE_ICE, SPREAD_ANTIDOTES);

  struct BlockData {
    BlockInfo::Type type = BlockInfo::Type::NONE;
    int count = 0;
    RECORD(BlockData, type, count);
  };

  MissionType missioinType = MissionType::SCORE;
  /// `DROP`: the most materials on the board at once, and whether more come than are still needed.
  int limitValue = 0;
  bool endlessDrop = false;
  /// The blocks that the animal boxes collect.
  std::vector<BlockData> blockDataList;
  /// `FIND`: the blueprints of one, two and three cells a side.
  std::vector<int> addMaterialCount{0, 0, 0};
  int bossHp = 0, bossActionTurn = 3;
  BossAbility bossAbility = BossAbility::NONE;
  MaterialType materialType = MaterialType::NONE;
  /// The score to reach, or the number of things to clear.
  int goalValue = 1;
  RECORD(MissionInfo, missioinType, limitValue, endlessDrop, blockDataList, addMaterialCount, bossHp, bossActionTurn,
         bossAbility, materialType, goalValue);

  void Init() { *this = {.endlessDrop = endlessDrop}; }
  MissionInfo Clone() const { return *this; }

  static eStageKind GetStageKind(MissionType type);
  eStageKind GetStageKind() const { return GetStageKind(missioinType); }
  eStageKind stageKind() const { return GetStageKind(); }
  /// The kind of the thing that is counted.
  static eBlockKind GetBlockKind(MissionType type);
  static std::string GetId(MissionType type) { return EnumName(GetStageKind(type)); }
  std::string missionId() const { return GetId(missioinType); }
  static bool IsMaterialMission(eStageKind kind);
  bool IsMaterialMission() const { return IsMaterialMission(stageKind()); }
  bool isMaterialMission() const { return IsMaterialMission(); }
};

struct FrontSpiderWebInfo {
  /// The number of webs that the spiders keep on the board; 0 means no spiders.
  int limitCount = 0;
  bool enablePriority = false;
  /// Where they may spin; empty means anywhere.
  std::vector<Point> areaPointList;
  RECORD(FrontSpiderWebInfo, limitCount, enablePriority, areaPointList);
};

struct DummyTurretInfo {
  /// Where turrets may shoot; empty means anywhere.
  std::vector<Point> areaPointList;
  RECORD(DummyTurretInfo, areaPointList);
};

struct StageInfo {
  static constexpr int xCellCount = 11, yCellCount = 11;

  /// Bronze, silver and gold.
  std::vector<int> medalScores{0, 0, 0};
  int turn = 60;
  /// Every free cell gets a random block at the start.
  bool startFillBlock = true;
  bool alignToCenter = false;
  MissionInfo missionInfo;
  CreateMatchBlockInfo createMatchBlockInfo;
  FrontSpiderWebInfo frontSpiderWebInfo;
  DummyTurretInfo dummyTurretInfo;
  RECORD(StageInfo, medalScores, turn, startFillBlock, alignToCenter, missionInfo, createMatchBlockInfo,
         frontSpiderWebInfo, dummyTurretInfo);

  void Init();
  StageInfo Clone() const { return *this; }
  static constexpr bool IsOnGrid(Point at) { return at.x >= 0 && at.x < xCellCount && at.y >= 0 && at.y < yCellCount; }
};

/// One `T` for each place on the grid, as `grid[x][y]`.
template <class T>
using CellGrid = std::array<std::array<T, StageInfo::yCellCount>, StageInfo::xCellCount>;

/// Every place on the grid, column by column.
const std::vector<Point>& AllCoords();

}  // namespace Tumbleroo::Game
