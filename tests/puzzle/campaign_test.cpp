// What the campaign's own stages bring into play: the areas of spiders and turrets, and a blueprint placed by hand.
#include <set>

#include <gmock/gmock.h>

#include "puzzle/objects/bosses/boss_base.h"
#include "puzzle/objects/obstacles/turret.h"
#include "support/stage_test.h"

namespace Tumbleroo::Game {
namespace {

using testing::IsSubsetOf;
using Cells = std::set<std::pair<int, int>>;

class CampaignTest : public test_support::StageTest {
 protected:
  /// Starts the packed stage and waits for the player's turn.
  void Play(int id) {
    drive::EnterStage(driver(), {.id = id});
    Settle();
  }
  /// Makes the greedy player's moves until `done` holds after one, or the stage is over. Says whether it came to hold.
  bool MoveUntil(const std::function<bool()>& done, int moves) {
    for (int move = 0; move < moves && !drive::StageResult(); ++move) {
      const std::optional<drive::Move> best = drive::BestMove();
      if (!best) return false;
      drive::DragCell(driver(), best->from, best->to);
      Settle();
      if (done()) return true;
    }
    return false;
  }
  static Cells CellsWhere(const std::function<bool(const Cell&)>& test) {
    Cells found;
    for (const Cell* at : board().FindCells(test)) found.insert({at->coord.x, at->coord.y});
    return found;
  }
  static Cells AsCells(const std::vector<Point>& points) {
    Cells cells;
    for (const Point at : points) cells.insert({at.x, at.y});
    return cells;
  }
};

TEST_F(CampaignTest, SpidersSpinOnlyInsideTheirStagesArea) {
  for (const int stage : {23, 28, 49}) {
    SCOPED_TRACE(stage);
    Play(stage);
    const Cells area = AsCells(board().stageInfo.frontSpiderWebInfo.areaPointList);
    ASSERT_FALSE(area.empty());
    ASSERT_LT(area.size(), board().cellList.list.size());
    const auto webs = [] {
      return CellsWhere([](const Cell& cell) {
        return cell.linkFront && cell.linkFront->frontInfo.type == FrontInfo::Type::SPIDER_WEB;
      });
    };
    Cells seen;
    MoveUntil(
        [&] {
          const Cells now = webs();
          seen.insert(now.begin(), now.end());
          return seen.size() >= 4;
        },
        12);
    EXPECT_FALSE(seen.empty());
    EXPECT_THAT(seen, IsSubsetOf(area));
  }
}

TEST_F(CampaignTest, TurretsAimOnlyInsideTheirStagesArea) {
  for (const int stage : {36, 48, 56}) {
    SCOPED_TRACE(stage);
    Play(stage);
    const Cells area = AsCells(board().stageInfo.dummyTurretInfo.areaPointList);
    ASSERT_FALSE(area.empty());
    ASSERT_FALSE(DummyTurret::turretList->empty());
    // A shot leaves rocks or ice where there were none; nothing else on these boards makes either.
    const auto struck = [] {
      return CellsWhere([](const Cell& cell) {
        return (cell.linkDummy && cell.linkDummy->dummyInfo.type == DummyInfo::Type::ROCKS) ||
               (cell.linkFront && cell.linkFront->frontInfo.type == FrontInfo::Type::ICE);
      });
    };
    Cells before = struck(), shots;
    MoveUntil(
        [&] {
          const Cells now = struck();
          std::ranges::set_difference(now, before, std::inserter(shots, shots.end()));
          before = now;
          return shots.size() >= 2;
        },
        14);
    EXPECT_FALSE(shots.empty());
    EXPECT_THAT(shots, IsSubsetOf(area));
  }
}

TEST_F(CampaignTest, AGreatBlueprintLiesWhereTheStagePlacedItAndCountsOnce) {
  struct Case {
    int stage;
    Point corner;
  };
  for (const auto& [stage, corner] : {Case{14, {4, 4}}, Case{38, {4, 5}}}) {
    for (const uint64_t seed : {1, 2}) {
      SCOPED_TRACE(testing::Message() << "stage " << stage << ", seed " << seed);
      Random::Seed(seed);
      Play(stage);
      const HidingBase* placed = cell(corner.x, corner.y).linkHiding;
      ASSERT_TRUE(placed);
      EXPECT_EQ(placed->hidingInfo.size, HidingInfo::Size::S3X3);
      EXPECT_EQ(placed->hidingInfo.groupCoordList.size(), 9u);
      // The others of the mission are hidden at random, each once.
      const Cells corners = CellsWhere([](const Cell& cell) {
        return cell.linkHiding && cell.linkHiding->hidingInfo.type == HidingInfo::Type::BLUEPRINT &&
               cell.linkHiding->hidingInfo.IsBenchmark();
      });
      EXPECT_EQ(std::ssize(corners), remaining());
    }
  }
}

// A charging boss crushes its way in, and what falls into its path must not hit it before the player has moved.
TEST_F(CampaignTest, TheFirstBoardHoldsNoMatchThatThePlayerDidNotMake) {
  for (const int stage : {10, 15}) {
    for (uint64_t seed = 1; seed <= 12; ++seed) {
      SCOPED_TRACE(testing::Message() << "stage " << stage << ", seed " << seed);
      Random::Seed(seed);
      Play(stage);
      EXPECT_EQ(GameManager::I()->score, 0);
      ASSERT_TRUE(board().boss);
      EXPECT_EQ(board().boss->hp, board().boss->maxhp);
    }
  }
}

}  // namespace
}  // namespace Tumbleroo::Game
