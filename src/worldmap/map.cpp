/*
 * Builds the scrolling world map and moves it. The map prepares the view's size and bounds, then
 * the scroll hands its elements an index, and an element shows the matching piece, or the chapter
 * end after the last one. Created pieces stay in a dictionary keyed by index, so a recycled
 * element can take up an existing piece instead of loading it again. Showing a piece also sees to
 * its chapter's records, which are requested from the server for reached chapters and made empty
 * on the spot for later ones.
 */
#include "worldmap/map.h"

#include "engine/scene/register.h"
#include "engine/scene/scenes.h"
#include "engine/scene/screen.h"
#include "engine/text/label.h"
#include "foundation/resources/resource_manager.h"
#include "masterdata/data_manager.h"
#include "protocol/www_request.h"
#include "startup/userdata/master_lookups.h"
#include "startup/userdata/user_info_manager.h"
#include "worldmap/map_piece.h"
#include "worldmap/map_stage_info.h"

namespace Tumbleroo::OutGame {
namespace {

constexpr Vec2 kLastChapterMarkPosition{0, 361};
constexpr float kLargestRatio = 1.180556f;

int PieceCount() { return MapLayout::LastShownChapter() * MapLayout::kPiecesPerChapter; }

void PlaceUnder(Object& parent, Object& child, Vec2 position = {}) {
  child.SetParent(&parent);
  child.position = position;
  child.scale = Vec2(1);
}

}  // namespace

REGISTER_COMPONENT(Map, FIELDS(infiniteScrollView_, mapPieceScrollViewElementList_, onScrollBuilt_, headroom_,
                               moveIndex_, addMovePosY_, moveNow_TeleportWithAbsoluteIndex_, moveAmount_,
                               moveNow_TeleportWithRelativeAmount_));

Ref<Map> Map::Instance() {
  if (!instance_) instance_ = Scenes::Find<Map>();
  return instance_;
}

void Map::InitInfiniteMapScrollView() {
  auto& rescaler = View().object().Require<MapRescaler>();
  rescaler.Refresh();
  // One more than the pieces, because the index after the last piece is the slot for the chapter
  // end. With 12 pieces there are 13 slots, and index 12 is the end.
  totalMapPieceCount_ = PieceCount() + 1;
  // Measuring would count the clouds and figures that reach over a piece's edge.
  const float height = infiniteScrollView_->uiwrap_->itemSize, halfWidth = Screen::kDesignSize.x / 2;
  // The first slot is centred on 0 and the others lie below it: 13 slots of height 100 reach from
  // 50 down to -1250. This is set before RebuildOffset, which reads the content's upper edge.
  View().contentOverride =
      Rect{{-halfWidth, height / 2 - height * static_cast<float>(totalMapPieceCount_)}, {halfWidth, height / 2}};
  rescaler.RebuildOffset();
  infiniteScrollView_->Init([this](Object& element, int index) { OnUpdateScrollView(element, index); },
                            totalMapPieceCount_);
  View().RestrictWithinBounds(/*instant=*/true);
  onScrollBuilt_();
}

void Map::OnUpdateScrollView(Object& element, int index) {
  element.Require<MapPieceScrollViewElement>().SetInfo(index, infiniteScrollView_->GetChildOfElementCount());
}

void Map::OnFrame() {
  if (std::exchange(moveNow_TeleportWithAbsoluteIndex_, false))
    infiniteScrollView_->MoveScroll_TeleportWithAbsoluteIndex(moveIndex_, addMovePosY_);
  if (std::exchange(moveNow_TeleportWithRelativeAmount_, false))
    infiniteScrollView_->MoveScroll_TeleportWithRelativeAmount(moveAmount_);
}

void Map::AddMapPieceObj(int index, MapPiece& piece) { dicMapPiceObj_[index] = &piece; }

void Map::RemoveMapPieceObj(int index) {
  if (const MapPiece* piece = GetCreatedMapPieceObject(index)) piece->object().Destroy();
  dicMapPiceObj_.erase(index);
}

MapPiece* Map::GetCreatedMapPieceObject(int index) const {
  const auto found = dicMapPiceObj_.find(index);
  return found != dicMapPiceObj_.end() ? found->second.get() : nullptr;
}

// Searches only the pieces that the elements hold at the moment, so null can also mean that the
// stage's piece is scrolled away.
MapStageInfo* Map::GetMapStageObject(int stageID) const {
  for (const MapPieceScrollViewElement* element : mapPieceScrollViewElementList_) {
    if (MapStageInfo* button = element->GetMapStageObject(stageID)) return button;
  }
  return nullptr;
}

std::vector<uRestorableMapBuilding*> Map::GetRestorableBuildingObjectListInScroll() const {
  std::vector<uRestorableMapBuilding*> buildings;
  for (const MapPieceScrollViewElement* element : mapPieceScrollViewElementList_) {
    std::ranges::copy(element->GetRestorableMapBuildingObjectList(), std::back_inserter(buildings));
  }
  return buildings;
}

void Map::RefreshFriendMapCharacter() {
  for (const auto& [index, piece] : dicMapPiceObj_) piece->ReloadFriendCharacters();
}

void Map::MoveScroll_TeleportWithAbsoluteIndex(int mapIndex, const std::function<void()>& onEnd) {
  const float offset = View().object().Require<MapRescaler>().GetScalerOffset();
  infiniteScrollView_->MoveScroll_TeleportWithAbsoluteIndex(mapIndex, offset);
  View().RestrictWithinBounds(/*instant=*/true);
  if (onEnd) onEnd();
}

void Map::MoveScroll_TeleportWithAmount(float amount) {
  const MapStageInfo* lastPlayed = GetMapStageObject(UserInfoManager::Instance()->LastPlayStageId);
  // When the last played stage is on a piece numbered below 2 and its button is in the scroll, the
  // view does not travel and is only held within its ends. If the button is not found, the amount
  // is used as given.
  MoveWithinEnds(lastPlayed && lastPlayed->parentMapPiece_->mapPieceId < 2 ? 0 : amount);
}

void Map::MoveScroll_TeleportWithGoalWorldPosition(Vec2 worldPos) {
  // The sign is turned because the content moves against the goal: a goal at local height 300
  // gives an amount of -300.
  MoveScroll_TeleportWithAmount(-View().object().WorldTransform().Inverse().ApplyToVector(worldPos).y);
}

void Map::KeepBelowTopBar(Vec2 worldPos) {
  // With the screen's top at 10 and a headroom of 2, a point at 9 is 1 too high, so the content
  // moves down by 1 world unit, converted to the view's own scale. A point at 8 or lower moves
  // nothing.
  const float excess = worldPos.y + headroom_ - Screen::Bounds().max.y;
  if (excess > 0) MoveWithinEnds(View().object().WorldTransform().Inverse().ApplyToVector({0, -excess}).y);
}

void Map::MoveWithinEnds(float amount) {
  // Motion left over from a drag would carry the view on from its new place.
  View().StopMoving();
  infiniteScrollView_->MoveScroll_TeleportWithRelativeAmount(amount);
  View().RestrictWithinBounds(/*instant=*/true);
}

void Map::CheckAndRequestBeforeAndAfterChapter(int chapterId) {
  if (chapterId <= 0 || chapterId > MasterLookups::LastChapter()) return;
  if (infoRequestingChapterId_.contains(chapterId) || MapPiece::HasRecords(chapterId)) return;
  chapterId <= MapLayout::ReachedChapter() ? RequestChapter(chapterId) : MakeEmptyRecords(chapterId);
}

void Map::MakeEmptyRecords(int chapter) {
  std::vector<stage_info> stages;
  for (const mst_stage& row : DataManager::Getmst_stage_chapter_index(chapter)) {
    stages.emplace_back().stage_idx = row.stage_index;
  }
  std::vector<village_restore_info> buildings;
  for (const mst_village_restore& row : DataManager::Getmst_village_restore_chapter(chapter)) {
    buildings.emplace_back().chapter = chapter;
    buildings.back().build_num = row.build_num;
  }
  UserInfoManager::Instance()->SetStageInfo_MadeByClient(stages, buildings);
}

void Map::RequestChapter(int chapterId) {
  // Entered before the request goes out, so a second piece of the same chapter does not send
  // another. The deleter below removes the entry; a shared pointer runs it even for null, once the
  // last copy, here or in the callback, is gone.
  infoRequestingChapterId_.insert(chapterId);
  // A request that times out or is dropped runs no callback, but it does let go of them.
  const std::shared_ptr<void> inFlight(
      nullptr, Guarded([this, chapterId](void*) { infoRequestingChapterId_.erase(chapterId); }));
  auto callbacks = DelegateSet<cs_stage_info_c>::ErrorNDataDel(&UserInfoManager::SetStageInfo);
  // The reply for a chapter in which nothing has been played holds no record that would mark it.
  callbacks.SetCompleteDel(
      [inFlight, chapterId] { CurrentUser().stageInfo_.chapterIdList_RecievedByServer.insert(chapterId); });
  WWWRequest::Requeststage_info(callbacks, chapterId);
}

// True when no shown piece is left to wait for. A piece without its mark still passes if it has no
// data, no request under way and no records, because after a failed request the caller would
// otherwise wait for ever. With no pieces at all the answer is true.
bool Map::AreShownPieces(bool MapPiece::* finished) const {
  return std::ranges::all_of(dicMapPiceObj_, [&](const auto& entry) {
    const MapPiece& piece = *entry.second;
    if (!piece.object().IsActive() || piece.*finished) return true;
    return !piece.isloadData && !infoRequestingChapterId_.contains(piece.chapterId) &&
           !MapPiece::HasRecords(piece.chapterId);
  });
}

bool Map::IsCreateMapDecorObjectEnd() const { return AreShownPieces(&MapPiece::createMapDecorObjectEnd); }
bool Map::IsCreateStageInfoEnd() const { return AreShownPieces(&MapPiece::createStageInfoEnd); }

REGISTER_COMPONENT(MapPieceScrollViewElement, FIELDS(stageNum_, mapController_));

void MapPieceScrollViewElement::SetInfo(int elementIndex, int itemsPerRow) {
  if (stageNum_) stageNum_->object().SetActive(false);
  object().SetActive(elementIndex >= 0);
  const int pieceCount = PieceCount();
  if (elementIndex < 0) return HideLastCreatedMapPieceObject();
  if (elementIndex >= pieceCount) return CreateChapterEnd();

  const int index = elementIndex * itemsPerRow;
  if (index >= pieceCount) return;
  // Hiding comes first: afterwards the field would already name the new piece, and that one would
  // be switched off.
  HideLastCreatedMapPieceObject();
  CheckMapPieceObjectCreated(index) ? ActiveCreatedMapPieceObject(index) : CreateMapPieceObject(index);
  if (chapterEnd_) chapterEnd_->SetActive(false);
}

void MapPieceScrollViewElement::HideLastCreatedMapPieceObject() {
  const MapPiece* piece = std::exchange(lastUpdatedMapPiece_, nullptr);
  // Another element may have taken it over.
  if (piece && piece->object().parent() == &object()) piece->object().SetActive(false);
}

void MapPieceScrollViewElement::CreateChapterEnd() {
  HideLastCreatedMapPieceObject();
  object().name = "Map End";
  if (!chapterEnd_) {
    const Object* source = ResourceManager::Instance->LoadChaterEnd();
    if (!source) return;
    chapterEnd_ = &source->Clone();
    PlaceUnder(object(), *chapterEnd_);
  }
  chapterEnd_->SetActive(true);
}

void MapPieceScrollViewElement::CreateMapPieceObject(int index) {
  MapPiece* piece = ResourceManager::Instance->LoadMapPiece<MapPiece>(index + 1);
  if (!piece) return;
  mapController_->AddMapPieceObj(index, *piece);
  UpdateMapPiece(*piece, index);
  InitLastChapterMark(*piece);
}

void MapPieceScrollViewElement::ActiveCreatedMapPieceObject(int index) {
  if (MapPiece* piece = mapController_->GetCreatedMapPieceObject(index)) UpdateMapPiece(*piece, index);
}

void MapPieceScrollViewElement::UpdateMapPiece(MapPiece& piece, int index) {
  // A reused piece may still hang under the element that showed it last, so it is moved here and
  // its place and scale are set anew.
  PlaceUnder(object(), piece.object());
  piece.object().SetActive(true);
  mapController_->CheckAndRequestBeforeAndAfterChapter(piece.GetChapterID());
  lastUpdatedMapPiece_ = &piece;
  object().name = Format("Map:{0:00}", index);
}

void MapPieceScrollViewElement::InitLastChapterMark(const MapPiece& piece) {
  // Piece numbers start at 1, so the last one equals the count. This runs only when a piece is
  // created, so reusing the piece does not clone a second mark.
  if (piece.mapPieceId != PieceCount()) return;
  if (const Object* mark = ResourceManager::Instance->LoadLastChaterMark())
    PlaceUnder(*piece.decorObjectRoot, mark->Clone(), kLastChapterMarkPosition);
}

MapStageInfo* MapPieceScrollViewElement::GetMapStageObject(int stageId) const {
  return lastUpdatedMapPiece_ ? lastUpdatedMapPiece_->GetMapStageObject_byStageID(stageId) : nullptr;
}

std::vector<Ref<uRestorableMapBuilding>> MapPieceScrollViewElement::GetRestorableMapBuildingObjectList() const {
  if (!lastUpdatedMapPiece_) return {};
  return lastUpdatedMapPiece_->restorableBuildingList;
}

void MapPieceScrollViewElement::ReloadMapPieceFriendCharacter() const {
  if (lastUpdatedMapPiece_) lastUpdatedMapPiece_->ReloadFriendCharacters();
}

REGISTER_COMPONENT(MapRescaler, FIELDS(scrollview, cachedScrollViewSize, limit));

// The width ratio is capped by the limit, which is itself held to the largest ratio. At 1.1 times
// the design width, with a limit above that, a cached height of 2200 gives a clip 2000 high, or
// the screen's height if that is larger.
void MapRescaler::Refresh() {
  cachedResolution = Screen::Size();
  limit = std::min(kLargestRatio, limit);
  ratio = std::min(limit, cachedResolution.x / Screen::kDesignSize.x);
  Panel& panel = scrollview->panel();
  panel.clipCenter = {};
  panel.clipSize = {cachedScrollViewSize.x, std::max(cachedScrollViewSize.y / ratio, cachedResolution.y)};
}

void MapRescaler::RebuildOffset() {
  Panel& panel = scrollview->panel();
  // Lines the content's top up with the clip's upper edge. For a clip 2000 high and a content top
  // at 500 the offset is 500: the view moves up by 500 and the clip moves down by 500 within it,
  // so the visible window stays in place.
  scalerOffset = panel.clipSize.y / 2 - scrollview->ContentBounds().max.y;
  panel.clipOffset.y = -scalerOffset;
  scrollview->object().position = {0, scalerOffset};
}

void MapRescaler::OnFrame() {
  if (cachedResolution == Screen::Size()) return;
  Refresh();
  scrollview->RestrictWithinBounds(/*instant=*/true);
}

}  // namespace Tumbleroo::OutGame
