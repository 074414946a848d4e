#pragma once

#include "engine/text/label.h"
#include "foundation/widgets/infinite_list.h"
#include "foundation/widgets/small_widgets.h"
#include "foundation/widgets/sprite_switch.h"
#include "masterdata/records/records.h"
#include "startup/userdata/goods.h"

namespace Tumbleroo::OutGame {

/// A product in one of the shop's lists.
class ShopCard : public Component, public IListItem {
  COMPONENT(ShopCard, Component)

  void OnClickItem();
};

/// A pack of rubies.
class RubyItem : public ShopCard {
  COMPONENT(RubyItem, ShopCard)

  static constexpr const char* countdetailformat = "[703924FF]({0}[F68121FF]+{1}[703924FF])";

  /// `position` counts from 1. The card hides when the pack's contents are not listed.
  void SetData(const mst_product_price& row, int position);

  mst_product_price cachedPriceTable;
  std::optional<mst_product_all> cachedProductTable;

 private:
  Ref<Sprite> bonusSP, saleSP, iconSP;
  Ref<Label> countLB, countDescLB, priceLB;
};

/// One of the goods in a package.
class packageInfoItem : public Component {
  COMPONENT(packageInfoItem, Component)

  void SetData(const mst_product_all& row);

  mst_product_all cachedTableData;
  GoodsData goodsData;

 private:
  Ref<Sprite> iconSP;
  Ref<Label> countLB;
};

/// What the cards of the package tab share. A card keeps the row that it was made for.
class PackageCard : public ShopCard {
  COMPONENT(PackageCard, ShopCard)

  mst_product_set cachedPriceTable;
  std::vector<mst_product_all> cachedProductTables;

 protected:
  void ShowProduct(const mst_product_set& row);

 private:
  Ref<MultipleWidgetSprite> bgSprite;
  Ref<Label> priceLabel;
};

class PackageItem : public PackageCard {
  COMPONENT(PackageItem, PackageCard)

  /// A package that is not always on sale can be bought once, and bears a tag.
  void SetData(const mst_product_set& row, bool alwaysOnSale);

 private:
  Ref<Label> packageNameLabel;
};

/// A monthly pass.
class MonthlyPackageItem : public PackageCard {
  COMPONENT(MonthlyPackageItem, PackageCard)

  /// The products above this id are passes.
  static constexpr int monthlyProductId = 510000;

  /// While one pass runs, the other is not offered.
  static bool IsOffered(int productId);
  void SetData(const mst_product_set& row);

 private:
  Ref<Object> completeMessageObject;
  Ref<Label> centerDescLB, leftDescLB, rightDescLB, remainLabel;
};

/// A character together with rubies, for a limited time.
class SpecialItem : public ShopCard {
  COMPONENT(SpecialItem, ShopCard)

  static std::string GetRubyCountToSpriteName(int count);
  /// The card hides without a row, and for a package that holds anything else.
  void SetData(const mst_package_price* row);

  std::optional<mst_package_price> cachedTableData;
  std::optional<mst_package_all> cachedRubyTableData, cachedCharacterTableData;

 private:
  bool ReadContents();

  Ref<Label> rubyCountLB, charNameLB, skillDescLB, inappPriceLB;
  Ref<Sprite> rubyIconSP;
  Ref<uStarControl> starControl;
  Ref<Object> characterRoot;
};

}  // namespace Tumbleroo::OutGame
