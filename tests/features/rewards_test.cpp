// Quests, attendance and the review request.
#include "engine/scene/scenes.h"
#include "features/achievement_manager.h"
#include "features/social_fixture.h"
#include "foundation/storage/save_local_util.h"
#include "startup/stage_manager.h"
#include "startup/userdata/master_lookups.h"
#include "worldmap/map_quest_list.h"

namespace Tumbleroo::OutGame {
namespace {

// Keys of quests in the master data. The server's account and the game's quest map use the same
// numbers.
constexpr int kClearThreeStages = 101, kItsSequel = 102, kBeatBossOfStage10 = 104, kTimedQuest = 901;

// Starts a player at a chosen stage with the quests that are due there, and opens quests either
// through the map's list or directly by id. The list's icons and the quest records are separate:
// changing the records does not by itself rebuild the list.
class QuestTest : public SocialFixture {
 protected:
  // The order matters: the stages are opened before the due quests are started, and the progress
  // comes last because it can only count for quests that are already running.
  void LogInAt(int stage, int stagesCleared = 0) {
    LogIn("guest", [=](Server::Player& player) {
      player.OpenUpTo(stage);
      player.StartDueQuests();
      player.AdvanceQuests(Server::QuestGoal::ClearStages, stagesCleared);
    });
  }
  void OpenQuest(int id) {
    const auto option = std::make_shared<QuestUIOpenOption>();
    // The screen gets the game's own record of the quest. at() throws if the player does not have
    // it, so LogInAt must have reached a stage that starts it.
    option->questInfo_ = CurrentUser().questInfo_.dicUserQuestInfo_.at(id);
    Open(Sub::SU_Quest, option);
  }
  static Object& List() { return Scenes::Find<MapQuestList>()->object(); }
  static std::vector<int> Listed() {
    std::vector<int> ids;
    for (const MapQuestIcon* icon : List().GetAllInChildren<MapQuestIcon>()) ids.push_back(icon->DISPLAY_QUESTID);
    return ids;
  }
};

TEST_F(QuestTest, AFinishedQuestIsClaimedOnceAndItsSequelJoinsTheList) {
  // Three cleared stages are just what the first quest asks for, hence 3/3 and a reward that can
  // be received at once.
  LogInAt(4, 3);
  const int gold = Held(eGoodsType::Gold);
  EXPECT_EQ(List().Find("Progress/Count")->Require<Label>().text, "3/3") << "the tile's gauge says how far it is";
  Press("Entries/QuestIcon(Clone)");
  EXPECT_EQ(TextOf("Goal/Value"), "3/3");
  Press("Receive");
  // The button goes with the first claim, before the reward is even confirmed, so a second press
  // cannot claim again.
  EXPECT_FALSE(Part("Receive").IsActive());
  Press("Confirm");
  EXPECT_EQ(Screens().SubKind(), Sub::None);
  EXPECT_EQ(Held(eGoodsType::Gold), gold + 800);
  EXPECT_EQ(Account().quests[kClearThreeStages].state, ServerDefine::QuestState::Rewarded);
  // The claimed quest has left the list, and its sequel is the only entry.
  EXPECT_EQ(Listed(), std::vector{kItsSequel});
}

TEST_F(QuestTest, ACharacterThatAQuestGivesIsOwnedAtOnce) {
  LogInAt(4, 3);
  cs_quest_reward_c reply;
  reply.req_quest_idx = kClearThreeStages;
  // A copy of a character that the player owns, so that the remaining fields are plausible. The
  // index is moved by 100 to make it a separate one, and the midx names a different character,
  // which the last line looks for.
  reply.char_info = {CurrentUser().characterInfo.characterInfos.front()};
  reply.char_info[0].char_idx += 100;
  reply.char_info[0].char_midx = 209101;
  server().InjectFault({"cs_quest_reward", Server::Fault::Kind::Lie, ToJson(reply)});
  OpenQuest(kClearThreeStages);
  Press("Receive");
  EXPECT_TRUE(UserInfoManager::Instance()->IsHaveMIDX(209101));
}

TEST_F(QuestTest, TheListLeavesWithItsLastQuest) {
  LogInAt(12);
  auto& held = CurrentUser().questInfo_.dicUserQuestInfo_;
  // Erasing from the game's map tells nobody, so the list is built again by hand. After that the
  // timed quest is the only one left, and its end has to hide the whole list.
  std::erase_if(held, [](const auto& quest) { return quest.first != kTimedQuest; });
  Object& list = List();
  list.Require<MapQuestList>().InitQuestIconList();
  driver().Skip(49 * 3600);
  Settle();
  EXPECT_FALSE(list.IsActive());
}

TEST_F(QuestTest, ATimedQuestWarnsInItsLastHourAndThenLeavesTheList) {
  LogInAt(12);
  const size_t held = Listed().size();
  // The steps fit a limit of 48 hours. After 23.5 hours 24.5 are left, which reads 1d without a
  // warning; after 47.5 half an hour is left and the warning shows; after 48.5 the quest is over.
  driver().Skip(23.5 * 3600);
  OpenQuest(kTimedQuest);
  EXPECT_FALSE(Part("Hurry").IsActive());
  EXPECT_EQ(MapQuestIcon::GetRemainTimeText(*CurrentUser().questInfo_.dicUserQuestInfo_.at(kTimedQuest)), "1d");
  driver().Skip(24 * 3600);
  OpenQuest(kTimedQuest);
  EXPECT_TRUE(Part("Hurry").IsActive());
  Back();

  driver().Skip(3600);
  Settle();
  EXPECT_THAT(Listed(), Not(Contains(kTimedQuest)));
  // The label is looked up at every call, so the lambda gives the current text. The icon leaves as
  // soon as the time is up, but the number changes only when InitQuestIconList runs.
  const auto count = [] { return List().Find("Badge/Count")->Require<Label>().text; };
  EXPECT_EQ(count(), std::to_string(held)) << "the number waits for the list to be built again";
  List().Require<MapQuestList>().InitQuestIconList();
  EXPECT_EQ(count(), std::to_string(held - 1));
}

TEST_F(QuestTest, WithoutATimeLimitTheButtonTakesTheTimesPlace) {
  LogInAt(12);
  OpenQuest(kTimedQuest);
  Settle();
  ASSERT_TRUE(Part("Time").IsActive());
  // Copied as a number, because the same screen is opened again below for a quest without a time
  // limit. A larger y is higher up, so the button must have moved up by more than 40.
  const float timed = Part("Actions").position.y;
  Back();
  OpenQuest(kBeatBossOfStage10);
  Settle();
  EXPECT_FALSE(Part("Time").IsActive());
  EXPECT_GT(Part("Actions").position.y, timed + 40) << "no gap is left above the button";
}

TEST_F(QuestTest, ItsButtonOpensItsStageOnlyOnceThatIsOpen) {
  LogInAt(9);
  OpenQuest(kBeatBossOfStage10);
  // Stage 10 is not open to a player at stage 9, so the button only closes the quest. That is why
  // the quest is opened again once the last opened stage has been raised.
  Press("Go");
  EXPECT_EQ(Screens().SubKind(), Sub::None);
  UserInfoManager::Instance()->UpdateUserInfo_LastOpenedStageID(10);
  OpenQuest(kBeatBossOfStage10);
  Press("Go");
  EXPECT_EQ(Screens().SubKind(), Sub::SU_StageReady);
  EXPECT_EQ(StageManager::Instance()->CurSelectedStageID, 10);
}

TEST_F(QuestTest, WhatTheMasterDataLacksIsLeftOut) {
  LogIn();
  quest_info unknown;
  unknown.quest_idx = 777;
  // Both ways into the user data are tried, the first filling and a later update. Either must drop
  // a quest that the master data does not know.
  CurrentUser().questInfo_.InitQuestInfo({unknown});
  CurrentUser().questInfo_.AddOrUpdateQuestInfo({unknown});
  EXPECT_FALSE(CurrentUser().questInfo_.IsUserQuest(777));
  for (const int stage : {1, 21, 9999}) EXPECT_NO_THROW(AchievementManager::Instance().ChapterAchievement(stage));
}

TEST_F(QuestTest, AFiguresMarkGoesWithItsOwnQuest) {
  LogIn();
  Object& figure = Object::Create("Figure");
  // The figure is put together without a map: only the mark's image and the quest are set.
  // Removing another quest must leave the mark alone, so the figure has to compare ids and not
  // react to just any removal.
  MapQuestNPC& npc = figure.Add<MapQuestNPC>();
  npc.questStateImg_ = &Object::Create("Mark", &figure).Add<Sprite>();
  npc.SetQuestInfo(MasterLookups::Quest(kClearThreeStages).value());
  npc.ShowNewQuestMark();
  CurrentUser().questInfo_.RemoveQuestInfo(kItsSequel);
  EXPECT_TRUE(npc.questStateImg_->object().IsActive());
  CurrentUser().questInfo_.RemoveQuestInfo(kClearThreeStages);
  EXPECT_FALSE(npc.questStateImg_->object().IsActive());
}

using RewardsTest = SocialFixture;

TEST_F(RewardsTest, TheCalendarCountsDaysPlayedNotDaysPassed) {
  LogIn();
  // Logins fall on days 1, 2 and 5. Days 3 and 4 are not made up for, so the third login is the
  // third day of the calendar. The restart is needed because the day is counted at a login.
  for (const int daysAway : {1, 3}) {
    driver().Skip(daysAway * DateTime::kSecondsPerDay);
    driver().Restart();
    drive::LogIn(driver());
  }
  EXPECT_EQ(Account().attendedDays, 3);
  Press("Attendance");
  // The second day is stamped but no longer today; the third is today, and its stamp has finished
  // shrinking or growing to its normal size.
  EXPECT_TRUE(Part("First2/Stamp").IsActive());
  EXPECT_FALSE(Part("First2/Today").IsActive());
  EXPECT_TRUE(Part("First3/Today").IsActive());
  EXPECT_EQ(Part("First3/Stamp").scale, Vec2(1));
  EXPECT_FALSE(Part("Second1/Stamp").IsActive());
  EXPECT_FALSE(Part("Month").IsActive());

  Open(Popup::POP_LoginReward);
  EXPECT_EQ(TextOf("Amount"), "+500");
}

TEST_F(RewardsTest, TheCalendarGroupsTheDigitsOfItsAmounts) {
  LogIn();
  Press("Attendance");
  EXPECT_EQ(TextOf("First1/Amount"), "1,000");
}

TEST_F(RewardsTest, AReviewCountsOnlyOnceTheServerHasIt) {
  LogIn();
  Open(Popup::POP_ReviewRequest);
  Press("Later");
  Open(Popup::POP_ReviewRequest);
  // Each opening of the popup counts, whether or not it was answered, and the number is kept on
  // the device.
  EXPECT_EQ(SaveLocalUtil::GetInt("ReviewPopupDisplayedCount"), 2);
  server().InjectFault(Server::Fault::ErrorCode("cs_review_set", 1));
  Press("Confirm");
  // Back closes only the error message. The review popup is still open underneath, so Confirm can
  // be pressed again without opening it anew.
  Back();
  EXPECT_FALSE(CurrentUser().reviewInfo_.IsAlreadyReviewed());

  // The fault is used up, so this time the server accepts. Only now do the game and the account
  // both hold the review, and the store page is the last thing sent to the outbox.
  Press("Confirm");
  EXPECT_EQ(Screens().PopupKind(), Popup::None);
  EXPECT_TRUE(CurrentUser().reviewInfo_.IsAlreadyReviewed());
  EXPECT_TRUE(Account().reviewed);
  EXPECT_THAT(Outbox().back(), HasSubstr("/store/"));
}

}  // namespace
}  // namespace Tumbleroo::OutGame
