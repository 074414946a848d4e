// Matches, gravity, the refill and the set-up, on small boards.
#include <set>

#include "engine/input/input.h"
#include "foundation/corvane/scene_object_manager.h"
#include "puzzle/blocks/block_kinds.h"
#include "puzzle/effects/board/special_effect_base.h"
#include "support/stage_test.h"

namespace Tumbleroo::Game {
namespace {

using BoardTest = test_support::StageTest;
using State = GameManager::State;
using Type = BlockInfo::Type;

// One swap on a small board and what must come of it. In the board strings a slash ends a row, #
// is a hole, a dot is an empty cell, and a sign after a letter makes that block a special.
struct Play {
  const char* name;
  const char* before;
  // Column first, then row, both counted from 1 at the top left.
  Point from, to;
  // The board after the fall, so a special may stand lower than the cell it was made in. In "T"
  // the b* is made at {2, 2} and drops to {2, 4}, and the c drops from {2, 1} to {2, 3} on top of
  // it.
  const char* after;
  int score = 0;
  // Net cost of the move. Zero means the turn was not charged or was given back, and a negative
  // value means turns were gained: -1 leaves 21 of the 20 turns.
  int turnsUsed = 1;
};

TEST_F(BoardTest, EachShapeScoresAndLeavesItsSpecialWhereTheMoveWasMade) {
  const Play plays[] = {
      {"three", "b b c b", {4, 1}, {3, 1}, ". . . c", 60},
      {"row of four", "b b c b / # # b #", {3, 2}, {3, 1}, ". . b| . / # # c #", 120},
      {"column of four", "b # / b # / c b / b #", {2, 3}, {1, 3}, ". # / . # / . c / b- #", 120},
      {"square", "b b # / b c b", {3, 2}, {2, 2}, ". . # / . b% c", 120},
      {"square with a tail", "b b # / b c b / # b #", {3, 2}, {2, 2}, ". . # / . . c / # b% #", 200},
      {"L", "b # # / b # # / c b b / b # #", {1, 4}, {1, 3}, ". # # / . # # / b* . . / c # #", 200},
      {"T", "# b # / b c b / # b # / # b #", {2, 1}, {2, 2}, "# . # / . . . / # c # / # b* #", 200},
      {"five", "b b c b b / # # b # #", {3, 2}, {3, 1}, ". . @ . . / # # c # #", 200},
      {"five and one",
       "# # b # # / b b c b b / # # b # #",
       {3, 3},
       {3, 2},
       "# # . # # / . . @ . . / # # c # #",
       240,
       0},
      {"five and two",
       "# # b # # / b b c b b / # # b # # / # # b # #",
       {3, 1},
       {3, 2},
       "# # . # # / . . . . . / # # c # # / # # @ # #",
       300,
       -1},
      {"two threes at once", "b b c # # / # # b c c", {3, 2}, {3, 1}, ". . . # # / # # . . .", 120},
      {"no match", "b b c b d", {5, 1}, {4, 1}, "b b c b d", 0, 0},
      {"special and plain", "b b c b d|", {5, 1}, {4, 1}, "b b c b d|", 0, 0},
      {"into a hole", "b b c b / # # # d", {1, 1}, {1, 2}, "b b c b / # # # d", 0, 0},
  };
  for (const Play& play : plays) {
    SCOPED_TRACE(play.name);
    Start(play.before);
    Swap(play.from, play.to);
    EXPECT_EQ(Blocks(), play.after);
    EXPECT_EQ(game().score, play.score);
    EXPECT_EQ(game().turn, 20 - play.turnsUsed);
  }
}

TEST_F(BoardTest, ALineOfSixLeavesItsSixthBlock) {
  Enter("b b b b b b");
  // Calls the matcher directly, so the marks it sets on the cells can be read before anything is
  // cleared. One match is found, the cell that carries its type is marked FIVE, and five of the
  // six blocks point to a benchmark cell, which leaves one without.
  ASSERT_EQ(board().CheckMatch(), 1);
  EXPECT_EQ(board().FindCells([](const Cell& any) { return any.matchType == MatchType::FIVE; }).size(), 1u);
  EXPECT_EQ(board().FindCells([](const Cell& any) { return !any.matchBenchmarkCell; }).size(), 1u);
}

TEST_F(BoardTest, ThePatternTablesAreWholeAndEachShapeIsConnected) {
  const std::pair<MatchType, size_t> sizes[] = {
      {MatchType::THREE, 6},  {MatchType::SQUARE, 56}, {MatchType::COLUMN, 4},  {MatchType::ROW, 4},
      {MatchType::CROSS, 21}, {MatchType::FIVE, 10},   {MatchType::BENEFIT, 40}};
  for (const auto& [type, size] : sizes) {
    EXPECT_EQ(MatchPattern::Of(type).size(), size);
    // A pattern is a list of offsets from the cell under test. The origin is tried separately, so
    // a pattern need not list it: an offset of (2, 0) passes if, say, (1, 0) is in the same
    // pattern.
    for (const MatchPattern::Pattern& pattern : MatchPattern::Of(type)) {
      for (const Point at : pattern) {
        const auto touches = [at](Point other) { return std::abs(at.x - other.x) + std::abs(at.y - other.y) == 1; };
        EXPECT_TRUE(touches({}) || std::ranges::any_of(pattern, touches)) << EnumName(type) << at.ToString();
      }
    }
  }
}

TEST_F(BoardTest, EachPairOfSpecialsStartsItsEffectAndTakesATurn) {
  const std::pair<const char*, std::vector<std::string>> pairs[] = {{"@ @", {"RainbowParty"}},
                                                                    {"@ c", {"Rainbow_Normal"}},
                                                                    {"c @", {"Rainbow_Normal"}},
                                                                    {"c* @", {"Rainbow_Special"}},
                                                                    {"b* c*", {"BigBig"}},
                                                                    {"b* c|", {"BigCross"}},
                                                                    {"b- c*", {"BigCross"}},
                                                                    {"b% c*", {"BigFly"}},
                                                                    {"b| c|", {"Cross"}},
                                                                    {"b- c|", {"Cross"}},
                                                                    {"b% c|", {"VerticalFly"}},
                                                                    {"b- c%", {"HorizontalFly"}},
                                                                    {"b% c%", {"Butterfly", "Butterfly", "Butterfly"}}};
  for (const auto& [blocks, effects] : pairs) {
    SCOPED_TRACE(blocks);
    // The pair fills the first two cells of a row of four, and the other blocks are there for the
    // effects to hit.
    Start(std::string(blocks) + " d k / r s o c / d k r s");
    drive::DragCell(driver(), {1, 1}, {2, 1});
    // The effects must be read while they run, so the test stops at MATCH and not at READY. The
    // turn is already charged by then, while the score is checked after the board has come to
    // rest.
    RunUntilState(State::MATCH);
    std::vector<std::string> started;
    for (const Object* child : game().root->children()) {
      // Inactive children of the root are passed over, so the list holds just the effects now
      // playing, in child order. That order counts, as the whole vector is compared.
      if (!child->IsActive() || !child->Get<BlockSpecialEffectBase>()) continue;
      started.push_back(ReplaceAll(ReplaceAll(child->name, "BlockSpecialEffect-", ""), "(Clone)", ""));
    }
    EXPECT_EQ(started, effects);
    EXPECT_EQ(game().turn, 19);
    RunUntilState(State::READY);
    EXPECT_GT(game().score, 0);
  }
}

TEST_F(BoardTest, BlocksFallStraightThenThroughPortalsThenDiagonally) {
  // A number after < or > joins a portal's entrance to its exit. In "through a portal" the c
  // enters at {1, 2}, leaves at {2, 3} and lands at {2, 4}, with b behind it. In the last case d
  // reaches the bottom and b slides in above it, which shows that b waited for the falling block;
  // had it gone first, it would lie under d.
  const std::array<const char*, 3> cases[] = {
      {"straight", "b / c / . / .", ". / . / b / c"},
      {"not through a hole", "b / # / .", "b / # / ."},
      {"through a portal", "b # / c<1 # / # >1 / # .", ". # / . # / # b / # c"},
      {"straight before the portal", "b<1 # >1 / . # #", ". # . / b # #"},
      {"the portal before a slide", "b<1 # # >1 / c . # #", ". # # b / c . # #"},
      {"under a hole", "b # / c .", ". # / c b"},
      {"under a column that has nothing to give", "b . / c .", ". . / c b"},
      {"not under a portal's exit", "b >1 # <1 / c . # #", "b . # . / c . # #"},
      {"not under a block that is on its way", "# d / b . / c . / k .", "# . / . . / c b / k d"},
  };
  for (const auto& [name, before, after] : cases) {
    SCOPED_TRACE(name);
    Enter(before);
    driver().RunSeconds(1.5);
    EXPECT_EQ(Blocks(), after);
  }
}

TEST_F(BoardTest, AFallTakesItsFramesAndTheLandingItsRest) {
  // The fall speeds up: the first cell takes 7 frames, the second 5 more, and the next three 11
  // together. A change to the speed or the frame rate moves these numbers.
  for (const auto& [cells, frames] : {std::pair(1, 7), std::pair(2, 12), std::pair(5, 23)}) {
    std::string column = "b";
    for (int i = 0; i < cells; ++i) column += " / .";
    Enter(column);
    driver().RunSeconds(1);
    // The first block has landed by now. Destroying it empties the column for a block whose first
    // frame is known, so the frames can be counted exactly.
    cell(1, cells + 1).linkBlock->Destroy();
    const Ref<BlockBase> block = cell(1, 1).CreateBlock(BlockInfo(Type::HOOD));
    // Stops one frame short, so the pair of checks pins the landing to a single frame: with one
    // cell to fall, DROP after 6 frames and DROP_END after 7.
    driver().RunFrames(frames - 1);
    EXPECT_EQ(block->state, BlockBase::State::DROP) << cells;
    driver().RunFrames();
    EXPECT_EQ(block->state, BlockBase::State::DROP_END) << cells;
    EXPECT_EQ(block->position(), cell(1, cells + 1).position());
    driver().RunSeconds(0.22);
    EXPECT_EQ(block->state, BlockBase::State::WAIT);
  }
}

TEST_F(BoardTest, ABoardOnTheGridsBorderPlaysToItsEnd) {
  const std::string row = ". . . . . . . . . . .";
  // With the origin at 0, 0 the 11 rows and columns run from 0 to 10, so looking left of or above
  // the first cells finds no cell. Four turns keep the game short, and it is lost when they run
  // out.
  Enter(Join(std::vector(11, row), "/"), "{origin: {x: 0, y: 0}, fill: true, refill: true, turn: 4}");
  drive::Autoplay(driver());
  EXPECT_EQ(drive::StageResult(), "fail");
  EXPECT_EQ(cell(0, 0).CheckNearEmptyCell(), 2);
}

TEST_F(BoardTest, ACreationCellNeverMakesFourAlikeUnlessItHasOnlyOneColor) {
  const auto longestRun = [this](const std::string& colors) {
    Enter("^", "colors: " + colors);
    // With the director off, nothing but the creation cell acts on the board, and each pass of the
    // loop sees one freshly made block. The cell must refill within a single frame, as linkBlock
    // is read without a check.
    game().SetEnabled(false);
    int longest = 0, run = 0;
    Type last = Type::NONE;
    for (int i = 0; i < 200; ++i) {
      driver().RunFrames();
      const Type made = cell(1, 1).linkBlock->blockInfo.type;
      // The exchange stores the new type and hands back the one before it, so comparison and
      // update are one step.
      run = made == std::exchange(last, made) ? run + 1 : 1;
      longest = std::max(longest, run);
      cell(1, 1).linkBlock->Destroy();
    }
    return longest;
  };
  // The result must be exactly 3: at 90 to 10 a run of three is all but certain in 200 blocks, and
  // a fourth must be refused. A colour of weight 0 does not count as a way out, so the second case
  // repeats HOOD 200 times, and an empty list also gives one colour throughout.
  EXPECT_EQ(longestRun("{WATSON: 90, HOOD: 10}"), 3);
  EXPECT_EQ(longestRun("{WATSON: 0, HOOD: 10}"), 200);
  EXPECT_EQ(longestRun("[]"), 200);
}

TEST_F(BoardTest, ExtraBlocksKeepToTheirCellsLimit) {
  Enter("^e / . / .", R"(
colors: [HOOD]
legend: {e: {cellInfo: {createExtraBlock: true, createExtraBlocklimitCount: 2,
                        createExtraBlockInfoList: [{type: RAINBOW, prob: 0}, {type: BIG, prob: 100}]}}})");
  game().SetEnabled(false);
  driver().RunSeconds(1.5);
  // The first two blocks made are extras and sink to the bottom, and the third is plain because
  // the limit of two is reached. RAINBOW has probability 0, so both extras are BIG.
  EXPECT_EQ(Blocks(), "c / c* / c*");
  cell(1, 3).linkBlock->Destroy();
  driver().RunSeconds(1.5);
  // The limit counts the extras now on the board, not those ever made. With one destroyed, the
  // next block is an extra again, while the plain c moves down to the middle.
  EXPECT_EQ(Blocks(), "c* / c / c*");
}

TEST_F(BoardTest, TheFirstFillHasAMoveAndNoMatchAndKeepsWhatTheFileFixes) {
  // The fill is random, so it is tried several times. BOBO is not among the colours, so finding it
  // at {1, 1} proves that it came from the file.
  for (int i = 0; i < 5; ++i) {
    Enter("o . . . . / . . . . . / . . * . . / . . . . .", "{fill: true, colors: [WATSON, HOOD, TOTO]}");
    EXPECT_EQ(board().CheckMatch(), 0);
    EXPECT_TRUE(board().CheckEnableMatch());
    EXPECT_EQ(cell(1, 1).linkBlock->blockInfo.type, Type::BOBO);
    EXPECT_EQ(cell(3, 3).linkBlock->blockInfo.special, BlockInfo::Special::BIG);
  }
  // The board is centred, and a place belongs to the nearest cell.
  EXPECT_EQ(cell(3, 2).position() + cell(3, 3).position(), Vec2(0, -2 * 154));
  // Half a cell lies between 30 and 40 units. A point 30 to the left still belongs to this cell,
  // one 40 to the left is off the grid and gives null, and 40 right and 40 down is the next cell
  // on the diagonal. World y grows upwards, hence the minus.
  const Vec2 corner = cell(0, 0).position();
  EXPECT_EQ(board().GetCell(corner + Vec2(-30, 0)), &cell(0, 0));
  EXPECT_EQ(board().GetCell(corner + Vec2(-40, 0)), nullptr);
  EXPECT_EQ(board().GetCell(corner + Vec2(40, -40)), &cell(1, 1));
}

TEST_F(BoardTest, AFillThatCannotSucceedIsLeftToTheDirector) {
  Enter(". . . # c c d c", "{fill: true, colors: [WATSON]}");
  // With a single colour the three free cells can hold nothing but a match, so the fill leaves one
  // standing. The director then clears it without charging a turn. The c c d c on the right keeps
  // a move open.
  EXPECT_EQ(Blocks(), "b b b # c c d c");
  Settle();
  EXPECT_EQ(Blocks(), ". . . # c c d c");
  EXPECT_EQ(game().turn, 20);
}

TEST_F(BoardTest, TheHintIsTheMostValuableMove) {
  Start("d d k d # / # # # # # / # # b # # / b b c b #");
  // Three moves match here: two make a line of three, and moving the b at {3, 3} down completes b
  // b b b. The hint takes that one and lists the four cells of the line.
  EXPECT_EQ(game().hintInfo.benchmarkCell, &cell(3, 3));
  EXPECT_EQ(game().hintInfo.state, HintInfo::State::DOWN);
  EXPECT_EQ(game().hintInfo.enableMatchCellList.size(), 4u);
}

TEST_F(BoardTest, TheDriversFairPlayerTakesTheBiggestMatchAndTheCasualOneAnyMatch) {
  Start("d d k d # / # # # # # / # # b # # / b b c b #");
  const auto isTheLineOfFour = [](const drive::Move& move) {
    // Both ends go into a set, so the same swap counts whichever cell the drag begins at.
    return std::set<std::pair<int, int>>{{move.from.x, move.from.y}, {move.to.x, move.to.y}} ==
           std::set<std::pair<int, int>>{{3, 3}, {3, 4}};
  };
  std::set<std::pair<int, int>> casualFrom;
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    engine::RandomGenerator chance(seed);
    EXPECT_TRUE(isTheLineOfFour(drive::ChooseMove(drive::Player::Fair, chance).value()));
    const drive::Move casual = drive::ChooseMove(drive::Player::Casual, chance).value();
    casualFrom.insert({casual.from.x, casual.from.y});
  }
  // Different starting cells over 20 seeds show that the casual pick varies, where the fair one
  // gave the same swap for each seed.
  EXPECT_GE(casualFrom.size(), 3u);
  engine::RandomGenerator chance(1);
  EXPECT_TRUE(isTheLineOfFour(drive::ChooseMove(drive::Player::Greedy, chance).value()));
  EXPECT_THROW(drive::ParsePlayer("expert"), std::runtime_error);
}

TEST_F(BoardTest, ABoardWithoutAMoveIsShuffledAroundItsSpecials) {
  Start("b c d k / r s b c / d k r s / b c d o*");
  // The board holds three each of b, c and d, so a new arrangement can offer a move. The special
  // keeps its cell, and the shuffle costs no turn and scores nothing.
  EXPECT_NE(Blocks(), "b c d k / r s b c / d k r s / b c d o*");
  EXPECT_TRUE(Blocks().ends_with("o*"));
  EXPECT_EQ(game().turn, 20);
  EXPECT_EQ(game().score, 0);
}

TEST_F(BoardTest, ABoardThatNoShuffleCanHelpFailsTheStage) {
  // Too few of any colour; and enough bears and room, but a special of another colour in the way of every line.
  for (const char* rows : {"b b c c d d", "b c| d k* b # b"}) {
    SCOPED_TRACE(rows);
    Enter(rows);
    Settle();
    EXPECT_EQ(drive::StageResult(), "fail");
    // The reason is checked as well, since running out of turns would also give "fail".
    EXPECT_EQ(game().stageFailInfo.failType, GameManager::FailNoMove);
  }
}

TEST_F(BoardTest, ADragMustPassTwentyUnitsAndATieGoesVertical) {
  Start("c b b / b d k");
  const Vec2 start = cell(1, 2).position();
  // Exactly 20 units is not yet a swap: the cell stays selected, with its marker in place.
  driver().Drag(start, start + Vec2(0, 20));
  Settle();
  EXPECT_EQ(game().turn, 20);
  ASSERT_TRUE(game().selectEffectObject);
  EXPECT_EQ(game().selectEffectObject->WorldPosition(), start);

  // Neither axis passes 20 by itself, but the diagonal is about 21.2 long. Going up swaps b with c
  // and completes b b b in the top row, while going right would match nothing, so reaching MATCH
  // proves the vertical choice.
  driver().Drag(start, start + Vec2(15, 15));
  RunUntilState(State::MATCH);
  EXPECT_FALSE(game().selectEffectObject);
}

TEST_F(BoardTest, AfterAQuickClickTheNextPressDoesNotSwapTheOldCell) {
  Start("b b c b d");
  // No frames are run between these three events. If the press at {4, 1} were still held as the
  // start, the press at {1, 1} would look like a long drag to the left and would complete b b b.
  Input::FeedPress(cell(4, 1).position());
  Input::FeedRelease(cell(4, 1).position());
  Input::FeedPress(cell(1, 1).position());
  driver().RunSeconds(1);
  EXPECT_EQ(Blocks(), "b b c b d");
  EXPECT_EQ(game().turn, 20);
}

TEST_F(BoardTest, ASwapOutlivesTheLossOfTheSelectedCells) {
  Start("b b c b");
  drive::DragCell(driver(), {4, 1}, {3, 1});
  ASSERT_EQ(game().state, State::USER);
  // Clears the selection in the middle of the swap, which must finish from what it has already
  // taken over.
  game().selectCells = {};
  RunUntilState(State::READY);
  EXPECT_EQ(Blocks(), ". . . c");
}

TEST_F(BoardTest, AMarkedBlockTurnsToRockAndAMatchBesideItBreaksIt) {
  Start("b b c b k!1 d d r d");
  Swap({4, 1}, {3, 1});
  Settle();
  // The k marked !1 has become a rock after one move. The second swap lines up d d d in cells 6 to
  // 8, and the rock in cell 5 breaks because it touches that line.
  EXPECT_EQ(Blocks(), ". . . c rock d d r d");
  Swap({9, 1}, {8, 1});
  EXPECT_EQ(Blocks(), ". . . c . . . . r");
  EXPECT_EQ(game().questBlockDic[eBlockKind::BlockRocks], 1);
}

TEST_F(BoardTest, AMushroomCountsOnceAndStopsALine) {
  Start("M M M # # # / b b c b # #");
  Swap({4, 2}, {3, 2});
  EXPECT_EQ(game().questBlockDic[eBlockKind::PoisonMushroom], 3);

  Start("b- b c b M d");
  Swap({4, 1}, {3, 1});
  // The matched b- sweeps the row to the right: it takes the c and the mushroom and ends there, so
  // the d behind survives.
  EXPECT_EQ(Blocks(), ". . . . . d");
}

TEST_F(BoardTest, ARainbowOnAProtectedCellGoesWhenTheProtectionEnds) {
  Start("@ b c");
  cell(1, 1).SetProtection(true);
  // The removal is put off, not lost: the rainbow is still there straight after the call and goes
  // a quarter of a second later, with no second call.
  cell(1, 1).linkBlock->DirectRemove();
  EXPECT_EQ(Blocks(), "@ b c");
  driver().RunSeconds(0.25);
  EXPECT_EQ(Blocks(), ". b c");
}

TEST_F(BoardTest, NoteBlocksGoOnTheirFirstHitAndTheDoubleOneScattersTwo) {
  Start(". . b b c b");
  game().SetEnabled(false);
  const auto place = [](const char* name, Type type, Cell& at) {
    auto& note = Corvane::SceneObjectManager::Spawn<BlockBase>("Object", name, board().blockRoot, at.position());
    note.SetBlock(BlockInfo(type));
    at.SetLinkBlock(&note);
    // The first hit uses the note up and the second is refused, although the block stays linked to
    // its cell until its removal has played out.
    EXPECT_TRUE(note.SubLevel(1));
    EXPECT_FALSE(note.SubLevel(1));
  };
  place("Block_SingleNote", Type::SINGLE_NOTE, cell(1, 1));
  place("Block_DoubleNote", Type::DOUBLE_NOTE, cell(2, 1));
  driver().RunSeconds(0.35);
  EXPECT_FALSE(cell(1, 1).linkBlock || cell(2, 1).linkBlock);
  EXPECT_EQ(game().dAmpMake.size(), 2u);
}

// The floors of its neighbours cover an inner cell's border plates, so only the cells on the edge keep theirs.
TEST_F(BoardTest, OnlyTheCellsOnTheEdgeOfTheBoardDrawItsBorder) {
  Start("b c d b c / c d b # d / d b c d b");
  const auto framed = [](int x, int y) {
    // The local variable hides the fixture's method of the same name, so the call has to be
    // qualified.
    const Object& cell = BoardTest::cell(x, y).object();
    for (const char* plate : {"Frame1", "Frame2", "Frame3", "Frame4"}) {
      // One plate switched off is enough to make a cell count as unframed. The check reads each
      // plate's own switch, not the state of its parents.
      if (!cell.Find(plate)->IsActiveSelf()) return false;
    }
    return true;
  };
  EXPECT_FALSE(framed(2, 2));
  EXPECT_TRUE(framed(3, 2)) << "beside the hole";
  EXPECT_TRUE(framed(1, 1));
  EXPECT_TRUE(framed(5, 3));
}

}  // namespace
}  // namespace Tumbleroo::Game
