/*
 * Runs the shop popup from loading prices to building the lists and switching tabs. Opening waits
 * for the product catalogue if needed, then `ShowNData` copies the master data rows and has each
 * list make its cards, which come back through the callbacks set in `OnCreate`. The callbacks look
 * up rows by index, so the cached vectors must be filled before a list is built. A tap on a card
 * leads to a notice instead of a purchase.
 */
#include "features/shop/su_ruby_shop.h"

#include "engine/scene/register.h"
#include "engine/scene/scenes.h"
#include "engine/ui/button.h"
#include "features/notice_popups.h"
#include "features/shop/product_catalogue.h"
#include "masterdata/data_manager.h"
#include "screens/widgets/tween_starter.h"
#include "startup/userdata/user_info_manager.h"

namespace Tumbleroo::OutGame {
namespace {

void DeclinePurchase(IListItem&) { NoticePopups::Show("store_unavailable"); }

}  // namespace

void suRubyShop::ToggleData::UpdateToggle(int index) {
  CurrentIndex = index;
  UpdateToggle();
}

void suRubyShop::ToggleData::UpdateToggle() {
  // Goes through all tabs, not just the two that change, so calling it again with the same index
  // is harmless and restores the pages' visibility.
  for (int index = 0; ToggleDataTarget & tab : toggleTarget) {
    tab.isSelect = index++ == CurrentIndex;
    tab.activeSP->object().SetActive(tab.isSelect);
    tab.nameLB->color = tab.isSelect ? activeColor : disableColor;
    tab.nameLB->outlineColor = tab.isSelect ? activeOutColor : disalbeOutColor;
    for (Object* page : tab.toggleActiveList) page->SetActive(tab.isSelect);
  }
}

void suRubyShop::ToggleData::ClickToggle(const Object& tab) {
  for (int index = 0; index < std::ssize(toggleTarget); ++index) {
    // Tabs are told apart by object identity; an object that is no tab root leaves the selection
    // as it was.
    if (toggleTarget[index].toggleRoot == &tab) UpdateToggle(index);
  }
}

REGISTER_COMPONENT(suRubyShop, FIELDS(toggleData, rubyListView, packageListView, specialListView, tweenStarter_),
                   OPERATIONS(OnClickRuby, OnClickPackage, OnClickSpecial, ToggleChange));

void suRubyShop::OnCreate() {
  rubyListView->InstancePerDel = std::bind_front(&suRubyShop::RubyItemInit, this);
  packageListView->InstancePerDel = std::bind_front(&suRubyShop::PackageItemInit, this);
  specialListView->InstancePerDel = std::bind_front(&suRubyShop::SpecialItemInit, this);
}

void suRubyShop::OnOpened(UIOption option) {
  Base::OnOpened(std::move(option));
  // The option has been moved into the base class, and this may run on a later frame, so the data
  // is read from `OpenOption` at the time of showing.
  const auto show = [this] { ShowNData(OptionAs<RubyShopData>(OpenOption())); };
  if (ProductCatalogue::Instance().IsReady()) return show();

  Screens().ShowIndicator(true);
  ProductCatalogue::Instance().Prepare(Guarded([show](bool succeeded) {
    // Taken down before the outcome is looked at, so that a failure does not leave it over the
    // notice.
    Screens().ShowIndicator(false);
    succeeded ? show() : NoticePopups::Show("error03");
  }));
}

void suRubyShop::ShowNData(std::shared_ptr<RubyShopData> data) {
  cachedRubyShopData = std::move(data);
  cachedRubyList = DataManager::Getmst_product_prices();
  cachedPackageList = DataManager::Getmst_product_sets();
  cachedSpecialList = DataManager::Getmst_package_prices();
  // With no end time set there is no sale, and the empty list makes the special tab show its empty
  // state.
  if (CurrentUser().packageRemainTime.EndTime <= 0) cachedSpecialList.clear();

  // A list can only be measured while it is shown.
  const auto build = [](uListViewBase& list, size_t count) {
    list.object().SetActive(true);
    list.InitItem(static_cast<int>(count));
  };
  build(*rubyListView, cachedRubyList.size());
  build(*packageListView, cachedPackageList.size());
  build(*specialListView, cachedSpecialList.size());

  const bool overPuzzle = Scenes::ActiveName() == "Game";
  // Must follow the building, which has switched on all three lists; this hides the pages of the
  // tabs not selected. A negative `tabIndex` counts as 0, and over the puzzle a requested tab is
  // ignored.
  toggleData.UpdateToggle(cachedRubyShopData && !overPuzzle ? std::max(cachedRubyShopData->tabIndex, 0) : 0);
  for (const ShopTabs tab : {ShopTabs::Package, ShopTabs::Character}) {
    const ToggleDataTarget& target = toggleData.toggleTarget.at(static_cast<int>(tab));
    target.toggleRoot->Require<Button>().isEnabled = !overPuzzle;
    target.diableSP->grey = overPuzzle;
  }
}

void suRubyShop::Select(ShopTabs tab) {
  // Tapping the current tab does nothing.
  if (toggleData.CurrentIndex != static_cast<int>(tab)) toggleData.UpdateToggle(static_cast<int>(tab));
}

void suRubyShop::RubyItemInit(IListItem& card, int index) {
  // The index counts from 0 but the position from 1: the first pack passes 1, which may serve as
  // its contents row.
  dynamic_cast<RubyItem&>(card).SetData(cachedRubyList.at(index), index + 1);
  card.clickDel = DeclinePurchase;
}

// The package list has filled the card before this call, so just the click is left to set.
void suRubyShop::PackageItemInit(IListItem& card, int /*index*/) { card.clickDel = DeclinePurchase; }

void suRubyShop::SpecialItemInit(IListItem& card, int index) {
  const mst_package_price& row = cachedSpecialList.at(index);
  // A package already bought gets a null row, which hides its card but keeps its place in the
  // list, so later indexes still match `cachedSpecialList`.
  dynamic_cast<SpecialItem&>(card).SetData(CurrentUser().onceInappInfo.IsBuyOnceInapp(row.package_id) ? nullptr : &row);
  card.clickDel = DeclinePurchase;
}

REGISTER_COMPONENT(suGoldCharge, FIELDS(tweenStarter_));

}  // namespace Tumbleroo::OutGame
