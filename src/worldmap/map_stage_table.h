#pragma once

#include <map>
#include <optional>
#include <vector>

#include "engine/scene/component.h"
#include "worldmap/map_layout.h"

namespace Tumbleroo::OutGame {

struct MapStageTableInfo {
  int stageID_ = 0;
  int mapID_ = 0;
};

/// Knows on which map piece a stage lies, before any piece exists, for the chapters read since the last `ClearStage`.
class MapStageTable {
 public:
  /// Adds the chapter of that stage.
  static void InitCurStage(int curstage);
  static void ClearStage();

  /// `mapID` is the piece's id, or 0 for an unknown stage.
  static bool IsMapStageDefined(int stageID, int& mapID);
  static bool IsStageInMap(int stageID, int mapID);
  /// The stages of the chapter that was read last.
  static int GetMapStageCount() { return static_cast<int>(Instance().mapStageTableInfoList_.size()); }
  /// Nothing when the piece has no layout text.
  static std::optional<std::vector<MapLayout::StageInfo>> LoadMapPieceStageInfo(int map_piece_id);

 private:
  static MapStageTable& Instance();

  std::vector<MapStageTableInfo> mapStageTableInfoList_;
  std::map<int, MapStageTableInfo> dicMapStageTableInfoByStageID_;
};

struct MapTableInfo {
  int mapID_ = 0;
  RECORD(MapTableInfo, mapID_);
};

/// A list of pieces that a scene can carry for tools. The game itself goes by the stage table.
class MapTable : public Component {
  COMPONENT(MapTable, Component)

  static Ref<MapTable> Instance() { return instance_; }
  int GetMapCount() const { return static_cast<int>(tableInfo_.size()); }

  std::vector<MapTableInfo> tableInfo_;

 protected:
  void OnCreate() override { instance_ = this; }

 private:
  static inline Ref<MapTable> instance_;
};

}  // namespace Tumbleroo::OutGame
