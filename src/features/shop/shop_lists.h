#pragma once

#include "engine/ui/layout.h"
#include "features/shop/shop_cards.h"
#include "screens/widgets/lists.h"

namespace Tumbleroo::OutGame {

/// One tab's cards, which are all made anew by `InitItem`.
class ShopListView : public uListViewBase {
  COMPONENT(ShopListView, uListViewBase)

 protected:
  void Clear();
  void Arrange(Layout& layout) const;
  /// Replaces the cards with so many from the list's template.
  void Refill(Layout& layout, int count);
};

class uRubyListView : public ShopListView {
  COMPONENT(uRubyListView, ShopListView)

  void InitItem(int count) override { Refill(*grid, count); }

 private:
  Ref<Grid> grid;
};

/// The packages and passes that are on offer, of the table's first `count` rows.
class uPackageListView : public ShopListView {
  COMPONENT(uPackageListView, ShopListView)

  static bool isAllTimeSellItem(int productId);
  void InitItem(int count) override;

 private:
  /// Null for a row that is not on offer.
  PackageCard* MakeCard(const mst_product_set& row) const;

  TemplateRef monthlyPackageItemTemplate;
  Ref<Table> table;
};

/// The special packages, under the countdown to the end of their sale.
class uSpecialListView : public ShopListView {
  COMPONENT(uSpecialListView, ShopListView)

  void InitItem(int count) override;
  /// Takes the card away when its package has been bought.
  void UpdateItem(SpecialItem& card);

 protected:
  void OnFrame() override;

 private:
  bool HasShownCard() const;

  Ref<Grid> grid;
  Ref<Object> Empty, Timer;
  Ref<Label> TimerLB;
};

}  // namespace Tumbleroo::OutGame
