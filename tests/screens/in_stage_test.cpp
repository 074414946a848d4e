/*
 * Checks, inside a running stage, that the back key answers the popup in front, even after pausing
 * and resuming has put a notice over that popup's text.
 */
#include "engine/runtime.h"
#include "screens/outgame_ui_manager.h"
#include "support/game_test.h"

namespace Tumbleroo::OutGame {
namespace {

using ScreensInStage = test_support::GameTest;

TEST_F(ScreensInStage, TheBackKeyRunsAPopupsActionEvenAfterTheResumeNotice) {
  Do("stage 2");
  std::string ran;
  const auto back = [&] {
    driver().RunSeconds(0.5);
    driver().Back();
    driver().RunSeconds(0.5);
  };
  Screens().OpenPopUpUI(eOutGamePopUpUIType::POP_OneBtn,
                        std::make_shared<popOneBtnData>("", "", [&] { ran += "confirm "; }));
  Application::SetPaused(true);
  Application::SetPaused(false);
  // The notice has replaced the title, yet the first popup's action must still run.
  EXPECT_EQ(Screens().CurPopUpUI_->object().Find("Title")->Require<Label>().text, "Welcome back");
  back();
  Screens().OpenPopUpUI(eOutGamePopUpUIType::POP_TwoBtn,
                        std::make_shared<popTwoBtnData>("", "", [&] { ran += "yes"; }, [&] { ran += "cancel"; }));
  back();
  // On a question the back key picks the second action, so "yes" must be absent.
  EXPECT_EQ(ran, "confirm cancel");
  EXPECT_FALSE(Screens().CurPopUpUI_);
}

}  // namespace
}  // namespace Tumbleroo::OutGame
