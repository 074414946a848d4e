/*
 * Drives a scroll list through a fake content callback and checks which item indexes end up in
 * view. The callback given to Init notes the index each row object was last filled with, and
 * Visible() lets time pass and then reads those notes for the rows that lie inside the view. The
 * tests compare that reading after scrolling, jumps, refreshes and a second Init, so they see what
 * a player would see and not the list's inner state.
 */
#include "foundation/widgets/infinite_list.h"

#include <map>

#include "engine/input/input.h"
#include "support/engine_test.h"
#include "support/inline_template.h"

namespace Tumbleroo::OutGame {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Six rows of 100 units, each with four items, in a view that shows four rows.
class InfiniteList : public test_support::EngineTest {
 protected:
  InfiniteList() {
    std::string rows;
    for (int i = 0; i < 6; ++i)
      rows += "{Sprite: {sprite: white, size: [200, 100]}, children: [{name: a}, {name: b}, {name: c}, {name: d}]},";
    // The view spans y from 200 to -200, so with Rows at 150 the first four rows are centred at
    // 150, 50, -50 and -150. The other two wait outside and are reused.
    list = test_support::MakeFromYaml(R"({Panel: {clipSize: [200, 400]}, ScrollView: {},
      InfiniteScrollViewControl: {scrollView_: "@", uiwrap_: "@Rows"},
      children: [{name: Rows, position: [0, 150], UIWrap_Infinite: {itemSize: 100}, children: [)" +
                                      rows + "]}]}")
               .Get<InfiniteScrollViewControl>();
  }

  void Init(int count) {
    // A reused row overwrites its own entry, so the map holds the latest index of each row object.
    list->Init([this](Object& row, int index) { filledWith[&row] = index; }, count);
  }

  /// What the rows in the view were last filled with, from the top, once the list has come to rest.
  std::vector<int> Visible() {
    RunSeconds(3);
    std::map<float, int> byDepth;
    for (const auto& [row, index] : filledWith) {
      // The limit of 199 takes in rows centred at 150 and 50 on either side but not a spare one at
      // 250. Depth is the negated y, which makes the map run from the top row down.
      if (row->IsActive() && std::abs(row->WorldPosition().y) < 199) byDepth[-row->WorldPosition().y] = index;
    }
    std::vector<int> indexes;
    indexes.reserve(byDepth.size());
    for (const auto& [depth, index] : byDepth) indexes.push_back(index);
    return indexes;
  }

  Ref<InfiniteScrollViewControl> list;
  std::map<Object*, int> filledWith;
};

TEST_F(InfiniteList, ScrollingRefillsRowsAndStopsAtBothEnds) {
  Init(30);
  EXPECT_THAT(Visible(), ElementsAre(0, 1, 2, 3));
  // 1000 units are ten rows of 100, so index 10 comes to the top.
  list->MoveScroll_TeleportWithRelativeAmount(1000);
  EXPECT_THAT(Visible(), ElementsAre(10, 11, 12, 13));
  // Sixty turns of the wheel go well past either end. With 30 items and four in view, the last
  // possible top row is 30 - 4 = 26.
  for (const auto& [notches, first] : {std::pair(-20.0f, 26), std::pair(20.0f, 0)}) {
    for (int i = 0; i < 60; ++i) {
      Input::FeedWheel(notches);
      RunFrames();
    }
    EXPECT_THAT(Visible(), ElementsAre(first, first + 1, first + 2, first + 3));
  }
}

TEST_F(InfiniteList, AGridHidesTheItemsPastItsCount) {
  // Set before Init, which lays the rows out. Ten items at four per row make rows of 4, 4 and 2,
  // so the third row keeps a and b and hides c and d.
  list->childPerElement_ = 4;
  Init(10);
  EXPECT_THAT(Visible(), ElementsAre(0, 1, 2));
  const Object& lastRow = *list->list_WrapElement[2];
  EXPECT_TRUE(lastRow.Find("b")->IsActive());
  EXPECT_FALSE(lastRow.Find("c")->IsActive());
}

TEST_F(InfiniteList, AJumpPutsItsRowOnTopOrAShortTailAtTheBottom) {
  Init(30);
  list->MoveScroll_TeleportWithAbsoluteIndex(12, 0);
  EXPECT_THAT(Visible(), ElementsAre(12, 13, 14, 15));
  // With 30 items the valid indexes are 0 to 29. Both 30 and -1 are ignored, and the view stays at
  // 12.
  list->MoveScroll_TeleportWithAbsoluteIndex(30, 0);
  list->MoveScroll_TeleportWithAbsoluteIndex(-1, 0);
  EXPECT_THAT(Visible(), ElementsAre(12, 13, 14, 15));
  list->MoveScroll_TeleportWithAbsoluteIndex(29, 0);
  EXPECT_THAT(Visible(), ElementsAre(26, 27, 28, 29));
  // The offset would move the list past its top, so its position is held at 0.
  list->MoveScroll_TeleportWithAbsoluteIndex(0, -50);
  EXPECT_EQ(list->object().position.y, 0);
}

TEST_F(InfiniteList, AnEmptyListStaysInPlaceForWhatArrivesLater) {
  Init(0);
  EXPECT_THAT(Visible(), IsEmpty());
  list->RefreshData(30);
  EXPECT_THAT(Visible(), ElementsAre(0, 1, 2, 3));
  EXPECT_EQ(list->object().position.y, 0);
}

TEST_F(InfiniteList, ARefreshKeepsThePlaceUnlessTheListShrankAwayFromIt) {
  Init(30);
  list->MoveScroll_TeleportWithAbsoluteIndex(20, 0);
  // Rows 20 to 23 still exist among 29 items, so nothing moves. With 10 items the view falls back
  // to the last four, and with 2 it starts at index 0.
  list->RefreshData(29);
  EXPECT_THAT(Visible(), ElementsAre(20, 21, 22, 23));
  list->RefreshData(10);
  EXPECT_THAT(Visible(), ElementsAre(6, 7, 8, 9));
  list->RefreshData(2);
  EXPECT_THAT(Visible(), ElementsAre(0, 1));
}

TEST_F(InfiniteList, ASecondInitStartsFromTheTopWithoutSettingUpAgain) {
  int setUps = 0;
  // Hooked in before the first Init so that both calls would be counted.
  list->uiwrap_->onInit_ = [&setUps] { ++setUps; };
  Init(30);
  list->MoveScroll_TeleportWithAbsoluteIndex(20, 0);
  Init(8);
  EXPECT_THAT(Visible(), ElementsAre(0, 1, 2, 3));
  EXPECT_EQ(setUps, 1);
}

}  // namespace
}  // namespace Tumbleroo::OutGame
