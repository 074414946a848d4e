/*
 * Fills a map from name id to price text out of three master data tables, once the platform has
 * answered the "LoadProducts" request. Until that has succeeded once, each lookup gives an empty
 * text, so the shop waits for `Prepare` before it builds its cards.
 */
#include "features/shop/product_catalogue.h"

#include "masterdata/data_manager.h"
#include "platform/local_platform.h"

namespace Tumbleroo::OutGame {

void ProductCatalogue::Prepare(std::function<void(bool)> end) {
  platform::LocalPlatform::Current().Answer("LoadProducts",
                                            [this, end = std::move(end)](const platform::Mishap* mishap) {
                                              if (!mishap) ReadPrices();
                                              // `end` is called after a mishap too; it then gets
                                              // false, unless an earlier call has already read the
                                              // prices.
                                              end(ready_);
                                            });
}

void ProductCatalogue::ReadPrices() {
  const auto add = [this](const std::string& nameId, double dollars) {
    // A price of 5 becomes "$5.00". An id that occurs again replaces the earlier text.
    prices_[nameId] = Format("${0:0.00}", dollars);
  };
  for (const auto& row : DataManager::Getmst_product_prices()) add(row.product_name_id, row.google_price_en);
  for (const auto& row : DataManager::Getmst_product_sets()) add(row.product_name_id, row.google_price_en);
  for (const auto& row : DataManager::Getmst_package_prices()) add(row.package_name_id, row.google_price_en);
  ready_ = true;
}

std::string ProductCatalogue::PriceText(std::string_view nameId) const {
  const auto price = prices_.find(nameId);
  return price == prices_.end() ? "" : price->second;
}

}  // namespace Tumbleroo::OutGame
