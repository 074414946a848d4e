/*
 * Fills one piece of the world map with stage buttons, the dots between them and decor, all read
 * from a layout text. Init only sets the numbers and the background; OnFrame then waits until the
 * chapter's records exist and calls LoadData. Buttons are made in one go, decor one by one through
 * delayed calls, and a flag for each tells others when it is complete. The lists of buttons, decor
 * and buildings must match the living objects, so removal goes through the methods that update
 * them.
 */
#include "worldmap/map_piece.h"

#include "engine/io/files.h"
#include "engine/render/sprite.h"
#include "engine/scene/register.h"
#include "foundation/resources/resource_manager.h"
#include "masterdata/data_manager.h"
#include "startup/userdata/user_info_manager.h"
#include "worldmap/map_chapter_lock.h"
#include "worldmap/map_stage_info.h"
#include "worldmap/village/restorable_building.h"

namespace Tumbleroo::OutGame {
namespace {

/// Decor is made one object at a time, so that filling a piece does not stall a frame.
constexpr float kDecorInterval = 0.1f;
constexpr const char* kClearRewardMark = "QVR/Prefabs/Map/StageClearRewardIcon";

std::string LayoutName(int pieceId) { return Format("MapPiece{0:0000}", pieceId); }

/// The first stage with a clear reward that the player has not passed; 0 when there is none.
int NextRewardStage() {
  for (const MST_CLEAR_REWARD& row : DataManager::GetMST_CLEAR_REWARDs()) {
    // The rows are taken in table order, so "first" relies on ascending stages. With rows 10, 20
    // and 30, a last opened stage of 20 gives 20, and 21 gives 30.
    if (row.stage >= CurrentUser().stageInfo_.lastOpenedStageID_) return row.stage;
  }
  return 0;
}

}  // namespace

REGISTER_COMPONENT(uMapDecorObjectRoot);
REGISTER_COMPONENT(MapPiece,
                   FIELDS(mapStageInfoTemplate, stagePathObjectTemplate, stageInfoRoot, decorObjectRoot, bgTexture));

void MapPiece::Init(int chapter_id, int index_in_chapter, int map_piece_id, bool tool_mode) {
  chapterId = chapter_id;
  indexInChapter = index_in_chapter;
  mapPieceId = map_piece_id;
  _toolMode = tool_mode;
  // Indexes 0, 1 and 2 become a, b and c, so the second piece of chapter 12 loads "m012_b".
  const std::string letter(1, static_cast<char>('a' + indexInChapter));
  bgTexture->sprite = ResourceManager::Instance->LoadMapBGTexture(Format("m{0:000}_{1}", chapterId, letter));
  object().name = Format("MapPiece_{0:0000}", mapPieceId);
}

bool MapPiece::HasRecords(int chapter) {
  const UserStageInfo& stages = CurrentUser().stageInfo_;
  const bool reached = chapter <= MapLayout::ReachedChapter();
  // For a reached chapter, records made by the client do not count: the piece waits for those from
  // the server.
  return (reached ? stages.chapterIdList_RecievedByServer : stages.chapterIdList_MadeByClient).contains(chapter);
}

void MapPiece::OnFrame() {
  if (!_toolMode && !isloadData && HasRecords(chapterId)) LoadData();
}

std::filesystem::path MapPiece::GetMapPieceFilePath(int map_piece_id) {
  return "content/resources/Common/Prefabs/Map/" + LayoutName(map_piece_id) + ".txt";
}

std::string MapPiece::ReadMapPieceDataText(int map_piece_id, bool tool_mode) {
  if (tool_mode) return Files::Read(GetMapPieceFilePath(map_piece_id)).value_or("");
  // A missing text becomes an empty one, which the parser reports as a problem. The piece is then
  // logged as faulty and finishes without content.
  return ResourceManager::Instance->LoadMapText(LayoutName(map_piece_id)).value_or("");
}

// A faulty text leaves the piece with what could be read, since the main menu waits for every piece to finish.
void MapPiece::LoadData() {
  if (std::exchange(isloadData, true)) return;
  MapLayout::Layout layout = MapLayout::Parse(ReadMapPieceDataText(mapPieceId, _toolMode));
  if (!layout.problem.empty()) Log::Error("The layout of {0} is faulty: {1}", object().name, layout.problem);

  // A decor call still pending from before would add objects to the lists that are emptied next.
  CancelCalls();
  RemoveAllObject();
  createStageInfoEnd = createMapDecorObjectEnd = false;
  const int rewardStage = NextRewardStage();
  for (const StageInfo& entry : layout.stages) CreateStageButton(entry, rewardStage);
  createStageInfoEnd = true;
  CreateDecorFrom(std::move(layout.decor), 0);
}

void MapPiece::CreateStageButton(const StageInfo& entry, int rewardStage) {
  auto& button = mapStageInfoTemplate.Instantiate(stageInfoRoot).Require<MapStageInfo>();
  button.object().position = entry.localPos;
  button.SetInfo(*this, entry.stageIndexInChapter);
  button.Init();
  button.UpdateOpenState();
  if (button.stageId == rewardStage) Templates::Instantiate(kClearRewardMark, &button.object());
  mapStageInfoList.push_back(&button);

  for (const Position& position : entry.pathLocalPosList) {
    // The dots hang under the button's own path root, because their positions are relative to the
    // button.
    auto& dot = stagePathObjectTemplate.Instantiate(button.stagePathRoot).Require<uStagePathObject>();
    dot.object().position = position;
    dot.SetParentStage(&button);
    button.stagePathObjectList.push_back(&dot);
  }
}

// Delayed calls rather than a routine: they go on when the piece is scrolled out of sight.
void MapPiece::CreateDecorFrom(std::vector<MapDecorObjectInfo> entries, size_t next) {
  // The flag is set by the call after the last entry: with three entries, made at 0, 0.1 and 0.2
  // seconds, at about 0.3. An empty list is complete at once.
  createMapDecorObjectEnd = next == entries.size();
  if (createMapDecorObjectEnd) return;
  // An entry that throws is logged and skipped. Otherwise the chain would break here and the piece
  // would never count as complete.
  try {
    CreateDecorObject(entries[next]);
  } catch (const std::exception& error) {
    Log::Error("{0} cannot set up its decor \"{1}\": {2}", object().name, entries[next].path, error.what());
  }
  CallAfter(kDecorInterval, [this, entries = std::move(entries), next] { CreateDecorFrom(entries, next + 1); });
}

void MapPiece::CreateDecorObject(const MapDecorObjectInfo& entry) {
  const std::string name = std::filesystem::path(entry.path).stem();
  // A path that ends in a slash has no file name and is passed over silently, whereas an empty
  // path goes on to the error below.
  if (name.empty() && !entry.path.empty()) return;
  const Object* source = name.empty() ? nullptr : ResourceManager::Instance->LoadMapDecorObjectTemplate(name);
  if (!source) return Log::Error("{0} has no template for its decor \"{1}\"", object().name, entry.path);

  Object& decor = source->Clone(decorObjectRoot);
  decor.position = entry.localPos;
  mapDecorObjectList.push_back(&decor);
  if (auto* building = decor.Get<uRestorableMapBuilding>()) {
    building->InitInfo();
    restorableBuildingList.push_back(building);
  }
  // The lock looks for its piece among its parents, which works because the clone was made under
  // the decor root.
  if (auto* lock = decor.Get<MapChapterLock>()) lock->Init();
}

void MapPiece::UpdateData() {
  for (MapStageInfo* button : mapStageInfoList) button->UpdateOpenState();
  for (uRestorableMapBuilding* building : restorableBuildingList) {
    building->UpdateBuildingState(CurrentUser().villageRestoreInfo_.isShouldShowMapRestoreEFfect_);
  }
}

void MapPiece::ReloadFriendCharacters() {
  for (MapStageInfo* button : mapStageInfoList) button->InitStageFriendMapCharacter();
}

MapStageInfo* MapPiece::GetMapStageObject_byStageID(int stageId) const {
  // Gives null for a stage of another piece, and also while this piece has not made its buttons
  // yet.
  const auto found = std::ranges::find(mapStageInfoList, stageId, [](const auto& button) { return button->stageId; });
  return found != mapStageInfoList.end() ? found->get() : nullptr;
}

void MapPiece::RemoveStageObject(MapStageInfo& button) {
  std::erase(mapStageInfoList, &button);
  button.object().Destroy();
}

void MapPiece::RemoveMapDecorObject(Object& decor) {
  std::erase(mapDecorObjectList, &decor);
  // Has to come before Destroy, as it still asks the object for its building. Decor without one
  // yields null, which matches no entry.
  std::erase(restorableBuildingList, decor.Get<uRestorableMapBuilding>());
  decor.Destroy();
}

// The loop ends because each removal also takes the button out of the list; the decor loop below
// relies on the same.
void MapPiece::RemoveAllStageObject() {
  while (!mapStageInfoList.empty()) RemoveStageObject(*mapStageInfoList.back());
}

void MapPiece::RemoveAllMapDecorObject() {
  while (!mapDecorObjectList.empty()) RemoveMapDecorObject(*mapDecorObjectList.back());
}

void MapPiece::RemoveAllObject() {
  RemoveAllStageObject();
  RemoveAllMapDecorObject();
}

}  // namespace Tumbleroo::OutGame
