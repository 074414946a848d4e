/*
 * Keeps the player's counted goods in two maps, one of held amounts and one of maxima, and runs
 * the timers for hearts, unlimited hearts and the free capsule. Server totals overwrite a count,
 * while gains are added with saturation. A timer is a length in seconds plus an end time, and a
 * length of 0 means that no wait is running. The heart recharge joins the two halves: once its end
 * is reached, the time that has passed is turned into hearts.
 */
#include "startup/userdata/goods.h"

#include <algorithm>

#include "foundation/define.h"
#include "masterdata/data_manager.h"
#include "startup/userdata/master_lookups.h"
#include "startup/userdata/user_clock.h"

namespace Tumbleroo::OutGame {

GoodsData::GoodsData(const final_goods_info& total)
    : GoodsData(static_cast<eGoodsType>(total.goods_type), total.goods_price, total.goods_vol) {}
GoodsData::GoodsData(const get_goods_info& gain)
    : GoodsData(static_cast<eGoodsType>(gain.goods_type), gain.goods_price, gain.goods_vol) {}
GoodsData::GoodsData(const mst_product_all& product)
    : GoodsData(product.item_type, product.item_price, product.item_vol) {}
GoodsData::GoodsData(const mst_character_skill& skill)
    : GoodsData(skill.goods_type, skill.goods_price, skill.goods_vol) {}

std::string GoodsData::GoodsName() const { return Define::GetGoodsName(goods_type, goods_price, goods_vol); }

std::string GoodsData::GoodsNameKey() const {
  if (goods_type == eGoodsType::PackageItem) return "";
  if (goods_type != eGoodsType::Item) return EnumName(goods_type);
  if (goods_price < 1) return "";
  const std::vector<MST_ITEM> items = DataManager::GetMST_ITEM_id(goods_price);
  return items.empty() ? "" : items.front().item_name_id;
}

Goods::Goods()
    : dicMaxGoodsCount_{{eGoodsType::Ruby, 999999},       {eGoodsType::Gold, 999999},
                        {eGoodsType::Heart, kMaxHearts},  {eGoodsType::InfiniteHeart, 0},
                        {eGoodsType::CapsuleTicket, 999}, {eGoodsType::CouponNormal, 99},
                        {eGoodsType::CouponPremium, 99}} {
  // The held counts get their keys from the maxima, so both maps know the same types. IsMax and
  // IsCanGetMore rely on that: they test the map of maxima and then read the other with at(),
  // which throws for a missing key.
  for (const auto& [type, maximum] : dicMaxGoodsCount_) dicGoodsCount_[type] = 0;
}

void Goods::Timer::Start(int duration) {
  seconds = duration;
  endTime = UserClock::EndTimeAfter(duration);
}

bool Goods::Holds(eGoodsType type) const {
  if (dicGoodsCount_.contains(type)) return true;
  Log::Info("SetGoodsCount() - no supported eGoodsType : {0}", type);
  return false;
}

int Goods::GetGoodsCount(eGoodsType type) const { return Holds(type) ? dicGoodsCount_.at(type) : 0; }

void Goods::SetGoodsCount(eGoodsType type, int count) {
  if (Holds(type)) dicGoodsCount_[type] = count;
}

void Goods::AddGoodsCount(eGoodsType type, int count) {
  if (!Holds(type)) return;
  int& held = dicGoodsCount_[type];
  // With 14 hearts held, adding 3 gives min(17, 15) = 15; other goods are only kept from
  // overflowing.
  held = type == eGoodsType::Heart ? std::min(AddSaturated(held, count), kMaxHearts) : AddSaturated(held, count);
}

void Goods::UpdateGoods(const std::vector<final_goods_info>& totals) {
  for (const final_goods_info& total : totals) SetGoodsCount(GoodsData(total).goods_type, total.goods_vol);
}

bool Goods::IsMax(eGoodsType type) const {
  return dicMaxGoodsCount_.contains(type) && dicGoodsCount_.at(type) >= dicMaxGoodsCount_.at(type);
}

bool Goods::IsCanGetMore(eGoodsType type, int count) const {
  // The sum is widened to 64 bits so that a large count cannot overflow. A type without a maximum
  // can always take more.
  return !dicMaxGoodsCount_.contains(type) || dicMaxGoodsCount_.at(type) >= int64_t{dicGoodsCount_.at(type)} + count;
}

// Only a forecast: the next reply that carries `heart_time` corrects both the count and the wait. Time recharges
// hearts up to kRechargedHearts and no further, however long the game was away (bought hearts go past it).
void Goods::UpdateHeartRechargeTimeEnd() {
  if (heartRecharge_.seconds == 0 || !UserClock::IsReached(heartRecharge_.endTime)) return;
  const int charge = MasterLookups::Config().heart_charge_time;
  if (charge <= 0) return heartRecharge_.Start(0);

  // The wait that just ended earns one heart, and each full charge period since then earns
  // another. With a charge of 600 and SecondsLeft at -1300, this is 1300 / 600 + 1 = 3.
  const int earned = AddSaturated(SubtractSaturated(0, UserClock::SecondsLeft(heartRecharge_.endTime)) / charge, 1);
  // A heart count of 6 leaves room for -1, which the outer max turns into 0, so bought hearts are
  // not taken away.
  AddGoodsCount(eGoodsType::Heart,
                std::max(0, std::min(earned, SubtractSaturated(kRechargedHearts, GetGoodsCount(eGoodsType::Heart)))));
  heartRecharge_.Start(GetGoodsCount(eGoodsType::Heart) < kRechargedHearts ? MultiplySaturated(charge, earned) : 0);
}

bool Goods::IsUnlimitHeartTimeEnd() const {
  return unlimitHeart_.seconds == 0 || UserClock::IsReached(unlimitHeart_.endTime);
}

float Goods::GetRemainSecond() const { return static_cast<float>(freeCapsule_.endTime - Time::RealNow()); }

void Goods::OnUseFreeLuckyCapsule() {
  freeCapsule_.Start(MasterLookups::Config().free_capsule_time * UserClock::kSecondsPerHour);
}

}  // namespace Tumbleroo::OutGame
