/*
 * Reads the layouts of a chapter's pieces ahead of time and answers which piece holds a stage.
 * InitCurStage starts the list anew at each call, while the map by stage id grows until
 * ClearStage. The lookups read the map alone.
 */
#include "worldmap/map_stage_table.h"

#include "engine/scene/register.h"
#include "masterdata/data_manager.h"
#include "startup/userdata/master_lookups.h"
#include "worldmap/map_piece.h"

namespace Tumbleroo::OutGame {

using MapLayout::kPiecesPerChapter;
using MapLayout::kStagesPerChapter;

REGISTER_COMPONENT(MapTable, FIELDS(tableInfo_));

MapStageTable& MapStageTable::Instance() {
  static RunLocal<MapStageTable> table;
  return *table;
}

void MapStageTable::InitCurStage(int curstage) {
  MapStageTable& table = Instance();
  // Emptied before the checks, so an unknown stage leaves a count of 0 but keeps the stages
  // gathered earlier.
  table.mapStageTableInfoList_.clear();
  const std::optional<int> chapter = MasterLookups::ChapterOfStage(curstage);
  if (!chapter) return Log::Warning("Stage Data Is Null : {0}", curstage);
  // Rounds up, so a partly filled last chapter counts. If a chapter held 15 stages, 31 stages
  // would make 3 chapters.
  if (*chapter > (MasterLookups::StageCount() + kStagesPerChapter - 1) / kStagesPerChapter) return;

  for (int index = 0; index < kPiecesPerChapter; ++index) {
    const int pieceId = MapLayout::PieceId(*chapter, index);
    const auto stages = LoadMapPieceStageInfo(pieceId);
    if (!stages) continue;
    for (const MapLayout::StageInfo& stage : *stages) {
      const MapStageTableInfo record{MapLayout::StageId(*chapter, stage.stageIndexInChapter), pieceId};
      table.mapStageTableInfoList_.push_back(record);
      // An existing entry wins: reading a chapter twice leaves its entries in the map as they
      // were.
      if (!table.dicMapStageTableInfoByStageID_.emplace(record.stageID_, record).second)
        Log::Debug("Stage {0} is in the map's table already", record.stageID_);
    }
  }
}

void MapStageTable::ClearStage() { Instance().dicMapStageTableInfoByStageID_.clear(); }

bool MapStageTable::IsMapStageDefined(int stageID, int& mapID) {
  const auto& stages = Instance().dicMapStageTableInfoByStageID_;
  const auto found = stages.find(stageID);
  mapID = found != stages.end() ? found->second.mapID_ : 0;
  return found != stages.end();
}

bool MapStageTable::IsStageInMap(int stageID, int mapID) {
  int actual = 0;
  return IsMapStageDefined(stageID, actual) && actual == mapID;
}

std::optional<std::vector<MapLayout::StageInfo>> MapStageTable::LoadMapPieceStageInfo(int map_piece_id) {
  const std::string text = MapPiece::ReadMapPieceDataText(map_piece_id, /*tool_mode=*/false);
  // A layout without stages still gives a value, an empty vector, unlike a missing text.
  return text.empty() ? std::nullopt : std::optional(MapLayout::Parse(text).stages);
}

}  // namespace Tumbleroo::OutGame
