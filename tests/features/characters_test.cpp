/*
 * Walks through the character screens as a player would: choosing, harvesting, drawing, levelling
 * up and looking at a friend's collection. Most steps press a named button or a card, then check
 * which screen is open, what it prints and how many requests the server has counted. Where a
 * result must last, the test restarts the client and reads the value again. The main screen and
 * the sub-screen above it are separate, so cards have to be collected from the one that is meant.
 */
#include "features/characters/character_list.h"
#include "features/player_test.h"
#include "masterdata/data_manager.h"
#include "masterdata/master_database.h"

namespace Tumbleroo::OutGame {
namespace {

using Main = eOutGameMainUIType;

constexpr int kStarter = 201101, kFiveStars = 205101, kGoldHarvester = 207101, kUnknown = 999901;

class CharactersTest : public PlayerTest {
 protected:
  // Takes the screen as an argument because the lists appear both on main screens and on
  // sub-screens. Inactive cards are dropped.
  static std::vector<CharacterItem*> Cards(const Component& screen) {
    std::vector<CharacterItem*> cards = screen.object().GetAllInChildren<CharacterItem>();
    std::erase_if(cards, [](const CharacterItem* card) { return !card->object().IsActive(); });
    return cards;
  }
  void PressCard(int id) {
    for (const CharacterItem* card : Cards(*Screens().CurMainUI_)) {
      if (card->CharacterMIDX != id) continue;
      driver().Press(card->object());
      return Settle();
    }
    // FAIL returns from this helper alone: the test is marked as failed, but its body carries on
    // with the next line.
    FAIL() << "no card of " << id;
  }
  // A draw adds either a new character at level 1 or a level to one already owned. The sum grows
  // by one in both cases, so four draws must raise it by four whatever they bring.
  static int Levels() {
    int levels = 0;
    for (const char_info& owned : CurrentUser().characterInfo.characterInfos) levels += owned.lv;
    return levels;
  }
};

TEST_F(CharactersTest, ChoosingACharacterLastsOverARestart) {
  LogIn([](Player& player) { player.GiveCharacter(kFiveStars); });
  Press("Characters");
  EXPECT_EQ(Cards(*Screens().CurMainUI_).front()->CharacterMIDX, kFiveStars) << "the highest grade comes first";
  PressCard(kFiveStars);
  EXPECT_THAT(Texts(), Contains(Text("info_choose")));
  Press("Confirm");
  EXPECT_EQ(Screens().SubKind(), Sub::None);
  Press("Portrait");
  EXPECT_THAT(Texts(), Contains(Text("info_chosen")));

  Restart();
  EXPECT_EQ(UserInfoManager::Instance()->SelectCharMIDX, kFiveStars);
}

// A short description rests in the middle of its box rather than leaving its lower half empty.
TEST_F(CharactersTest, AShortDescriptionRestsInTheMiddleOfItsBox) {
  LogIn();
  Press("Characters");
  PressCard(kStarter);
  // Gives the card time to finish opening, so the bounds are not read while it still moves.
  driver().RunSeconds(0.5);
  const Object& card = Screens().CurSubUI_->object();
  const Rect well = card.Find("Well")->Require<Sprite>().WorldBounds();
  const Rect bonus = card.Find("Bonus")->Require<Label>().WorldBounds();
  const Rect skills = card.Find("Skills")->Require<Label>().WorldBounds();
  // The middle is taken between the top of Bonus and the bottom of Skills. With those at 140 and
  // 60 it is 100, so the centre of the well must lie between 88 and 112.
  EXPECT_NEAR((bonus.max.y + skills.min.y) / 2, well.center().y, 12);
}

// A short list shows places still to fill, and a card's count of pieces or level is printed within its picture.
TEST_F(CharactersTest, AShortListShowsItsEmptyPlacesAndCountsStayWithinThePictures) {
  LogIn();
  Press("Characters");
  const Object& list = Screens().CurMainUI_->object();
  const Object* place = list.Find("0/Place2");
  ASSERT_TRUE(place) << "one hero, three places";
  // A place is visible exactly where its card is not, so the two never overlap.
  EXPECT_TRUE(place->IsActive() && !list.Find("0/Card2")->IsActive());
  Press("PuzzleTab");
  for (const CharacterItem* card : Cards(*Screens().CurMainUI_)) {
    const Label& count = card->object().Find("Level")->Require<Label>();
    const Rect picture = card->object().Find("Picture")->Require<Sprite>().WorldBounds();
    const Vec2 at = count.object().WorldPosition();
    // The upper edge is worked out from the size of the printed text, the left edge from the width
    // of the label's box.
    EXPECT_LT(at.y + count.PrintedSize().y / 2, picture.max.y) << count.text;
    EXPECT_GT(at.x - count.size.x / 2, picture.min.x) << count.text;
  }
}

TEST_F(CharactersTest, TheBookLeadsToTheDrawAndThePuzzlesToTheirPieces) {
  LogIn();
  // An owned character whose id the tables do not know must still get a card, with a general name.
  CurrentUser().characterInfo.AddOrUpdateCharacterInfo({{.char_idx = 77, .char_midx = kUnknown, .lv = 1}});
  Press("Characters");
  EXPECT_THAT(Texts(), Contains(Text("new_character")));

  Press("PuzzleTab");
  PressCard(211101);
  // A missing piece of the nine-piece puzzle opens an explanation, while one of 203101 leads to
  // the building where it is found.
  Press("Board/Puzzle_05");
  EXPECT_EQ(Screens().PopupKind(), Popup::POP_SpecialPuzzleDesc);
  Press("Confirm");
  Press("Close");
  PressCard(203101);
  Press("Board/Puzzle_02");
  EXPECT_EQ(Screens().SubKind(), Sub::SU_BuildingRestoreInfoPopup);
  for (int screens = 2; screens > 0; --screens) Back();

  Press("BookTab");
  PressCard(kFiveStars);
  // This login was not given the five-star character, so confirming its page leads to the draw
  // instead of choosing it.
  Press("Confirm");
  EXPECT_EQ(Screens().MainKind(), Main::MU_CharGacha);
  Back();
  Back();
  EXPECT_EQ(Screens().MainKind(), Main::MU_MainMenu);
}

TEST_F(CharactersTest, ARipeCardPaysOnceAndThenShowsItsDetails) {
  LogIn([](Player& player) { player.GiveCharacter(kGoldHarvester); });
  Press("Characters");
  const int gold = Count(eGoodsType::Gold);
  // Three hours ripen the skill. The first press then pays, and the second finds the countdown
  // begun again and opens the details.
  driver().Skip(3 * UserClock::kSecondsPerHour);
  Settle();
  PressCard(kGoldHarvester);
  EXPECT_EQ(Screens().PopupKind(), Popup::POP_ItemGet);
  Back();
  PressCard(kGoldHarvester);
  EXPECT_THAT(Texts(), Contains(testing::StartsWith("02:59:")));

  Restart();
  // Read after a restart, the balance shows that the server too paid the 300 exactly once.
  EXPECT_EQ(Count(eGoodsType::Gold), gold + 300);
}

TEST_F(CharactersTest, ARipeCardWhoseRewardWouldOverflowSendsItToTheMailboxOnce) {
  constexpr int kHeartHarvester = 209101;
  LogIn([](Player& player) {
    player.GiveCharacter(kHeartHarvester);
    // The holding is set so high that the reward would not fit: the count must stay at 15 while
    // one mail is added.
    player.SetCount(eGoodsType::Heart, 0, 15);
  });
  Press("Characters");
  const size_t mails = CurrentUser().mailInfo.giftMailList().size();
  driver().Skip(3 * UserClock::kSecondsPerHour);
  Settle();
  PressCard(kHeartHarvester);
  EXPECT_EQ(Screens().PopupKind(), Popup::POP_OneBtn);
  EXPECT_THAT(Texts(), Contains(Text("reward_max_mail")));
  EXPECT_EQ(CurrentUser().mailInfo.giftMailList().size(), mails + 1);
  EXPECT_EQ(Count(eGoodsType::Heart), 15);

  Back();
  PressCard(kHeartHarvester);
  EXPECT_EQ(Screens().SubKind(), Sub::SU_CharInfo) << "the card starts over";
  EXPECT_EQ(server().RequestCount("cs_char_skill_get"), 1);
}

TEST_F(CharactersTest, EachWayOfDrawingCostsItsPriceAndBringsACharacter) {
  using enum eGoodsType;
  LogIn([](Player& player) {
    // Each balance covers exactly one draw, so every count must be 0 after its own button.
    for (const auto& [goods, count] : {std::pair(Gold, 3000), {Ruby, 50}, {CouponNormal, 1}, {CouponPremium, 1}})
      player.SetCount(goods, 0, count);
  });
  Press("Draw");
  EXPECT_THAT(Texts(), Contains("Coupon X 1"));
  const int levels = Levels();

  for (const auto& [button, goods] : {std::pair("GoldDraw/Coupon", CouponNormal),
                                      {"RubyDraw/Coupon", CouponPremium},
                                      {"GoldDraw/Paid", Gold},
                                      {"RubyDraw/Paid", Ruby}}) {
    SCOPED_TRACE(button);
    Press(button);
    EXPECT_TRUE(Screens().IsInputBlockerEnabled());
    WaitFor(Sub::SU_CharacterGet);
    EXPECT_EQ(Count(goods), 0);
    Press("Confirm");
  }
  // The gold is spent, so a popup with two buttons answers and no request is sent. The count of 2
  // covers the two paid draws; the coupon draws use another request.
  Press("GoldDraw/Paid");
  EXPECT_EQ(Screens().PopupKind(), Popup::POP_TwoBtn);
  EXPECT_EQ(server().RequestCount("cs_char_random"), 2);

  EXPECT_EQ(Levels(), levels + 4);
  Restart();
  EXPECT_EQ(Levels(), levels + 4);
}

// A draw whose row holds a price of the wrong kind keeps its label and does nothing when pressed; the other is priced
// and draws.
TEST_F(CharactersTest, ADrawWhosePriceCannotBeReadLeavesTheOtherPricedAndWorking) {
  LogIn([](Player& player) {
    player.SetCount(eGoodsType::Gold, 0, 5000);
    player.SetCount(eGoodsType::Ruby, 0, 500);
  });
  MyData::SqliteDatabase& master = MyData::Data::DataManager::OpenDb()->connection();
  // Known prices let the labels be recognised: 321 for the ruby draw, and 1234, printed as 1,234,
  // for the gold draw.
  master.Run("UPDATE mst_character_randombox SET goods_vol = 1234 WHERE id = 11001");
  master.Run("UPDATE mst_character_randombox SET goods_vol = 321 WHERE id = 12001");
  struct Case {
    int unreadable;
    const char *value, *pricedText, *priced, *refused;
  };
  int draws = 0;
  for (const Case& c : {Case{11001, "NULL", "321", "RubyDraw/Paid", "GoldDraw/Paid"},
                        Case{12001, "'fifty'", "1,234", "GoldDraw/Paid", "RubyDraw/Paid"}}) {
    SCOPED_TRACE(c.unreadable);
    // The value is written into the statement as a literal so that the column really holds NULL or
    // a text. The row is changed before Draw opens the screen, which then reads it.
    master.Run(Format("UPDATE mst_character_randombox SET goods_vol = {0} WHERE id = {1}", c.value, c.unreadable));
    Press("Draw");
    EXPECT_THAT(Texts(), Contains(c.pricedText));
    Press(c.refused);
    EXPECT_EQ(server().RequestCount("cs_char_random"), draws);
    Press(c.priced);
    WaitFor(Sub::SU_CharacterGet);
    EXPECT_EQ(server().RequestCount("cs_char_random"), ++draws);
    Press("Confirm");
    Back();
    // Puts the readable price back, so the next case has one broken row and not two.
    master.Run("UPDATE mst_character_randombox SET goods_vol = ? WHERE id = ?", c.unreadable == 11001 ? 1234 : 321,
               c.unreadable);
  }
}

TEST_F(CharactersTest, ADrawWithoutACharacterLeavesTheInputFree) {
  LogIn([](Player& player) { player.SetCount(eGoodsType::CouponNormal, 0, 1); });
  Press("Draw");
  // The reply succeeds and takes the coupon but names no character. The input blocked for the draw
  // must be freed all the same, or no button could be pressed again.
  server().InjectFault({"cs_char_ticket", Fault::Kind::Lie,
                        R"({"error":0,"final_goods_info":[{"goods_type":7,"goods_price":0,"goods_vol":0}]})"});
  Press("GoldDraw/Coupon");
  EXPECT_TRUE(driver().FindPressable("GoldDraw/Paid"));
}

TEST_F(CharactersTest, ALevelUpCountsUpAndItsChainWaitsForTheRealClose) {
  LogIn();
  char_info raised = CurrentUser().characterInfo.characterInfos.front();
  raised.lv = 7;
  int chained = 0;
  // The callback is set on the screen that opening returns. Details covers that screen without
  // closing it, so chained may change only when Confirm is pressed.
  Screens().OpenSubUI(Sub::SU_CharacterGet, std::make_shared<suCharacterGetUIData>(raised, true))->onClosed_ = [&] {
    ++chained;
  };
  const Label& level = Screens().CurSubUI_->object().Find("Level")->Require<Label>();
  // The card starts at the level before the raise. At 1.4 seconds it still reads 6, and at 1.6 it
  // reads 7.
  driver().RunSeconds(1.4);
  EXPECT_EQ(level.text, "6");
  driver().RunSeconds(0.2);
  EXPECT_EQ(level.text, "7");

  Press("Details");
  EXPECT_EQ(Screens().SubKind(), Sub::SU_CharInfo);
  Back();
  EXPECT_EQ(chained, 0);
  Press("Confirm");
  EXPECT_EQ(chained, 1);
}

TEST_F(CharactersTest, AFriendsCardsAreNeverTakenForThePlayersOwn) {
  LogIn(nullptr, "lumio");
  const int ownIdx = UserInfoManager::Instance()->SelectCharIDX;
  const auto option = std::make_shared<UserInfoUIOpenOption>();
  option->uid_ = CurrentUser().GameFriendInfo.GetFriends().front()->f_uidx;
  Screens().OpenSubUI(Sub::SU_UserInfo, option);
  Settle();
  EXPECT_EQ(server().RequestCount("cs_friend_char"), 1);

  cs_friend_char_c theirs;
  // All four carry the index of the player's own chosen character, so a card that compared indexes
  // alone would be marked as chosen or show a harvest gauge.
  for (int id : {kUnknown, kGoldHarvester, kStarter, kFiveStars})
    theirs.char_info.push_back({.char_idx = ownIdx, .char_midx = id, .lv = 3});
  // Replaces the friend's stored characters without asking the server; the request count staying
  // at 1 shows that the library uses what is stored.
  CurrentUser().friendCharacterInfo_.InitInfo(option->uid_, theirs);
  Press("Library");
  EXPECT_EQ(server().RequestCount("cs_friend_char"), 1);
  std::vector<std::string> names;
  for (const CharacterItem* card : Cards(*Screens().CurSubUI_)) {
    names.push_back(card->object().Find("Name")->Require<Label>().text);
    EXPECT_FALSE(card->object().Find("Chosen")->IsActive() || card->object().Find("Gauge")->IsActive());
  }
  // The unknown character was first in the reply and must come last in the list.
  EXPECT_THAT(names, ElementsAre("Juniper", "Pip", "Nib", Text("new_character")));
}

}  // namespace
}  // namespace Tumbleroo::OutGame
