/*
 * Scrolls a long list through a few recycled rows, where a row's height alone decides which data
 * it shows. The control resets the view and passes item counts to the wrapper, which turns them
 * into a range of row indexes. Each refill comes back through `onUpdateItem_` to the control,
 * which runs the caller's fill callback and then settles what is visible. The control's `Init` has
 * to come first, since it stores that callback and collects the rows.
 */
#include "foundation/widgets/infinite_list.h"

#include "engine/scene/register.h"

namespace Tumbleroo::OutGame {

REGISTER_COMPONENT(UIWrap_Infinite);

// Rounds up to whole rows and keeps the range negated, as rows run downward: 10 items at 3 a row
// make 4 rows, so `minIndex` is -3. Without items it is 1, above `maxIndex`, and no row has data.
// `_childPerElement` must not be 0.
void UIWrap_Infinite::SetDataCount(int _totalDataCount, int _childPerElement) {
  minIndex = 1 - (_totalDataCount + _childPerElement - 1) / _childPerElement;
  maxIndex = 0;
}

void UIWrap_Infinite::Init(int _totalDataCount, int _childPerElement) {
  SetDataCount(_totalDataCount, _childPerElement);
  SortAlphabetically();
  // Following the view and `onInit_` happen on the first call only; later calls just renew the
  // range and the order of the rows.
  if (!std::exchange(firstTime_, false)) return;
  Wrap();
  FollowScrollView();
  if (onInit_) onInit_();
}

IListItem* UIWrap_Infinite::GetChildren(int index) const {
  return index >= 0 && index < std::ssize(rows_) ? rows_[index]->Get<IListItem>() : nullptr;
}

void UIWrap_Infinite::UpdateItem(Object& row, int childIndex) {
  // A row outside the range is switched off before a callback could be asked for data that does
  // not exist.
  if (!HasDataFor(row)) {
    row.SetActive(false);
    scrollView_->RestrictWithinBounds(/*instant=*/false);
    return;
  }
  const int index = DataIndexOf(row);
  onUpdateItem_(row, index);
  if (onUpdateClassItem_) onUpdateClassItem_(GetChildren(childIndex), index);
  WrapContent::UpdateItem(row, childIndex);
}

void UIWrap_Infinite::ResetData() {
  for (int i = 0; i < std::ssize(rows_); ++i) UpdateItem(*rows_[i], i);
}

void UIWrap_Infinite::MoveChildPositionWithAmount(float _moveAmount) {
  for (Object* row : rows_) row->position.y += _moveAmount;
  ResetData();
  Wrap();
}

// Rows stay on their lattice, since their places are their indexes. It is the view that is pulled back when the tail is
// too short to fill it.
void UIWrap_Infinite::SetChildPositionWithIndex(int _index, int _totalDataCount, float /*_addMovePosY*/) {
  const int last = std::min(_totalDataCount - 1, -minIndex);
  const int goal = std::min(_index, last);
  int over = 0;
  for (int k = 0; k < std::ssize(rows_); ++k) {
    // Rows that would pass the end go above the goal instead: with last row 9, goal 8 and five
    // rows, the places are 8, 9, 7, 6, 5. In a very short list they turn negative, and `ResetData`
    // hides those rows.
    const int shown = goal + k <= last ? goal + k : goal - ++over;
    rows_[k]->position.y = -static_cast<float>(shown) * itemSize;
  }
  ResetData();
  Wrap();
  if (over > 0) scrollView_->RestrictWithinBounds(/*instant=*/true);
}

REGISTER_COMPONENT(InfiniteScrollViewControl, FIELDS(scrollView_, uiwrap_, childPerElement_));

void InfiniteScrollViewControl::OnCreate() {
  uiwrap_->onUpdateItem_.Add(this, [this](Object& row, int realIndex) { OnUpdateItem(row, realIndex); });
}

void InfiniteScrollViewControl::OnRemoved() {
  if (uiwrap_) uiwrap_->onUpdateItem_.Remove(this);
}

void InfiniteScrollViewControl::Init(EventUpdateScrollView eventUpdateScrollView, int totalDataCount) {
  onUpdateScrollView_ = std::move(eventUpdateScrollView);
  totalDataCount_ = totalDataCount;
  scrollView_->StopMoving();
  scrollView_->object().position.y = 0;
  scrollView_->panel().clipOffset.y = 0;
  // Collected before the wrapper's `Init`, because `OnUpdateItem` walks this list at every refill.
  list_WrapElement.assign(uiwrap_->object().children().begin(), uiwrap_->object().children().end());
  uiwrap_->Init(totalDataCount, childPerElement_);
}

void InfiniteScrollViewControl::RefreshData(int count) {
  totalDataCount_ = count;
  uiwrap_->SetDataCount(count, childPerElement_);
  uiwrap_->ResetData();
  // A list that shrank under the view has rows to bring back.
  uiwrap_->Wrap();
}

void InfiniteScrollViewControl::OnUpdateItem(Object& row, int realIndex) {
  if (onUpdateScrollView_) onUpdateScrollView_(row, realIndex);
  // Runs after the callback and tests all rows, so one whose place has data again comes back on.
  for (Object* element : list_WrapElement) element->SetActive(uiwrap_->HasDataFor(*element));
  // With one item a row, the children are the row's own parts and are left alone.
  if (childPerElement_ >= 2 && totalDataCount_ >= 1) ShowItems(row, realIndex);
}

void InfiniteScrollViewControl::ShowItems(Object& row, int dataRow) const {
  for (int j = 0; j < std::min<int>(childPerElement_, std::ssize(row.children())); ++j) {
    // With 10 items at 3 a row, data row 3 keeps item 9 and hides the places of 10 and 11.
    const bool exists = j + dataRow * childPerElement_ < totalDataCount_;
    row.children()[j]->SetActive(exists);
    if (!exists) Log::Debug("★★ HIDE - index:{0}", dataRow);
  }
}

// Takes row i to show data row i, which holds while the list is at its top. It sets visibility and
// does not fill the rows.
void InfiniteScrollViewControl::InitWrapElementListWithTotalDataList() {
  for (int i = 0; i < std::ssize(list_WrapElement); ++i) {
    const bool shown = i * childPerElement_ < totalDataCount_;
    list_WrapElement[i]->SetActive(shown);
    if (shown) ShowItems(*list_WrapElement[i], i);
  }
}

// The distance still to go, not a place: for row 5 at 100 a row, with the view at 200, it is 300.
float InfiniteScrollViewControl::GetGoalPosY(int goalIndex) const {
  return static_cast<float>(goalIndex) * uiwrap_->itemSize - scrollView_->object().position.y;
}

void InfiniteScrollViewControl::MoveScroll_TeleportWithAbsoluteIndex(int goalIndex, float addMovePosY) {
  if (goalIndex < 0 || goalIndex >= totalDataCount_) return;
  // A negative offset on the first row would scroll past the top of the list.
  if (goalIndex == 0) addMovePosY = std::max(addMovePosY, 0.0f);
  scrollView_->StopMoving();
  scrollView_->MoveRelative({0, addMovePosY + GetGoalPosY(goalIndex)});
  uiwrap_->SetChildPositionWithIndex(goalIndex, totalDataCount_, addMovePosY);
}

}  // namespace Tumbleroo::OutGame
