/*
 * Plays single moves on small boards and checks how obstacles, devices and enemy effects answer
 * them. A test lays out its rows as text, then plays the one ready match or calls SubLevel,
 * GetDemage or the static turn functions directly, waits for effects to land, and reads levels,
 * questBlockDic and the remaining goal. Objects that are not written in the rows are placed after
 * the start, with SetMission switching the goal where the test needs it. Lists and counters such
 * as turretList and totalCount are static and outlast a play, so the last test starts a second one
 * to see that they were reset.
 */
#include <gmock/gmock.h>

#include "puzzle/objects/devices/amp.h"
#include "puzzle/objects/devices/collectors.h"
#include "puzzle/objects/devices/heart_bank.h"
#include "puzzle/objects/devices/rice_cake.h"
#include "puzzle/objects/enemy_effects/enemy_effects.h"
#include "puzzle/objects/obstacles/hypnosis.h"
#include "puzzle/objects/obstacles/plain_obstacles.h"
#include "puzzle/objects/obstacles/spider_web.h"
#include "puzzle/objects/obstacles/turret.h"
#include "support/stage_test.h"

namespace Tumbleroo::Game {
namespace {

using testing::IsEmpty;

// StartAbove puts the match in row 1, so the given rows begin at row 2, and a row after a slash is
// row 3. The bears end up in columns 1 to 3, which leaves column 4 of row 2 out of their reach.
class ObstacleTest : public test_support::StageTest {
 protected:
  /// A board whose one move matches three bears in the top row, above the first three cells of `row`.
  void StartAbove(const std::string& row, const std::string& settings = "") { Start("b b c b / " + row, settings); }
  void MatchBears() { Swap({4, 1}, {3, 1}); }
  void Wait(double seconds) { driver().RunSeconds(seconds); }

  // Writes into the running mission board, so it has to come after the start. It changes the kind
  // and the remaining count, but not stageInfo.missionInfo.
  static void SetMission(eStageKind kind, int count) {
    game().missionBoard->missionBoardInfo.stageKind = kind;
    game().missionBoard->missionBoardInfo.remainCount = count;
  }
  /// Of the topmost obstacle; 0 when there is none.
  static int LevelAt(int x, int y) {
    const Cell& at = cell(x, y);
    // Front comes before skin, dummy and back, so a covered cell reports its cover. Blocks are
    // left out, which is why a cell reads 0 once its ice has broken, even though its block is
    // still there.
    for (const ObjectBase* layer : std::array<ObjectBase*, 4>{at.linkFront, at.linkSkin, at.linkDummy, at.linkBack}) {
      if (layer) return layer->level;
    }
    return 0;
  }
  // The signed size can be compared with plain int literals.
  static int CountCells(const std::function<bool(const Cell&)>& test) { return std::ssize(board().FindCells(test)); }
};

TEST_F(ObstacleTest, AMatchNextToItTakesOneLevelFromWhatItCanReach) {
  struct Case {
    const char* object;
    int levelLeft;
    eBlockKind counted = eBlockKind::None;
  };
  // X2 loses a level over b and keeps both over d, so the colour of the block decides whether the
  // bears reach it. Vines and poison over d also stay at 2, because a match beside them does not
  // count as one on them.
  const Case cases[] = {{"H3", 2},
                        {"H", 0, eBlockKind::Hay},
                        {"R2", 1},
                        {"R", 0, eBlockKind::Rocks},
                        {"E", 0, eBlockKind::EggWorker},
                        {"T", 0, eBlockKind::Turret},
                        {"bX2", 1},
                        {"dX2", 2},
                        {"dI2", 1},
                        {"dI", 0, eBlockKind::Ice},
                        {"dZ", 0, eBlockKind::Hypnosis},
                        {"dL2", 2},
                        {"dP2", 2}};
  for (const auto& [object, levelLeft, counted] : cases) {
    SCOPED_TRACE(object);
    // The object stands at (2, 2), right below the middle bear. A fresh start for each case also
    // clears the counts of the one before.
    StartAbove(Format("# {0} # #", object), "legend: {T: {dummyInfo: {type: TURRET}}}");
    MatchBears();
    EXPECT_EQ(LevelAt(2, 2), levelLeft);
    // Cases without a counted kind still have levels left or, like the vines and the poison, were
    // not hit at all.
    if (counted != eBlockKind::None) EXPECT_EQ(game().questBlockDic[counted], 1);
  }
}

TEST_F(ObstacleTest, AMatchOnItBreaksVinesAndPoison) {
  Start("bL2 bP2 cP b", "mission: {type: REMOVE_POISON}");
  MatchBears();
  EXPECT_EQ(LevelAt(1, 1), 1);
  EXPECT_TRUE(cell(1, 1).linkBlock) << "the vines keep their block";
  EXPECT_EQ(LevelAt(2, 1), 1);
  // The swap brings a b onto the poison at (3, 1), and the match there takes its single level.
  EXPECT_EQ(LevelAt(3, 1), 0);
  // The goal starts at the two poisoned cells. The one at (2, 1) lost a level but still stands, so
  // it is not counted.
  EXPECT_EQ(remaining(), 1);
}

TEST_F(ObstacleTest, OnlyTheLastLevelCountsForTheMission) {
  // Each row holds two objects of the wanted kind. The match finishes one, while the other has a
  // second level or, for the hypnosis at (4, 2), lies out of reach. The extra hay or ice must not
  // change the goal.
  const std::pair<const char*, const char*> cases[] = {{"REMOVE_HAY", "H H2 # dI"},
                                                       {"REMOVE_ICE", "dI kI2 H #"},
                                                       {"RESCUE_EGG_WORKER", "E E2 H #"},
                                                       {"REMOVE_HYPNOSIS", "dZ # # kZ"},
                                                       {"FIND_ICE, materialType: ROPE", "J J2 # #"}};
  for (const auto& [mission, row] : cases) {
    SCOPED_TRACE(mission);
    // The text goes inside the braces as it is, which lets the last case bring its materialType
    // along.
    StartAbove(row, "mission: {type: " + std::string(mission) + "}");
    ASSERT_EQ(remaining(), 2);
    MatchBears();
    EXPECT_EQ(remaining(), 1);
  }
}

TEST_F(ObstacleTest, ABlueprintIsFoundWithItsLastTileAndClearsItsCovers) {
  StartAbove("dPF2 kP # # / kP dPI3 # #", "mission: {type: FIND, goalValue: 2}");
  // Three of the four tiles over the blueprint go. It must stay hidden while (2, 3) is still
  // covered.
  for (const Point at : {Point{1, 2}, {2, 2}, {1, 3}}) cell(at.x, at.y).linkBack->SubLevel(1);
  Wait(0.1);
  EXPECT_TRUE(cell(1, 2).linkHiding);

  cell(2, 3).linkBack->SubLevel(1);
  Wait(1.5);
  EXPECT_EQ(CountCells([](const Cell& any) { return any.linkHiding || any.linkFront; }), 0);
  // The ice on (2, 3) had three levels left and is cleared in one go with the find, yet it counts
  // as one.
  EXPECT_EQ(game().questBlockDic[eBlockKind::Ice], 1);
  EXPECT_EQ(remaining(), 1);
}

TEST_F(ObstacleTest, AntidoteHasARimOnlyWhereItEnds) {
  StartAbove("dA kA # #");
  const auto rims = [](const Cell& at) {
    std::string shown;
    // The string has one digit per rim sprite, in the order of edgeSprites. The third digit is the
    // left side and the fourth the right, so the side where the two cells meet reads 0 in both.
    for (const Sprite* rim : at.linkBack->object().Require<BackAntidotes>().edgeSprites) {
      shown += rim->object().IsActiveSelf() ? "1" : "0";
    }
    return shown;
  };
  EXPECT_EQ(rims(cell(1, 2)), "1110");
  EXPECT_EQ(rims(cell(2, 2)), "1101");
}

TEST_F(ObstacleTest, TurretsAimFireAndWaitForATarget) {
  StartAbove("T dt U #",
             "legend: {T: {dummyInfo: {type: TURRET, createTurn: 2, obstockBlockLevel: 2}}, "
             "U: {dummyInfo: {type: TURRET, turretType: ICE, createTurn: 2, obstockBlockLevel: 0}}}");
  // A point far off the board must be passed over as a target.
  board().stageInfo.dummyTurretInfo.areaPointList.push_back({40, -3});
  const DummyTurret& first = *DummyTurret::turretList->at(0);
  const DummyTurret& second = *DummyTurret::turretList->at(1);
  DummyTurret::AddCreateObstockCursors();
  DummyTurret::ProcessTurrets();
  // With createTurn 2, the first turn only makes the turret ready, and the second one fires it.
  EXPECT_EQ(first.state, DummyTurret::State::READY);

  DummyTurret::AddCreateObstockCursors();
  DummyTurret::ProcessTurrets();
  EXPECT_FALSE(first.IsStop());
  // The second turret keeps its full count of 2 instead of starting over, so it can fire as soon
  // as a target appears.
  EXPECT_EQ(second.currentCreateObstockBlockCursor, 2) << "the one target is taken";
  Wait(1.5);
  EXPECT_TRUE(first.IsStop());
  EXPECT_EQ(cell(2, 2).linkDummy->dummyInfo.type, DummyInfo::Type::ROCKS);
  EXPECT_EQ(LevelAt(2, 2), 2);

  board().stageInfo.dummyTurretInfo.areaPointList = {{3, 1}};
  // No cursor is added before this call. The shot comes from the count kept since the last turn.
  DummyTurret::ProcessTurrets();
  Wait(1.5);
  EXPECT_EQ(cell(3, 1).linkFront->frontInfo.type, FrontInfo::Type::ICE);
  // The turret's obstockBlockLevel is 0, and the ice still arrives with three levels.
  EXPECT_EQ(LevelAt(3, 1), 3);
}

TEST_F(ObstacleTest, AShotReplacesWhatLandedBeforeIt) {
  StartAbove("R3 # # #");
  const Object& earlier = cell(1, 2).linkDummy->object();
  SpawnEffect<HedgehogThornEffect>("HedgehogThornEffect", {}).Init(eBlockKind::Hay, &cell(1, 2));
  Wait(1.5);
  EXPECT_EQ(cell(1, 2).linkDummy->dummyInfo.type, DummyInfo::Type::HAY);
  EXPECT_FALSE(earlier.IsActive());
  // The rocks were replaced and not destroyed by the player, so they add nothing to the count.
  EXPECT_EQ(game().questBlockDic[eBlockKind::Rocks], 0);
}

TEST_F(ObstacleTest, SpidersTakeTurnsAmongTheirFavouritesAndStopWhenTheCellsRunOut) {
  StartAbove("Hw d-w kw @w", "{mission: {type: REMOVE_HAY}, spiders: {limitCount: 2, enablePriority: true}}");
  // Four cells are marked w but the limit is 2. The hay and the d- cell are chosen before kw and
  // @w.
  EXPECT_TRUE(cell(1, 2).linkFront && cell(2, 2).linkFront);
  EXPECT_EQ(*FrontSpiderWeb::totalCount, 2);

  board().stageInfo.frontSpiderWebInfo.limitCount = 9;
  FrontSpiderWeb::CreateSpiderEffect();
  // The limit leaves room for seven more webs, but two free cells remain, so two spiders set out.
  EXPECT_EQ(*SpiderEffect::totalCount, 2);
  Wait(3);
  EXPECT_EQ(*FrontSpiderWeb::totalCount, 4);
  EXPECT_THAT(LiveEffects(), IsEmpty());
}

TEST_F(ObstacleTest, HypnosisSpreadsToPlainBlocksFirstUnlessItWasHit) {
  StartAbove("# # # # / d| kZ r # / # # # # / sZ # # #", "mission: {type: REMOVE_HYPNOSIS}");
  // This removes the hypnosis at (1, 5) and brings the goal from 2 to 1. The hit also makes the
  // next CreateHypnosis pass without spreading.
  cell(1, 5).linkSkin->SubLevel(1);
  SkinHypnosis::CreateHypnosis();
  EXPECT_EQ(remaining(), 1);

  SkinHypnosis::CreateHypnosis();
  // Both neighbours of (2, 3) are open, and the plain r is taken before the d|, which follows on
  // the next call.
  EXPECT_TRUE(cell(3, 3).linkSkin);
  SkinHypnosis::CreateHypnosis();
  EXPECT_TRUE(cell(1, 3).linkSkin);
  // A spread adds to the goal: two of them raise it from 1 to 3.
  EXPECT_EQ(remaining(), 3);
}

TEST_F(ObstacleTest, HypnoticsActWhenNothingCanSpread) {
  // The hypnosis at (1, 3) is shut in by ice, so it cannot reach the r beside it. The Y at (1, 5)
  // then acts on the d next to itself.
  StartAbove("# # # # / kZI r # # / # # # # / Y d # #");
  SkinHypnosis::CreateHypnosis();
  EXPECT_TRUE(*DeviceHypnotics::createFlag);
  Wait(1);
  EXPECT_FALSE(*DeviceHypnotics::createFlag);
  EXPECT_TRUE(cell(2, 5).linkSkin);
  EXPECT_FALSE(cell(2, 3).linkSkin);
}

TEST_F(ObstacleTest, ABoxFillsAndThenTheLockOfItsColourOpens) {
  StartAbove("# # # # / bB2 cB9 bK1 #", "mission: {type: COLLECTION, materialType: ROPE}");
  // Takes the b box from 2 to 0, and it leaves its cell at once. The match that follows opens the
  // lock of the same colour, and the c box of 9 is what remains of the goal.
  board().animalBoxDic.at(BlockInfo::Type::WATSON)->AddRemainCount(-2);
  EXPECT_FALSE(cell(1, 3).linkDevice);
  MatchBears();
  Wait(2);
  EXPECT_FALSE(cell(3, 3).linkDevice);
  EXPECT_EQ(remaining(), 1);
}

TEST_F(ObstacleTest, ABoxWithNothingToCollectCountsAsDoneAndLeavesItsCellFree) {
  StartAbove("# # # # / dB0 cB9 # #", "mission: {type: COLLECTION}");
  Wait(2);
  EXPECT_FALSE(cell(1, 3).IsLock());
  // There are two boxes, and the empty one is already done, which leaves the c box.
  EXPECT_EQ(remaining(), 1);
}

TEST_F(ObstacleTest, InACollectionTheFirstSpiderGoesForAWantedColour) {
  StartAbove("dw kw rw sw / rB9 # # #",
             "{mission: {type: COLLECTION}, spiders: {limitCount: 1, enablePriority: true}}");
  // The box at (1, 3) wants r, so with a limit of 1 the web goes to the r in column 3.
  EXPECT_TRUE(cell(3, 2).linkFront);
}

TEST_F(ObstacleTest, ATelevisionCollectsTheColourThatItShows) {
  StartAbove("# # # # / . . # #");
  SetMission(eStageKind::Television, 5);
  using enum BlockInfo::Type;
  // The first set shows WATSON, the bears' type, and the second HOOD. Three bears fill the first
  // and leave the other at 3, though WATSON is in its list too.
  board().PlaceDevice("Device_Television", cell(1, 3), {.blockCount = 3, .lBlockType = {WATSON, HOOD}});
  board().PlaceDevice("Device_Television", cell(2, 3), {.blockCount = 3, .lBlockType = {HOOD, WATSON}});
  Wait(0.5);
  MatchBears();
  Wait(2);
  ASSERT_EQ(board().lTelevision.size(), 1u);
  EXPECT_EQ(board().lTelevision[0]->remainCount, 3);
  EXPECT_FALSE(cell(1, 3).linkDevice);
  EXPECT_EQ(remaining(), 4);
}

TEST_F(ObstacleTest, ADiceRollsOnceAndCountsOnlyForItsOwnMission) {
  for (const eStageKind kind : {eStageKind::Random_Dice, eStageKind::RemoveHay}) {
    StartAbove("# # # # / . # # #");
    SetMission(kind, 20);
    auto& dice = board().PlaceDevice("Device_RandomDice", cell(1, 3), {}).object().Require<DeviceRandomDice>();
    // The second hit must not roll again, or more would be taken off the goal.
    for (int hit = 0; hit < 2; ++hit) {
      dice.SubLevel(1);
      Wait(2.5);
    }
    // nDiceResult counts from 0, so a result of 4 takes 5 off and leaves 15. In the other mission
    // the 20 stays as it was.
    EXPECT_EQ(remaining(), kind == eStageKind::Random_Dice ? 19 - dice.nDiceResult : 20);
  }
}

TEST_F(ObstacleTest, AHeartFollowsItsLineToTheBankAndStopsWhereItIsBroken) {
  using enum HeartLineInfo::LineInfo::eHeartLineType;
  StartAbove("# # # # / d k r # / # # . # / s k . #");
  SetMission(eStageKind::HeartBank, 2);
  // The parts are listed out of order. The heart goes from (1, 3) over (2, 3) to the corner at (3,
  // 3) and down to the bank at (3, 4). The second line ends at (2, 5) with nothing to lead on.
  const HeartLineInfo whole{
      {{eHeartLineType_TopRight, {3, 3}}, {eHeartLineType_Heart, {1, 3}}, {eHeartLineType_Horizontal, {2, 3}}}, 0};
  const HeartLineInfo broken{{{eHeartLineType_Heart, {1, 5}}, {eHeartLineType_Horizontal, {2, 5}}}, 1};
  // A block may have dropped into the open cell since the start, and the bank needs it free.
  if (cell(3, 4).linkBlock) cell(3, 4).linkBlock->Destroy();
  board().PlaceDevice("Device_HeartBank", cell(3, 4), {.lHeartLine = {whole, broken}});
  for (DummyHeart* heart : board().lHeart) heart->SubLevel(7);
  Wait(2);
  ASSERT_EQ(board().lHeart.size(), 1u);
  EXPECT_EQ(board().lHeart[0]->linkCell->coord, (Point{2, 5}));
  // The 7 does not stay on a heart that has come to the end of its line.
  EXPECT_EQ(board().lHeart[0]->nDemage, 0);
  EXPECT_FALSE(cell(2, 3).linkBack || cell(3, 3).linkBack || cell(3, 3).linkDummy);
  EXPECT_EQ(remaining(), 1);
}

TEST_F(ObstacleTest, AnAmpMakesNotesUpToTheGoalAndSwitchesOff) {
  StartAbove("# # # # / . # # #");
  // StartAbove set no such goal, so both the goal value and the remaining count are put at 3 here.
  board().stageInfo.missionInfo.goalValue = 3;
  SetMission(eStageKind::Amp, 3);
  DummyBase& amp = board().PlaceDummy("Dummy_Amp", cell(1, 3), {.noteType = DummyInfo::NoteType::DOUBLE});
  // A double note brings the count to 2. One more is allowed, so the second hit makes a single
  // note, and the third is accepted but makes none.
  for (const int notes : {2, 3, 3}) {
    EXPECT_TRUE(amp.SubLevel(1));
    EXPECT_EQ(game().nNoteCounter, notes);
    Wait(1.2);
  }
  for (const BlockInfo::Type note : {BlockInfo::Type::SINGLE_NOTE, BlockInfo::Type::DOUBLE_NOTE}) {
    EXPECT_EQ(CountCells([note](const Cell& any) { return any.linkBlock && any.linkBlock->blockInfo.type == note; }),
              1);
  }
  EXPECT_TRUE(amp.object().Require<DummyAmp>().bIsOff);
  EXPECT_THAT(game().dAmpMake, IsEmpty());
}

TEST_F(ObstacleTest, ARiceCakeShrinksOnePointAtATimeAndCountsOnce) {
  using Hit = ObjectBase::DestroyType;
  StartAbove("# # # # / . . . .");
  SetMission(eStageKind::RemoveRiceCake, 1);
  DummyRiceCake& cake = DummyRiceCake::Place(
      cell(1, 3), {.type = DummyInfo::Type::RICECAKE, .eDirection = DummyInfo::Direction::RIGHT, .nLength = 4});
  for (const Hit hit : {Hit::SPECIAL, Hit::SPECIAL, Hit::NORMAL}) cake.GetDemage(1, hit);
  Wait(0.7);
  // The count is already down to 1 while the cake has given up just its fourth cell: the shape
  // follows the damage step by step.
  EXPECT_TRUE(cell(3, 3).linkDummy && !cell(4, 3).linkDummy);
  EXPECT_EQ(cake.nHP, 1);

  // More damage than is left must still end the cake once, with one added to the count.
  cake.GetDemage(3, Hit::NORMAL);
  Wait(3);
  EXPECT_FALSE(cell(1, 3).linkDummy || cell(2, 3).linkDummy);
  EXPECT_EQ(game().questBlockDic[eBlockKind::RiceCake], 1);
  EXPECT_EQ(remaining(), 0);
}

TEST_F(ObstacleTest, PuddingComesOffWithAMatchNextToIt) {
  StartAbove("d # # #");
  board().PlaceFront("Front_Pudding", cell(1, 2), {.level = 2});
  MatchBears();
  EXPECT_EQ(LevelAt(1, 2), 1);
}

TEST_F(ObstacleTest, LeavingInTheMiddleOfTheBoardsTurnLeavesNothingBehind) {
  StartAbove("T d Y kZ / r s r s", "spiders: {limitCount: 1}");
  board().stageInfo.frontSpiderWebInfo.limitCount = 3;
  FrontSpiderWeb::CreateSpiderEffect();
  // The turret's shot and the spider are both under way when the next start comes, and the
  // hypnotic begins its own action just before it.
  DummyTurret::turretList->front()->Fire(&cell(1, 3));
  Wait(0.3);
  DeviceHypnotics::hypnoticsList->front()->CreateHypnosis(&cell(2, 2));
  *SkinHypnosis::infectionHypnosis = false;

  StartAbove("# # # #");
  EXPECT_THAT(LiveEffects(), IsEmpty());
  EXPECT_EQ(DummyTurret::turretList->size() + SkinHypnosis::hypnosisList->size() + *FrontSpiderWeb::totalCount, 0u);
  // A new play starts with infectionHypnosis true, although the old one was left with it set to
  // false.
  EXPECT_TRUE(*SkinHypnosis::infectionHypnosis && !*DeviceHypnotics::createFlag);
}

}  // namespace
}  // namespace Tumbleroo::Game
