/*
 * Makes the cards of the shop's three tabs and lays them out. `InitItem` destroys the old cards,
 * instantiates new ones and passes each to `InstancePerDel`, which the shop screen must have set
 * beforehand. The ruby and special lists leave the filling of a card to that callback, while the
 * package list fills its own and skips rows not on offer. The special list also runs the sale's
 * countdown and empties itself when it ends.
 */
#include "features/shop/shop_lists.h"

#include "engine/scene/register.h"
#include "foundation/text/string_local_util.h"
#include "masterdata/data_manager.h"
#include "startup/userdata/user_info_manager.h"

namespace Tumbleroo::OutGame {
namespace {

constexpr int kFirstAlwaysOnSale = 500205, kLastAlwaysOnSale = 500211;

}  // namespace

REGISTER_COMPONENT(ShopListView);

void ShopListView::Clear() {
  // The member is emptied before the cards are destroyed, so it never holds a card that is already
  // gone.
  for (const Ref<IListItem>& card : std::exchange(instanceItems, {})) card->CachedSceneObject().DestroyNow();
}

void ShopListView::Arrange(Layout& layout) const {
  layout.Reposition();
  scrollview->ResetPosition();
}

void ShopListView::Refill(Layout& layout, int count) {
  Clear();
  for (int i = 0; i < count; ++i) {
    ShopCard& card = listItemTemplate.Instantiate(&layout.object()).Require<ShopCard>();
    instanceItems.emplace_back(&card);
    InstancePerDel(card, i);
  }
  // Comes last, because the callbacks may hide cards and the layout should see the final state.
  Arrange(layout);
}

REGISTER_COMPONENT(uRubyListView, FIELDS(grid));
REGISTER_COMPONENT(uPackageListView, FIELDS(monthlyPackageItemTemplate, table));

bool uPackageListView::isAllTimeSellItem(int productId) {
  return productId >= kFirstAlwaysOnSale && productId <= kLastAlwaysOnSale;
}

void uPackageListView::InitItem(int count) {
  Clear();
  const std::vector<mst_product_set> rows = DataManager::Getmst_product_sets();
  for (int i = 0; i < std::min<int>(count, std::ssize(rows)); ++i) {
    PackageCard* card = MakeCard(rows[i]);
    if (!card) continue;
    instanceItems.emplace_back(card);
    // The index is that of the row, not of the card: if row 0 is skipped, the first card gets 1.
    InstancePerDel(*card, i);
  }
  Arrange(*table);
}

PackageCard* uPackageListView::MakeCard(const mst_product_set& row) const {
  if (row.product_id > MonthlyPackageItem::monthlyProductId) {
    if (!MonthlyPackageItem::IsOffered(row.product_id)) return nullptr;
    auto& pass = monthlyPackageItemTemplate.Instantiate(&table->object()).Require<MonthlyPackageItem>();
    pass.SetData(row);
    return &pass;
  }
  const bool alwaysOnSale = isAllTimeSellItem(row.product_id);
  // Ids 500205 to 500211, both included, skip the purchase check and stay listed after buying.
  // Others vanish once bought.
  if (!alwaysOnSale && CurrentUser().onceInappInfo.IsBuyOnceInapp(row.product_id)) return nullptr;
  auto& package = listItemTemplate.Instantiate(&table->object()).Require<PackageItem>();
  package.SetData(row, alwaysOnSale);
  return &package;
}

REGISTER_COMPONENT(uSpecialListView, FIELDS(grid, Empty, Timer, TimerLB));

bool uSpecialListView::HasShownCard() const {
  // Cards without valid contents are hidden but remain children, so counting cards would not tell
  // whether the tab looks empty.
  return std::ranges::any_of(grid->object().children(), &Object::IsActiveSelf);
}

void uSpecialListView::InitItem(int count) {
  Refill(*grid, count);
  Timer->SetActive(HasShownCard());
  Empty->SetActive(!HasShownCard());
}

void uSpecialListView::UpdateItem(SpecialItem& card) {
  // Hiding the card clears its cached row, so a second call for it stops here.
  if (!card.cachedTableData || !CurrentUser().onceInappInfo.IsBuyOnceInapp(card.cachedTableData->package_id)) return;
  card.SetData(nullptr);
  grid->Reposition();
  Empty->SetActive(!HasShownCard());
}

void uSpecialListView::OnFrame() {
  if (instanceItems.empty() || !Timer->IsActiveSelf()) return;
  const double endTime = CurrentUser().packageRemainTime.EndTime;
  if (endTime <= 0) return;
  const int secondsLeft = UserClock::SecondsLeft(endTime);
  // Zero seconds are still displayed; below that the list is emptied. This also hides the timer,
  // so the next frame returns at the first check and does not rebuild again.
  if (secondsLeft < 0) return InitItem(0);
  TimerLB->text = StringLocalUtil::PackageLimitTIme(secondsLeft);
}

}  // namespace Tumbleroo::OutGame
