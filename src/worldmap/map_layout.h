#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/record.h"
#include "foundation/prelude.h"

/// How stages, pieces and chapters are numbered, and the text that says what lies on a piece (docs/world_map.md).
namespace Tumbleroo::OutGame::MapLayout {

inline constexpr int kStagesPerChapter = 20;
inline constexpr int kPiecesPerChapter = 3;
/// The map ends here, whatever the stage table holds.
inline constexpr int kMaxChapters = 106;

// Ids count from 1, indexes in a chapter from 0.
constexpr int StageId(int chapter, int index) { return (chapter - 1) * kStagesPerChapter + index + 1; }
constexpr int PieceId(int chapter, int index) { return (chapter - 1) * kPiecesPerChapter + index + 1; }

/// A stage past the table's end counts as lying in the last chapter.
int ChapterOf(int stageId);
/// The chapter of the player's last opened stage.
int ReachedChapter();
int LastShownChapter();

struct Position {
  double x = 0, y = 0;
  RECORD(Position, x, y);

  operator Vec2() const { return {x, y}; }
};

struct StageInfo {
  int stageIndexInChapter = 0;
  Position localPos;
  /// The dots that lead to the next stage, relative to this one's button.
  std::vector<Position> pathLocalPosList;
  RECORD(StageInfo, stageIndexInChapter, localPos, pathLocalPosList);
};

struct MapDecorObjectInfo {
  std::string path;
  Position localPos;
  RECORD(MapDecorObjectInfo, path, localPos);
};

struct Layout {
  std::vector<StageInfo> stages;
  std::vector<MapDecorObjectInfo> decor;
  /// Empty when all was read. Otherwise the lists hold what came before the fault.
  std::string problem;
};

Layout Parse(std::string_view text);

}  // namespace Tumbleroo::OutGame::MapLayout
