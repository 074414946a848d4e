#pragma once

#include <filesystem>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/templates.h"
#include "worldmap/map_layout.h"

namespace engine {
class Sprite;
}

namespace Tumbleroo::OutGame {

class MapStageInfo;
class uRestorableMapBuilding;

/// One screen-high slice of the world map. It fills itself from its layout text, once, as soon as the stage records of
/// its chapter are there.
class MapPiece : public Component {
  COMPONENT(MapPiece, Component)
  NESTED_ENUM(LoadState, WAIT, LOADING, COMPLETE);

  using Position = MapLayout::Position;
  using StageInfo = MapLayout::StageInfo;
  using MapDecorObjectInfo = MapLayout::MapDecorObjectInfo;

  /// A piece in tool mode reads the source file of its layout, and only when `LoadData` is called.
  void Init(int chapter_id, int index_in_chapter, int map_piece_id, bool tool_mode);
  void LoadData();
  /// Refreshes the stage buttons and buildings from the user data.
  void UpdateData();
  void ReloadFriendCharacters();

  int GetChapterID() const { return chapterId; }
  MapStageInfo* GetMapStageObject_byStageID(int stageId) const;
  MapStageInfo* GetMapStageObject_byIndex(int index) const { return mapStageInfoList.at(index); }

  void RemoveStageObject(MapStageInfo& button);
  void RemoveMapDecorObject(Object& decor);
  void RemoveAllStageObject();
  void RemoveAllMapDecorObject();
  void RemoveAllObject();

  /// The user data holds the server's records of a reached chapter, or the empty ones of a later chapter.
  static bool HasRecords(int chapter);
  /// Empty when there is none.
  static std::string ReadMapPieceDataText(int map_piece_id, bool tool_mode);
  /// From the project's folder.
  static std::filesystem::path GetMapPieceFilePath(int map_piece_id);

  Ref<Object> stageInfoRoot, decorObjectRoot;
  int chapterId = 0, mapPieceId = 0, indexInChapter = 0;
  bool isloadData = false, createStageInfoEnd = false, createMapDecorObjectEnd = false;
  std::vector<Ref<MapStageInfo>> mapStageInfoList;
  std::vector<Ref<Object>> mapDecorObjectList;
  std::vector<Ref<uRestorableMapBuilding>> restorableBuildingList;

 protected:
  void OnFrame() override;

 private:
  void CreateStageButton(const StageInfo& entry, int rewardStage);
  void CreateDecorFrom(std::vector<MapDecorObjectInfo> entries, size_t next);
  void CreateDecorObject(const MapDecorObjectInfo& entry);

  TemplateRef mapStageInfoTemplate, stagePathObjectTemplate;
  Ref<Sprite> bgTexture;
  bool _toolMode = false;
};

/// Marks the parent of a piece's decor.
class uMapDecorObjectRoot : public Component {
  COMPONENT(uMapDecorObjectRoot, Component)
};

}  // namespace Tumbleroo::OutGame
