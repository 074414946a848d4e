/*
 * Presses its way into stages 2 and 3, returning by the login command each time, then restarts the
 * game: Stage_4 reaching the stage-ready screen shows that progress outlived the restart.
 */
#include "engine/scene/scenes.h"
#include "support/game_test.h"

namespace Tumbleroo::OutGame {
namespace {

using MainRoad = test_support::GameTest;

TEST_F(MainRoad, ANewPlayerTapsThroughThreeStagesAndFindsThemClearedNextTime) {
  Do("login");
  for (const char* stage : {"Stage_2", "Stage_3"}) {
    driver().Press(stage);
    driver().Press("Start");
    driver().RunUntil("the puzzle", [] { return engine::Scenes::ActiveName() == "Game"; });
    Do("login");
  }
  driver().Restart();
  Do("login");
  driver().Press("Stage_4");
  EXPECT_EQ(Do("state").Find("sub")->AsText(), "SU_StageReady");
}

}  // namespace
}  // namespace Tumbleroo::OutGame
