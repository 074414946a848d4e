/*
 * Fills the shop's cards from master data rows, with price texts from the product catalogue. Each
 * `SetData` stores its row on the card first and then derives pictures, texts and visibility from
 * it and from the contents found by the product or package id. Ruby and special cards hide
 * themselves when their contents do not fit, while packages and passes share `ShowProduct` and are
 * filtered by the list before a card is made. The user's pass record decides what the monthly
 * cards say and whether they are offered.
 */
#include "features/shop/shop_cards.h"

#include "engine/animation/skeleton.h"
#include "engine/scene/register.h"
#include "features/shop/product_catalogue.h"
#include "foundation/define.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/text/string_local_util.h"
#include "masterdata/data_manager.h"
#include "startup/userdata/user_info_manager.h"

namespace Tumbleroo::OutGame {
namespace {

constexpr int kFigureOrder = 230;
constexpr int kLeastSpecialRubies = 100;
constexpr int kPassNotRunning = -1;

/// A monthly pass: where the user data keeps its days left, and its three texts.
struct Pass {
  int productId;
  int cs_monthly_info_c::* daysLeft;
  const char *centre, *left, *right;
};
constexpr Pass kPasses[] = {
    {510101, &cs_monthly_info_c::end_time, "store_daily_ruby_08", "store_daily_ruby_06", "store_daily_ruby_07"},
    {510102, &cs_monthly_info_c::end_time_2, "store_daily_ruby_12", "store_daily_ruby_10", "store_daily_ruby_11"},
};

// Null means that the product is no known pass, which callers must expect.
const Pass* FindPass(int productId) {
  const Pass* pass = std::ranges::find(kPasses, productId, &Pass::productId);
  return pass == std::end(kPasses) ? nullptr : pass;
}

// Missing user data reads as -1, the same as a pass that is not running. Zero is different: the
// pass is then on its last day.
int DaysLeft(const Pass& pass) {
  const auto& passes = CurrentUser().monthlyInfo.cachedMonthlyData;
  return passes ? (*passes).*pass.daysLeft : kPassNotRunning;
}

/// A ruby pack's contents are the row of its place in the list, but for these few.
int ContentsRowOf(int productId, int position) {
  // Product 500103 takes row 4 wherever it stands in the list; a product not named here takes row
  // 2 when it is second. The result also picks the ruby icon, so a wrong row changes both contents
  // and picture.
  constexpr std::pair<int, int> kFixedRows[] = {{500103, 4}, {500104, 5}, {500105, 6}, {500108, 38}};
  for (const auto& [product, row] : kFixedRows) {
    if (product == productId) return row;
  }
  return position;
}

}  // namespace

REGISTER_COMPONENT(ShopCard, OPERATIONS(OnClickItem));

void ShopCard::OnClickItem() {
  if (clickDel) clickDel(*this);
}

REGISTER_COMPONENT(RubyItem, FIELDS(bonusSP, saleSP, iconSP, countLB, countDescLB, priceLB));

void RubyItem::SetData(const mst_product_price& row, int position) {
  const int contentsRow = ContentsRowOf(row.product_id, position);
  cachedPriceTable = row;
  // The row number and the product id must both match, so a list order that no longer fits the
  // contents table yields nothing here and the card hides.
  cachedProductTable = DataManager::Getmst_product_all(contentsRow, row.product_id);
  object().SetActive(cachedProductTable.has_value());
  if (!cachedProductTable) return Log::Warning("The ruby pack {0} has no contents", row.product_id);

  const mst_product_all& contents = *cachedProductTable;
  const int bonus = contents.bonus_vol;
  priceLB->text = ProductCatalogue::Instance().PriceText(row.product_name_id);
  iconSP->sprite = StringLocalUtil::ConvertRubyIconSPName(contentsRow);
  countLB->text = Format("{0:N0}", contents.item_vol);
  // `item_vol` already includes the bonus. With a volume of 1200 and a bonus of 200 the main label
  // reads 1,200 and this one splits it into 1,000 and +200.
  countDescLB->text =
      bonus > 0 ? Format(countdetailformat, Format("{0:N0}", contents.item_vol - bonus), Format("{0:N0}", bonus)) : "";
  bonusSP->object().SetActive(bonus > 0);
  saleSP->object().SetActive(contents.bonus_percent > 0);
  // The percentage is part of the picture's name: 20 gives "img_60sale_20". At zero the sprite is
  // hidden and its name left alone.
  if (contents.bonus_percent > 0) saleSP->sprite = Format("img_60sale_{0}", contents.bonus_percent);
}

REGISTER_COMPONENT(packageInfoItem, FIELDS(iconSP, countLB));

void packageInfoItem::SetData(const mst_product_all& row) {
  cachedTableData = row;
  goodsData = GoodsData(row);
  iconSP->sprite = Define::GetGoodsSpriteName(goodsData);
  countLB->text = Format("{0:N0}", goodsData.goods_vol);
}

REGISTER_COMPONENT(PackageCard, FIELDS(bgSprite, priceLabel));

void PackageCard::ShowProduct(const mst_product_set& row) {
  cachedPriceTable = row;
  // Read before the subclass goes on, because `PackageItem::SetData` fills its slots from this
  // vector.
  cachedProductTables = DataManager::Getmst_product_all_product_id(row.product_id);
  priceLabel->text = ProductCatalogue::Instance().PriceText(row.product_name_id);
  // A package without a picture keeps the sprite it had; the rest of the card is already filled by
  // then.
  if (bgSprite->spriteList.contains(row.product_id)) return bgSprite->SetSprite(row.product_id);
  Log::Error("The package {0} has no picture", row.product_id);
}

REGISTER_COMPONENT(PackageItem, FIELDS(packageNameLabel));

void PackageItem::SetData(const mst_product_set& row, bool alwaysOnSale) {
  ShowProduct(row);
  packageNameLabel->text = StringLocalUtil::GetStrTable(row.product_name_id);
  if (Object* tag = object().Find("Tag")) tag->SetActive(!alwaysOnSale);
  const auto slots = object().GetAllInChildren<packageInfoItem>();
  // The number of slots is fixed by the card's template. With three goods and five slots the last
  // two are hidden; goods beyond the last slot are not shown.
  for (size_t i = 0; i < slots.size(); ++i) {
    slots[i]->object().SetActive(i < cachedProductTables.size());
    if (i < cachedProductTables.size()) slots[i]->SetData(cachedProductTables[i]);
  }
}

REGISTER_COMPONENT(MonthlyPackageItem,
                   FIELDS(completeMessageObject, centerDescLB, leftDescLB, rightDescLB, remainLabel));

bool MonthlyPackageItem::IsOffered(int productId) {
  // While 510101 runs, 510102 is refused but 510101 itself stays on offer, so that its card can
  // show the days left. A product that is not in the table of passes is not held back.
  const auto isOtherRunning = [=](const Pass& pass) {
    return pass.productId != productId && DaysLeft(pass) != kPassNotRunning;
  };
  return !FindPass(productId) || std::ranges::none_of(kPasses, isOtherRunning);
}

void MonthlyPackageItem::SetData(const mst_product_set& row) {
  ShowProduct(row);
  const Pass* pass = FindPass(row.product_id);
  if (pass) {
    centerDescLB->text = StringLocalUtil::GetStrTable(pass->centre);
    leftDescLB->text = StringLocalUtil::GetStrTable(pass->left);
    rightDescLB->text = StringLocalUtil::GetStrTable(pass->right);
  } else {
    Log::Warning("Not Define Product_id{0}", row.product_id);
  }
  const bool running = CurrentUser().monthlyInfo.IsAlreadyBuy();
  completeMessageObject->SetActive(running);
  // The count of days left leaves out today, hence the 1 added: 29 left is shown as 30, and 0 on
  // the last day as 1.
  if (running) remainLabel->text = StringLocalUtil::FormatText("store_daily_ruby_09", (pass ? DaysLeft(*pass) : 0) + 1);
}

REGISTER_COMPONENT(SpecialItem,
                   FIELDS(rubyCountLB, rubyIconSP, charNameLB, skillDescLB, starControl, inappPriceLB, characterRoot));

std::string SpecialItem::GetRubyCountToSpriteName(int count) {
  // Must stay in descending order, since the first threshold reached wins: 450 rubies pass over
  // 600 and take icon 4 from 300. Fewer than 100 fall through to icon 1.
  constexpr std::pair<int, int> kIconFrom[] = {{600, 5}, {300, 4}, {100, 3}};
  for (const auto& [least, icon] : kIconFrom) {
    if (count >= least) return StringLocalUtil::ConvertRubyIconSPName(icon);
  }
  return StringLocalUtil::ConvertRubyIconSPName(1);
}

bool SpecialItem::ReadContents() {
  // Both are cleared first, so that a card filled again cannot keep goods of its former package.
  cachedRubyTableData = cachedCharacterTableData = std::nullopt;
  if (!cachedTableData) return false;
  const std::vector<mst_package_all> contents = DataManager::Getmst_package_all_package_id(cachedTableData->package_id);
  // Together with the check at the end this demands one ruby row and one character row. Two ruby
  // rows would pass the count but leave the character empty, and the card would hide.
  if (contents.size() != 2) return false;
  for (const mst_package_all& goods : contents) {
    if (goods.item_type == eGoodsType::Ruby) cachedRubyTableData = goods;
    if (goods.item_type == eGoodsType::Character) cachedCharacterTableData = goods;
  }
  // For a character row `item_price` holds the character's id, not a price. The skeleton is
  // checked here because `SetData` goes on to instantiate it.
  return cachedRubyTableData && cachedCharacterTableData && cachedRubyTableData->item_vol >= kLeastSpecialRubies &&
         ResourceManager::Instance->IsExitsCharacterSkeleton(cachedCharacterTableData->item_price);
}

void SpecialItem::SetData(const mst_package_price* row) {
  cachedTableData = row ? std::optional(*row) : std::nullopt;
  // `ReadContents` works on `cachedTableData`, so the row has to be stored before this call. A
  // null row makes it return false, which is why `row` can be dereferenced further down.
  object().SetActive(ReadContents());
  if (!object().IsActiveSelf() || !cachedCharacterTableData || !cachedRubyTableData) return;

  const int character = cachedCharacterTableData->item_price;
  const int rubies = cachedRubyTableData->item_vol;
  // Removes the figure of an earlier call, which would otherwise stand behind the new one.
  characterRoot->DestroyChildren();
  const Object* figure =
      ResourceManager::Instance->InstantiateCharacterSkeleton(character, *characterRoot, kFigureOrder);
  if (Skeleton* skeleton = figure->GetInChildren<Skeleton>()) skeleton->Loop("stand");
  charNameLB->text = StringLocalUtil::MIDXToName(character);
  const std::optional<mst_character> characterRow = DataManager::Getmst_character(character);
  skillDescLB->text = characterRow ? StringLocalUtil::SkillInfo(*characterRow, nullptr) : "";
  starControl->SetTableID(character);
  rubyIconSP->sprite = GetRubyCountToSpriteName(rubies);
  rubyCountLB->text = Format("x{0}", rubies);
  inappPriceLB->text = ProductCatalogue::Instance().PriceText(row->package_name_id);
}

}  // namespace Tumbleroo::OutGame
