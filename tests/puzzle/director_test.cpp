// Turns, missions, the last fever and the result.
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "engine/scene/scenes.h"
#include "foundation/storage/save_local_util.h"
#include "masterdata/data_manager.h"
#include "protocol/www_request.h"
#include "puzzle/blocks/block_kinds.h"
#include "puzzle/effects/characters/game_character.h"
#include "puzzle/effects/hud/game_ui_manager.h"
#include "startup/userdata/user_info_manager.h"
#include "support/stage_test.h"

namespace Tumbleroo::Game {
namespace {

using OutGame::CurrentUser;
using OutGame::SaveLocalUtil;
using Server::Fault;
using State = GameManager::State;
using testing::IsEmpty;

class DirectorTest : public test_support::StageTest {
 protected:
  // One match of three scores 60 and so reaches this goal. The text ends with a line break because
  // tests append further settings to it.
  static constexpr const char* kEasyGoal = "mission: {type: SCORE, goalValue: 60}\n";

  /// Makes the one move that clears a stage which has nothing for the last fever.
  void Win() {
    // The fourth block moves into the gap and makes three in a row. That uses the single turn, so
    // the stage is cleared with none left over.
    Start("b b c b", std::string(kEasyGoal) + "turn: 1");
    Swap({4, 1}, {3, 1});
  }
  void AwaitPopup() {
    driver().RunUntil("a popup", [this] { return !driver().State()["popup"].IsNull(); });
    driver().RunSeconds(1);
  }
  void AwaitMap() {
    driver().RunUntil("the map", [] { return Scenes::ActiveName() == "OutgameUI"; });
  }
  // The mark of a provisional clear in local storage: 1 from the clear on, and back to 0 once the
  // server has taken the result.
  static int StoredFlag() { return SaveLocalUtil::GetInt("InGame_Result_SuccessFlag"); }
  // Reads the record as the server holds it, for the first player it knows, so a test can compare
  // it with what the game believes.
  Server::Account Account() { return server().Read(server().PlayerUids().at(0)); }
};

TEST_F(DirectorTest, EachCascadeScoresWithTheNextComboCount) {
  // The swap puts a third d into rows 5 to 7 of the first column. When they go, two c fall onto
  // the c in row 8, and when those go, two b fall onto the b in row 9. Nothing refills the column,
  // so there are exactly three matches, worth 60, 120 and 180.
  Start("b # / b # / c # / c # / d # / d # / k d / c # / b #");
  Swap({2, 7}, {1, 7});
  EXPECT_EQ(game().score, 60 * 1 + 60 * 2 + 60 * 3);
  EXPECT_EQ(game().turn, 19);
  EXPECT_EQ(game().questBlockDic[eBlockKind::Dog_Toto], 3);
}

TEST_F(DirectorTest, ALongChainPaysItsBonusOnceEvenWhenItEndsTwice) {
  for (const auto& [count, bonus] : {std::pair(4, 0), std::pair(6, 0), std::pair(7, 1000), std::pair(10, 2000)}) {
    Start("b b c b # d d k d");
    drive::DragCell(driver(), {4, 1}, {3, 1});
    // The count may be overwritten only after the match has scored, or the 60 points would be
    // multiplied by it.
    driver().RunUntil("the match", [] { return game().score > 0; });
    // Chains of 4 and 6 pay nothing, 7 pays 1000 and 10 pays 2000, on top of the 60 points of the
    // match.
    game().comboCount = count;
    // The director is sent back to the start of `MATCH` again and again, but always before it can end the turn.
    for (int frame = 0; frame < 300; frame += 3) {
      game().SetState(State::MATCH);
      driver().RunFrames(3);
    }
    EXPECT_EQ(game().score, 60 + bonus) << count;
  }
}

TEST_F(DirectorTest, TheLastFeverPaysForEveryTurnLeftAndTheClearReachesTheServer) {
  Start("b b c b # d # k # r", std::string(kEasyGoal) + "turn: 3");
  Swap({4, 1}, {3, 1});
  // The clear is stored before the server hears of it. By then the stored score must already
  // include the fever, at least 3000 for either of the two turns left: 60 + 6000.
  driver().RunUntil("the provisional result", [] { return StoredFlag() == 1; });
  EXPECT_GE(SaveLocalUtil::GetInt("InGame_Result_Score"), 60 + 2 * 3000);
  // Taken before the result is settled and compared afterwards, since blocks that go without the
  // player's doing must not count towards quests.
  const auto quests = game().questBlockDic;

  Settle();
  EXPECT_EQ(drive::StageResult(), "clear");
  EXPECT_EQ(game().turn, 0);
  // `turn` is counted down to 0 by the fever, while `remainTurn` keeps the two turns that were
  // left at the clear.
  EXPECT_EQ(game().remainTurn, 2);
  EXPECT_EQ(game().questBlockDic, quests);
  // The bonus is a percentage of the score without the bonus itself, cut down to a whole number: 8
  // percent of 6060 is 484.8 and gives 484.
  const int earned = game().score - game().bonusScore;
  EXPECT_GE(earned, 60 + 2 * 3000);
  EXPECT_EQ(game().bonusScore, static_cast<int>(game().bonusPercent * 0.01f * static_cast<float>(earned)));
  EXPECT_EQ(Account().stages.at(1).score, game().score);
  EXPECT_EQ(StoredFlag(), 0);
  // Checks both sides of the limits: 5000 is the first score of grade 2, 8999 the last, and 9000
  // the first of grade 3.
  EXPECT_EQ(std::vector({GameManager::MedalGradeOf(0), GameManager::MedalGradeOf(5000), GameManager::MedalGradeOf(8999),
                         GameManager::MedalGradeOf(9000)}),
            std::vector({1, 2, 2, 3}));
}

TEST_F(DirectorTest, AReplayEarnsTheBonusOfTheMedalsItHadBefore) {
  const MST_CONFIG config = DataManager::GetMST_CONFIG(1).value();
  // Indexed by the old medal grade, where 0 stands for a stage without a medal.
  const int medalBonuses[] = {0, config.bronze_bonus, config.silver_bonus, config.gold_bonus};
  std::optional<float> firstClear;
  for (int grade = 0; grade < 4; ++grade) {
    SCOPED_TRACE(grade);
    setup.arrange = [grade](Server::Player& player) { player.account().stages[1].grade = grade; };
    Enter("b b c b", std::string(kEasyGoal) + "turn: 1");
    // The records of a chapter are fetched once, and the account has just been changed behind the game's back.
    OutGame::WWWRequest::Requeststage_info(
        OutGame::DelegateSet<OutGame::cs_stage_info_c>::ErrorNDataDel(&OutGame::UserInfoManager::SetStageInfo), 1);
    // The answer with the changed grade has to be in before the move, because the clear reads the
    // old medal from the player's records.
    Settle();
    Swap({4, 1}, {3, 1});
    Settle();
    ASSERT_EQ(drive::StageResult(), "clear");
    EXPECT_EQ(game().stageClearInfo.oldMedalGrade, grade);
    // The first round has grade 0 and therefore no medal bonus. It gives the base to which the
    // later rounds add the value of their own medal.
    if (!firstClear) firstClear = game().bonusPercent;
    EXPECT_FLOAT_EQ(game().bonusPercent, *firstClear + static_cast<float>(medalBonuses[grade]));
  }
}

// A level that the server sends is held within the character's row, so a lie of any size gives the score bonus and
// the skill chances of the nearest level that the row allows.
TEST_F(DirectorTest, ALevelFromTheServerIsHeldWithinTheCharactersRow) {
  // `row` points into this vector, so the vector has to stay alive for as long as the row is used.
  const std::vector<mst_character> rows = DataManager::Getmst_characters();
  // A usable row needs more than one level and growth in both bonuses. Otherwise the lowest and
  // the highest level would give equal values and the comparisons below would prove nothing.
  const auto row = std::ranges::find_if(rows, [](const mst_character& character) {
    return character.lv_max > 1 && character.lv_up_add_percent > 0 && character.lv_up_add_skill_percent > 0;
  });
  ASSERT_NE(row, rows.end());
  setup.character = row->id;
  int stage = 0;
  // Each level on a stage of its own: a replay would add the bonus of its medal.
  const auto bonusesAt = [&](int level) {
    setup.id = ++stage;
    // `level` is held by reference, so the setting must be replaced in each call before a stage
    // starts, as happens here.
    setup.arrange = [&](Server::Player& player) {
      for (Server::OwnedCharacter& owned : player.account().characters) owned.level = level;
    };
    Win();
    const float skillBonus = game().character->skillData.front().bonusPercent;
    Settle();
    EXPECT_EQ(drive::StageResult(), "clear") << level;
    return std::pair(game().bonusPercent, skillBonus);
  };
  const auto first = bonusesAt(1), top = bonusesAt(row->lv_max);
  EXPECT_LT(first.first, top.first);
  EXPECT_LT(first.second, top.second);
  // Levels below 1 must match level 1, and levels above the row must match its `lv_max`. The pairs
  // are compared exactly, since equal levels go through the same arithmetic.
  for (const auto& [level, honest] : {std::pair(INT_MIN, first), std::pair(0, first), std::pair(INT_MAX, top)}) {
    EXPECT_EQ(bonusesAt(level), honest) << level;
  }
}

TEST_F(DirectorTest, TheLastFeverEndsWhenNoBlockIsLeftToConvert) {
  // After the match just M is left, with 19 of the 20 turns still to pay for. A fever that
  // insisted on a block for each turn would never finish.
  Start("b b M b", kEasyGoal);
  Swap({4, 1}, {3, 1});
  Settle();
  EXPECT_EQ(drive::StageResult(), "clear");
  EXPECT_EQ(game().remainTurn, 19);
}

TEST_F(DirectorTest, RunningOutOfTurnsOffersAContinueAndThenFails) {
  // The board has no material to drop, so the one move cannot fulfil the mission and the play must
  // run out of turns.
  Start("b b c b # d d k d", "{turn: 1, mission: {type: DROP, goalValue: 2}}");
  Swap({4, 1}, {3, 1});
  Settle();
  // While the continue is on offer the director waits in `MATCH`. The failure comes when the offer
  // is turned down.
  EXPECT_EQ(game().state, State::MATCH);
  EXPECT_EQ(ToJson(game().GetFailRemainMissionArray()), R"([{"ekind":31,"remain_cnt":2,"remain_hp":0}])");
  drive::Autoplay(driver());
  EXPECT_EQ(drive::StageResult(), "fail");
  EXPECT_EQ(game().stageFailInfo.failType, GameManager::FailOutOfTurns);

  // The reference turns empty when the old manager is destroyed. Waiting for that and for a new
  // instance keeps the checks from reading the old play.
  const Ref<GameManager> first = &game();
  game().OnStageRestart();
  driver().RunUntil("the restart", [&] { return !first && GameManager::I(); });
  Settle();
  EXPECT_EQ(game().turn, 1);
}

TEST_F(DirectorTest, AMaterialLeavesThroughItsExitButNotDuringThePlayersTurn) {
  Start("m # # # / bv b c b / # # # # / v d d k / # # # d", "mission: {type: DROP, goalValue: 2, materialType: ROPE}");
  // Sent to a fresh turn with a material on its exit, the director must not wait for that to leave.
  cell(1, 4).CreateBlock(BlockInfo(BlockInfo::Type::MATERIAL));
  // The player's turn begins with the material resting on its exit. Both materials must still be
  // there once the board is quiet.
  game().SetState(State::USER);
  Settle();
  EXPECT_EQ(*BlockMaterial::totalCount, 2);

  // The match empties (1, 2), and the material above drops onto the exit there. It leaves in the
  // same turn as the one at (1, 4), which makes the two that the mission asks for.
  Swap({4, 2}, {3, 2});
  EXPECT_EQ(remaining(), 0);
  EXPECT_EQ(game().state, State::SUCCESS);
}

TEST_F(DirectorTest, AChuteDropsAMaterialAfterThreeCascades) {
  // With a single colour, three new blocks in this column always match by themselves, so the
  // cascades run without a move. Three rounds of three give the nine bears counted below.
  Enter("$ / . / .", "{colors: [WATSON], mission: {type: DROP, goalValue: 5, limitValue: 2}}");
  RunUntilState(State::FAIL);
  // The material then takes a place in the column, and no more can match.
  EXPECT_EQ(*BlockMaterial::totalCount, 1);
  EXPECT_EQ(game().questBlockDic[eBlockKind::Bear_Watson], 9);
}

TEST_F(DirectorTest, ACollectionIsDoneWhenItsBoxIsFull) {
  Start("b b c b # bB3", "mission: {type: COLLECTION}");
  // The box wants three blocks but counts as one thing to do, and the one match fills it.
  EXPECT_EQ(remaining(), 1);
  Swap({4, 1}, {3, 1});
  EXPECT_EQ(game().state, State::SUCCESS);
}

TEST_F(DirectorTest, AQuestWithoutARowIsSkipped) {
  Start("b b c b");
  // No master data row has this index. The quest has to be left out of the list instead of ending
  // the play.
  CurrentUser().questInfo_.AddQuestInfo({.quest_idx = 987654});
  Swap({4, 1}, {3, 1});
  EXPECT_THAT(game().GetQuestBlockInfoList(), IsEmpty());
}

TEST_F(DirectorTest, APlayReportsItsEndOnlyOnce) {
  Start("b b c b", kEasyGoal);
  drive::DragCell(driver(), {4, 1}, {3, 1});
  // Both calls come while the match is still being worked out, and that match alone would reach
  // the goal. The first call decides the result; neither the second nor the score may change it or
  // send another report.
  game().StageFail(GameManager::FailFlagRestart);
  game().StageFail(GameManager::FailFlagExit);
  driver().RunSeconds(20);
  EXPECT_EQ(server().RequestCount("cs_game_end"), 1);
  EXPECT_EQ(drive::StageResult(), "fail");
  EXPECT_EQ(game().stageFailInfo.failType, GameManager::FailGivenUp);
}

TEST_F(DirectorTest, AnErrorOfTheResultLeadsToTheMapAndOnlyAnOutageKeepsTheClear) {
  // Code 900 drops the stored clear, while 980 keeps it for later. The flag is read while the
  // popup is still open, before the way back to the map.
  for (const auto& [code, kept] : {std::pair(900, 0), std::pair(980, 1)}) {
    Win();
    server().InjectFault(Fault::ErrorCode("cs_game_end", code));
    AwaitPopup();
    EXPECT_EQ(StoredFlag(), kept) << code;
    driver().Back();
    AwaitMap();
  }
}

TEST_F(DirectorTest, AResultForAnotherStageLeadsStraightToTheMap) {
  Win();
  // The result belongs to stage 1 but the player's record now names stage 2, so nothing may be
  // reported.
  OutGame::UserInfoManager::Instance()->SetLastPlayStageID(2);
  AwaitMap();
  EXPECT_EQ(server().RequestCount("cs_game_end"), 0);
}

TEST_F(DirectorTest, AClearStandsWhenTheNextChapterDoesNotCome) {
  setup.id = 20;
  Win();
  // Stage 20 closes the first chapter. Forgetting that the second was received makes the clear ask
  // for it again, and that request then fails.
  CurrentUser().stageInfo_.chapterIdList_RecievedByServer.erase(2);
  server().InjectFault(Fault::ErrorCode("cs_stage_info", 900));
  Settle();
  EXPECT_EQ(drive::StageResult(), "clear");
  EXPECT_EQ(CurrentUser().stageInfo_.lastOpenedStageID_, 21);
  // The failed chapter must not be marked as received, or it would not be asked for again.
  EXPECT_FALSE(CurrentUser().stageInfo_.chapterIdList_RecievedByServer.contains(2));
}

TEST_F(DirectorTest, AnUnusableStageFileLeadsBackToTheMap) {
  drive::EnterStage(driver(), {.file = "not\na\nstage"});
  AwaitPopup();
  driver().Back();
  AwaitMap();
}

TEST_F(DirectorTest, LeavingAStageMidShuffleLeavesNothingBehind) {
  // No swap on this board makes a match, so it is shuffled, and dropping is switched off
  // meanwhile. That switch and the count of materials are shared by all stages.
  Enter("b c d k / r s b c / d k r s / b c d m");
  driver().RunUntil("the shuffle", [] { return !*BlockBase::enableDrop; });
  Enter("b / .");
  driver().RunSeconds(0.4);
  // The block can fall only if dropping was switched on again for the new stage.
  EXPECT_EQ(Blocks(), ". / b");
  EXPECT_EQ(*BlockMaterial::totalCount, 0);
}

TEST_F(DirectorTest, TheSameSeedGivesTheSameGame) {
  const auto play = [](uint64_t seed) {
    // A home folder and driver of its own for each run, so nothing saved by one play can influence
    // the next.
    const test_support::TempFolder folder;
    drive::Driver run({.home = folder.path(), .seed = seed});
    drive::EnterStage(run, {.id = 2});
    drive::Autoplay(run);
    // The frame count is part of the comparison, so two runs that reach the same board at a
    // different pace also count as different.
    return Format("{0} {1} {2}", Time::FrameCount(), game().score, Blocks());
  };
  const std::string first = play(5);
  EXPECT_EQ(play(5), first);
  EXPECT_NE(play(6), first);
}

/// TUMBLEROO_AUTOPLAYS raises the number of plays of each stage.
class AutoplayTest : public DirectorTest, public testing::WithParamInterface<int> {};

TEST_P(AutoplayTest, EndsWithAResultAndNothingAlive) {
  const char* wanted = std::getenv("TUMBLEROO_AUTOPLAYS");
  // A variable that is unset or cannot be read as a number gives one play for each stage.
  for (int seed = 1; seed <= ParseInt(wanted ? wanted : "").value_or(1); ++seed) {
    SCOPED_TRACE(seed);
    drive::Driver& run = driver();
    Random::Seed(seed);
    // The driver throws when a wait runs out. Catching it here adds the seed with which the play
    // can be repeated.
    try {
      drive::EnterStage(run, {.id = GetParam()});
      drive::Autoplay(run);
    } catch (const std::exception& error) {
      FAIL() << "seed " << seed << ": " << error.what();
    }
    run.RunSeconds(2);
    EXPECT_THAT(LiveEffects(), IsEmpty());
  }
}

// The end of the range is not included, so this covers stages 1 to 60.
INSTANTIATE_TEST_SUITE_P(EveryStage, AutoplayTest, testing::Range(1, 61), testing::PrintToStringParamName());

}  // namespace
}  // namespace Tumbleroo::Game
