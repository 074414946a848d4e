/*
 * Turns a tap on one of two bundles into a purchase request and shows what came of it. Opening the
 * popup copies the first two shop rows of the item, and both buy buttons lead to `Buy` with one of
 * those copies. `Buy` checks the balance, then hands the request a set of callbacks. The reply
 * reaches `ShowBought`, which opens the item popup, while the completion callback tracks the
 * purchase and tells the opener.
 */
#include "features/stage_ready/pop_ready_item_buy.h"

#include <algorithm>

#include "engine/scene/register.h"
#include "engine/scene/scenes.h"
#include "foundation/app_settings.h"
#include "foundation/text/string_local_util.h"
#include "masterdata/data_manager.h"
#include "protocol/www_request.h"
#include "screens/outgame_ui_manager.h"
#include "startup/outside_services.h"
#include "startup/userdata/user_info_manager.h"

namespace Tumbleroo::OutGame {
namespace {

void ShowBundle(const MST_ITEM_SHOP& bundle, Label& count, Label& price) {
  count.text = Format("x{0}", bundle.item_vol);
  price.text = Format("{0:N0}", bundle.goods_vol);
}

// `item_price` holds the id of the item here, and `goods_vol` is what the bundle costs. Item
// 110020 with a volume of 1 gives "item_110020_single"; with any other volume it gives
// "item_110020_bundle".
void TrackPurchase(const MST_ITEM_SHOP& bundle) {
  const std::string event = Format("item_{0}_{1}", bundle.item_price, bundle.item_vol == 1 ? "single" : "bundle");
  const std::string token = AppSettings::Current().AttributionToken(event);
  if (token.empty()) return;
  TrackAttributionEvent(event);
  Log::Info("Item purchase event: {0}", token);
}

}  // namespace

REGISTER_COMPONENT(popReadyItemBuy,
                   FIELDS(rootTarget, itemNameLB, itemDescLB, rubyCountLB, leftItemPriceLB, leftItemCountLB,
                          rightItemPriceLB, rightItemCountLB, itemIconSP),
                   OPERATIONS(OnClickLeftBuy, OnClickRightBuy, OnClickBuyRuby));

void popReadyItemBuy::OnOpened(UIOption option) {
  Base::OnOpened(option);
  ShowNData(OptionAs<PopItemBuyData>(option));
}

void popReadyItemBuy::ShowNData(std::shared_ptr<PopItemBuyData> data) {
  cachedItemBuyData = std::move(data);
  if (!cachedItemBuyData) {
    Log::Info("Readt Buy Item Data Id null");
    return OnClickClose();
  }
  const std::vector<MST_ITEM_SHOP> bundles = DataManager::GetMST_ITEM_SHOP_item_price(cachedItemBuyData->itemMidx);
  // The two halves of the popup need a row each. With fewer rows it closes before a label is
  // touched; rows after the second are ignored.
  if (bundles.size() < 2) return Screens().ClosePopUpUI();

  cachedLeft = bundles[0];
  cachedRight = bundles[1];
  itemNameLB->text = StringLocalUtil::GetStrTable(cachedLeft.item_shop_id);
  itemDescLB->text = StringLocalUtil::GetStrTable(cachedLeft.item_shop_desc_id);
  itemIconSP->sprite = StringLocalUtil::ConvertItemIDToSPName(cachedLeft.item_price);
  itemIconSP->MakePixelPerfect();
  ShowBundle(cachedLeft, *leftItemCountLB, *leftItemPriceLB);
  ShowBundle(cachedRight, *rightItemCountLB, *rightItemPriceLB);
}

void popReadyItemBuy::OnFrame() {
  // Read anew each frame, so the balance follows a purchase without a callback of its own.
  rubyCountLB->text = Format("{0:N0}", CurrentUser().goodsInfo.GetGoodsCount(eGoodsType::Ruby));
}

void popReadyItemBuy::Buy(const MST_ITEM_SHOP& bundle) {
  if (IsClosing() || !Screens().CheckEnoughAndOpenGoodsBuyRecommendPopup(bundle.goods_type, bundle.goods_vol)) return;

  auto callbacks = DelegateSet<cs_item_buy_c>::ErrorNDataDel(&UserInfoManager::UpdateItemBuy);
  // `bundle` refers to a cached row that another `ShowNData` would overwrite. The callbacks
  // therefore capture a copy, and the reply is matched with the row that was bought.
  callbacks.AddCompleteDataDel(Guarded([this, bundle](const cs_item_buy_c& reply) { ShowBought(bundle, reply); }));
  callbacks.SetCompleteDel(Guarded([this, bundle] {
    TrackPurchase(bundle);
    if (ItemBuyCompleat) ItemBuyCompleat();
  }));
  // Giving up in the middle of a stage would cost the player that stage.
  if (Scenes::ActiveName() == "Game") {
    WWWRequest::Requestitem_buy(callbacks, bundle.shop_id, WWWRequest::kEndless);
  } else {
    WWWRequest::Requestitem_buy(callbacks, bundle.shop_id);
  }
}

void popReadyItemBuy::ShowBought(const MST_ITEM_SHOP& bundle, const cs_item_buy_c& reply) {
  const auto isRubies = [](const final_goods_info& total) { return GoodsData(total).goods_type == eGoodsType::Ruby; };
  // `all_of` is also true for an empty list. A reply without totals, or with ruby totals alone,
  // therefore opens no item popup and does not run `ItemBuyDataCompleat`.
  if (std::ranges::all_of(reply.final_goods_info, isRubies)) return;
  Screens().OpenPopUpUI(eOutGamePopUpUIType::POP_ItemGet, std::make_shared<popItemGetData>(GoodsData(
                                                              bundle.item_type, bundle.item_price, bundle.item_vol)));
  if (cachedItemBuyData && cachedItemBuyData->ItemBuyDataCompleat) cachedItemBuyData->ItemBuyDataCompleat(reply);
}

void popReadyItemBuy::OnClickBuyRuby() {
  if (IsClosing()) return;
  // A copy of the callback, so that it can still be called after the popup has closed, whatever
  // happens to the option.
  if (const auto instead = cachedItemBuyData->onClickRubyShop) {
    Screens().ClosePopUpUI();
    instead();
  } else {
    Screens().OpenPopUpUI(eOutGamePopUpUIType::POP_RubyShop, std::make_shared<RubyShopData>(ShopTabs::Ruby));
  }
}

}  // namespace Tumbleroo::OutGame
