/*
 * Plays the whole game between the map and the puzzle, and compares what is on the screen with the
 * client's user data and with what the embedded server was asked. A test reaches the map with
 * OpenMapAt or ReachIdleMap, presses objects by name, and waits for a screen before it looks.
 * Where a test restarts the game, it tells what was saved from what was only held in memory.
 */
#include "drive/stage_play.h"
#include "engine/runtime.h"
#include "engine/text/label.h"
#include "foundation/text/string_local_util.h"
#include "map_test.h"
#include "masterdata/data_manager.h"
#include "masterdata/master_database.h"
#include "puzzle/effects/dialogs/result_dialogs.h"

namespace Tumbleroo::OutGame {
namespace {

class MainMenu : public MapTest {
 protected:
  // The popup's text is checked as well as its kind, because other messages come in the same
  // one-button popup. A failed assertion leaves only this helper: the test goes on without the
  // press.
  void ConfirmSavedStage() {
    WaitFor(Popup::POP_OneBtn);
    ASSERT_TRUE(Shows(StringLocalUtil::GetStrTable("Save_stage")));
    driver().Press("Confirm");
  }
  static int Hearts() { return CurrentUser().goodsInfo.GetGoodsCount(eGoodsType::Heart); }
  /// The badge's number, or nothing when it is hidden.
  static std::string Badge(const char* name) {
    const Object* badge = muMainMenu::Instance()->object().Find(name);
    return badge->IsActive() ? badge->GetInChildren<Label>()->text : "";
  }
};

// Stage 4 is open once stages 1 to 3 are cleared, so three of the six tries may be lost.
// ReachIdleMap also has to get through the puzzle and its result, as nothing else here plays the
// stage.
TEST_F(MainMenu, ANewPlayerClearsThreeStagesByTapsAndFindsThemAfterARestart) {
  ReachIdleMap();
  // A stage may be lost, so there is room for a few more tries.
  for (int tries = 0; tries < 6 && Stages().lastOpenedStageID_ < 4; ++tries) {
    StartStage(Stages().lastOpenedStageID_);
    ReachIdleMap();
    EXPECT_EQ(FigurePlace(), Format("Stage_{0}", Stages().lastOpenedStageID_));
  }
  const int score = Stages().GetStageMaxScore(3);
  EXPECT_GT(score, 0);

  driver().Restart();
  ReachIdleMap();
  EXPECT_EQ(FigurePlace(), "Stage_4");
  EXPECT_EQ(Stages().GetStageMaxScore(3), score);
  EXPECT_TRUE(HasPicture(4, "stage_on"));
}

TEST_F(MainMenu, NextInTheClearDialogWalksOnAndOpensTheNextStage) {
  OpenMapAt(1);
  StartStage(1);
  drive::Autoplay(driver());
  ASSERT_EQ(drive::StageResult(), "clear");
  driver().Press("Next");
  // Stops as soon as the map has its second stage, to catch the pictures before the figure walks
  // on. Waiting for an idle map would come too late for that.
  driver().RunUntil("the map", [] { return muMainMenu::Instance() && Map::Instance()->GetMapStageObject(2); });
  driver().RunFrames(2);
  EXPECT_TRUE(HasPicture(1, "stage_on"));
  EXPECT_TRUE(HasPicture(2, "stage_off"));
  WaitFor(Sub::SU_StageReady);
  EXPECT_EQ(FigurePlace(), "Stage_2");
  EXPECT_FALSE(HasPicture(1, "stage_on"));
  EXPECT_TRUE(HasPicture(2, "stage_on"));
  driver().Press("Start");
  driver().RunUntil("stage 2", [] { return UserInfoManager::Instance()->LastPlayStageId == 2; });
}

// The friends' ranking under the stage-ready screen and under the result keeps clear of the bar at the foot of the
// screen, and comes in from below the card, never across the top of the screen.
TEST_F(MainMenu, TheRankingKeepsClearOfTheBarsAtTheFootAndTheHead) {
  OpenMapAt(1);
  driver().Press("Stage_1");
  WaitFor(Sub::SU_StageReady);
  driver().RunSeconds(1);
  // In world bounds y grows upwards, so `min.y` is the lower edge of a sprite and `max.y` the
  // upper one.
  const auto bounds = [](const Object& from, const char* path) {
    return from.Find(path)->Require<Sprite>().WorldBounds();
  };
  const Object& ready = Screens().CurSubUI_->object();
  EXPECT_GE(bounds(ready, "Dialog/FriendRanking").min.y,
            bounds(muMainMenu::Instance()->object(), "Bottom/Plank").max.y);

  driver().Press("Start");
  driver().RunUntil("the puzzle", [] { return Scenes::ActiveName() == "Game"; });
  drive::Autoplay(driver());
  const Object& result = Scenes::Find<Game::UIStageClearDialog>()->object();
  const float bar = Scenes::FindObject("ItemBar")->GetInChildren<Sprite>()->WorldBounds().max.y;
  // Plays the entrance from its start, so that the loop can look at it frame by frame. While it
  // moves, the top of the ranking may reach less than 40 units above the lower edge of the card.
  result.Require<Animator>().Play("Dialog-Enable");
  for (int frame = 0; frame < 60; ++frame, driver().RunFrames()) {
    SCOPED_TRACE(frame);
    EXPECT_LT(bounds(result, "Pivot/Ranking").max.y, bounds(result, "Pivot/Card").min.y + 40);
  }
  EXPECT_GE(bounds(result, "Pivot/Ranking").min.y, bar);
}

TEST_F(MainMenu, AClearThatNeverArrivedIsSentAgainAndCountedOnce) {
  OpenMapAt(2);
  QuitWithUnsentClear(2, 3);
  ConfirmSavedStage();
  ReachIdleMap();
  // The count starts anew with each restart: this one is the report sent again after the quit, and
  // after the next restart it is 0 because nothing is left to send.
  EXPECT_EQ(server().RequestCount("cs_game_end"), 1);
  EXPECT_EQ(FigurePlace(), "Stage_3");
  EXPECT_TRUE(HasPicture(2, "stage_rank_gold"));
  EXPECT_TRUE(Shows("1/2")) << "the cottage has its first material";
  // Kept to show that the next login does not pay for the same clear again.
  const int gold = CurrentUser().goodsInfo.GetGoodsCount(eGoodsType::Gold);

  driver().Restart();
  ReachIdleMap();
  EXPECT_EQ(server().RequestCount("cs_game_end"), 0);
  EXPECT_EQ(Stages().lastOpenedStageID_, 3);
  EXPECT_EQ(CurrentUser().goodsInfo.GetGoodsCount(eGoodsType::Gold), gold);
}

TEST_F(MainMenu, AStoredClearSurvivesAnOutageButNotARefusalOrDamage) {
  OpenMapAt(2);
  QuitWithUnsentClear(2);
  // The second round depends on the first. Code 980 leaves the flag at 1, so the result is still
  // there after the restart and is sent once more; code 251 then drops it. The fault goes in
  // before the login gets as far as the report.
  for (const auto& [code, flag] : {std::pair{980, 1}, {251, 0}}) {
    server().InjectFault(Server::Fault::ErrorCode("cs_game_end", code));
    WaitFor(Popup::POP_OneBtn);
    EXPECT_EQ(server().RequestCount("cs_game_end"), 1);
    EXPECT_EQ(StoredResult::Flag(), flag);
    driver().Restart();
  }
  // Only the stage is filled in, without the start key that QuitWithUnsentClear stores. The login
  // must drop such a result and report it, and still reach the map.
  StoredResult{.stageId = 2}.Save();
  ReachIdleMap();
  EXPECT_EQ(StoredResult::Flag(), 0);
  EXPECT_THAT(server().Reports(), testing::Contains(testing::HasSubstr("Game result of local data is error")));
}

TEST_F(MainMenu, TheLastStageOfAChapterOpensTheGateTalksRewardsAndJumps) {
  OpenMapAt(20);
  EXPECT_TRUE(Scenes::FindObject("MapChapterLock:2"));
  QuitWithUnsentClear(20);
  ConfirmSavedStage();
  WaitFor(Sub::SU_ChapterOpenDialogue);
  // The lock is gone by the time the dialogue opens, not only when it ends.
  EXPECT_FALSE(Scenes::FindObject("MapChapterLock:2"));

  driver().Press("Next");  // Too early: it must not skip the first line.
  driver().RunSeconds(0.6);
  const std::string first = StringLocalUtil::GetStrTable("chapter_opening_2_1");
  EXPECT_FALSE(Shows(first));
  driver().Press("Next");
  EXPECT_TRUE(Shows(first));
  driver().Press("Next");
  driver().RunSeconds(4);
  EXPECT_TRUE(Shows(StringLocalUtil::GetStrTable("chapter_opening_2_2")));
  // Back leaves the talk early, and input stays blocked while the map goes on to the reward.
  driver().Back();
  EXPECT_TRUE(Screens().IsInputBlockerEnabled());

  WaitFor(Popup::POP_FirstChapterReward);
  driver().RunSeconds(1);
  driver().Press("Confirm");
  driver().RunSeconds(0.4);
  ReachIdleMap();
  // The figure's place in the scene and the stage in the user data are kept apart, so both are
  // checked.
  EXPECT_EQ(FigurePlace(), "Stage_21");
  EXPECT_EQ(Stages().CharStandingStageID(), 21);
  EXPECT_TRUE(driver().FindPressable("Stage_21"));
}

TEST_F(MainMenu, TheReviewRequestAndANewQuestBothTakeInput) {
  OpenMapAt(3);
  QuitWithUnsentClear(3);
  WaitFor(Popup::POP_OneBtn);
  // Done while the popup holds up the login, so that the clear of stage 3 is the one that brings
  // the request.
  DataManager::OpenDb()->connection().Run("UPDATE review_stage SET stage = 3 WHERE id = 1");
  ConfirmSavedStage();
  WaitFor(Popup::POP_ReviewRequest);
  EXPECT_FALSE(Screens().IsInputBlockerEnabled());
  WaitFor(Sub::SU_Quest);
  EXPECT_FALSE(Screens().IsInputBlockerEnabled());
  // The map's opening is not over while the quest is shown. It ends only when the map is idle.
  EXPECT_FALSE(muMainMenu::IsAllMapInitEffectEnd_());
  ReachIdleMap();
  EXPECT_TRUE(muMainMenu::IsAllMapInitEffectEnd_());
}

TEST_F(MainMenu, GivingUpCostsAHeartWhichComesBackOnTime) {
  OpenMapAt(2);
  StartStage(2);
  drive::Settle(driver());
  driver().Back();
  driver().Press("Exit");
  ReachIdleMap();
  EXPECT_EQ(FigurePlace(), "Stage_2");
  EXPECT_EQ(Hearts(), 4);

  // The recharge time is a moment on the clock of `RealNow`, so the difference is the wait in
  // seconds. Skipping all but 5 and running 2 leaves about 3 to go, still with 4 hearts; 5 more
  // seconds pass the moment by about 2, and the fifth heart is there.
  const double wait = CurrentUser().goodsInfo.HeartRechargeTime() - Time::RealNow();
  driver().Skip(wait - 5);
  driver().RunSeconds(2);
  EXPECT_EQ(Hearts(), 4);
  driver().RunSeconds(5);
  EXPECT_EQ(Hearts(), 5);
}

TEST_F(MainMenu, EveryButtonOpensItsScreenAndTheBackKeyLeadsHome) {
  OpenMapAt(5, "facebook");
  const std::pair<const char*, const char*> screens[] = {
      {"Stage_5", "SU_StageReady"},   {"Hearts", "POP_HeartCharge"},
      {"Gold", "SU_GoldCharge"},      {"Rubies", "POP_RubyShop"},
      {"Options", "SU_Option"},       {"Mail", "SU_Mail"},
      {"Friends", "POP_Friend"},      {"Attendance", "POP_AttendanceEvent"},
      {"Characters", "MU_Character"}, {"Restore", "SU_BuildingRestoreInfoPopup"},
      {"Draw", "MU_CharGacha"},       {"Capsule", "SU_LuckyCapsule"},
      {"Shop", "POP_RubyShop"},       {"Player/Profile", "SU_UserInfo"},
  };
  // Names the screen in front: a popup lies over a sub screen, and that over a main one. The pause
  // lets a screen finish opening or closing first.
  const auto front = [this] {
    driver().RunSeconds(1.5);
    return Screens().CurPopUpUI_ ? EnumName(Screens().PopupKind())
           : Screens().CurSubUI_ ? EnumName(Screens().SubKind())
                                 : EnumName(Screens().MainKind());
  };
  for (const auto& [button, screen] : screens) {
    SCOPED_TRACE(button);
    driver().Press(button);
    EXPECT_EQ(front(), screen);
    driver().Back();
    // An assertion, since the next button can only be pressed from the main menu, and a screen
    // left open would spoil the rest of the rows.
    ASSERT_EQ(front(), "MU_MainMenu");
    EXPECT_FALSE(driver().FindPressable("FindMe"));
  }
  EXPECT_EQ(server().RequestCount("cs_attendance_event_info"), 2) << "once by itself, once by its button";

  driver().Back();
  EXPECT_EQ(front(), "POP_TwoBtn");
  driver().Press("Confirm");
  driver().RunUntil("the game to quit", [] { return Application::Current().quitRequested; });
}

// Each return from a stage builds the screens anew, so the main menu asks its questions again.
TEST_F(MainMenu, EveryReturnFromAStageStartsANewScreenManager) {
  OpenMapAt(2);
  // A Ref turns false when its object is destroyed, so these two show later that the old manager
  // and menu are gone and were not used again.
  const Ref<OutGameUIManager> before = OutGameUIManager::Instance();
  const Ref<muMainMenu> menu = muMainMenu::Instance();
  // Opening the map has already asked, so the test counts from here and expects exactly one more.
  const int asked = server().RequestCount("cs_attendance_event_info");
  StartStage(2);
  drive::Autoplay(driver());
  ASSERT_NE(drive::StageResult(), "");
  ReachIdleMap();
  ASSERT_TRUE(muMainMenu::Instance());
  EXPECT_FALSE(before);
  EXPECT_FALSE(menu);
  EXPECT_EQ(server().RequestCount("cs_attendance_event_info"), asked + 1);
}

TEST_F(MainMenu, BadgesAreCappedAndTheFigureFollowsTheChosenCharacter) {
  OpenMapAt(2);
  Goods& goods = CurrentUser().goodsInfo;
  // 600 and 400 coupons share a badge, and their sum of 1000 is shown as "999". The 150 tickets
  // are capped at "99".
  goods.SetGoodsCount(eGoodsType::CouponNormal, 600);
  goods.SetGoodsCount(eGoodsType::CouponPremium, 400);
  goods.SetGoodsCount(eGoodsType::CapsuleTicket, 150);
  CurrentUser().mailInfo.InitMailInfo({});
  UserInfoManager::Instance()->SelectCharMIDX = 204101;
  driver().RunSeconds(1.1);
  EXPECT_EQ(Badge("Coupons"), "999");
  EXPECT_EQ(Badge("Unread"), "");
  EXPECT_EQ(Badge("Tickets"), "") << "the free capsule comes first";
  EXPECT_EQ(Figure().CurCreatedCharID(), 204101);

  // Puts the next free capsule off, so that its badge goes out and the one for the tickets may
  // show.
  goods.SetNextFreeLuckyCapsuleGetTime(600);
  driver().RunSeconds(1.1);
  EXPECT_EQ(Badge("Tickets"), "99");
  EXPECT_EQ(Badge("FreeCapsule"), "");
}

TEST_F(MainMenu, AnAttendanceDayWithoutARowIsSkipped) {
  // Goes in before the login, which is when the map asks for the event. The answer names a day
  // that the tables do not have, and it must count as displayed, or the map would wait for a popup
  // that cannot come.
  server().InjectFault({"cs_attendance_event_info", Server::Fault::Kind::Lie, R"({"type":1,"event_id":77,"num":77})"});
  OpenMapAt(2);
  EXPECT_TRUE(CurrentUser().attendanceEventInfo_.IsAlreadyDisplayed());
  EXPECT_TRUE(driver().FindPressable("Stage_2"));
}

TEST_F(MainMenu, SurvivesAMonkey) {
  OpenMapAt(12, "facebook");
  Do("monkey 400");
}

}  // namespace
}  // namespace Tumbleroo::OutGame
