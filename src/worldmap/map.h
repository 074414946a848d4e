#pragma once

#include <functional>
#include <map>
#include <set>
#include <vector>

#include "engine/scene/action_list.h"
#include "foundation/widgets/infinite_list.h"

namespace engine {
class Label;
}

namespace Tumbleroo::OutGame {

class MapPiece;
class MapPieceScrollViewElement;
class MapStageInfo;
class uRestorableMapBuilding;

/// The world map: a recycled list of pieces, three to a chapter, and then the map's end. It keeps every piece that it
/// has made and sees to it that a chapter's stage records exist when its pieces are shown.
///
/// Lists grow downward and the map upward, so the template mirrors the list and mirrors each element back.
class Map : public Component {
  COMPONENT(Map, Component)

  static Ref<Map> Instance();

  void InitInfiniteMapScrollView();

  // The pieces made so far, by their index from 0.
  void AddMapPieceObj(int index, MapPiece& piece);
  void RemoveMapPieceObj(int index);
  bool CheckMapPieceObjectCreated(int index) const { return dicMapPiceObj_.contains(index); }
  MapPiece* GetCreatedMapPieceObject(int index) const;

  /// These search only the pieces that the elements show now.
  MapStageInfo* GetMapStageObject(int stageID) const;
  std::vector<uRestorableMapBuilding*> GetRestorableBuildingObjectListInScroll() const;
  void RefreshFriendMapCharacter();

  void MoveScroll_TeleportWithAbsoluteIndex(int mapIndex, const std::function<void()>& onEnd = nullptr);
  /// These two do nothing while the last played stage is shown on the first piece.
  void MoveScroll_TeleportWithAmount(float amount);
  void MoveScroll_TeleportWithGoalWorldPosition(Vec2 worldPos);
  /// Scrolls just far enough for a figure that stands there to be clear of the top bar.
  void KeepBelowTopBar(Vec2 worldPos);

  /// Asks the server for the records of a chapter that the player has reached, or makes empty ones for a later one.
  void CheckAndRequestBeforeAndAfterChapter(int chapterId);
  static void MakeEmptyRecords(int chapter);
  /// Every shown piece is complete, apart from those whose records could not be fetched.
  bool IsCreateMapDecorObjectEnd() const;
  bool IsCreateStageInfoEnd() const;

  /// For developers: each flag is cleared in the next frame, and moves the scroll once.
  bool moveNow_TeleportWithAbsoluteIndex_ = false, moveNow_TeleportWithRelativeAmount_ = false;
  int moveIndex_ = 1;
  float addMovePosY_ = 0, moveAmount_ = 0;

 protected:
  void OnActivate() override { instance_ = this; }
  void OnFrame() override;

 private:
  void OnUpdateScrollView(Object& element, int index);
  void RequestChapter(int chapterId);
  bool AreShownPieces(bool MapPiece::* finished) const;
  void MoveWithinEnds(float amount);
  ScrollView& View() const { return infiniteScrollView_->ScrollView_(); }

  static inline Ref<Map> instance_;

  Ref<InfiniteScrollViewControl> infiniteScrollView_;
  std::vector<Ref<MapPieceScrollViewElement>> mapPieceScrollViewElementList_;
  /// Runs when the scroll has been built.
  ActionList onScrollBuilt_;
  /// The room that a figure and the top bar need above a stage.
  float headroom_ = 330;

  int totalMapPieceCount_ = 1;
  std::map<int, Ref<MapPiece>> dicMapPiceObj_;
  std::set<int> infoRequestingChapterId_;
};

/// One recycled element of the map's list. It shows a piece, the map's end or nothing.
class MapPieceScrollViewElement : public Component {
  COMPONENT(MapPieceScrollViewElement, Component)

  void SetInfo(int elementIndex, int itemsPerRow);
  MapStageInfo* GetMapStageObject(int stageId) const;
  std::vector<Ref<uRestorableMapBuilding>> GetRestorableMapBuildingObjectList() const;
  void ReloadMapPieceFriendCharacter() const;
  bool CheckMapPieceObjectCreated(int index) const { return mapController_->CheckMapPieceObjectCreated(index); }

 private:
  void HideLastCreatedMapPieceObject();
  void CreateChapterEnd();
  void CreateMapPieceObject(int index);
  void ActiveCreatedMapPieceObject(int index);
  void UpdateMapPiece(MapPiece& piece, int index);
  static void InitLastChapterMark(const MapPiece& piece);

  Ref<Label> stageNum_;
  Ref<Map> mapController_;
  Ref<MapPiece> lastUpdatedMapPiece_;
  Ref<Object> chapterEnd_;
};

/// Fits the clip of its object's scroll view to the screen, also when the window is resized.
class MapRescaler : public Component {
  COMPONENT(MapRescaler, Component)

  void Refresh();
  /// Shifts the content so that its start meets the clip's.
  void RebuildOffset();
  float GetScalerOffset() const { return scalerOffset; }

 protected:
  void OnFrame() override;

 private:
  Ref<ScrollView> scrollview;
  Vec2 cachedScrollViewSize{840, 1281};
  /// The scale in use, and its upper bound.
  float ratio = 1, limit = 1;
  Vec2 cachedResolution;
  float scalerOffset = 0;
};

}  // namespace Tumbleroo::OutGame
