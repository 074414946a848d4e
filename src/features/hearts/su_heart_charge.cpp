/*
 * Sells three bundles of hearts for rubies and opens the friend popup on its request or invite
 * tab. A HeartBundle carries the amount, the price column and the tracking event, so the three buy
 * buttons share Buy. Opening the popup fills in the prices and greys out bundles without room; a
 * completed purchase repeats the greying, as the heart count has changed.
 */
#include "features/hearts/su_heart_charge.h"

#include <algorithm>

#include "engine/scene/register.h"
#include "foundation/text/string_local_util.h"
#include "masterdata/data_manager.h"
#include "protocol/www_request.h"
#include "screens/outgame_ui_manager.h"
#include "screens/widgets/tween_starter.h"
#include "startup/outside_services.h"
#include "startup/platform_manager.h"
#include "startup/userdata/master_lookups.h"
#include "startup/userdata/user_info_manager.h"

namespace Tumbleroo::OutGame {

/// So many hearts for so many rubies.
struct HeartBundle {
  int hearts;
  // A pointer to the config member rather than a price, which lets the bundles be constants while
  // Price reads the config at each call.
  int MST_CONFIG::* priceColumn;
  const char* attributionEvent;

  int Price() const { return MasterLookups::Config().*priceColumn; }
  // The whole bundle must fit. With nine places left below kMaxHearts, one and five can be bought
  // and ten cannot.
  bool Fits() const { return CurrentUser().goodsInfo.GetGoodsCount(eGoodsType::Heart) + hearts <= Goods::kMaxHearts; }
};

namespace {

using LumioPlatform::PlatformManager;

constexpr HeartBundle kOne{1, &MST_CONFIG::heart_buy_one, "hearts_1"};
constexpr HeartBundle kFive{5, &MST_CONFIG::heart_buy_price, "hearts_2"};
constexpr HeartBundle kTen{10, &MST_CONFIG::heart_buy_ten, "hearts_3"};

constexpr Color kUnavailableTint{0.5f, 0.5f, 0.5f, 1};
/// How far from the middle the two friend buttons stand when both are shown.
constexpr float kFriendButtonX = 120;

// Switches the touch area together with the tint, so a grey button does not take taps.
void ShowAvailability(const HeartBundle& bundle, Collider& touchArea, Sprite& button, Label& price) {
  touchArea.SetEnabled(bundle.Fits());
  button.color = price.color = bundle.Fits() ? Color::White() : kUnavailableTint;
}

void Tell(std::string_view titleKey, std::string_view messageKey) {
  Screens().SimpleOneBtnPopUp(StringLocalUtil::GetStrTable(titleKey), StringLocalUtil::GetStrTable(messageKey));
}

void OpenFriends(FriendTabIndex startTab) {
  const auto option = std::make_shared<FriendUIOpenOption>();
  option->startTabType_ = startTab;
  option->secondTabType_ = FriendTabIndex::HeartRequest;
  Screens().OpenPopUpUI(eOutGamePopUpUIType::POP_Friend, option);
}

}  // namespace

REGISTER_COMPONENT(suHeartCharge,
                   FIELDS(requestBtnObject, inviteBtnObject, buyOneCollider, buyFiveCollider, buyTenCollider,
                          buyOneSprite, buyFiveSprite, buyTenSprite, buyOnePriceLabel, buyFivePriceLabel,
                          buyTenPriceLabel, tweenStarter_),
                   OPERATIONS(OnClickChargeOne, OnClickChargeFive, OnClickChargeTen, OnClickRequest, OnClickInvite));

void suHeartCharge::OnOpened(UIOption option) {
  buyOnePriceLabel->text = Format("{0:N0}", kOne.Price());
  buyFivePriceLabel->text = Format("{0:N0}", kFive.Price());
  buyTenPriceLabel->text = Format("{0:N0}", kTen.Price());
  UpdateChargeBtn();

  const bool canInvite = PlatformManager::Instance().LoginType == PlatformManager::eLoginType::Lumio;
  requestBtnObject->SetActive(true);
  // With both buttons, request stands at -120 and invite at 120 on the same height; alone, request
  // moves to the middle.
  requestBtnObject->position.x = canInvite ? -kFriendButtonX : 0;
  inviteBtnObject->SetActive(canInvite);
  inviteBtnObject->position = {kFriendButtonX, requestBtnObject->position.y};
  Base::OnOpened(std::move(option));
}

void suHeartCharge::UpdateChargeBtn() {
  ShowAvailability(kOne, *buyOneCollider, *buyOneSprite, *buyOnePriceLabel);
  ShowAvailability(kFive, *buyFiveCollider, *buyFiveSprite, *buyFivePriceLabel);
  ShowAvailability(kTen, *buyTenCollider, *buyTenSprite, *buyTenPriceLabel);
}

void suHeartCharge::OnClickChargeOne() { Buy(kOne); }
void suHeartCharge::OnClickChargeFive() { Buy(kFive); }
void suHeartCharge::OnClickChargeTen() { Buy(kTen); }

// Checks for room before rubies, so a player who could not hold the hearts is not led to buy
// rubies first. The room is checked again here because the buttons were last updated on opening or
// after a purchase, and the count may have grown since.
void suHeartCharge::Buy(const HeartBundle& bundle) {
  if (!bundle.Fits()) return Tell("popup_title01", "Heart_popup01");
  if (!Screens().CheckEnoughAndOpenGoodsBuyRecommendPopup(eGoodsType::Ruby, bundle.Price())) return;

  // Captures the bundle by value and nothing of the popup, so the goods can be booked without it.
  auto callbacks = DelegateSet<cs_heart_buy_c>::ErrorNDataDel([bundle](const cs_heart_buy_c& reply) {
    UserInfoManager::Instance()->UpdateGoods(reply.final_goods_info);
    // A heart total in the reply includes the bought ones already.
    const auto isHearts = [](const final_goods_info& total) {
      return GoodsData(total).goods_type == eGoodsType::Heart;
    };
    // Buying five with 3 hearts held: a reply that lists a heart total of 8 is final, and adding
    // again would give 13. If the reply lists no heart total, the five are added here.
    if (std::ranges::none_of(reply.final_goods_info, isHearts))
      CurrentUser().goodsInfo.AddGoodsCount(eGoodsType::Heart, bundle.hearts);
  });
  // This part works on the popup itself and therefore goes through Guarded. UpdateChargeBtn reads
  // the heart count that the data callback has booked.
  callbacks.SetCompleteDel(Guarded([this, bundle] {
    Tell("restore_15", "heart_recharge_complete");
    UpdateChargeBtn();
    TrackAttributionEvent(bundle.attributionEvent);
  }));
  WWWRequest::Requestheart_buy(callbacks, bundle.hearts);
}

void suHeartCharge::OnClickRequest() { OpenFriends(FriendTabIndex::HeartRequest); }
void suHeartCharge::OnClickInvite() { OpenFriends(FriendTabIndex::FriendInvite); }
void suHeartCharge::OnClickClose() { CloseAfterTween(*tweenStarter_); }

}  // namespace Tumbleroo::OutGame
