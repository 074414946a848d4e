// The items of a turn, the ready items, the gifts and the character's skills.
#include "engine/render/sprite.h"
#include "engine/scene/scenes.h"
#include "puzzle/effects/characters/skill_effects.h"
#include "puzzle/effects/dialogs/play_dialogs.h"
#include "puzzle/effects/dialogs/result_dialogs.h"
#include "puzzle/effects/hud/game_ui_manager.h"
#include "puzzle/effects/items/item_effects.h"
#include "puzzle/effects/items/item_window.h"
#include "puzzle/objects/bosses/boss_base.h"
#include "startup/userdata/user_info_manager.h"
#include "support/stage_test.h"

namespace Tumbleroo::Game {
namespace {

using Server::Fault;
using State = GameManager::State;
using testing::IsEmpty;

constexpr int kHammer = GameManager::kItemBreak;
// The items used during a turn, as opposed to the ready items chosen before the start. The order
// decides which one the autoplay test below uses next.
constexpr std::array kTurnItems{GameManager::kItemShuffle, kHammer, GameManager::kItemChange, GameManager::kItemCross};
constexpr const char* kUsePage = "cs_game_use_item";
/// A board with one move, in its first row.
constexpr const char* kQuiet = "b b c b / d k r d / k r d k";

// Gives the player a stock of items and rubies before the stage starts. A test that sets
// `setup.arrange` itself replaces this stock completely.
class ItemTest : public test_support::StageTest {
 protected:
  static constexpr int kStock = 3;

  ItemTest() { Stock(kStock); }

  // Works on the setup, so it must be called before the stage is started.
  void Stock(int count) {
    setup.arrange = [count](Server::Player& player) {
      for (const int item : kTurnItems) player.SetCount(eGoodsType::Item, item, count);
      player.SetCount(eGoodsType::Ruby, 0, 100);
    };
  }
  static GameUIManager& ui() { return *GameUIManager::I(); }
  static UIItemButton& ButtonOf(int item) { return *ui().itemWindow->GetItemButton(item); }
  // Presses the button like a player does, so calling it twice for the same item disarms it.
  void Arm(int item) { driver().Press(ButtonOf(item).object()); }
  void Touch(Point at) { driver().Tap(cell(at.x, at.y).position()); }
  // The change item swaps two cells and needs a drag, so the cell to the right of `at` must exist
  // for it. The other items take a tap.
  void Use(int item, Point at) {
    Arm(item);
    const Point right{at.x + 1, at.y};
    item == GameManager::kItemChange ? drive::DragCell(driver(), at, right) : Touch(at);
    // Two frames let the input be taken up before `Settle` looks for a board at rest.
    driver().RunFrames(2);
    Settle();
  }
  void AwaitPopup() {
    driver().RunUntil("a popup", [this] { return !driver().State()["popup"].IsNull(); });
    driver().RunSeconds(1);
  }
  // Cells without a block are skipped, so `matches` never sees an empty one.
  static int Count(const std::function<bool(const BlockInfo&)>& matches) {
    return std::ranges::count_if(board().cellList.list, [&](const Cell* each) {
      return each->linkBlock && matches(each->linkBlock->blockInfo);
    });
  }
  static int Specials() { return Count(&BlockInfo::IsSpecial); }
};

TEST_F(ItemTest, EachItemIsPaidOnceActsAndUsesNoTurn) {
  struct Case {
    int item;
    const char* blocks;
    int score;
  };
  int uses = 0;
  // The hammer breaks just the o at (6, 2), and the k above falls into its place. The cross also
  // takes the k and the r of that column, three blocks at 20 points.
  for (const Case& each : {Case{kHammer, "b b c b # . / # # # # # k / d k r s # r", 20},
                           Case{GameManager::kItemCross, "b b c b # . / # # # # # . / d k r s # .", 60}}) {
    Start("b b c b # k / # # # # # o / d k r s # r");
    Use(each.item, {6, 2});
    EXPECT_EQ(Blocks(), each.blocks);
    EXPECT_GE(game().score, each.score);
    EXPECT_EQ(game().turn, 20);
    // The server's count runs on over both starts, so the expected number is carried along.
    EXPECT_EQ(server().RequestCount(kUsePage), ++uses);
    EXPECT_EQ(ButtonOf(each.item).countLabel->text, "2");
  }

  Start(kQuiet);
  // The two blocks trade places although no match comes of it, which an ordinary swap would need.
  Use(GameManager::kItemChange, {1, 3});
  const std::string swapped = Blocks();
  EXPECT_EQ(swapped, "b b c b / d k r d / r k d k");
  Use(GameManager::kItemShuffle, {2, 2});
  EXPECT_NE(Blocks(), swapped);
  EXPECT_EQ(game().turn, 20);
  EXPECT_EQ(server().RequestCount(kUsePage), uses + 2);
}

TEST_F(ItemTest, OneItemIsArmedAtATimeAndASecondTapOrTheBackKeyDisarmsIt) {
  Start(kQuiet);
  Arm(kHammer);
  // The second item is ignored while the hammer is armed; it does not take over.
  Arm(GameManager::kItemCross);
  EXPECT_EQ(game().selectItemId, kHammer);
  Arm(kHammer);
  EXPECT_EQ(game().selectItemId, 0);

  Arm(kHammer);
  driver().RunSeconds(0.5);
  driver().Back();
  driver().RunSeconds(0.5);
  EXPECT_EQ(game().selectItemId, 0);
  // The back key must be used up by the armed item and not reach the pause dialog as well.
  EXPECT_FALSE(ui().gamePauseDialog->isEnable);
  EXPECT_EQ(server().RequestCount(kUsePage), 0);
}

TEST_F(ItemTest, TheHammerCostsNothingWhereItCanBreakNothing) {
  Start("b b c b / m k r d", "mission: {type: DROP, goalValue: 2}");
  // The target is a material, which the hammer cannot break. No request goes out, and the hammer
  // stays armed for another target.
  Use(kHammer, {1, 2});
  EXPECT_EQ(server().RequestCount(kUsePage), 0);
  EXPECT_TRUE(ButtonOf(kHammer).select);
}

TEST_F(ItemTest, TheHammerTakesACoverAndSparesTheBlockUnderIt) {
  Start("b b c b # Ik");
  // The cover and the block share the cell. One blow removes the cover alone.
  Use(kHammer, {6, 1});
  EXPECT_FALSE(cell(6, 1).linkFront);
  EXPECT_TRUE(cell(6, 1).linkBlock);
}

TEST_F(ItemTest, AUseThatTimesOutIsSentAgainAndPaidOnce) {
  Start("b b c b # k");
  // The reply is held back until the game gives up waiting and shows a notice. Its button sends
  // the request again, so the fault has to be cleared first.
  server().InjectFault({kUsePage, Fault::Kind::StallReply});
  Arm(kHammer);
  Touch({6, 1});
  AwaitPopup();
  server().ClearFaults();
  driver().Press("Confirm");
  Settle();
  EXPECT_EQ(server().RequestCount(kUsePage), 2);
  EXPECT_EQ(Blocks(), "b b c b # .");
  // Two requests reached the server, yet the stock may fall only from 3 to 2.
  EXPECT_EQ(ButtonOf(kHammer).GetItemCount(), kStock - 1);
}

TEST_F(ItemTest, AnItemThatIsBeingPaidForCannotBeCancelled) {
  Start("b b c b # k");
  server().InjectFault({kUsePage, Fault::Kind::StallReply});
  Arm(kHammer);
  Touch({6, 1});
  // Cancelling is tried while the request is under way. Giving up the item then would lose the
  // target of a use that the server may already have booked.
  driver().RunUntil("the request", [] { return game().IsPayingForItem(); });
  ui().itemWindow->CancelItem();
  EXPECT_EQ(game().selectItemId, kHammer);
  server().ClearFaults();
  Settle();
  EXPECT_EQ(Blocks(), "b b c b # .");
}

TEST_F(ItemTest, ARefusedUseLosesNothingAndLeavesTheBoardPlayable) {
  Start(kQuiet);
  server().InjectFault(Fault::ErrorCode(kUsePage, static_cast<int>(Server::Error::ERROR_LACK)));
  Arm(kHammer);
  Touch({1, 3});
  AwaitPopup();
  driver().Back();
  driver().RunSeconds(1);
  Settle();
  EXPECT_EQ(Blocks(), kQuiet);
  EXPECT_EQ(ButtonOf(kHammer).GetItemCount(), kStock);
  // An ordinary move shows that the refusal left no lock on the board.
  Swap({4, 1}, {3, 1});
  EXPECT_EQ(game().turn, 19);
}

TEST_F(ItemTest, AMissingItemIsOfferedForSale) {
  Stock(0);
  Start(kQuiet);
  Arm(kHammer);
  AwaitPopup();
  EXPECT_EQ(ToJson(driver().State()["popup"]), R"("POP_BuyItem")");
  EXPECT_EQ(game().selectItemId, 0);
}

TEST_F(ItemTest, ReadyItemsActAtTheStartOnDifferentCells) {
  setup.readyItems = {GameManager::kItem3TurnPlus, GameManager::kItemRainbow, GameManager::kItemMystery};
  Start(kQuiet);
  // The three extra turns come on top of the default 20.
  EXPECT_EQ(game().turn, 23);
  // One block of either kind must be found. Had both gifts chosen the same cell, one would have
  // replaced the other.
  EXPECT_EQ(Count([](const BlockInfo& block) { return block.type == BlockInfo::Type::RAINBOW; }), 1);
  EXPECT_EQ(Count(&BlockInfo::IsLineSpecial), 1);
}

TEST_F(ItemTest, TheMysteryItemComesAgainAfterEveryEighthSwap) {
  setup.readyItems = {GameManager::kItemMystery};
  // The stage is played as it is packed, since the small boards offer too few moves for nine
  // swaps.
  setup.id = 36;  // long enough that nine good swaps do not end it
  drive::EnterStage(driver(), setup);
  // The mystery item also acts at the start. Its first gift has to be over before the swaps are
  // counted.
  Settle();
  std::vector<int> giftsAfter;
  for (int swaps = 1; swaps <= 9; ++swaps) {
    const drive::Move move = drive::BestMove().value();
    drive::DragCell(driver(), move.from, move.to);
    // Stops either at the player's next turn or at a living gift effect, whichever comes first.
    // Waiting for the turn alone would miss the gift.
    driver().RunUntil("the turn to end", [] { return game().IsWaitingForTouch() || *ItemEffectBase::totalCount > 0; });
    if (*ItemEffectBase::totalCount > 0) giftsAfter.push_back(swaps);
    Settle();
  }
  EXPECT_EQ(giftsAfter, std::vector{8});
}

TEST_F(ItemTest, TenFailuresOnTheServerBringHelpAtTheNextStart) {
  setup.id = 7;
  // The streak names stage 7, ten failures and the present time. The stage must be the one that is
  // started.
  setup.arrange = [](Server::Player& player) { player.account().streak = {7, 10, Time::UtcNow().ToUnix()}; };
  Start(kQuiet);
  EXPECT_EQ(game().turn, 23);
}

TEST_F(ItemTest, TheHelpGrowsWithTheFailures) {
  // Nine failures bring nothing and ten bring three turns. From twenty on there is also a special
  // block, and at thirty there are two.
  for (const auto& [failures, turn, specials] : {std::tuple(9, 20, 0), {10, 23, 0}, {20, 23, 1}, {30, 23, 2}}) {
    Start(kQuiet);
    SpawnEffect<ItemEffect_SmartBalanceEffect>("ItemEffect_SmartBalanceEffect", {}).Init(failures);
    driver().RunUntil("the gifts", [] { return *ItemEffectBase::totalCount == 0; });
    EXPECT_EQ(game().turn, turn) << failures;
    EXPECT_EQ(Specials(), specials) << failures;
  }
}

TEST_F(ItemTest, ABoughtContinueGivesItsTurnsAndFromTheSecondOnAGift) {
  // The first row holds one move for each round of the loop, and the third row keeps another in
  // reserve, so the board still has a possible match after both.
  Start("b b c b # d d k d / # # # # # # # # # / r r s r # # # # #", "turn: 1");
  for (const int x : {4, 9}) {
    // The first continue leaves 5 turns. Setting 1 makes the next swap the last one again.
    game().SetTurn(1);
    Swap({x, 1}, {x - 1, 1});
    Settle();
    driver().Press("ContinueDialog/Buy");
    AwaitPopup();
    driver().Press("Confirm");
    RunUntilState(State::USER);
    Settle();
    EXPECT_EQ(game().turn, 5);
  }
  // Two continues were bought but one hammer was added, since the gift starts with the second. The
  // prices rise from 6 to 10 rubies.
  EXPECT_EQ(ButtonOf(kHammer).GetItemCount(), kStock + 1);
  EXPECT_EQ(OutGame::CurrentUser().goodsInfo.GetGoodsCount(eGoodsType::Ruby), 100 - 6 - 10);

  // The rainbow is a ready item, so the gift has no button to fly to. The effect must end all the
  // same.
  SpawnEffect<ItemEffect_GameContinue>("ItemEffect_GameContinue", {}).Init({GameManager::kItemRainbow, kHammer});
  driver().RunUntil("a gift without a button to pass", [] { return *ItemEffectBase::totalCount == 0; });
}

// The rubies in hand belong to the offer: inside its dialog, clear of the button, not on the board below it.
TEST_F(ItemTest, TheContinueDialogHoldsTheRubiesInHand) {
  Start("b b c b # d d k d", "turn: 1");
  Swap({4, 1}, {3, 1});
  Settle();
  driver().RunSeconds(1);
  // A missing object is reported with its path and gives an empty rectangle, so the test goes on
  // without touching a null pointer.
  const auto bounds = [&](const char* path) {
    const Object* dialog = engine::Scenes::FindObject("ContinueDialog");
    const Object* found = dialog ? dialog->Find(path) : nullptr;
    EXPECT_TRUE(found) << path;
    return found ? found->Get<Sprite>()->WorldBounds() : Rect{};
  };
  const Rect dialog = bounds("Pivot"), rubies = bounds("Rubies"), buy = bounds("Buy");
  EXPECT_GT(rubies.min.y, dialog.min.y);
  EXPECT_LT(rubies.max.x, dialog.max.x);
  EXPECT_LT(rubies.max.y, buy.min.y);
}

// However bad the connection, a bought continue goes on asking until it gets through, and is paid for once.
TEST_F(ItemTest, ABoughtContinueOutlastsAFailingConnectionAndIsPaidOnce) {
  Start("b b c b # d d k d", "turn: 1");
  // Three failed requests, one whose reply is lost and one that gets through make the five
  // requests counted below.
  server().InjectFault({.target = "cs_game_consecutively", .kind = Server::Fault::Kind::HttpError, .times = 3});
  server().InjectFault({.target = "cs_game_consecutively", .kind = Server::Fault::Kind::LoseReply});
  Swap({4, 1}, {3, 1});
  Settle();
  driver().Press("ContinueDialog/Buy");
  AwaitPopup();
  driver().Press("Confirm");
  // Each failure is told, and the request goes out again once the notice is closed.
  int notices = 0;
  // The condition also acts: it closes whatever notice is open and stays false until none is left
  // and the turn has begun. The button is looked up each time, since a popup may be there before
  // it can be pressed.
  driver().RunUntil("the continue", [&] {
    if (driver().State()["popup"].IsNull()) return game().state == State::USER;
    if (const auto button = driver().FindPressable("Confirm")) {
      ++notices;
      driver().Press(*button);
    }
    return false;
  });
  Settle();
  EXPECT_EQ(game().turn, 5);
  EXPECT_GE(notices, 1);
  EXPECT_EQ(server().RequestCount("cs_game_consecutively"), 5);
  EXPECT_EQ(OutGame::CurrentUser().goodsInfo.GetGoodsCount(eGoodsType::Ruby), 100 - 6);
  // The server's own books must show a single payment too, although it was asked again after a
  // lost reply.
  EXPECT_EQ(server().Read(server().PlayerUids().back()).currencies.at(eGoodsType::Ruby), 100 - 6);
}

TEST_F(ItemTest, ARetryTakesTheReadyItemThatWasToggled) {
  // Replaces the usual stock. Two are held, so the label must read 1 once the item is chosen for
  // the retry.
  setup.arrange = [](Server::Player& player) { player.SetCount(eGoodsType::Item, GameManager::kItem3TurnPlus, 2); };
  Start("b b c b # d d k d", "turn: 1");
  drive::Autoplay(driver());

  driver().Press("RetryMoves");
  driver().RunFrames(2);
  EXPECT_EQ(ui().object().Find("RetryMoves")->Require<UIReadyItemButton>().countLabel->text, "1");
  EXPECT_TRUE(ui().stageFailDialog->itemTooltip->object().IsActiveSelf());
  driver().RunSeconds(2.1);
  EXPECT_FALSE(ui().stageFailDialog->itemTooltip->object().IsActiveSelf());

  const Ref<GameManager> first = &game();
  driver().Press("FailDialog/Retry");
  // The old manager must be gone and a new one in place, or the turns of the failed play would be
  // read.
  driver().RunUntil("the retry", [&] { return !first && GameManager::I(); });
  Settle();
  // The stage gives 1 turn and the ready item adds 3.
  EXPECT_EQ(game().turn, 4);
}

class SkillTest : public ItemTest {
 protected:
  enum Character { Pip = 201101, Otto = 204101, Juniper = 205101, Lily = 209101, Rocco = 210101, Maple = 211101 };

  /// Starts with every skill certain to fire, or never to.
  void StartWith(int character, bool lucky, const std::string& rows, const std::string& settings = "") {
    setup.character = character;
    Enter(rows, settings);
    // The chances are set between entering and settling, because the opening skills make their
    // draw while the board settles. 100 makes a draw certain, and -100 outweighs any chance of the
    // character's own.
    for (auto& skill : game().character->skillData) skill.bonusPercent = lucky ? 100 : -100;
    Settle();
  }
  /// Makes a move after which the repeating skills have cooled down.
  void MoveAfterCoolDown() {
    // The cursor counts the moves since the last draw. 99 lies beyond the cool-downs used here, so
    // the next move lets the skills draw again.
    for (auto& skill : game().character->skillData) skill.cursor = 99;
    Swap({4, 1}, {3, 1});
    Settle();
  }
};

TEST_F(SkillTest, OpeningSkillsFireByTheirChance) {
  for (const bool lucky : {true, false}) {
    // The opening skills give one special block, 2000 points and 3 turns in this order, and
    // nothing at all without luck.
    StartWith(Pip, lucky, kQuiet);
    EXPECT_EQ(Specials(), lucky ? 1 : 0);
    StartWith(Otto, lucky, kQuiet);
    EXPECT_EQ(game().score, lucky ? 2000 : 0);
    StartWith(Juniper, lucky, kQuiet);
    EXPECT_EQ(game().turn, lucky ? 23 : 20);
  }
}

TEST_F(SkillTest, RepeatingSkillsWaitForTheirCoolDownAndHitOnlyTheirKind) {
  const std::string rows = "b b c b # d d k d / # # # # # # # # # / r r s r # Ib Ic H Lk / o k o k # # # # #";
  StartWith(Juniper, true, rows);
  Swap({9, 1}, {8, 1});
  Settle();
  // One move is not enough for the cool-down, so the cover at (6, 3) is still there.
  EXPECT_TRUE(cell(6, 3).linkFront);
  MoveAfterCoolDown();
  EXPECT_FALSE(cell(6, 3).linkFront || cell(7, 3).linkFront);
  EXPECT_TRUE(cell(8, 3).linkDummy && cell(9, 3).linkFront);
  // The opening skill raised 20 to 23, two moves were made, and the repeating skill gave one turn
  // back.
  EXPECT_EQ(game().turn, 23 - 2 + 1);

  StartWith(Otto, true, rows);
  MoveAfterCoolDown();
  EXPECT_EQ(Count(&BlockInfo::IsLineSpecial), 1);
  StartWith(Maple, true, rows);
  MoveAfterCoolDown();
  EXPECT_EQ(game().score, 60 + 800);
}

TEST_F(SkillTest, ABlockMakingSkillRestartsItsCoolDownAtEveryDrawAndWantsRoomOnTheBoard) {
  constexpr int kOttosRepeatingSkill = 41;  // Makes blocks, every 6 moves.
  // Draws once on a fresh skill and returns the outcome together with the cursor after it, which
  // shows whether the cool-down started over.
  const auto invoke = [](int cursor, float bonus) {
    GameCharacterBase::SkillData skill(kOttosRepeatingSkill, bonus);
    skill.cursor = cursor;
    const bool invoked = skill.IsSkillInvoke();
    return std::pair(invoked, skill.cursor);
  };
  Enter(kQuiet);
  // At 5 of 6 moves there is no draw and the cursor stays. At 6 it goes back to 0, whether the
  // draw is won or lost.
  EXPECT_EQ(invoke(5, 100), std::pair(false, 5));
  EXPECT_EQ(invoke(6, -100), std::pair(false, 0));
  EXPECT_EQ(invoke(6, 100), std::pair(true, 0));

  // Nine free blocks; and boxes or locks that collect blocks.
  for (const char* rows : {"b b c b / d k r d / k # # #", "b b c b / d k r d / k r d k / bB20 # # #",
                           "b b c b / d k r d / k r d k / bK9 # # #"}) {
    Enter(rows);
    // The skill has cooled down and is sure to win, but the board refuses it. The cool-down starts
    // over even so.
    EXPECT_EQ(invoke(6, 100), std::pair(false, 0)) << rows;
  }
}

TEST_F(SkillTest, TheBossAttackHurtsABossAndPassesWithoutOne) {
  StartWith(Rocco, true, "b b c b # G . / # # # # # . . / # # # # # # # / d d k d # # #",
            "{mission: {type: HIT_BOSS, bossHp: 100, bossActionTurn: 9}, boss: {type: WILD_PIG_LINE, size: S2X2}}");
  // The opening attack takes 20 of the 100 points, and the repeating one takes another 10 after
  // the move.
  EXPECT_EQ(board().boss->hp, 80);
  MoveAfterCoolDown();
  EXPECT_EQ(board().boss->hp, 70);
  StartWith(Rocco, true, kQuiet);
  // Without a boss the attack has no target. Its effect must still end instead of keeping the
  // board waiting.
  EXPECT_THAT(LiveEffects(), IsEmpty());
}

TEST_F(SkillTest, TheClosingSkillAddsItsPointsOnlyAfterAClear) {
  const auto finalScore = [this](bool lucky, const char* settings) {
    StartWith(Maple, lucky, "b b c b # d d k d", settings);
    drive::Autoplay(driver());
    return game().score;
  };
  constexpr const char* kWon = "{turn: 1, mission: {type: SCORE, goalValue: 10}}";
  // The character's 8% bonus is worked out on top of them.
  EXPECT_NEAR(finalScore(true, kWon) - finalScore(false, kWon), 4000 * 1.08, 10);
  EXPECT_EQ(finalScore(true, "turn: 1"), finalScore(false, "turn: 1"));
}

TEST_F(SkillTest, TheBlockThatScoresMoreStaysOnThePanel) {
  StartWith(Lily, true, "c c b c # d d k d");
  driver().RunSeconds(1);
  const Object* icon = ui().skillInfo->object().Find("Block");
  ASSERT_TRUE(icon);
  EXPECT_FLOAT_EQ(icon->scale.x, 0.7f);
  EXPECT_EQ(icon->WorldPosition(), ui().skillInfo->object().WorldPosition());
  Swap({4, 1}, {3, 1});
  // The match scores its usual 60, and each of the three blocks adds 20 through the skill.
  EXPECT_EQ(game().score, 60 + 3 * 20);
}

class CharacterAutoplayTest : public SkillTest, public testing::WithParamInterface<int> {};

TEST_P(CharacterAutoplayTest, EndsWithAResultWhateverItemsAreUsed) {
  const int number = GetParam();
  setup.id = 5 * number;
  // Number 1 gives 201101 and number 12 gives 212101, while the stages run from 5 to 60 in steps
  // of 5.
  setup.character = 200101 + 1000 * number;
  setup.readyItems = {GameManager::kItem3TurnPlus};
  Random::Seed(number);
  drive::EnterStage(driver(), setup);
  for (auto& skill : game().character->skillData) skill.bonusPercent = 100;
  Settle();
  // Eight uses go twice through the four items, which the stock of three each allows. The loop
  // ends early if an item finishes the stage.
  for (int use = 0; use < 8 && game().IsWaitingForTouch(); ++use) {
    Use(kTurnItems[use % kTurnItems.size()], {Random::Range(2, 9), Random::Range(2, 9)});
    // A random target may be a cell on which the item cannot act, and then it stays armed.
    // Cancelling it keeps the next press from merely disarming it.
    ui().itemWindow->CancelItem();
  }
  drive::Autoplay(driver());
  driver().RunSeconds(2);
  EXPECT_THAT(LiveEffects(), IsEmpty());
  EXPECT_EQ(ToJson(Do("missing")["missing"]), "[]");
}

INSTANTIATE_TEST_SUITE_P(EveryCharacter, CharacterAutoplayTest, testing::Range(1, 13));

}  // namespace
}  // namespace Tumbleroo::Game
