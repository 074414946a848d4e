// The dialogs of a stage, worked by taps, and the flights that change its counters.
#include "engine/scene/scenes.h"
#include "puzzle/effects/board/flights.h"
#include "puzzle/effects/dialogs/play_dialogs.h"
#include "puzzle/effects/dialogs/result_dialogs.h"
#include "puzzle/effects/hud/game_ui_manager.h"
#include "screens/outgame_ui_manager.h"
#include "screens/popups/common_popups.h"
#include "startup/userdata/user_info_manager.h"
#include "support/stage_test.h"

namespace Tumbleroo::Game {
namespace {

using Server::Fault;
using State = GameManager::State;
using testing::Contains;

/// A board with two moves, the first at (4, 1).
constexpr const char* kTwoMoves = "b b c b # d d k d";
constexpr const char* kContinuePage = "cs_game_consecutively";

// Plays small hand-written boards and works the dialogs through the driver. The waits are kept
// apart from the presses, so a test can inject a server fault before the request that it should
// hit.
class StageDialogTest : public test_support::StageTest {
 protected:
  StageDialogTest() {
    // A continue is paid in rubies. 100 of them cover the prices of 6 and 10 that these tests
    // meet.
    setup.arrange = [](Server::Player& player) { player.SetCount(eGoodsType::Ruby, 0, 100); };
  }

  static GameUIManager& ui() { return *GameUIManager::I(); }
  // Spends the single turn without reaching a goal, which leaves the continue offer open. "turn:
  // 1" is joined directly to `settings`, so a text passed here must end with a line break.
  void PlayLastTurn(const std::string& settings = "") {
    Start(kTwoMoves, settings + "turn: 1");
    Swap({4, 1}, {3, 1});
    Settle();
  }
  // The state names the popup first. The further second passes before a caller presses a button or
  // the back key on it.
  void AwaitPopup() {
    driver().RunUntil("a popup", [this] { return !driver().State()["popup"].IsNull(); });
    driver().RunSeconds(1);
  }
  void DismissPopup() {
    AwaitPopup();
    driver().Back();
    driver().RunSeconds(1);
  }
  // Returns as soon as the purchase is confirmed, without waiting for the answer, so a caller can
  // go on to expect a refusal, a request that hangs or a new turn.
  void BuyContinue() {
    driver().Press("ContinueDialog/Buy");
    AwaitPopup();
    driver().Press("Confirm");
  }
  void AwaitMap() {
    driver().RunUntil("the map", [] { return Scenes::ActiveName() == "OutgameUI"; });
  }
};

TEST_F(StageDialogTest, ThePauseHoldsTheBoardUntilItIsResumedAndGivingUpLeadsToTheMap) {
  Start(kTwoMoves);
  driver().Press(*ui().pauseButton);
  driver().RunSeconds(1);
  // The same drag that makes a match after the resume is tried under the pause, so an unchanged
  // board shows that the input was held back and not that the move was a bad one.
  drive::DragCell(driver(), {4, 1}, {3, 1});
  driver().RunSeconds(1);
  EXPECT_EQ(Blocks(), kTwoMoves);

  driver().Press("Resume");
  driver().RunSeconds(1);
  Swap({4, 1}, {3, 1});
  EXPECT_EQ(game().turn, 19);

  Settle();
  // With the board at rest and no popup open, the back key brings up the pause dialog, which holds
  // the exit.
  driver().Back();
  driver().Press("Exit");
  AwaitMap();
  EXPECT_EQ(server().RequestCount("cs_game_end"), 1);
}

TEST_F(StageDialogTest, TheBackKeyClosesAPopupLeftOverTheNextTryBeforeItPauses) {
  Start(kTwoMoves);
  OutGame::Screens().OpenPopUpUI(
      OutGame::eOutGamePopUpUIType::POP_ItemGet,
      std::make_shared<OutGame::popItemGetData>(OutGame::GoodsData(eGoodsType::Heart, 0, 1)));
  // The popup is deliberately left open while the next stage starts, so the first back key has to
  // go to it and the second one to the pause.
  Start(kTwoMoves);
  driver().Back();
  driver().RunSeconds(1);
  EXPECT_TRUE(driver().State()["popup"].IsNull());
  EXPECT_FALSE(ui().gamePauseDialog->isEnable);
  driver().Back();
  driver().RunSeconds(1);
  EXPECT_TRUE(ui().gamePauseDialog->isEnable);
}

TEST_F(StageDialogTest, AContinueThatIsBeingPaidForCannotBeClosed) {
  PlayLastTurn();
  // The fault never runs out, so the payment stays undecided for the rest of the test.
  server().InjectFault({kContinuePage, Fault::Kind::HttpError, "", Fault::kAlways});
  BuyContinue();
  driver().RunSeconds(1);
  EXPECT_FALSE(ui().gameContinueDialog->isEnableSelectable);
  // Calls the handler directly: it must refuse by itself, even when the call does not come through
  // a button that can be pressed.
  ui().gameContinueDialog->OnCloseButtonDown();
  EXPECT_TRUE(ui().gameContinueDialog->isEnable);
}

TEST_F(StageDialogTest, ARefusedContinueCanBeBoughtAgainAtAPriceWithinTheTable) {
  PlayLastTurn();
  server().InjectFault(Fault::ErrorCode(kContinuePage, static_cast<int>(Server::Error::ERROR_LACK)));
  BuyContinue();
  DismissPopup();
  // The injected refusal is used up by the first purchase. The second gets through and gives the 5
  // turns checked below.
  BuyContinue();
  RunUntilState(State::USER);
  EXPECT_EQ(game().turn, 5);

  // A count below the table must show its first price, 6, and a count of 1 the second price, 10.
  for (const auto& [count, price] : {std::pair(-3, "6"), std::pair(1, "10")}) {
    game().SetGameContinueCount(count);
    ui().gameContinueDialog->Enable(true, count);
    driver().RunSeconds(1);
    EXPECT_THAT(driver().VisibleTexts(), Contains(price));
  }
}

TEST_F(StageDialogTest, ARefusedRetryLeavesAWayOut) {
  PlayLastTurn();
  // Autoplay takes the play from the open continue offer to its failure, which brings up the fail
  // dialog.
  drive::Autoplay(driver());
  server().InjectFault(Fault::ErrorCode("cs_game_start", static_cast<int>(Server::Error::ERROR_LACK)));
  driver().Press("FailDialog/Retry");
  DismissPopup();
  driver().Press("FailDialog/Close");
  AwaitMap();
}

TEST_F(StageDialogTest, TheExperienceCountEndsEvenAboveTheHighestLevel) {
  Start(kTwoMoves);
  OutGame::char_info beyond;
  // Level 1000 has no row to take the needed experience from. The count from 999 must still come
  // to an end, because the buttons are enabled after it and the wait below would otherwise run
  // out.
  beyond.lv = 1000;
  GameManager::StageClearInfo clear;
  clear.medalGrade = 3;
  clear.oldLevel = 999;
  ui().stageClearDialog->Enable(true, clear, beyond);
  driver().RunUntil("the buttons", [] { return ui().stageClearDialog->isEnableSelectable; });
  EXPECT_THAT(driver().VisibleTexts(), Contains("LV.1000"));
}

TEST_F(StageDialogTest, AnyNumberOfExtraTurnsIsAddedOnceWhenItsFlightLands) {
  Start(kTwoMoves);
  UITurnBonusEffect::Send(37, {}, false);
  driver().RunSeconds(0.7);
  EXPECT_EQ(game().turn, 20);
  // Waits for the whole effect to go, not just for the landing, so a second addition would show:
  // 20 + 37 = 57, and not 94.
  driver().RunUntil("the trail to fade", [] { return *UITurnBonusEffect::totalCount == 0; });
  EXPECT_EQ(game().turn, 57);
}

TEST_F(StageDialogTest, ABigMatchShowsTheTurnsThatItAddsWhenTheirFlightLands) {
  // A line of five bears with one more beside its middle, made by the move.
  Start("d k b k d / b b k b b / k d b d k / d k d k d", "turn: 9");
  // The bear at (3, 3) goes up into the gap of the second row and completes five in a line, with
  // the bear at (3, 1) above the middle. The move takes the turns from 9 to 8, and the flight
  // brings them back to 9.
  drive::DragCell(driver(), {3, 3}, {3, 2});
  driver().RunUntil("the flight", [] { return *UITurnBonusEffect::totalCount > 0; });
  EXPECT_EQ(game().turn, 8);
  EXPECT_FALSE(ui().extraMoveMessage->IsActive());
  driver().RunUntil("the landing", [] { return game().turn == 9; });
  EXPECT_TRUE(ui().extraMoveMessage->IsActive());
  EXPECT_THAT(driver().VisibleTexts(), Contains("+1"));
}

TEST_F(StageDialogTest, ATapClosesTheClearBannerEarly) {
  Start(kTwoMoves, "{turn: 3, mission: {type: SCORE, goalValue: 60}}");
  Swap({4, 1}, {3, 1});
  const UIMessageBase& banner = *ui().stageClearMessage;
  driver().RunUntil("the banner", [&] { return banner.isEnable && banner.isEnableSelectable; });
  const double shown = Time::Now();
  // The place of the tap does not matter, so a corner will do. Closing within 0.1 seconds tells
  // the tap from the banner's own end.
  driver().Tap({0, 0});
  driver().RunUntil("the banner to close", [&] { return !banner.isEnable; });
  EXPECT_LT(Time::Now() - shown, 0.1);
  // One of three turns was used, so the last fever still has two to pay out after the banner.
  driver().RunUntil("the last fever", [] { return *UILastFeverBonusEffect::totalCount > 0; });
}

TEST_F(StageDialogTest, ARemovalFlightSparesAMaterial) {
  Start("b b c b # m # k", "mission: {type: DROP, goalValue: 2, materialType: ROPE}");
  // Both cells get the same flight. The block at (8, 1) goes, while the material at (6, 1) stays,
  // since the mission counts it when it drops out.
  for (Cell* target : {&cell(6, 1), &cell(8, 1)}) {
    SpawnEffect<RemoveObjectEffect>("RemoveObjectEffect", {}).Init(target, {}, target->position());
  }
  driver().RunUntil("the flights", [] { return *RemoveObjectEffect::totalCount == 0; });
  EXPECT_EQ(Blocks(), "b b c b # m # .");
}

TEST_F(StageDialogTest, APieceStillInFlightAtTheClearIsReported) {
  Start("b b c b", "{turn: 1, mission: {type: SCORE, goalValue: 60}}");
  Swap({4, 1}, {3, 1});
  // One flight replaces another before it lands, until well after the result would have gone.
  for (int frame = 0; frame < 600; frame += 10) {
    auto& flight = SpawnEffect<CharacterPieceEffect>("CharacterPieceEffect", {});
    flight.Init({}, {0, 300}, Vec2(1));
    driver().RunFrames(10);
    // Switching a flight off keeps it from landing. The last of the sixty, started at frame 590,
    // is left on, so exactly one piece arrives and sets the flag checked at the end.
    if (frame + 10 < 600) flight.object().SetActive(false);
  }
  // The stage was cleared long ago, but a report sent now would leave out the piece that is still
  // on its way.
  EXPECT_EQ(server().RequestCount("cs_game_end"), 0);
  driver().RunUntil("the report", [this] { return server().RequestCount("cs_game_end") == 1; });
  EXPECT_EQ(game().characterPieceFindFlag, 1);
}

}  // namespace
}  // namespace Tumbleroo::Game
