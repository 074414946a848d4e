/*
 * Plays stages through the running game and checks what the map finds on the way back. The fixture
 * logs in at stage 4 with an arranged player; the tests then start a stage, end it or have its
 * start refused, and compare the stage result, the server's player and the client's user data.
 */
#include "startup/stage_manager.h"

#include "drive/menu_commands.h"
#include "drive/stage_play.h"
#include "engine/scene/scenes.h"
#include "screens/outgame_ui_manager.h"
#include "startup/app_controller.h"
#include "startup/loading_manager.h"
#include "startup/userdata/user_info_manager.h"
#include "support/game_test.h"

namespace Tumbleroo::OutGame {
namespace {

using Result = StageManager::StageResult;

class StageCrossing : public test_support::GameTest {
 protected:
  static constexpr int kStage = 4;

  StageCrossing() {
    options.developer = true;
    drive::LogInAtStage(driver(), kStage);
    driver().game().embeddedServer()->Arrange(UserInfoManager::Instance()->uid, [](Server::Player& player) {
      player.UseCharacter(Server::Player::kPlainCharacter);
    });
    // The character was changed on the server's side, so the client restarts and logs in anew to
    // begin from that player.
    driver().Restart();
    drive::LogIn(driver());
    StageManager::Instance()->SelectLastOpenedStage();
  }

  void EnterStage() {
    StageManager::Instance()->StartCurrentStage(LoadingManager::InGameLoad);
    driver().RunUntil("the puzzle", [] { return Scenes::ActiveName() == "Game"; });
    drive::Settle(driver());
  }
  Result ResultOnMap() {
    driver().RunUntil("the map", [] {
      return Scenes::ActiveName() == AppController::outgameUIScene &&
             Screens().MainKind() == eOutGameMainUIType::MU_MainMenu;
    });
    return StageManager::Instance()->LastPlayedStageResult;
  }
};

TEST_F(StageCrossing, TheMapLearnsHowTheStageEnded) {
  const struct {
    int clearFlag;
    bool showNext;
    int replays;
    Result expected;
  } cases[] = {{0, false, 0, Result::Fail},
               {0, false, 1, Result::Success},
               {1, false, 0, Result::Success},
               {1, true, 0, Result::Success_Next}};
  for (const auto& [clearFlag, showNext, replays, expected] : cases) {
    EnterStage();
    // Row two sends the same clear flag of 0 as row one, yet a success count of 1 turns its result
    // from Fail into Success.
    CurrentUser().stageInfo_.stageSucceedCount = replays;
    LoadingManager::OutGameLoad(clearFlag, showNext);
    EXPECT_EQ(ResultOnMap(), expected);
    drive::LogIn(driver());
  }
}

TEST_F(StageCrossing, ARefusedStartStaysOnTheMap) {
  driver().game().embeddedServer()->InjectFault(Server::Fault::ErrorCode("cs_game_start", 212));
  StageManager::Instance()->StartCurrentStage(LoadingManager::InGameLoad);
  // A refused start brings no scene change to wait for, so two fixed seconds let the reply arrive
  // and the popup open.
  driver().RunSeconds(2);
  EXPECT_EQ(Scenes::ActiveName(), AppController::outgameUIScene);
  EXPECT_TRUE(Screens().CurPopUpUI_);
}

TEST_F(StageCrossing, TheDeveloperSwitchClearsTheStageOnTheServer) {
  EnterStage();
  // Nothing here asks for the map: the switch alone ends the stage, and stage 5 must then be open
  // on the server and in the client's data.
  AppController::Instance->testSetting_.isSuccess_ = true;
  EXPECT_EQ(ResultOnMap(), Result::Success_Next);
  EXPECT_EQ(driver().game().embeddedServer()->Read(UserInfoManager::Instance()->uid).stageMax, kStage + 1);
  EXPECT_EQ(CurrentUser().stageInfo_.lastOpenedStageID_, kStage + 1);
}

}  // namespace
}  // namespace Tumbleroo::OutGame
