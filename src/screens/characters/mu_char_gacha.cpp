/*
 * Takes a draw from the click to the reveal. `DrawWithGoods` and `DrawWithCoupon` send the request
 * with callbacks from `Revealing`, which store the reply and start the car. When the car calls
 * back, a white flash begins, and at its peak `OnGachaEffectEnd` opens the drawn character and the
 * opener's callbacks run. Input is held from the car's start until then.
 */
#include "screens/characters/mu_char_gacha.h"

#include "engine/scene/register.h"
#include "foundation/sound/sound_manager.h"
#include "foundation/text/string_local_util.h"
#include "masterdata/data_manager.h"
#include "protocol/www_request.h"
#include "screens/outgame_ui_manager.h"
#include "startup/outside_services.h"
#include "startup/userdata/user_info_manager.h"

namespace Tumbleroo::OutGame {
namespace {

constexpr float kFlashFadeSeconds = 0.25f;
constexpr const char* kDrawSound = "character-gacha";

/// The coupon button takes the place of the paid one while the player has coupons.
void ShowDraw(int tableId, eGoodsType coupon, Object& paid, Label& price, Object& free, Label& coupons) {
  const int count = CurrentUser().goodsInfo.GetGoodsCount(coupon);
  coupons.text = Format("{0} X {1}", StringLocalUtil::GetStrTable("character_03"), count);
  // Without a row for the draw, the price label keeps the text it had.
  if (const auto draw = DataManager::Getmst_character_randombox(tableId))
    price.text = Format("{0:N0}", draw->goods_vol);
  paid.SetActive(count <= 0);
  free.SetActive(count > 0);
}

}  // namespace

REGISTER_COMPONENT(muCharGacha,
                   FIELDS(gachaGold, gachaGoldFree, gachaRuby, gachaRubyFree, gachaGoldFreeLabel, gachaRubyFreeLabel,
                          gachaGoldPriceLabel, gachaRubyPriceLabel, normalGachaEffect_, premiumGachaEffect_,
                          wildPigEffect_, whiteBlinder_),
                   OPERATIONS(OnClickGold01, OnClickGold10, OnClickRuby01, OnClickRuby10));

void muCharGacha::OnOpened(UIOption option) {
  Base::OnOpened(option);
  cachedData = OptionAs<suCharGachaData>(option);
  InitButton();
  // The flash leaves this sprite active with an alpha of 0, so each opening starts by switching it
  // off.
  whiteBlinder_->object().SetActive(false);
}

void muCharGacha::InitButton() {
  ShowDraw(GoldGachaTableID, eGoodsType::CouponNormal, *gachaGold, *gachaGoldPriceLabel, *gachaGoldFree,
           *gachaGoldFreeLabel);
  ShowDraw(RubyGachaTableID, eGoodsType::CouponPremium, *gachaRuby, *gachaRubyPriceLabel, *gachaRubyFree,
           *gachaRubyFreeLabel);
}

template <class Reply>
auto muCharGacha::Revealing(Car car, auto store, std::function<void(const Reply&)> suCharGachaData::* listener) {
  auto callbacks = DelegateSet<Reply>::ErrorNDataDel(store);
  callbacks.AddCompleteDataDel(Guarded([this, car, listener](const Reply& reply) {
    // Holds its own copy of the reply, since it may run only after the animation, when the
    // callback's reference is no longer valid. It redraws the buttons from the user's goods, so
    // `store` must have run by then.
    const Action finish = [this, reply, listener] {
      OnGachaEffectEnd(reply.char_info);
      // The local pointer keeps the options alive while the callbacks run, even if one of them
      // opens this screen again and replaces `cachedData`.
      const std::shared_ptr<suCharGachaData> opener = cachedData;
      if (!opener) return;
      if (opener->BuyCompleat) opener->BuyCompleat();
      if (const auto& onReply = *opener.*listener) onReply(reply);
      if (opener->BuyCharCompleat) opener->BuyCharCompleat(reply.char_info);
    };
    // A car that has nobody to bring, or no screen to drive on, would only keep the input blocked.
    if (reply.char_info.empty() || !object().IsActive()) return finish();
    StartGachaCarEffect(car, finish);
  }));
  return callbacks;
}

void muCharGacha::DrawWithGoods(eGoodsType goods, int tableId, std::string_view attributionEvent, Car car) {
  const auto box = DataManager::Getmst_character_randombox(tableId);
  if (!box) return Log::Error("There is no capsule {0} in the master data", tableId);
  const int price = box->goods_vol;
  // Stops here when the player can't pay. Tracking and sound come after this test, so a refused
  // draw causes neither.
  if (!Screens().CheckEnoughAndOpenGoodsBuyRecommendPopup(goods, price)) return;
  TrackAttributionEvent(attributionEvent);
  SoundManager::Instance()->PlayFx(kDrawSound);
  WWWRequest::Requestchar_random(Revealing(car, &UserInfoManager::UpdateCharRandom, &suCharGachaData::BuyDataCompleat),
                                 tableId);
}

void muCharGacha::DrawWithCoupon(eGoodsType coupon, Car car) {
  SoundManager::Instance()->PlayFx(kDrawSound);
  // The coupon's enum number goes into the request where the paid draw sends its table, so no
  // master data row is needed.
  WWWRequest::Requestchar_ticket(
      Revealing(car, &UserInfoManager::UpdateCharFree, &suCharGachaData::BuyFreeDataCompleat),
      static_cast<int>(coupon));
}

void muCharGacha::StartGachaCarEffect(Car car, Action onEnd) {
  // Taken before anything moves, so that a second draw can't be started meanwhile.
  // `OnGachaEffectEnd` gives it back, or `OnDeactivate` when the screen goes away first.
  revealHold_ = Screens().HoldInput(object().name + "-OnGachaEffectStart");
  const Action atPeak = [this, car, onEnd = std::move(onEnd)] {
    car->GachaStop();
    wildPigEffect_->ActionStop();
    onEnd();
  };
  car->GachaStart([this, atPeak] { StartRoutine(Co_StartWhiteBlinderFadeInOut(atPeak)); });
  wildPigEffect_->ActionStart();
}

Routine muCharGacha::Co_StartWhiteBlinderFadeInOut(Action onFadeInEnd) {
  whiteBlinder_->object().SetActive(true);
  co_await Util::Co_StartChangeAlpha(*whiteBlinder_, 0, 1, kFlashFadeSeconds);
  // Runs while the sprite is fully opaque, so the car's stop and the change of screen happen
  // behind the white. The fade back takes another 0.25 seconds, half a second in all.
  onFadeInEnd();
  co_await Util::Co_StartChangeAlpha(*whiteBlinder_, 1, 0, kFlashFadeSeconds);
}

void muCharGacha::OnGachaEffectEnd(const std::vector<char_info>& drawn) {
  // The draw may have used up the last coupon, which brings the paid button back.
  InitButton();
  // Only the first character of the reply is presented; the opener's callbacks get the whole list.
  if (!drawn.empty())
    Screens().OpenSubUI(eOutGameSubUIType::SU_CharacterGet,
                        std::make_shared<suCharacterGetUIData>(drawn.front(), true));
  // Also reached when no car was started and nothing is held.
  revealHold_.Release();
}

}  // namespace Tumbleroo::OutGame
