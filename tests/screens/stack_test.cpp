#include "engine/scene/templates.h"
#include "engine/scene/world.h"
#include "screens_fixture.h"

namespace Tumbleroo::OutGame {
namespace {

class ScreenStack : public ScreensFixture {
 protected:
  ScreenStack() {
    for (const Main kind : {Main::MU_MainMenu, Main::MU_Character, Main::MU_CharacterSelect}) Blank(kind);
    for (const Sub kind :
         {Sub::SU_Mail, Sub::SU_Option, Sub::SU_StageReady, Sub::SU_BuildingRestoreEffect, Sub::SU_CharacterPuzzle})
      Blank(kind);
    for (const Popup kind : {Popup::POP_RubyShop, Popup::POP_HeartCharge}) Blank(kind);
  }
  void Open(Main kind) {
    Screens().OpenMainUI(kind);
    Wait();
  }
  static float BlindAlpha() { return Screens().BlindTexture_()->blindObj_->color.a; }
};

TEST_F(ScreenStack, CoveredScreensComeBackInOrderWithoutBeingOpenedAgain) {
  const auto mail = Screens().OpenSubUI(Sub::SU_Mail);
  // Runs while the mail is being hidden. The manager already names the option screen as current by
  // then, although that screen's own opening follows later.
  mail->onClosed_ = [&] { journal.push_back("mail sees " + EnumName(Screens().SubKind())); };
  Screens().OpenSubUI(Sub::SU_Option);
  Screens().OpenPopUpUI(Popup::POP_RubyShop);
  Screens().OpenPopUpUI(Popup::POP_HeartCharge);
  EXPECT_THAT(TakeJournal(), ElementsAre("open SU_Mail", "close SU_Mail", "mail sees SU_Option", "open SU_Option",
                                         "open POP_RubyShop", "close POP_RubyShop", "open POP_HeartCharge"));

  Screens().CloseSubUI();
  EXPECT_EQ(Screens().SubKind(), Sub::None) << "the last hidden screen is a popup, whose layer is taken";
  Screens().ClosePopUpUI();
  EXPECT_EQ(Screens().PopupKind(), Popup::POP_RubyShop);
  // The mail was hidden before the ruby shop, so it is next to return once the shop is gone. It
  // becomes active without a second "open SU_Mail" in the journal.
  Screens().ClosePopUpUI();
  EXPECT_TRUE(mail->object().IsActive());
  // The option screen has been closed already, so closing it by kind must leave the returned mail
  // alone.
  Screens().CloseSubUI(Sub::SU_Option);
  EXPECT_EQ(Screens().SubKind(), Sub::SU_Mail);
  // An exception from the caller's callback must neither reach the test nor keep the mail from
  // closing.
  Screens().CloseSubUI(Sub::SU_Mail, nullptr, {[] { throw std::runtime_error("ignored"); }});
  EXPECT_THAT(journal, ElementsAre("close SU_Option", "close POP_HeartCharge", "close POP_RubyShop", "close SU_Mail"));
}

TEST_F(ScreenStack, EffectsAndWhatAPieceGainInterruptsAreNotRemembered) {
  const auto gain = std::make_shared<CharacterPuzzleFXData>(CharacterPuzzleInfo::FxCharPieceData{}, nullptr,
                                                            PuzzleFXType::Skip, nullptr);
  Screens().OpenSubUI(Sub::SU_BuildingRestoreEffect);
  Screens().OpenSubUI(Sub::SU_Mail);
  Screens().OpenSubUI(Sub::SU_CharacterPuzzle, gain);
  journal.clear();
  Screens().OpenSubUI(Sub::SU_CharacterPuzzle, gain);
  Screens().OpenSubUI(Sub::SU_CharacterPuzzle);
  EXPECT_THAT(journal, ElementsAre("close SU_CharacterPuzzle", "open SU_CharacterPuzzle", "open SU_CharacterPuzzle"));
  Screens().CloseSubUI();
  // Neither the restore effect nor the mail that the piece gain interrupted comes back.
  EXPECT_EQ(Screens().SubKind(), Sub::None);
}

TEST_F(ScreenStack, MainScreensSwitchUnderTheBlindWithInputBlocked) {
  Open(Main::MU_MainMenu);
  Screens().OpenSubUI(Sub::SU_StageReady);
  Screens().OpenSubUI(Sub::SU_Mail);
  // The sub layer is emptied and input is blocked within this call, while the main screen changes
  // some frames later.
  Screens().OpenMainUI(Main::MU_Character);
  EXPECT_TRUE(Screens().IsInputBlockerEnabled());
  EXPECT_EQ(Screens().SubKind(), Sub::None);
  ASSERT_TRUE(RunUntil([] { return Screens().MainKind() == Main::MU_Character; }));
  // At the moment of the switch the blind is still opaque and hides the change, but input is free
  // again.
  EXPECT_EQ(BlindAlpha(), 1);
  EXPECT_FALSE(Screens().IsInputBlockerEnabled());

  Wait();
  journal.clear();
  Back();
  EXPECT_THAT(journal, ElementsAre("close MU_Character", "open MU_MainMenu"));
  EXPECT_EQ(BlindAlpha(), 0);
  EXPECT_FALSE(Screens().IsInputBlockerEnabled());

  Open(Main::MU_Character);
  Screens().ClearPrevUIList();
  Back();
  EXPECT_EQ(Screens().MainKind(), Main::MU_MainMenu);
  // Even with the history cleared, the back key leads to the main menu. The close is the last
  // entry, so no opening was noted after it.
  EXPECT_EQ(journal.back(), "close MU_Character");
}

TEST_F(ScreenStack, AMainScreenIsMadeWhileTheBlindDarkensAndOnlyWokenAsItShows) {
  const std::string name = "QVR/Prefabs/OutgameUI/MU_CharGacha";
  World& world = World::Current();
  const auto open = [this] {
    Screens().OpenMainUI(Main::MU_CharGacha);
    return RunUntil([] { return Screens().MainKind() == Main::MU_CharGacha; });
  };
  // Its text, template and copy are made a frame each; nothing is left made ahead once the screen shows.
  ASSERT_TRUE(open());
  RunFrames(3);
  EXPECT_EQ(world.CopiesAhead(*Templates::Find(name)), 0u);

  // A manager of a scene loaded again finds the template made: the frame after the tap copies it.
  Scenes::Load("OutgameUI");
  RunFrames();
  const Object& original = *Templates::Find(name);
  Screens().OpenMainUI(Main::MU_CharGacha);
  EXPECT_EQ(world.CopiesAhead(original), 0u);
  const size_t tapped = world.objectCount();
  RunFrames();
  EXPECT_EQ(world.CopiesAhead(original), 1u);
  const size_t copied = world.objectCount();
  ASSERT_TRUE(RunUntil([] { return Screens().MainKind() == Main::MU_CharGacha; }));
  EXPECT_EQ(world.CopiesAhead(original), 0u);
  EXPECT_EQ(Screens().CurMainUI_->object().name, "MU_CharGacha(Clone)");
  // Copying adds copied - tapped objects. If that were 40, showing the screen may add at most 39
  // more; building a second copy would add another 40 and fail here.
  EXPECT_LT(world.objectCount() - copied, copied - tapped) << "the screen is the copy, woken";
}

TEST_F(ScreenStack, AKindWithoutATemplateChangesNothing) {
  Screens().OpenSubUI(Sub::SU_Mail);
  Screens().OpenMainUI(Main::Max);
  EXPECT_FALSE(Screens().OpenSubUI(Sub::Max));
  EXPECT_FALSE(Screens().OpenPopUpUI(Popup::Max));
  // An opening that fails must give back its hold on input, or the game would stop responding. The
  // mail stays open too, unlike in a switch that succeeds.
  EXPECT_FALSE(Screens().IsInputBlockerEnabled());
  EXPECT_THAT(journal, ElementsAre("open SU_Mail"));
}

TEST_F(ScreenStack, ItOutlivesItsSceneUncoveredUntilThatIsLoadedAgain) {
  Open(Main::MU_MainMenu);
  Screens().OpenSubUI(Sub::SU_StageReady);
  // This reference turns false once its manager is destroyed, which is how the end of the test
  // tells the old manager from its successor.
  const Ref<OutGameUIManager> first = &Screens();
  Screens().FadeReloadAssetBundle([] { Scenes::Load("Kit"); });
  ASSERT_TRUE(RunUntil([] { return !Screens().IsInputBlockerEnabled(); }));
  EXPECT_EQ(Scenes::ActiveName(), "Kit");
  EXPECT_EQ(BlindAlpha(), 0);
  EXPECT_EQ(Screens().SubKind(), Sub::None);
  EXPECT_TRUE(Screens().OpenSubUI(Sub::SU_StageReady)->object().IsActive());

  Scenes::Load("OutgameUI");
  RunFrames();
  EXPECT_FALSE(first);
  EXPECT_EQ(Screens().SubKind(), Sub::None);
}

TEST_F(ScreenStack, TheBackKeyGoesToTheFrontMostThing) {
  Open(Main::MU_MainMenu);
  Screens().OpenSubUI(Sub::SU_Mail);
  Screens().SimpleOneBtnPopUp("title", "text");
  journal.clear();
  Screens().ShowIndicator(true, Note("escape"));
  // The indicator is in front of the popup: the first back key runs its escape action, and the
  // second does nothing.
  Back();
  Back();
  EXPECT_THAT(journal, ElementsAre("escape"));
  Screens().ShowIndicator(false);
  {
    // The hold lasts until the end of this block, so the back key pressed inside it must leave the
    // popup open.
    const InputHold hold = Screens().HoldInput("test");
    Back();
  }
  EXPECT_EQ(Screens().PopupKind(), Popup::POP_OneBtn);
  Back();
  EXPECT_EQ(Screens().SubKind(), Sub::SU_Mail);
  // The first press closes the mail; the second finds nothing above the main menu and asks whether
  // to quit. Another press declines, so the question has to be raised again before Confirm can
  // quit.
  Back();
  Back();
  EXPECT_EQ(Screens().PopupKind(), Popup::POP_TwoBtn);
  Back();
  EXPECT_FALSE(Application::Current().quitRequested);
  Back();
  Click("Confirm");
  Wait();
  EXPECT_TRUE(Application::Current().quitRequested);

  Open(Main::MU_CharacterSelect);
  Back();
  EXPECT_EQ(Screens().PopupKind(), Popup::None);
}

using InputBlocker = ScreensFixture;

// The hold lives in the coroutine's frame, which waits for good, so it is released when stopping
// the routine destroys that frame.
Routine HoldForEver() {
  const InputHold hold = Screens().HoldInput("test");
  co_await Until([] { return false; });
}

TEST_F(InputBlocker, CountsAndAHoldEndsHoweverItsRoutineDoes) {
  // A release without a hold must not take the count below zero. From 0 it stays 0, then goes to
  // 1, to 2 with the routine's hold, back to 1 and, after the stop, to 0. Had it gone to -1, input
  // would be free one step too early.
  Screens().SetInputBlocker(false);
  Screens().SetInputBlocker(true);
  const RoutineHandle routine = Screens().StartRoutine(HoldForEver());
  Screens().SetInputBlocker(false);
  EXPECT_TRUE(Screens().IsInputBlockerEnabled());
  routine.Stop();
  RunFrames();
  EXPECT_FALSE(Screens().IsInputBlockerEnabled());

  const InputHold cleared = Screens().HoldInput("before");
  Screens().ClearInputBlocker();
  const InputHold later = Screens().HoldInput("after");
  // The clear has already dropped this hold, so releasing it must not use up the later one.
  cleared.Release();
  EXPECT_TRUE(Screens().IsInputBlockerEnabled());
}

TEST_F(InputBlocker, AScreenLetThroughTakesInputAgainAfterAPassingHold) {
  const InputHold effect = Screens().HoldInput("effect");
  // Lifts the block of "effect" without ending that hold. The later "flash" blocks again for its
  // own duration, and once the lift is released "effect" counts again.
  const InputHold dialogue = Screens().LiftInputBlocker("dialogue");
  const InputHold flash = Screens().HoldInput("flash");
  EXPECT_TRUE(Screens().IsInputBlockerEnabled());
  flash.Release();
  EXPECT_FALSE(Screens().IsInputBlockerEnabled());
  dialogue.Release();
  EXPECT_TRUE(Screens().IsInputBlockerEnabled());

  const InputHold outlasting = Screens().LiftInputBlocker("popup");
  effect.Release();
  // Here the lift ends after the hold that it lifted; the late release must not leave input
  // blocked.
  outlasting.Release();
  EXPECT_FALSE(Screens().IsInputBlockerEnabled());
}

TEST_F(InputBlocker, LoadingScreensReportOnceTheBlindHasLiftedInRealTime) {
  // Scaled time stands still, so the blind can lift just by real time. The single "alpha 0" shows
  // that the callback ran once, with the blind fully clear.
  Time::SetScale(0);
  const auto option = std::make_shared<IngameLoadingOpenOption>();
  option->onOpened_ = [&] { journal.push_back(Format("alpha {0}", Screens().BlindTexture_()->blindObj_->color.a)); };
  Screens().OpenMainUI(Main::MU_IngameLoading, option);
  Wait();
  EXPECT_THAT(journal, ElementsAre("alpha 0"));
}

}  // namespace
}  // namespace Tumbleroo::OutGame
