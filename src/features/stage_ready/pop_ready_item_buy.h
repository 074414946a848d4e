#pragma once

#include <functional>

#include "engine/render/sprite.h"
#include "engine/text/label.h"
#include "masterdata/records/records.h"
#include "screens/framework/screen_base.h"

namespace Tumbleroo::OutGame {

struct cs_item_buy_c;

/// Which item the purchase popup sells.
struct PopItemBuyData : OutGameUIOptionBase {
  explicit PopItemBuyData(int itemId, std::function<void(const cs_item_buy_c&)> bought = nullptr,
                          std::function<void()> rubyShop = nullptr, std::function<void()> close = nullptr)
      : itemMidx(itemId),
        ItemBuyDataCompleat(std::move(bought)),
        onClickRubyShop(std::move(rubyShop)),
        onClickClose(std::move(close)) {}

  int itemMidx;
  /// Runs once the bought item is being shown.
  std::function<void(const cs_item_buy_c&)> ItemBuyDataCompleat;
  /// When set, the ruby button closes the popup and runs this instead of opening the shop.
  std::function<void()> onClickRubyShop;
  /// Only carried: the popup closes by itself.
  std::function<void()> onClickClose;
};

/// Sells one item in two bundles. It stays open after a purchase, so that the player can buy again.
class popReadyItemBuy : public uOutGamePopUpUIAnimationBase {
  COMPONENT(popReadyItemBuy, uOutGamePopUpUIAnimationBase)

  eOutGamePopUpUIType GetUIType() const override { return eOutGamePopUpUIType::POP_BuyItem; }
  void OnOpened(UIOption option) override;
  void ShowNData(std::shared_ptr<PopItemBuyData> data);
  void OnClickLeftBuy() { Buy(cachedLeft); }
  void OnClickRightBuy() { Buy(cachedRight); }
  void OnClickBuyRuby();

  /// Runs after every purchase. For whoever opened it, to set after the open call.
  std::function<void()> ItemBuyCompleat;

 protected:
  void OnFrame() override;

 private:
  void Buy(const MST_ITEM_SHOP& bundle);
  void ShowBought(const MST_ITEM_SHOP& bundle, const cs_item_buy_c& reply);

  Ref<Object> rootTarget;
  Ref<Label> itemNameLB, itemDescLB, rubyCountLB;
  Ref<Label> leftItemPriceLB, leftItemCountLB, rightItemPriceLB, rightItemCountLB;
  Ref<Sprite> itemIconSP;
  MST_ITEM_SHOP cachedLeft, cachedRight;
  std::shared_ptr<PopItemBuyData> cachedItemBuyData;
};

}  // namespace Tumbleroo::OutGame
