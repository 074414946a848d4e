// The milestones that are told to the platform.
#include "features/achievement_manager.h"
#include "features/social_fixture.h"
#include "masterdata/data_manager.h"
#include "masterdata/master_database.h"
#include "support/stage_test.h"

namespace Tumbleroo::OutGame {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Reports are read back from the local platform's outbox, where an achievement is a line that
// starts with kPrefix. Logging in and setting up can leave lines of their own, so a test calls
// Reported() once to empty the list before the step it measures.
class AchievementTest : public SocialFixture {
 protected:
  void SetUp() override {
    SocialFixture::SetUp();
    LogIn();
  }
  /// The achievements reported since the last call.
  static std::vector<std::string> Reported() {
    // The matches are copied first and erased afterwards, so a second call returns just what came
    // later. Outbox lines without the prefix stay where they are.
    std::vector<std::string> reported;
    for (const std::string& line : Outbox()) {
      if (line.starts_with(kPrefix)) reported.push_back(line.substr(kPrefix.size()));
    }
    std::erase_if(platform::LocalPlatform::Current().outbox,
                  [](const std::string& line) { return line.starts_with(kPrefix); });
    return reported;
  }
  static AchievementManager& Manager() { return AchievementManager::Instance(); }

  static constexpr std::string_view kPrefix = "achievement ";
};

TEST_F(AchievementTest, AChapterCountsWhenTheFurthestStageBeginsTheNext) {
  Reported();
  // Stages 20 and 40 end a chapter and must stay silent; 21 and 41 begin the next one and report
  // chapters 1 and 2. Stage 61 fits the same pattern, yet is expected to report nothing.
  for (const int stage : {2, 20, 40, 60, 61}) Manager().ChapterAchievement(stage);
  EXPECT_THAT(Reported(), IsEmpty());
  Manager().ChapterAchievement(21);
  Manager().ChapterAchievement(41);
  EXPECT_THAT(Reported(), ElementsAre("tumbleroo.chapter_1", "tumbleroo.chapter_2"));
}

TEST_F(AchievementTest, ABuildingCountsOnlyOnceItsRewardIsTaken) {
  const auto& buildings = DataManager::Getmst_village_restores();
  const auto second = std::ranges::find_if(
      buildings, [](const mst_village_restore& row) { return row.chapter == 1 && row.build_num == 2; });
  ASSERT_NE(second, buildings.end());
  Reported();
  // The same building is offered under three stored flags in turn, and the outbox is read after
  // the loop, so exactly one report may come from all three together.
  for (const int flag : {0, 1, 2}) {
    CurrentUser().villageRestoreInfo_.UpdateTotalVillageRestoreInfo(village_restore_info{1, 2, flag});
    Manager().BuildingAchievement(*second);
  }
  EXPECT_THAT(Reported(), ElementsAre("tumbleroo.building_1_2"));
}

TEST_F(AchievementTest, ANewCharacterCountsWhenTheCollectionReachesAMilestone) {
  CharacterInfo& characters = CurrentUser().characterInfo;
  // With three characters at the start the loop below would not run and the milestone would never
  // be crossed.
  ASSERT_LT(characters.characterInfos.size(), 3u);
  Reported();
  char_info another = characters.characterInfos.front();
  while (characters.characterInfos.size() < 3) {
    // A new char_idx makes the copy count as another owned character although its char_midx is
    // unchanged; without it the list would not grow and the loop would not end.
    another.char_idx += 100;
    characters.AddOrUpdateCharacterInfo({another});
  }
  // An update of a character already owned is no new one.
  characters.AddOrUpdateCharacterInfo({another});
  EXPECT_THAT(Reported(), ElementsAre("tumbleroo.characters_3"));
}

TEST_F(AchievementTest, TheTablesSkipRowsWithoutAPlatformIdAndKeepTheFirstOfAKey) {
  // Row 90 repeats the key of chapter 1 under another platform id, row 91 has '0' for its id, and
  // row 92 has a kind that must be named in a report to the server.
  DataManager::OpenDb()->connection().Run(
      "INSERT INTO achievement (id, ver, kind, achieve_id, goal_val1, goal_val2, google_ID) VALUES"
      " (90, 1, 1, 'again', 1, 0, 'tumbleroo.chapter_1_again'),"
      " (91, 1, 3, 'hidden', 1, 0, '0'),"
      " (92, 1, 7, 'unknown', 1, 0, 'tumbleroo.unknown')");
  Manager().InitTableData();
  Settle();
  EXPECT_THAT(server().Reports(), Contains(HasSubstr("Achievement Table Data Kind Not Define : 7")));
  Reported();
  Manager().ChapterAchievement(21);
  // One character left is exactly the goal of row 91, so silence here comes from its '0' id and
  // not from a goal that was missed.
  CurrentUser().characterInfo.characterInfos.resize(1);
  Manager().CharacterAchievement();
  EXPECT_THAT(Reported(), ElementsAre("tumbleroo.chapter_1"));
}

using ChapterClearTest = test_support::StageTest;

TEST_F(ChapterClearTest, ClearingAChaptersLastStageReportsTheChapter) {
  setup.id = 20;
  // The stage has a single turn, so one swap ends it: exchanging columns 4 and 3 turns "b b c b"
  // into "b b b c", a match of three.
  Start("b b c b", "{turn: 1, mission: {type: SCORE, goalValue: 60}}");
  Swap({4, 1}, {3, 1});
  driver().RunUntil("the result", [this] { return server().RequestCount("cs_game_end") == 1; });
  Settle();
  EXPECT_THAT(platform::LocalPlatform::Current().outbox, Contains("achievement tumbleroo.chapter_1"));
}

}  // namespace
}  // namespace Tumbleroo::OutGame
