/*
 * Checks what a tap does while a tutorial step is showing: which button it runs, whether the step
 * ends and what stays blocked. The fixture puts two marked buttons on a blank map, and each writes
 * its name to the journal when clicked. Show starts the first tutorial and swaps in the test's
 * rows, Tap sends a click through the hit test, and Step tells which step is current afterwards.
 */
#include "engine/ui/button.h"
#include "screens/tutorial/outgame_tutorial_manager.h"
#include "screens/tutorial/tutorial_step.h"
#include "screens_fixture.h"

namespace Tumbleroo::OutGame {
namespace {

using Tutorials = OutGameTutorialManager;
using Target = eTutoBTNInfo;

// kNowhere is 260 units above and 200 beside either button, well outside their colliders of 100 by
// 100.
constexpr Vec2 kFirstButton{-200, 300}, kSecondButton{200, 300}, kNowhere{0, 560};

/// A blank map with two marked buttons. The first tutorial runs, with rows of the test's own for a step.
class TutorialTest : public ScreensFixture {
 protected:
  TutorialTest() {
    Blank(Main::MU_MainMenu);
    Screens().OpenMainUI(Main::MU_MainMenu);
    Wait();
    // Drops whatever opening the map has noted, so the tests see only their own entries.
    TakeJournal();
    first = &AddButton(Target::Btn_Character, kFirstButton);
    second = &AddButton(Target::Btn_Gacha, kSecondButton);
  }

  // The enum name serves as both the object's name and its journal entry.
  Object& AddButton(Target type, Vec2 place) {
    Object& button = Object::Create(EnumName(type), &Screens().CurMainUI_->object());
    button.position = place;
    button.Add<Collider>().size = {100, 100};
    button.Add<Button>().onClick.Add(nullptr, Note(EnumName(type)));
    button.Add<uTutorialButton>().SetButtonType(type);
    return button;
  }

  static tutorial_step Row(Target button, eFact touchSkip = eFact::False, int step = 1) {
    tutorial_step row;
    row.Step = step;
    row.StepStartScene = eTutoStepStartScene::Worldmap;
    row.BTNInfo = button;
    row.ScreenTouchSkip = touchSkip;
    return row;
  }

  // The tutorial must be opened first, since that fills the step list which is then replaced,
  // before any frame runs with the original rows. A failed ASSERT leaves only this helper, not the
  // calling test.
  void Show(std::vector<tutorial_step> rows) {
    ASSERT_TRUE(Tutorials::BroadCastEvent_TutorialOpen(eTutoOpenID::First_Restore_Effect_End));
    Tutorials::Instance()->curStepInfoList_ = std::move(rows);
    RunFrames(2);
    ASSERT_TRUE(Screens().IsTutorialInputBlockerEnabled());
  }

  /// It goes through the hit test, and is over within the frame.
  static void Tap(Vec2 point) {
    if (const Collider* hit = Pointer::HitTest(point)) Pointer::SendClick(hit->object());
  }

  // Returns 0 when no tutorial runs, so an expected 2 proves both that the step moved on and that
  // the tutorial is still alive.
  static int Step() { return Tutorials::IsTutorialRunning() ? Tutorials::Instance()->curStepInfoList_[0].Step : 0; }

  Object *first, *second;
};

TEST_F(TutorialTest, ATapAnywhereRunsTheLiftedButtonOnceEndsOneStepAndGivesEveryButtonBack) {
  // Both rows belong to step 1, but only the second takes a tap anywhere. That tap must therefore
  // run Btn_Character and leave Btn_Gacha alone.
  Show({Row(Target::Btn_Gacha), Row(Target::Btn_Character, eFact::True)});
  EXPECT_FALSE(first->IsActive() || second->IsActive());
  Tap(kNowhere);
  EXPECT_THAT(journal, ElementsAre("Btn_Character"));
  EXPECT_EQ(Step(), 2);
  EXPECT_TRUE(first->IsActive() && second->IsActive());
}

TEST_F(TutorialTest, APausedStepSlidesInIgnoringTapsAndThenTakesOnlyItsButton) {
  tutorial_step row = Row(Target::Btn_Character);
  row.Pause = eFact::True;
  row.talk_type = eTutoTalkType::Bottom_Side;
  row.dialogue_id = "tuto_map_1_1";
  // Moves the lifted button away from its place on the map at (-200, 300), so the taps meant for
  // it go to (120, -140).
  row.BTN_Position = "(120,-140)";
  Show({row});
  // This tap comes while the step is still sliding in and the next one hits a button that is not
  // part of it. Neither may reach the journal.
  Tap({120, -140});
  Wait();
  Tap(kSecondButton);
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_EQ(Time::Scale(), 0);

  const Label& words = Screens().object().Find("BottomSide/Text")->Require<Label>();
  EXPECT_THAT(words.text, testing::AllOf(testing::StartsWith("We"), testing::Not(testing::HasSubstr("\n"))));
  // A tap on the words completes the text but does not end the step, which still waits for its
  // button with time stopped.
  Tap(words.object().WorldPosition());
  EXPECT_THAT(words.text, testing::EndsWith("together."));

  Tap({120, -140});
  EXPECT_THAT(journal, ElementsAre("Btn_Character"));
  EXPECT_EQ(Time::Scale(), 1);
}

TEST_F(TutorialTest, AStepWhoseButtonIsMissingEndsByAnyTap) {
  // No object carries Btn_Puzzle. Though the row does not allow skipping by touch, any tap ends
  // the step, or the player would be stuck.
  Show({Row(Target::Btn_Puzzle)});
  Tap(kNowhere);
  EXPECT_EQ(Step(), 2);
}

TEST_F(TutorialTest, TheLastStepLeavesNoBlockerThatNobodyHoldsAndTheTutorialRunsOnUntilTheServerConfirms) {
  // The hold overlaps the start of the tutorial and is released in the middle of it. After the
  // last step neither blocker may be left on.
  const InputHold effect = Screens().HoldInput("effect");
  Show({Row(Target::None, eFact::True, /*step=*/99)});
  EXPECT_FALSE(Tutorials::BroadCastEvent_TutorialOpen(eTutoOpenID::Lack_Of_Score));
  effect.Release();
  Tap(kNowhere);
  EXPECT_FALSE(Screens().IsInputBlockerEnabled() || Screens().IsTutorialInputBlockerEnabled());
  // There is no server here, so the clearing is never confirmed.
  Settle();
  EXPECT_TRUE(Tutorials::IsTutorialRunning());
  EXPECT_FALSE(Tutorials::BroadCastEvent_TutorialOpen(eTutoOpenID::Lack_Of_Score));
  EXPECT_FALSE(CurrentUser().tutorialInfo_.IsTutorialAlreadyComplete(1));
}

}  // namespace
}  // namespace Tumbleroo::OutGame
