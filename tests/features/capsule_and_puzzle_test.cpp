/*
 * Plays the capsule machine and the puzzle effect through the real screens, with a test server
 * whose replies can be replaced. The capsule tests press a draw button, wait until input is free
 * again, then compare the holdings or the screen that follows. The puzzle tests skip the machine:
 * they set the pieces held, record a gain and play its effect, counting how often the callback
 * that continues the chain runs. Pieces are strings with one digit each, and a gain is recorded
 * before it is played, so several can wait at once.
 */
#include "features/player_test.h"
#include "worldmap/puzzles/fx_puzzle_get.h"

namespace Tumbleroo::OutGame {
namespace {

constexpr int kSpecial = 211101, kOrdinary = 203101;

std::string PiecesOf(int character) {
  // The search result is dereferenced unchecked, so the character must already have a puzzle
  // entry.
  return CurrentUser().characterPuzzleInfo.SearchCharInfoFromIdx(character)->piece;
}

class CapsuleTest : public PlayerTest {
 protected:
  /// Draws, and dismisses whatever presents the prize.
  void Draw(std::string_view button) {
    Press(button);
    driver().RunUntil("the prize", [] { return !Screens().IsInputBlockerEnabled(); });
    Settle();
    // A prize may leave one or more screens over the machine, so Back is pressed until ForGold can
    // be reached. The limit of five keeps a button that never returns from hanging the test.
    for (int tries = 5; tries > 0 && !driver().FindPressable("ForGold"); --tries) Back();
  }
  // Takes bare JSON members, without the outer braces: "piece":"1" becomes
  // {"error":0,"piece":"1"}. The error of 0 makes the client treat the invented reply as a
  // success.
  void Rig(const std::string& fields) {
    server().InjectFault({"cs_lucky_capsule", Fault::Kind::Lie, R"({"error":0,)" + fields + "}"});
  }
};

TEST_F(CapsuleTest, EachWayOfPayingAgreesWithTheServer) {
  using enum eGoodsType;
  LogIn([](Player& player) {
    // Naming std::pair in the first element fixes the type of the list, which lets the others be
    // plain braces. There is one ticket, so ForTicket must be gone after its draw.
    for (const auto& [goods, count] : {std::pair(Gold, 800), {Ruby, 15}, {CapsuleTicket, 1}})
      player.SetCount(goods, 0, count);
  });
  Press("Capsule");
  for (const char* button : {"Free", "ForTicket", "ForGold", "ForRubies"}) Draw(button);
  EXPECT_EQ(server().RequestCount("cs_lucky_capsule"), 4);
  EXPECT_FALSE(driver().FindPressable("Free") || driver().FindPressable("ForTicket"));
  // The free draw comes back after four hours; a little time has already passed, so the countdown
  // reads 03:59 and some seconds.
  EXPECT_THAT(Texts(), Contains(testing::StartsWith("03:59:")));
  driver().Skip(4 * UserClock::kSecondsPerHour);
  Settle();
  EXPECT_TRUE(driver().FindPressable("Free"));

  // Covers the currencies and items a draw can change. Comparing them across a restart shows that
  // what the client displayed is also what the server stored.
  const auto holdings = [] {
    std::vector<int> counts{Count(Gold), Count(Ruby), Count(CapsuleTicket), Count(CouponNormal), Count(CouponPremium)};
    for (int item : {110010, 110020, 110030, 120010, 120020, 120030, 120040})
      counts.push_back(UserInfoManager::Instance()->GetItemInfo(item)->vol);
    return counts;
  };
  const std::vector<int> shown = holdings();
  Restart();
  EXPECT_EQ(holdings(), shown);
}

TEST_F(CapsuleTest, AReplyWithNothingToShowIsStillStored) {
  LogIn();
  Press("Capsule");
  // The reply holds no prize, just a balance. goods_vol is the new total and not an amount to add,
  // so gold ends at exactly 4321.
  Rig(R"("final_goods_info":[{"goods_type":3,"goods_price":0,"goods_vol":4321}])");
  Draw("Free");
  EXPECT_EQ(Count(eGoodsType::Gold), 4321);
}

TEST_F(CapsuleTest, TheCountdownGoesOnAfterTheScreenWasCovered) {
  LogIn();
  // Ten seconds remain. One passes under the covering screen, when the draw must still be closed;
  // ten more make eleven, which is past the end even if the countdown started again on return.
  CurrentUser().goodsInfo.SetNextFreeLuckyCapsuleGetTime(10);
  Press("Capsule");
  Screens().OpenSubUI(Sub::SU_GoldCharge);
  driver().RunSeconds(1);
  Back();
  EXPECT_FALSE(driver().FindPressable("Free"));
  driver().RunSeconds(10);
  EXPECT_TRUE(driver().FindPressable("Free"));
}

// The prize comes out of the chute and opens in front of the base, with the globe still in sight; then it is gone.
TEST_F(CapsuleTest, ThePrizeOpensBelowTheGlobeAndLeavesWithThePull) {
  LogIn();
  Press("Capsule");
  const Object& machine = Screens().CurSubUI_->object();
  const Object& prize = *machine.Find("CapsuleMachine/Prize");
  const Rect globe = machine.Find("CapsuleMachine/Machine/Glass")->Require<Sprite>().WorldBounds();
  Press("Free");
  driver().RunUntil("the flash", [&] { return machine.Find("Flash")->IsActive(); });
  // The top of the cup must lie below the lowest quarter of the glass: for a globe from y 0 to
  // 100, below 25.
  EXPECT_LT(prize.Find("Cup")->Require<Sprite>().WorldBounds().max.y, globe.min.y + globe.size().y / 4);
  driver().RunUntil("the prize", [] { return !Screens().IsInputBlockerEnabled(); });
  EXPECT_FALSE(prize.IsActive());
}

// Gold cannot be bought, so its screen leads to where more of it is found.
TEST_F(CapsuleTest, TheGoldScreenLeadsToTheCapsuleAndTheHeroes) {
  LogIn();
  Press("Gold");
  EXPECT_EQ(Screens().SubKind(), Sub::SU_GoldCharge);
  Press("Ways/Capsule");
  EXPECT_EQ(Screens().SubKind(), Sub::SU_LuckyCapsule);
  Back();
  EXPECT_EQ(Screens().SubKind(), Sub::SU_GoldCharge) << "it comes back from under the capsule";
  Press("Ways/Characters");
  driver().RunUntil("the heroes", [] { return Screens().MainKind() == eOutGameMainUIType::MU_Character; });
  EXPECT_EQ(Screens().SubKind(), Sub::None);
}

TEST_F(CapsuleTest, TheLastPieceBringsItsCharacterAndThenTheMachineReturns) {
  LogIn();
  // Just the fifth piece is missing, and the rigged reply supplies it together with the character
  // it completes.
  CurrentUser().characterPuzzleInfo.SetCharacterInfos({{kSpecial, "111101111"}});
  Press("Capsule");
  Rig(R"("piece":"111111111","fix_char_midx":211101,"char_info":[{"char_idx":9,"char_midx":211101,"lv":1}])");
  Press("Free");
  WaitFor(Sub::SU_CharacterPuzzle);
  EXPECT_FALSE(Screens().IsInputBlockerEnabled());
  WaitFor(Sub::SU_CharacterGet);
  // The finished puzzle is already emptied when the character is shown, so collecting can begin
  // again.
  EXPECT_EQ(PiecesOf(kSpecial), "000000000");
  Press("Details");
  Back();
  EXPECT_EQ(Screens().SubKind(), Sub::SU_CharacterGet);
  Press("Confirm");
  EXPECT_EQ(Screens().SubKind(), Sub::SU_LuckyCapsule);
  // A gain still waiting here would be played again the next time the chain is checked.
  EXPECT_FALSE(CurrentUser().characterPuzzleInfo.HasFX());
  driver().RunSeconds(0.5);
  const Object& machine = Screens().CurSubUI_->object();
  EXPECT_FALSE(machine.Find("CapsuleMachine/Prize")->IsActive()) << "the pull is over: nothing covers the globe";
  EXPECT_FALSE(machine.Find("Flash")->IsActive());
}

class PuzzleGainTest : public PlayerTest {
 protected:
  void SetUp() override { LogIn(); }

  // Sets the starting state directly. Gain goes through the update path instead, which is what
  // records an effect to be played.
  static void Hold(int character, std::string pieces) {
    CurrentUser().characterPuzzleInfo.SetCharacterInfos({{character, std::move(pieces)}});
  }
  static void Gain(int character, std::string pieces, int grantedIdx = 0) {
    CurrentUser().characterPuzzleInfo.UpdatePuzzleInfos({{character, std::move(pieces)}}, grantedIdx, false);
  }
  // Opens the effect for the next recorded gain. The callback adds to chained, so a test can tell
  // whether the chain went on exactly once for each play.
  fxPuzzleGet& Play(PuzzleFXType type = PuzzleFXType::Skip) {
    Screens().CheckAndOpenCharacterPuzzleGetUI(eGoodsType::CharacterPiece, type, [this] { ++chained; });
    return *Screens().CurSubUI_->object().GetInChildren<fxPuzzleGet>();
  }
  /// Waits for the effect's end, and gives the number of the piece that flew.
  int Landed(const fxPuzzleGet& effect) {
    driver().RunUntil("the piece", [&] { return effect.isFxEnd; });
    return effect.object().Find("Piece")->Require<uPuzzleItem>().indexID;
  }
  void Dismiss() {
    WaitFor(Sub::None);
    Back();
  }

  int chained = 0;
};

TEST_F(PuzzleGainTest, TheFullEffectTakesItsTimeUnlessItIsSkipped) {
  // Both gains are recorded before either is played: 0100 to 0110 adds piece 3, then 0110 to 1110
  // adds piece 1. Measured against the final 1110, the first would seem to add two pieces.
  Hold(kOrdinary, "0100");
  Gain(kOrdinary, "0110");
  Gain(kOrdinary, "1110");

  double start = Time::Now();
  EXPECT_EQ(Landed(Play(PuzzleFXType::Normal)), 3);
  EXPECT_NEAR(Time::Now() - start, 7.05, 0.15);
  Dismiss();

  const fxPuzzleGet& second = Play(PuzzleFXType::Normal);
  driver().Press("Skip");
  // The clock is read after Skip is pressed, so the 1.55 seconds are what remains of the effect
  // from that moment, against 7.05 for the full one.
  start = Time::Now();
  EXPECT_EQ(Landed(second), 1) << "each gain is played against its own reply";
  EXPECT_NEAR(Time::Now() - start, 1.55, 0.15);
  Dismiss();
  EXPECT_EQ(chained, 2);
}

TEST_F(PuzzleGainTest, ClosingEarlyStillCompletesThePuzzleButKeepsALaterPiece) {
  // An index the player really owns stands for the granted character, so the screen that presents
  // it finds something to show.
  const int ownedIdx = UserInfoManager::Instance()->SelectCharIDX;
  Hold(kSpecial, "011111111");
  Gain(kSpecial, "111111111", ownedIdx);
  Play();
  Back();
  EXPECT_EQ(PiecesOf(kSpecial), "000000000");
  Press("Confirm");
  EXPECT_EQ(chained, 1);

  Hold(kSpecial, "011111111");
  Gain(kSpecial, "111111111", ownedIdx);
  // This piece arrives after the completing gain but before that one is played. Emptying the
  // finished puzzle must not wipe it: the state has to end as 001000000, and its own effect then
  // lands piece 3.
  Gain(kSpecial, "001000000");
  Play();
  WaitFor(Sub::SU_CharacterGet);
  Press("Confirm");
  EXPECT_EQ(PiecesOf(kSpecial), "001000000");
  EXPECT_EQ(Landed(Play()), 3);
}

TEST_F(PuzzleGainTest, AGainThatMakesNoSenseChangesNothingAndTheChainGoesOn) {
  struct Case {
    const char *before, *after;
    bool closesItself;
  };
  // The cases are a reply that adds nothing, one that takes a piece away, and one with ten digits
  // for a puzzle of nine. In the second the screen stays until Close is pressed. The reply's
  // pieces are kept as they came, even with a granted index.
  for (const Case& gain : {Case{"111111110", "111111110", true}, Case{"110000000", "010000000", false},
                           Case{"0000000000", "0000000001", true}}) {
    SCOPED_TRACE(gain.after);
    chained = 0;
    Hold(kSpecial, gain.before);
    Gain(kSpecial, gain.after, /*grantedIdx=*/1);
    Play();
    if (!gain.closesItself) Press("Close");
    WaitFor(Sub::None);
    EXPECT_EQ(chained, 1);
    EXPECT_EQ(PiecesOf(kSpecial), gain.after);
  }
}

}  // namespace
}  // namespace Tumbleroo::OutGame
