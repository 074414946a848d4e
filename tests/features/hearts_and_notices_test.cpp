/*
 * Plays the heart shop, its timers and the server notices through the running game, and checks the
 * two countdown formatters alone. Hearts and rubies are put into the account before the login, so
 * the game starts with them, while a notice goes straight into the logged-in user's data and shows
 * after a Settle. The results are read back as goods counts, visible texts and objects that can be
 * pressed.
 */
#include "engine/scene/templates.h"
#include "features/countdown_text.h"
#include "features/player_test.h"
#include "platform/local_accounts.h"

namespace Tumbleroo::OutGame {
namespace {

TEST(Countdown, KeepsItsLargestUnitAndStopsAtZero) {
  // The largest unit never carries over: 3,907 seconds stay 65 minutes and 7 seconds instead of
  // becoming an hour, and 90,061 seconds stay 25 hours instead of a day.
  EXPECT_EQ(MinutesCountdown({65 * 60 + 7}), "65:07");
  EXPECT_EQ(HoursCountdown({25 * 3600 + 61}), "25:01:01");
  EXPECT_EQ(MinutesCountdown({-3}), "00:00");
  EXPECT_EQ(HoursCountdown({-3700}), "00:00:00");
}

class HeartsTest : public PlayerTest {
 protected:
  void OpenWithHearts(int hearts) {
    LogIn([hearts](Player& player) {
      player.SetCount(eGoodsType::Heart, 0, hearts);
      player.SetCount(eGoodsType::Ruby, 0, 100);
    });
    Press("Hearts");
  }
};

TEST_F(HeartsTest, BoughtHeartsCountOnceAndOnlyWhatFitsIsOffered) {
  OpenWithHearts(1);
  Press("Five/Buy");
  EXPECT_EQ(Count(eGoodsType::Heart), 6);
  // A pack is offered only while it fits. With 6 hearts ten more would make 16, so that button is
  // gone; at 11 below, five would again make 16, but one makes 12.
  EXPECT_EQ(Count(eGoodsType::Ruby), 92);
  Press("Confirm");
  EXPECT_FALSE(driver().FindPressable("Ten/Buy"));
  EXPECT_FALSE(driver().FindPressable("Invite")) << "a guest cannot invite";

  server().InjectFault({"cs_heart_buy", Fault::Kind::Lie,
                        R"({"error":0,"final_goods_info":[{"goods_type":2,"goods_price":0,"goods_vol":84}]})"});
  Press("Five/Buy");
  EXPECT_EQ(Count(eGoodsType::Heart), 11) << "a reply without a heart total";
  Press("Confirm");
  EXPECT_FALSE(driver().FindPressable("Five/Buy"));
  EXPECT_TRUE(driver().FindPressable("One/Buy"));
}

TEST_F(HeartsTest, TheTimersFollowRechargeUnlimitedHeartsAndHotTime) {
  OpenWithHearts(4);
  // The mark is instantiated apart from the hearts screen, and the reference is held for the whole
  // test. An inactive mark reads as an empty text, whatever its label last said.
  const Object& mark = *Templates::Instantiate("features/unlimited_heart_mark").Find("Mark");
  const auto markText = [&] { return mark.IsActive() ? mark.Find("Count")->Require<Label>().text : ""; };
  EXPECT_THAT(Texts(), Contains(testing::StartsWith("02:")));
  Do("skip 180");
  Settle();
  EXPECT_THAT(Texts(), Contains(Text("heart_max")));
  EXPECT_EQ(markText(), "");

  // Settle runs the game for a second, so 30 hours already read 29:59 and some seconds.
  UserInfoManager::Instance()->SetUnlimitHeartTime(30 * 3600);
  Settle();
  EXPECT_THAT(markText(), testing::StartsWith("29:59:"));

  // AddNotice cuts the end down to the full hour, so "1 hour left" means less than an hour and the
  // mark starts with 00. Hot time takes the mark over from the unlimited hearts, which still have
  // over 29 hours.
  AddNotice(NoticeInfo::HotTimeEventNoticeType, 1);
  Settle();
  EXPECT_THAT(Texts(), Contains(Text("heart_hot")));
  EXPECT_THAT(markText(), testing::StartsWith("00:"));
}

using NoticeTest = PlayerTest;

TEST_F(NoticeTest, AHotTimeNoticeShowsItsPictureAndCanBeHiddenForTheDay) {
  LogIn();
  const notice_list notice =
      AddNotice(NoticeInfo::HotTimeEventNoticeType, 26, LocalAccounts::PictureUrl(server().url(), "amara"));
  int closed = 0;
  Screens().OpenServerNoticePopup(&notice, false, [&] { ++closed; });
  Settle();
  EXPECT_TRUE(Screens().CurSubUI_->object().Find("Picture")->Require<Sprite>().sprite);
  // 26 hours ahead, cut to the full hour, leaves between 25 and 26 hours at whatever minute the
  // test runs.
  EXPECT_THAT(Texts(), Contains(testing::StartsWith("25:")));

  Press("NotToday");
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(NoticeInfo::IsNotShowAgainToday(notice.msg_type));
}

TEST_F(NoticeTest, TheOfferButtonIsThereWhileTheOfferCanBeBought) {
  LogIn();
  Object& button = Templates::Instantiate("features/special_price_button");
  button.Add<Panel>().sortingLayer = "Screen";
  button.Require<Panel>().sortingOrder = 500;
  Settle();
  EXPECT_FALSE(button.Find("SpecialOffer")->IsActive());

  AddNotice(21, 2, server().url() + "/pictures/nobody.png");
  // The notice alone is not the whole condition: the button also follows this purchase
  // information, and goes again below once that says the offer cannot be bought.
  CurrentUser().noticeInfo_.SetSpecialPricePossibleToBuyInfo({{.buy_check = 1, .buy = 1}});
  Settle();
  driver().Press(*button.Find("SpecialOffer"));
  Settle();
  EXPECT_EQ(Screens().SubKind(), Sub::SU_ImageNotice) << "also without its picture";
  Press("Dialog/Close");
  EXPECT_EQ(Screens().SubKind(), Sub::None);

  CurrentUser().noticeInfo_.SetSpecialPricePossibleToBuyInfo(1, false);
  Settle();
  EXPECT_FALSE(button.Find("SpecialOffer")->IsActive());
}

}  // namespace
}  // namespace Tumbleroo::OutGame
