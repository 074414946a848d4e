#include "features/shop/monthly_reward.h"
#include "features/shop/shop_cards.h"
#include "features/social_fixture.h"

namespace Tumbleroo::OutGame {
namespace {

class ShopTest : public SocialFixture {
 protected:
  void OpenShop(ShopTabs tab) { Open(Popup::POP_RubyShop, std::make_shared<RubyShopData>(tab)); }
  static std::vector<int> Packages() {
    std::vector<int> ids;
    for (const PackageCard* card : Part("PackagePage").GetAllInChildren<PackageCard>())
      ids.push_back(card->cachedPriceTable.product_id);
    return ids;
  }
};

TEST_F(ShopTest, ListsRubyPacksOnceTheCatalogueIsReadyAndSellsNone) {
  LogIn();
  platform::LocalPlatform::Current().Inject("LoadProducts", {});
  Press("Shop");
  Dismiss("error03");
  EXPECT_FALSE(Part("RubyPage").IsActive());
  Back();

  Press("Shop");
  Press("RubyTab");
  EXPECT_THAT(Texts(), testing::IsSupersetOf({"110", "(100+10)", "$4.99"}));
  EXPECT_EQ(Part("RubyPage").GetAllInChildren<RubyItem>().back()->cachedProductTable->id, 38);
  driver().Drag({0, -300}, {0, 300});
  Settle();
  EXPECT_THAT(Texts(), Contains("3000"));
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
  passes.end_time = -1;
  passes.end_time_2 = 11;
  CurrentUser().monthlyInfo.SetMonthlyData(passes);
  CurrentUser().onceInappInfo.SetBoughtPackages({500201, 500205});
  OpenShop(ShopTabs::Package);
  EXPECT_THAT(Packages(), testing::ElementsAre(510102, 500205, 500206, 500207, 500208, 500209, 500210, 500211));
  EXPECT_THAT(Texts(), Contains("Days left: 12"));
  EXPECT_THAT(Texts(), Not(Contains(Text("store_once"))));
  Back();

  Open(Popup::POP_MonthlyGet, std::make_shared<popMonthlyGetData>(CurrentUser().monthlyInfo));
  EXPECT_THAT(TextOf("Message"), HasSubstr("day 19"));
}

TEST_F(ShopTest, TheSpecialTabEmptiesWhenItsTimeIsUp) {
  LogIn();
  CurrentUser().packageRemainTime.EndTime = UserClock::EndTimeAfter(100);
  CurrentUser().onceInappInfo.SetBoughtPackages({600101});
  OpenShop(ShopTabs::Character);
  EXPECT_THAT(Texts(), Contains("x350"));
  EXPECT_THAT(Texts(), Not(Contains("x150")));
  driver().Skip(100);
  Settle();
  EXPECT_TRUE(Part("Empty").IsActive());
  EXPECT_FALSE(Part("Timer").IsActive());
}

}  // namespace
}  // namespace Tumbleroo::OutGame
