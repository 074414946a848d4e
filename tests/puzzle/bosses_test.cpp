/*
 * Fights bosses on a seven by seven field and checks their hit points, anger, attacks, flights and
 * deaths, then plays whole stages to a win and a loss. The fixture starts a stage from a boss
 * record and calls the boss directly: damage first, then the end of the move, then the action that
 * may be due. Most of these calls only begin something, so frames must run until the boss has
 * stopped and the shared count of enemy effects is back at zero. The last part needs no such
 * calls, as an automatic player makes the moves.
 */
#include <gmock/gmock.h>

#include "foundation/app_settings.h"
#include "puzzle/effects/dialogs/play_dialogs.h"
#include "puzzle/effects/hud/game_ui_manager.h"
#include "puzzle/objects/bosses/hp_displays.h"
#include "puzzle/objects/bosses/king_spider.h"
#include "puzzle/objects/bosses/phoenix.h"
#include "puzzle/objects/enemy_effects/enemy_effects.h"
#include "puzzle/stage/stage_file.h"
#include "support/stage_test.h"

namespace Tumbleroo::Game {
namespace {

using State = BossBase::State;

constexpr const char* kField =
    ". . . . . . . / . . . . . . . / . . G . . . . / . . . . . . . / . . . . . . . / . . . . . . . / . . . . . . .";

/// The tests call the boss as the director does, so that no cascade gets in between.
class BossTest : public test_support::StageTest {
 protected:
  // The record is pasted in after "type: ", so it can carry further fields, as in "WILD_PIG_LINE,
  // size: S3X3"; the mission text works the same way. The boss has 100 hit points, so damage in
  // these tests reads as a percentage.
  void Meet(const std::string& record, const std::string& mission = "", const std::string& rows = kField) {
    Start(rows, "{fill: true, refill: true, boss: {type: " + record + "}, mission: {type: HIT_BOSS, bossHp: 100" +
                    (mission.empty() ? "" : ", " + mission) + "}}");
    boss().SetHp(boss().maxhp);  // The refill after its entry may have hit it.
  }
  static BossBase& boss() { return *board().boss; }

  void AwaitBoss() {
    // Frames run before the first check, because the boss and the effect count could still look
    // idle right after a call that started something.
    driver().RunSeconds(0.05);
    driver().RunUntil("the boss", [] { return boss().IsStop() && *EnemyEffectBase::totalCount == 0; });
  }
  void EndMove() {
    // Counts the move, then lets the boss answer it. ProcessEndAbility returns true for each
    // ability it starts, and it is asked again until it has none left.
    boss().AddCursor();
    while (boss().ProcessEndAbility()) AwaitBoss();
    AwaitBoss();
  }
  /// Makes an attack due, and starts it.
  static void Attack() {
    for (int move = 0; move < boss().actionCursor; ++move) boss().AddCursor();
    // Does not wait, so a test can look at the attack while it runs; AwaitBoss sees it through.
    boss().ProcessAction();
  }
  static int CountCells(const std::function<bool(const Cell&)>& test) { return std::ssize(board().FindCells(test)); }
  static void ExpectOnItsSquare() {
    // At rest three things agree: the boss stands on its link cell, side times side cells point to
    // it (9 for a side of 3), and none of those cells holds a block as well.
    EXPECT_EQ(boss().position(), boss().linkCell->position());
    EXPECT_EQ(CountCells([](const Cell& any) { return !!any.linkBoss; }),
              boss().bossInfo.side() * boss().bossInfo.side());
    EXPECT_EQ(CountCells([](const Cell& any) { return any.linkBoss && any.linkBlock; }), 0);
  }
};

TEST_F(BossTest, AngerBringsTheShieldAndDeathCountsOnce) {
  Meet("WILD_PIG_LINE", "bossAbility: ANGRY_SHIELD, goalValue: 2");
  // Anger begins at 40 of 100 hit points: 59 damage leaves 41 and changes nothing, one more brings
  // it on. The shield then lets 3 of 7 points through, half rounded down, which gives 37.
  boss().Damage(59, false);
  EXPECT_FALSE(boss().angryFlag);
  boss().Damage(1, false);
  EXPECT_TRUE(boss().angryFlag);
  boss().Damage(7, false);
  EXPECT_EQ(boss().hp, 37);

  boss().Damage(500, true);
  // The second fatal hit must not count again: of a goal of 2, one is still to be done.
  boss().Damage(500, true);
  EXPECT_EQ(boss().state, State::DEATH);
  EXPECT_EQ(remaining(), 1);
  driver().RunSeconds(2);
  EXPECT_EQ(boss().skeletonAnimation->CurrentAnimation(), "death");

  // The turns go on past a dead boss.
  const drive::Move move = drive::BestMove().value();
  Swap(move.from, move.to);
  Settle();
  EXPECT_TRUE(game().IsWaitingForTouch());
}

TEST_F(BossTest, AnAngryHealerHealsOnlyInAMoveWithoutAHit) {
  Meet("SKUNK_STUN1", "bossAbility: ANGRY_HEAL");
  boss().Damage(62, false);
  // The hit leaves 38, below the limit of 40. The move with the hit heals nothing, the next adds
  // 5, and at 43 the anger is over, so the third adds nothing.
  for (const int hp : {38, 43, 43}) {
    EndMove();
    EXPECT_EQ(boss().hp, hp);
  }
  EXPECT_FALSE(boss().angryFlag);
}

TEST_F(BossTest, ItWarnsOneMoveAheadAndAttacksSoonerInAnger) {
  Meet("HEDGEHOG_DUMMY, obstockBlockList: [Hay], createObstockBlockCount: 2");
  const auto turns = [this](int count) {
    std::string story;
    for (int turn = 0; turn < count; ++turn) {
      boss().AddCursor();
      boss().ProcessAction();
      // Read before AwaitBoss, as the attack would be over afterwards. A is an attack, w a warning
      // and a dot a quiet move.
      story += boss().state == State::ACITON ? "A" : boss().readyEffect->IsActive() ? "w" : ".";
      AwaitBoss();
    }
    return story;
  };
  const auto isHay = [](const Cell& any) { return any.linkDummy && any.linkDummy->level == 3; };
  EXPECT_EQ(turns(3), ".wA");
  EXPECT_EQ(CountCells(isHay), 2);
  boss().Damage(60, false);
  // In anger the attack comes every second move instead of every third. Hay goes from 2 to 8 over
  // two attacks, so they lay six together, where the calm one laid two.
  EXPECT_EQ(turns(4), "wAwA");
  EXPECT_EQ(CountCells(isHay), 8);
}

TEST_F(BossTest, PigsChargeToAnotherSquareAndCrushTheirWayEvenInLongFrames) {
  for (const char* pig : {"WILD_PIG_LINE", "WILD_PIG_BOUNCE", "WILD_PIG_LINE, size: S3X3"}) {
    SCOPED_TRACE(pig);
    Meet(pig);
    ExpectOnItsSquare();
    // Makes each frame cover twenty times the usual time, so the pig may pass several cells in one
    // step and must still crush what lies between. The scale is shared and has to go back to 1
    // before the next pig.
    Time::SetScale(20);
    const Point from = boss().linkCell->coord;
    Attack();
    // The link cell moves to the goal as soon as the attack starts, while the boss is still on its
    // way. Until it arrives, dropping is disabled on the whole board.
    EXPECT_TRUE(boss().linkCell->coord.x != from.x && boss().linkCell->coord.y != from.y);
    EXPECT_EQ(CountCells([](const Cell& any) { return !any.disableDrop; }), 0);
    AwaitBoss();
    Time::SetScale(1);
    driver().RunSeconds(0.1);
    ExpectOnItsSquare();
    EXPECT_EQ(CountCells([](const Cell& any) { return any.disableDrop; }), 0);
  }
}

TEST_F(BossTest, AChargerWithNowhereToGoStays) {
  for (const char* charger : {"WILD_PIG_LINE", "WILD_PIG_BOUNCE", "HEDGEHOG_FRONT", "SKUNK_STUN2"}) {
    SCOPED_TRACE(charger);
    Enter("b b c b / # # # # / G . # # / . . # #",
          "{mission: {type: HIT_BOSS, bossHp: 100}, boss: {type: " + std::string(charger) + "}}");
    boss().object().SetWorldPosition(boss().linkCell->position());  // Its entry could crush the board's only move.
    Settle();
    boss().Damage(1, true);
    boss().AddCursor();
    // Although a special hit it, the boss has no other square to flee to, so it must report that
    // nothing was started. Returning true here would keep a loop such as the one in EndMove going.
    EXPECT_FALSE(boss().ProcessEndAbility());
    Attack();
    EXPECT_EQ(boss().state, State::WAIT);
  }
}

TEST_F(BossTest, HedgehogAndSkunkFleeFromSpecialsOnly) {
  for (const char* coward : {"HEDGEHOG_FRONT", "SKUNK_STUN1"}) {
    SCOPED_TRACE(coward);
    Meet(coward);
    EndMove();
    const Point home = boss().linkCell->coord;
    boss().Damage(3, false);
    EndMove();
    EXPECT_EQ(boss().linkCell->coord, home);
    // The second argument marks a hit by a special. The plain hit that follows must not wipe out
    // the memory of it.
    boss().Damage(3, true);
    boss().Damage(3, false);
    EndMove();
    EXPECT_NE(boss().linkCell->coord, home);
    ExpectOnItsSquare();
  }
}

TEST_F(BossTest, ASkunkStunsTheRingOfASmallSquare) {
  for (const auto& [skunk, stunned] : {std::pair{"SKUNK_STUN1", 8}, {"SKUNK_STUN2, size: S3X3", 4}}) {
    Meet(skunk);
    // Cells that had neither a block nor the boss may go without a stun, so the lower bound allows
    // for them: with one bare cell, 7 or 8 of 8 will do. Eight cells are the rim of a 3 by 3
    // square, four the whole of a 2 by 2.
    const int bare = CountCells([](const Cell& any) { return !any.linkBlock && !any.linkBoss; });
    Attack();
    AwaitBoss();
    EXPECT_THAT(CountCells([](const Cell& any) { return !!any.linkSkin; }),
                testing::AllOf(testing::Le(stunned), testing::Ge(stunned - bare)));
  }
}

TEST_F(BossTest, ThornsClearALineOrACross) {
  for (const auto& [thorn, cleared] : {std::pair{"KingSpider1ThornEffect", 3}, {"KingSpider2ThornEffect", 5}}) {
    Start("b b c b / d k r # / s o d #");
    SpawnEffect<KingSpiderThornEffect>(thorn, cell(2, 2).position()).Init(&cell(2, 2));
    driver().RunSeconds(0.3);
    // Around {2, 2} the row and the column hold three cells each, so a line clears 3 whichever way
    // it runs, and a cross clears 3 + 3 - 1 = 5. Blocks cleared by the boss earn no points.
    EXPECT_EQ(CountCells([](const Cell& any) { return any.specialEffectRegion; }), cleared);
    EXPECT_EQ(CountCells([](const Cell& any) { return !any.linkBlock; }), cleared);
    EXPECT_EQ(game().score, 0);
  }
}

TEST_F(BossTest, TheKingSpiderHidesForAMoveAndItsCountPauses) {
  Meet("KING_SPIDER1");
  boss().AddCursor();
  boss().Damage(10, true);
  EndMove();
  EXPECT_EQ(CountCells([](const Cell& any) { return !!any.linkBoss; }), 0);
  EndMove();
  ExpectOnItsSquare();
  // Three moves have been counted by now, yet no attack is due, because the count stood still for
  // the move spent in hiding. It comes one move later.
  boss().ProcessAction();
  EXPECT_EQ(boss().state, State::WAIT);

  EndMove();
  boss().ProcessAction();
  EXPECT_EQ(*EnemyEffectBase::totalCount, 1);
}

TEST_F(BossTest, TheKingSpiderReturnsToItsOldSquareWhenNoneFits) {
  Meet("KING_SPIDER2", "", "b b c b / # # # # / G . # # / . # # #");
  boss().Damage(10, true);
  EndMove();
  EndMove();
  EXPECT_EQ(boss().linkCell->coord, (Point{1, 3}));
}

TEST_F(BossTest, ThePhoenixBecomesAnEggAndHatchesAfterFiveMoves) {
  Meet("PHOENIX1, subHp: 30");
  auto& phoenix = boss().object().Require<BossPhoenixBase>();
  phoenix.Damage(200, false);
  // The fall is not a death: the goal stays open, and the phoenix turns into an egg at the end of
  // the move with the 30 points of subHp.
  EXPECT_EQ(remaining(), 1);
  EndMove();
  driver().RunSeconds(1);
  EXPECT_EQ(phoenix.hp, 30);
  EXPECT_TRUE(phoenix.resurrectionCursor->IsActive() && !phoenix.skeletonAnimation->object().IsActive());

  for (int move = 0; move < 5; ++move) {
    EXPECT_TRUE(phoenix.IsEgg());
    EndMove();
  }
  // The hatchling comes back with half of its 100 points and is angry from the start. Its second
  // fall is the one that meets the goal.
  EXPECT_EQ(phoenix.hp, 50);
  EXPECT_TRUE(phoenix.angryFlag && phoenix.skeletonAnimation->object().IsActive());
  phoenix.Damage(50, false);
  EXPECT_EQ(remaining(), 0);
}

// Its fall on the last move still turns it into an egg at the move's end, so that the lost stage and its bar agree.
TEST_F(BossTest, APhoenixThatFallsOnTheLastMoveIsAnEggWhenTheTurnsRunOut) {
  Start(kField,
        "{fill: true, refill: true, turn: 1, boss: {type: PHOENIX1, subHp: 30}, mission: {type: HIT_BOSS, "
        "bossHp: 100}}");
  auto& phoenix = boss().object().Require<BossPhoenixBase>();
  phoenix.Damage(200, false);
  const auto move = drive::BestMove();
  ASSERT_TRUE(move);
  Swap(move->from, move->to);
  driver().RunUntil("the continue", [] { return GameUIManager::I()->gameContinueDialog->isEnable; });
  EXPECT_TRUE(phoenix.IsEgg());
  EXPECT_EQ(phoenix.hp, 30);
  // The gauge is measured against the egg's own points, so 30 of 30 shows as full, and the list
  // for the lost stage names the same 30.
  EXPECT_EQ(boss().bossHp->hpGauge->fillAmount, 1);
  EXPECT_EQ(game().GetFailRemainMissionArray().at(0).remain_hp, 30);
}

TEST_F(BossTest, BreakingTheEggEndsThePhoenixEvenWithoutHitPoints) {
  Meet("PHOENIX2");
  boss().Damage(200, false);
  EndMove();
  // Without subHp the egg begins at zero, and zero must not count as dead by itself: it takes one
  // more hit to end it.
  EXPECT_EQ(boss().bossHp->hpGauge->fillAmount, 0);
  boss().Damage(1, false);
  driver().RunSeconds(1);
  EXPECT_EQ(remaining(), 0);
  EXPECT_FALSE(boss().object().Require<BossPhoenixBase>().resurrectionCursor->IsActive());
}

TEST_F(BossTest, AFallenPhoenixIgnoresHitsAndItsEggKeepsTheFeathersForTheHatchling) {
  Meet("PHOENIX1, subHp: 30, createObstockBlockCount2: 2");
  auto& phoenix = boss().object().Require<BossPhoenixBase>();
  phoenix.Damage(200, false);
  phoenix.Damage(5, true);  // While it waits to turn, this must not count as the second fall.
  EXPECT_EQ(remaining(), 1);
  EndMove();
  driver().RunSeconds(1);
  ASSERT_TRUE(phoenix.IsEgg());

  // An egg hit by a special throws nothing yet. This move is the first of the five before
  // hatching, so four more follow, and the two feathers owed come at the end of the hatchling's
  // first move.
  phoenix.Damage(1, true);
  boss().AddCursor();
  EXPECT_FALSE(boss().ProcessEndAbility());
  EXPECT_EQ(*EnemyEffectBase::totalCount, 0);
  for (int move = 1; move < 5; ++move) EndMove();
  ASSERT_FALSE(phoenix.IsEgg());

  boss().AddCursor();
  EXPECT_TRUE(boss().ProcessEndAbility());
  EXPECT_EQ(*EnemyEffectBase::totalCount, 2);
}

TEST_F(BossTest, ThePhoenixLaysARowOfEggsAndAnswersSpecialsWithFeathers) {
  for (const int eggs : {0, 3}) {
    Meet(Format("PHOENIX1, createObstockBlockCount: {0}, createObstockBlockCount2: 2", eggs));
    Attack();
    AwaitBoss();
    driver().RunSeconds(0.5);
    const auto laid = board().FindCells([](const Cell& any) { return !!any.linkDummy; });
    ASSERT_EQ(std::ssize(laid), eggs);
    // Eggs in one row share y, and eggs in one column share x. With a count of 0 the attack lays
    // nothing, and there is no element to read.
    if (eggs > 0) EXPECT_TRUE(laid[0]->coord.x == laid[2]->coord.x || laid[0]->coord.y == laid[2]->coord.y);

    boss().Damage(1, true);
    EXPECT_TRUE(boss().ProcessEndAbility());
    EXPECT_EQ(*EnemyEffectBase::totalCount, 2);
  }
}

TEST_F(BossTest, AHiddenPieceComesOutOnce) {
  Meet("WILD_PIG_LINE");
  boss().HideCharacterPiece(true);
  // Leaves the boss one point above the limit, and the next point reaches it. With a limit of 40,
  // 59 damage leaves 41 and the piece stays hidden; at 40 it comes out.
  boss().Damage(99 - boss().characterPieceCreateHp, false);
  EXPECT_TRUE(boss().hideCharacterPiece);
  boss().Damage(1, false);
  EXPECT_FALSE(boss().hideCharacterPiece);
  driver().RunSeconds(4);
  EXPECT_EQ(game().characterPieceFindFlag, 1);
}

TEST_F(BossTest, TheAbilityIconComesOneHitAfterTheAnger) {
  Meet("WILD_PIG_LINE", "bossAbility: ANGRY_HEAL");
  boss().Damage(60, false);
  driver().RunSeconds(2);
  // Waiting does not bring the icon, the next hit does, and it is set within the call to Damage,
  // as no frames run before the check.
  EXPECT_EQ(boss().bossHp->iconSprite->currentId, 0);
  boss().Damage(1, false);
  EXPECT_EQ(boss().bossHp->iconSprite->currentId, static_cast<int>(BossAbility::ANGRY_HEAL));
}

TEST_F(BossTest, ABossFelledBeforeTheFirstMoveClearsTheStage) {
  Enter(kField, "{fill: true, refill: true, boss: {type: KING_SPIDER1}, mission: {type: HIT_BOSS, bossHp: 100}}");
  // The entry has to begin before AwaitBoss is of use, since a boss that has not moved yet would
  // pass for one that has finished.
  driver().RunUntil("its entry", [] { return boss().state != State::WAIT; });
  AwaitBoss();
  boss().Damage(100, false);
  Settle();
  EXPECT_EQ(drive::StageResult(), "clear");
}

TEST_F(BossTest, LeavingAtAnyMomentOfAFightLeavesNothingBehind) {
  for (const char* record : {"WILD_PIG_BOUNCE", "HEDGEHOG_FRONT, obstockBlockList: [Hypnosis]", "SKUNK_STUN1",
                             "KING_SPIDER2", "PHOENIX1, createObstockBlockCount: 3"}) {
    // Leaves after 1, 34, 67 and so on up to 199 frames, seven moments for each boss, to catch the
    // swap, the attack and the effects at different stages. The attack is due every move, so there
    // is one to interrupt.
    for (int frames = 1; frames < 200; frames += 33) {
      SCOPED_TRACE(Format("{0} after {1} frames", record, frames));
      Meet(record, "bossActionTurn: 1");
      boss().Damage(1, true);
      const drive::Move move = drive::BestMove().value();
      drive::DragCell(driver(), move.from, move.to);
      driver().RunFrames(frames);

      // Starting another stage is the way out of the fight. Effects, drop locks, cell locks and
      // score are then checked on the new board, where anything left over would show.
      Start("b b c b / d k r s");
      EXPECT_THAT(LiveEffects(), testing::IsEmpty());
      EXPECT_EQ(Blocks(), "b b c b / d k r s");
      EXPECT_EQ(CountCells([](const Cell& any) { return any.disableDrop || any.IsLock(); }), 0);
      EXPECT_EQ(game().score, 0);
    }
  }
}

/// A stage of the game for each mission, and for each boss.
class MissionTest : public test_support::StageTest, public testing::WithParamInterface<int> {
 protected:
  std::string PlayWith(int turns) {
    const std::string key = AppSettings().stageKey;
    // Reads the stage, changes nothing but its turns, and writes it back with the same key, as the
    // stage is entered from a file in its stored form.
    StageFile file = StageFile::Read(StageFile::Load(GetParam()), key);
    file.stageInfo.turn = turns;
    drive::EnterStage(driver(), {.id = GetParam(), .file = file.Write(key)});
    drive::Autoplay(driver());
    // Throws if the automatic player stopped without a result, so an unfinished stage fails the
    // test instead of passing for a loss.
    return drive::StageResult().value();
  }
};

TEST_P(MissionTest, IsLostWithOneTurnAndWonWithPlenty) {
  drive::EnterStage(driver(), {.id = GetParam()});  // The packed stages come with the login.
  EXPECT_EQ(PlayWith(1), "fail");
  EXPECT_EQ(PlayWith(99), "clear");
}

// The numbers are stage ids and become part of the test names. A stage added here must be out of
// reach in one turn and within the automatic player's reach in 99.
INSTANTIATE_TEST_SUITE_P(Missions, MissionTest, testing::Values(11, 12, 13, 14, 16, 17, 18, 22, 24, 33, 53),
                         testing::PrintToStringParamName());
INSTANTIATE_TEST_SUITE_P(Bosses, MissionTest, testing::Values(10, 15, 20, 25, 30, 35, 40, 45, 50, 60),
                         testing::PrintToStringParamName());

}  // namespace
}  // namespace Tumbleroo::Game
