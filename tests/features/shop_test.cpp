/*
 * Drives the shop popup and the main menu's popup chain through the running game, as a player
 * would see them. The tests log in, put the state they need into `CurrentUser()` or into the
 * server's player, and only then open the popup whose parts and texts they read. Purchases are
 * mostly faked by setting the user's data, so the offer can be checked without a store. The last
 * test carries one pass from login through its reward to its end, and its steps build on each
 * other.
 */
#include "features/shop/monthly_reward.h"
#include "features/shop/shop_cards.h"
#include "features/social_fixture.h"
#include "screens/main_menu/mu_main_menu.h"

namespace Tumbleroo::OutGame {
namespace {

using testing::AllOf;
using testing::Field;

constexpr int kFirstPass = 510101, kDaysLeft = 4;

class ShopTest : public SocialFixture {
 protected:
  void OpenShop(ShopTabs tab) { Open(Popup::POP_RubyShop, std::make_shared<RubyShopData>(tab)); }
  // Product ids in the order in which the page holds its cards, so that a test can check order as
  // well as content. The shop must be the front-most popup, or `Part` throws.
  static std::vector<int> Packages() {
    std::vector<int> ids;
    for (const PackageCard* card : Part("PackagePage").GetAllInChildren<PackageCard>())
      ids.push_back(card->cachedPriceTable.product_id);
    return ids;
  }
};

TEST_F(ShopTest, ListsRubyPacksOnceTheCatalogueIsReadyAndSellsNone) {
  LogIn();
  // This empty answer spoils the first opening only: the second one further down gets its prices,
  // with no other answer injected.
  platform::LocalPlatform::Current().Inject("LoadProducts", {});
  Press("Shop");
  Dismiss("error03");
  EXPECT_FALSE(Part("RubyPage").IsActive());
  Back();

  Press("Shop");
  Press("RubyTab");
  EXPECT_THAT(Texts(), testing::IsSupersetOf({"110", "(100+10)", "$4.99"}));
  EXPECT_EQ(Part("RubyPage").GetAllInChildren<RubyItem>().back()->cachedProductTable->id, 38);
  // The 3,000 pack is checked after this upward drag of 600 units, which brings the end of the
  // list into view.
  driver().Drag({0, -300}, {0, 300});
  Settle();
  EXPECT_THAT(Texts(), testing::IsSupersetOf({"3,000", "(2,000+1,000)"}));
  // Counted before the purchase, because the refused sale must leave exactly this number.
  const int rubies = Held(eGoodsType::Ruby);
  Press("RubyPage/Buy");
  Dismiss("store_unavailable");
  EXPECT_EQ(Held(eGoodsType::Ruby), rubies);
}

TEST_F(ShopTest, ARunningPassAndABoughtPackageChangeTheOffer) {
  LogIn();
  OpenShop(ShopTabs::Package);
  EXPECT_THAT(Packages(), testing::IsSupersetOf({510101, 510102, 500201}));
  EXPECT_FALSE(Part("Running").IsActive());
  Back();

  cs_monthly_info_c passes;
  // `end_time` belongs to pass 510101, as the last test shows, and -1 means that it is not
  // running. The other pass has 11 days left, which the card shows as 12.
  passes.end_time = -1;
  passes.end_time_2 = 11;
  CurrentUser().monthlyInfo.SetMonthlyData(passes);
  CurrentUser().onceInappInfo.SetBoughtPackages({500201, 500205});
  OpenShop(ShopTabs::Package);
  // The match is exact and in order. While the second pass runs, 510101 is not offered, and the
  // bought 500201 is gone, whereas 500205 stays although it is in the bought list too.
  EXPECT_THAT(Packages(), testing::ElementsAre(510102, 500205, 500206, 500207, 500208, 500209, 500210, 500211));
  EXPECT_THAT(Texts(), Contains("Days left: 12"));
  EXPECT_THAT(Texts(), Not(Contains(Text("store_once"))));
  Back();

  Open(Popup::POP_MonthlyGet, std::make_shared<popMonthlyGetData>(CurrentUser().monthlyInfo));
  // Day and days left add up to 30: 11 left gives day 19, and 4 left gives day 26 in the last
  // test.
  EXPECT_THAT(TextOf("Message"), HasSubstr("day 19"));
}

TEST_F(ShopTest, TheSpecialTabEmptiesWhenItsTimeIsUp) {
  LogIn();
  CurrentUser().packageRemainTime.EndTime = UserClock::EndTimeAfter(100);
  CurrentUser().onceInappInfo.SetBoughtPackages({600101});
  OpenShop(ShopTabs::Character);
  EXPECT_THAT(Texts(), Contains("x350"));
  EXPECT_THAT(Texts(), Not(Contains("x150")));
  // Skips exactly the 100 seconds that were granted, so the offer must be over at its end time,
  // not one second later. The shop stays open meanwhile and has to empty itself.
  driver().Skip(100);
  Settle();
  EXPECT_TRUE(Part("Empty").IsActive());
  EXPECT_FALSE(Part("Timer").IsActive());
}

TEST_F(ShopTest, AMonthlyPassMailsItsDayAndAnnouncesItsEndOnce) {
  // The pass is put into the account while it is being created, so the login itself delivers it,
  // with its last day turned into the 4 days left that `end_time` holds.
  LogIn("guest", [](Server::Player& player) { player.account().passes[kFirstPass] = player.Today() + kDaysLeft; });
  const cs_monthly_info_c& passes = *CurrentUser().monthlyInfo.cachedMonthlyData;
  EXPECT_EQ(passes.end_time, kDaysLeft);
  EXPECT_THAT(Account().mailbox, Contains(Field(&Server::Mail::message, Server::MailMessage::MonthlyPass)));

  int ended = 0;
  // `ended` counts how often the chain reports that it is through. With a popup in the chain this
  // is checked after the popup is closed; with nothing to show, the run ends without a press.
  const auto runChain = [&] {
    muMainMenu::Instance()->CheckPopupAndDisplay([&] { ++ended; });
    Settle();
  };
  cs_monthly_info_c reward = passes;
  // One default entry is enough to make the chain show the reward popup.
  reward.mail_box_info.resize(1);
  CurrentUser().monthlyInfo.SetMonthlyData(reward);
  runChain();
  ASSERT_EQ(Screens().PopupKind(), Popup::POP_MonthlyGet);
  EXPECT_THAT(TextOf("Message"), AllOf(HasSubstr("day 26"), HasSubstr(Text("check_maill"))));
  Press("Confirm");
  EXPECT_EQ(Screens().PopupKind(), Popup::None);
  EXPECT_EQ(ended, 1);
  runChain();
  EXPECT_EQ(ended, 2) << "the reward of the day is announced once";

  // Five days for a pass with four left, so that it is over at the next login.
  driver().Skip((kDaysLeft + 1) * DateTime::kSecondsPerDay);
  driver().Restart();
  drive::LogIn(driver());
  EXPECT_TRUE(Account().passes.empty());
  cs_monthly_info_c over = *CurrentUser().monthlyInfo.cachedMonthlyData;
  EXPECT_EQ(over.end_time, ServerDefine::kNoTime);
  EXPECT_EQ(over.guide_flag_2, 1);
  EXPECT_EQ(over.guide_flag, 0) << "the login's own chain has announced the end";
  // The login's chain has already cleared `guide_flag`, so both flags are set again to see the
  // announcement from here.
  over.guide_flag = over.guide_flag_2 = 1;
  CurrentUser().monthlyInfo.SetMonthlyData(over);
  ended = 0;
  runChain();
  ASSERT_EQ(Screens().PopupKind(), Popup::POP_TwoBtn);
  EXPECT_EQ(TextOf("Message"), Text("store_daily_ruby_04"));
  Press("Confirm");
  ASSERT_EQ(Screens().PopupKind(), Popup::POP_RubyShop);
  EXPECT_TRUE(Part("PackagePage").IsActive());
  // Confirming has led from the notice to the shop's package page; the count is checked once that
  // is closed as well.
  Back();
  EXPECT_EQ(ended, 1);
  runChain();
  EXPECT_EQ(ended, 2) << "the end is announced once";
}

}  // namespace
}  // namespace Tumbleroo::OutGame
