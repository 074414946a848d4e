#pragma once

#include <functional>
#include <vector>

#include "engine/ui/scroll_view.h"
#include "foundation/prelude.h"

namespace Tumbleroo::OutGame {

/// For the component on a list's row.
class IListItem {
 public:
  virtual ~IListItem() = default;

  Object& CachedSceneObject() const { return dynamic_cast<const Component&>(*this).object(); }
  /// Null for most rows: a drag on anything inside a scroll view reaches it anyway.
  engine::DragScrollView* DragScrollView() const { return CachedSceneObject().Get<engine::DragScrollView>(); }

  std::function<void(IListItem&)> clickDel;
};

/// The rows of a recycled list. Row k of the data lies at y = -k * `itemSize`.
class UIWrap_Infinite : public WrapContent {
  COMPONENT(UIWrap_Infinite, WrapContent)

  void Init(int _totalDataCount, int _childPerElement);
  void SetDataCount(int _totalDataCount, int _childPerElement);
  /// Refills every row where it is.
  void ResetData();
  void SetChildPositionWithIndex(int _index, int _totalDataCount, float _addMovePosY);
  void MoveChildPositionWithAmount(float _moveAmount);

  /// Null past the end, and for a row without one.
  IListItem* GetChildren(int index) const;
  /// The data row that belongs at the row's place.
  int DataIndexOf(const Object& row) const { return -static_cast<int>(std::lrint(row.position.y / itemSize)); }
  bool HasDataFor(const Object& row) const { return -DataIndexOf(row) >= minIndex && -DataIndexOf(row) <= maxIndex; }

  Event<Object&, int> onUpdateItem_;
  std::function<void(IListItem*, int)> onUpdateClassItem_;
  std::function<void()> onInit_;

 protected:
  /// `Init` lays the rows out, not the first frame.
  void OnBegin() override {}
  void UpdateItem(Object& row, int childIndex) override;

 private:
  bool firstTime_ = true;
};

/// A vertical list of any length, shown by a fixed set of rows that are refilled as it scrolls.
///
///     - name: List                     # at y = 0 of a parent that says where the list is
///       Panel: {clipSize: [560, 600]}
///       ScrollView: {}
///       InfiniteScrollViewControl: {scrollView_: "@", uiwrap_: "@Rows"}
///       children:
///         - {name: Rows, position: [0, 250], UIWrap_Infinite: {itemSize: 100}, children: [{name: "Row${i}", repeat:
///         8}]}
class InfiniteScrollViewControl : public Component {
  COMPONENT(InfiniteScrollViewControl, Component)

  using EventUpdateScrollView = std::function<void(Object& row, int index)>;
  using EventpdateClassItem = std::function<void(IListItem* item, int index)>;

  /// Lays the list out from its top. The callback fills a row for a data row.
  void Init(EventUpdateScrollView eventUpdateScrollView, int totalDataCount);
  /// For rows with an `IListItem`; call it before `Init`.
  void SetClassItemUpdateDel(EventpdateClassItem eventUpdateClassItem) {
    uiwrap_->onUpdateClassItem_ = std::move(eventUpdateClassItem);
  }
  /// A new item count; the list stays where it is.
  void RefreshData(int count);

  void MoveScroll_TeleportWithRelativeAmount(float moveAmount) { scrollView_->MoveRelative({0, moveAmount}); }
  void MoveScroll_TeleportWithAbsoluteIndex(int goalIndex, float addMovePosY);
  float GetGoalPosY(int goalIndex) const;
  void WrapContent() { uiwrap_->Wrap(); }
  void InitWrapElementListWithTotalDataList();

  int GetChildOfElementCount() const { return childPerElement_; }
  ScrollView& ScrollView_() const { return *scrollView_; }

  template <class T>
  static std::vector<Object*> ConvertToObjList(const std::vector<T*>& list) {
    std::vector<Object*> objects;
    for (T* element : list) objects.push_back(&element->object());
    return objects;
  }

  Ref<ScrollView> scrollView_;
  Ref<UIWrap_Infinite> uiwrap_;
  /// Items side by side in a row: its first so many children.
  int childPerElement_ = 1;
  std::vector<Ref<Object>> list_WrapElement;

 protected:
  void OnCreate() override;
  void OnRemoved() override;

 private:
  void OnUpdateItem(Object& row, int realIndex);
  void ShowItems(Object& row, int dataRow) const;

  EventUpdateScrollView onUpdateScrollView_;
  int totalDataCount_ = 0;
};

}  // namespace Tumbleroo::OutGame
