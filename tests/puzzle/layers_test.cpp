// What the board does with the layers of its cells, and what the set-up hides in them.
#include "engine/scene/scenes.h"
#include "puzzle/effects/board/flights.h"
#include "puzzle/objects/bosses/boss_base.h"
#include "startup/userdata/user_info_manager.h"
#include "support/stage_test.h"

namespace Tumbleroo::Game {
namespace {

using Kind = ObjectBase::DestroyKind;

// Boards are written as text: spaces part the cells, a slash ends a row, and cell(x, y) counts
// columns and rows from 1. Letters after the first stack further layers on the same cell.
class LayersTest : public test_support::StageTest {
 protected:
  /// Starts a play that hides a character piece.
  void EnterWithPiece(const std::string& rows, const std::string& settings) {
    Enter(rows, settings);
    OutGame::UserInfoManager::Instance()->cachingLastStageStartData.special_char_drop = 1;
    // The Ref turns false once the first GameManager is gone, so waiting for that keeps the test
    // from going on with the old play. The reload is needed because special_char_drop is set after
    // Enter has already begun one.
    const Ref<GameManager> first = &game();
    Scenes::Load("Game");
    driver().RunUntil("the reload", [&] { return !first; });
    driver().RunFrames();
  }
  static size_t Count(const std::function<bool(const Cell&)>& test) { return board().FindCells(test).size(); }
};

TEST_F(LayersTest, OneMatchTakesOneLevelHoweverManyOfItsBlocksTouch) {
  Start("b  b c b / H3 # # # / d  d k d");
  // The first call takes the hay from 3 to 2. The second comes at once and is refused, which is
  // how several blocks of one match cost a single level.
  cell(1, 2).linkDummy->SubLevel(1);
  EXPECT_FALSE(cell(1, 2).linkDummy->SubLevel(1));
  EXPECT_EQ(cell(1, 2).linkDummy->level, 2);

  const Object& picture = cell(1, 2).linkDummy->sprite->object();
  const Vec2 rest = picture.position;
  driver().RunUntil("the shake", [&] { return picture.position != rest; }, 12);
  driver().RunSeconds(0.25);
  EXPECT_EQ(picture.position, rest);

  Swap({4, 1}, {3, 1});
  EXPECT_EQ(cell(1, 2).linkDummy->level, 1);
}

TEST_F(LayersTest, OnlyADirectCoverLetsItsBlockMatchAndThenTakesTheHitForIt) {
  Start("bL b c b # bI b c b");
  // This would line up three b, but the one at (6, 1) is under ice, so the swap is undone and no
  // turn is spent.
  Swap({9, 1}, {8, 1});
  EXPECT_EQ(game().turn, 20);
  Swap({4, 1}, {3, 1});
  // Cell 1 keeps its b because the vines took the hit in its place. Cells 2 and 3 are emptied.
  EXPECT_EQ(Blocks(), "b . . c # b b c b");
  EXPECT_FALSE(cell(1, 1).linkFront);
}

TEST_F(LayersTest, ACoverThatInheritsTakesTheStoredKindOfWhatLiesUnderIt) {
  Enter("bZI HI I mI");
  for (int x = 1; x <= 4; ++x) cell(x, 1).linkFront->normalDestroyKind = Kind::INHERITANCE;
  cell(1, 1).linkSkin->normalDestroyKind = Kind::INHERITANCE;
  EXPECT_EQ(cell(1, 1).linkSkin->GetNormalDestroyKind(), Kind::DIRECT);
  // The front copies the kind stored in the skin, still INHERITANCE, and not the DIRECT that the
  // skin itself resolves to from its block.
  EXPECT_EQ(cell(1, 1).linkFront->GetNormalDestroyKind(), Kind::INHERITANCE);
  EXPECT_EQ(cell(2, 1).linkFront->GetNormalDestroyKind(), Kind::INDIRECT);
  // With nothing under the ice there is no kind to take over, so its own stored value comes back.
  EXPECT_EQ(cell(3, 1).linkFront->GetNormalDestroyKind(), Kind::INHERITANCE);
  EXPECT_EQ(cell(4, 1).DirectRemoveLinkObject(ObjectBase::DestroyType::NORMAL), nullptr);
}

TEST_F(LayersTest, BlueprintsAreHiddenLargestFirstAndOnlyUnderBarePoison) {
  Enter("P P . PF1 / P P . P", "mission: {type: FIND, addMaterialCount: [2, 2, 0]}");
  // The six are the square of four on the left, the one that (4, 1) brings along, and a single one
  // at (4, 2). A small one placed first could have broken up the square.
  EXPECT_EQ(Count([](const Cell& any) { return !!any.linkHiding; }), 6u);
  EXPECT_EQ(cell(1, 1).linkHiding->hidingInfo.groupCoordList.size(), 4u);
  EXPECT_EQ(cell(2, 2).linkHiding->hidingInfo.benchmarkCoord, (Point{1, 1}));
}

TEST_F(LayersTest, TheIceHidesAsManyMaterialsAsTheGoalAndThePieceGoesElsewhere) {
  EnterWithPiece("RJ I I I", "mission: {type: FIND_ICE, goalValue: 3, materialType: ROPE}");
  const auto covers = [](DummyInfo::Type type) {
    return Count([type](const Cell& any) { return any.linkDummy && any.linkDummy->dummyInfo.type == type; });
  };
  // Three materials and one piece make up all four cells, so the piece did not take the place of a
  // material.
  EXPECT_EQ(covers(DummyInfo::Type::MATERIAL), 3u);
  EXPECT_EQ(covers(DummyInfo::Type::CHARACTER_PIECE), 1u);
}

TEST_F(LayersTest, APieceThatTheLastHitUncoversLandsBeforeTheResultIsSent) {
  EnterWithPiece("b b c b / H # # #", "{turn: 1, mission: {type: REMOVE_HAY}}");
  Settle();
  Swap({4, 1}, {3, 1});
  driver().RunUntil("the result", [] { return game().IsOver(); });
  EXPECT_EQ(game().characterPieceFindFlag, 1);
  // No piece is still in flight when the game reports its end.
  EXPECT_EQ(*CharacterPieceEffect::totalCount, 0);
}

TEST_F(LayersTest, InADropMissionThePieceComesDownAfterItsMoves) {
  EnterWithPiece("b b c b # d d k d", "{turn: 4, mission: {type: DROP, goalValue: 1}}");
  Settle();
  Swap({4, 1}, {3, 1});
  Settle();
  EXPECT_FALSE(game().enableCreateCharacterPieceBlock);
  // The fifth cell parts the two halves of the row, so this second move is unaffected by the
  // first.
  Swap({9, 1}, {8, 1});
  EXPECT_TRUE(game().enableCreateCharacterPieceBlock);
}

TEST_F(LayersTest, ABossCoversItsSquareAndTakesOneHitForAWholeMatch) {
  Start("b b c b / G . . # / . . . # / . . . #",
        "{mission: {type: HIT_BOSS, bossHp: 100, bossActionTurn: 9}, boss: {type: PHOENIX1, size: S3X3}}");
  EXPECT_EQ(Count([](const Cell& any) { return !!any.linkBoss; }), 9u);
  Swap({4, 1}, {3, 1});
  // The three blocks above the boss cost it 9 in one go, leaving 91.
  EXPECT_EQ(board().boss->hp, 100 - 3 * 3);

  // Linking the boss again from one row higher moves its square to rows 1 to 3, and row 4 is
  // released.
  cell(1, 1).SetLinkBoss(board().boss, true);
  EXPECT_TRUE(cell(3, 1).linkBoss);
  EXPECT_FALSE(cell(3, 4).linkBoss);
}

}  // namespace
}  // namespace Tumbleroo::Game
