#pragma once

#include <functional>

#include "foundation/singleton.h"

namespace Tumbleroo::OutGame {

/// The store's price list. There is no store behind it: the prices are the master data's, and nothing can be bought.
class ProductCatalogue : public Singleton<ProductCatalogue> {
 public:
  bool IsReady() const { return ready_; }
  /// Answers on a later frame.
  void Prepare(std::function<void(bool succeeded)> end);
  /// By `product_name_id` or `package_name_id`; empty for an unknown product.
  std::string PriceText(std::string_view nameId) const;

 protected:
  void Init() override {}

 private:
  void ReadPrices();

  StringMap<std::string> prices_;
  bool ready_ = false;
};

}  // namespace Tumbleroo::OutGame
