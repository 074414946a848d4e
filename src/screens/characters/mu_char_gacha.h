#pragma once

#include <functional>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/text/label.h"
#include "masterdata/records/enums.h"
#include "protocol/packets/pages.h"
#include "screens/figures/draw_figures.h"
#include "screens/framework/input_hold.h"
#include "screens/framework/screen_base.h"

namespace Tumbleroo::OutGame {

/// What an opener wants to be told after each draw. Any of it may be empty.
struct suCharGachaData : OutGameUIOptionBase {
  std::function<void()> BuyCompleat;
  std::function<void(const std::vector<char_info>&)> BuyCharCompleat;
  std::function<void(const cs_char_random_c&)> BuyDataCompleat;
  std::function<void(const cs_char_ticket_c&)> BuyFreeDataCompleat;
};

/// The two character draws, each paid in its currency or with a coupon. A car brings whoever was drawn.
class muCharGacha : public uOutGameMainUIBase {
  COMPONENT(muCharGacha, uOutGameMainUIBase)

  /// Rows of mst_character_randombox.
  static constexpr int GoldGachaTableID = 11001, RubyGachaTableID = 12001;

  eOutGameMainUIType GetUIType() const override { return eOutGameMainUIType::MU_CharGacha; }
  void OnOpened(UIOption option) override;

  /// "01" pays in goods and "10" with a coupon.
  void OnClickGold01() { DrawWithGoods(eGoodsType::Gold, GoldGachaTableID, "draw_gold", normalGachaEffect_); }
  void OnClickRuby01() { DrawWithGoods(eGoodsType::Ruby, RubyGachaTableID, "draw_ruby", premiumGachaEffect_); }
  void OnClickGold10() { DrawWithCoupon(eGoodsType::CouponNormal, normalGachaEffect_); }
  void OnClickRuby10() { DrawWithCoupon(eGoodsType::CouponPremium, premiumGachaEffect_); }

 protected:
  void OnDeactivate() override { revealHold_.Release(); }

 private:
  using Action = std::function<void()>;
  using Car = Ref<UIGachaCarObject>;

  void InitButton();
  void DrawWithGoods(eGoodsType goods, int tableId, std::string_view attributionEvent, Car car);
  void DrawWithCoupon(eGoodsType coupon, Car car);
  /// The callbacks of a draw: `store` the reply, reveal its character, then tell the opener through `listener`.
  template <class Reply>
  auto Revealing(Car car, auto store, std::function<void(const Reply&)> suCharGachaData::* listener);
  void StartGachaCarEffect(Car car, Action onEnd);
  void OnGachaEffectEnd(const std::vector<char_info>& drawn);
  Routine Co_StartWhiteBlinderFadeInOut(Action onFadeInEnd);

  Ref<Object> gachaGold, gachaGoldFree, gachaRuby, gachaRubyFree;
  Ref<Label> gachaGoldFreeLabel, gachaRubyFreeLabel, gachaGoldPriceLabel, gachaRubyPriceLabel;
  std::shared_ptr<suCharGachaData> cachedData;
  Car normalGachaEffect_, premiumGachaEffect_;
  Ref<UIGachaWildPigObject> wildPigEffect_;
  Ref<Sprite> whiteBlinder_;
  InputHold revealHold_;
};

}  // namespace Tumbleroo::OutGame
