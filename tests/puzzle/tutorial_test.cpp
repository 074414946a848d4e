/*
 * Plays stages through the driver and checks the lessons shown before play and the message that
 * ends the boss tutorial. Each test enters a stage first, since the dialogs are taken from the
 * running GameUIManager, and then compares what a dialog shows with the string table or its state
 * with what is expected. The boss tests go on to the map and count what the server received.
 */
#include "engine/scene/scenes.h"
#include "engine/scene/templates.h"
#include "foundation/storage/save_local_util.h"
#include "foundation/text/string_local_util.h"
#include "masterdata/data_manager.h"
#include "puzzle/effects/dialogs/result_dialogs.h"
#include "puzzle/effects/dialogs/tutorial_dialogs.h"
#include "puzzle/effects/hud/game_ui_manager.h"
#include "screens/figures/tutorial_pages.h"
#include "screens/outgame_ui_manager.h"
#include "support/stage_test.h"

namespace Tumbleroo::Game {
namespace {

using testing::AllOf;
using testing::Contains;
using testing::HasSubstr;

std::string Text(std::string_view key) { return OutGame::StringLocalUtil::GetStrTable(key); }

class StageTutorialTest : public test_support::StageTest {
 protected:
  static UITutorialDialog& lesson() { return *GameUIManager::I()->tutorialDialog; }
  static UITutorialMessageDialog& message() { return *GameUIManager::I()->tutorialMessageDialog; }

  void AwaitButtons(const UIDialogBase& dialog) {
    driver().RunUntil("the dialog", [&] { return dialog.isEnable && dialog.isEnableSelectable; });
  }
};

TEST_F(StageTutorialTest, PicturesTakeOnePressAPageAndThenTheStageBegins) {
  // Stage 6 has lesson 1206, whose texts are named by the id modulo 1000, hence 206.
  drive::EnterStage(driver(), {.id = 6});
  AwaitButtons(lesson());
  EXPECT_THAT(driver().VisibleTexts(), AllOf(Contains(Text("tuto_popup_206_1")), Contains(Text("ingame_05"))));
  // The dialog takes OK as soon as it has opened, before the page's own two seconds are over.
  ASSERT_FALSE(lesson().object().GetInChildren<UITutorialBase>()->endTutorial);
  driver().Press("TutorialDialog/Confirm");
  EXPECT_THAT(driver().VisibleTexts(), AllOf(Contains(Text("tuto_popup_206_2")), Contains(Text("ingame_06"))));
  EXPECT_FALSE(game().IsWaitingForTouch());

  driver().Back();
  driver().RunUntil("the player's turn", [] { return game().IsWaitingForTouch(); });
  int seen = 0;
  // The start value and the default are both 0, so a 1 can only come from storage.
  OutGame::SaveLocalUtil::GetValue("Tutorial_1206", seen, 0);
  EXPECT_EQ(seen, 1);
  EXPECT_FALSE(lesson().object().GetInChildren<UITutorialBase>());
}

TEST_F(StageTutorialTest, EveryLessonOfAStageHasItsPagesAndTexts) {
  drive::EnterStage(driver(), {.id = 7});
  Settle();
  for (const mst_stage& stage : DataManager::Getmst_stages()) {
    if (stage.tutorial_id == 0) continue;
    SCOPED_TRACE(stage.stage_index);
    lesson().Enable(true, stage.tutorial_id);
    ASSERT_TRUE(lesson().isEnable);
    EXPECT_EQ(lesson().object().GetInChildren<UITutorialBase>()->tutorialId, stage.tutorial_id);
    // The dialog closes itself after its last page, so the number of pages is not needed here.
    // Should it stay open, the first page without a text ends the test, as a missing text is
    // recognised by its key coming back unchanged.
    for (int page = 1; lesson().isEnable; ++page) {
      // Slightly more than the two seconds that a page takes.
      driver().RunSeconds(2.1);
      const std::string key = Format("tuto_popup_{0}_{1}", stage.tutorial_id % 1000, page);
      ASSERT_NE(Text(key), key);
      EXPECT_THAT(driver().VisibleTexts(), Contains(Text(key)));
      driver().Press("TutorialDialog/Confirm");
    }
    driver().RunSeconds(1);
  }

  lesson().Enable(true, 1299);
  EXPECT_FALSE(lesson().isEnable || lesson().object().IsActive()) << "the director would wait for a missing lesson";
}

TEST_F(StageTutorialTest, TheBossTutorialEndsInAMessageAndLeavesForTheMapOnce) {
  drive::EnterStage(driver(), {.id = 0});
  Settle();
  EXPECT_FALSE(driver().FindPressable("Pause"));
  drive::Autoplay(driver());
  AwaitButtons(message());
  const Label& typed = message().object().Find("Message")->Require<Label>();
  driver().RunSeconds(0.5);
  EXPECT_THAT(Text("tuto_start_102"), testing::StartsWith(typed.text));
  // An empty text would also pass as a prefix, so the length is checked too: about 12 characters
  // after half a second.
  EXPECT_NEAR(typed.text.size(), 12, 2);

  // The first press only completes the text being typed. The two calls after it both ask to close,
  // and just one may take effect, as the single Stage0_end report shows.
  driver().Back();
  EXPECT_EQ(typed.text, Text("tuto_start_102"));
  message().OnEscapeClick();
  message().OnCloseButtonDown();
  driver().RunUntil("the map", [] {
    return Scenes::ActiveName() == "OutgameUI" &&
           OutGame::Screens().MainKind() == OutGame::eOutGameMainUIType::MU_MainMenu;
  });
  driver().RunUntil("the map's input", [] { return !OutGame::Screens().IsInputBlockerEnabled(); });
  EXPECT_THAT(server().Reports(), Contains(HasSubstr("Stage0_end")).Times(1));
  // Counts cannot be negative, so a sum of 0 means that neither request was sent.
  EXPECT_EQ(server().RequestCount("cs_game_start") + server().RequestCount("cs_game_end"), 0);
}

TEST_F(StageTutorialTest, ALostBossTutorialEndsInTheSameMessageWithoutAResult) {
  // Three colours that no shuffle can line up: the stage is lost before the first move.
  setup.id = 0;
  Enter("b c d");
  AwaitButtons(message());
  // The game's state is a loss, yet the usual fail dialog stays closed and the message takes its
  // place.
  EXPECT_EQ(game().state, GameManager::State::FAIL);
  EXPECT_FALSE(GameUIManager::I()->stageFailDialog->isEnable);
  message().OnCloseButtonDown();
  message().OnCloseButtonDown();
  driver().RunUntil("the map", [] {
    return Scenes::ActiveName() == "OutgameUI" &&
           OutGame::Screens().MainKind() == OutGame::eOutGameMainUIType::MU_MainMenu;
  });
  EXPECT_THAT(server().Reports(), Contains(HasSubstr("Stage0_end")).Times(1));
  EXPECT_EQ(server().RequestCount("cs_game_start") + server().RequestCount("cs_game_end"), 0);
}

}  // namespace
}  // namespace Tumbleroo::Game
