#pragma once

#include <map>
#include <string>
#include <vector>

#include "foundation/util.h"
#include "masterdata/records/enums.h"
#include "protocol/packets/elements.h"

namespace MyData::Data {
struct mst_character_skill;
struct mst_product_all;
}  // namespace MyData::Data

namespace Tumbleroo::OutGame {

/// One amount of goods: a reward, a price or a cost.
struct GoodsData {
  GoodsData() = default;
  GoodsData(eGoodsType type, int price, int volume) : goods_type(type), goods_price(price), goods_vol(volume) {}
  explicit GoodsData(const final_goods_info& total);
  explicit GoodsData(const get_goods_info& gain);
  explicit GoodsData(const mst_product_all& product);
  explicit GoodsData(const mst_character_skill& skill);

  /// The name that the player reads, and its string key (empty for a package or an unknown item).
  std::string GoodsName() const;
  std::string GoodsNameKey() const;

  bool operator==(const GoodsData&) const = default;

  eGoodsType goods_type = eGoodsType::None;
  /// The id of the item, character or package; 0 or less for a plain currency.
  int goods_price = 0;
  int goods_vol = 0;
};

/// The player's currencies and tickets, and the three timers of the economy. The server is the authority for every
/// count, so a count that it sets stands even above the maximum.
class Goods {
 public:
  /// Hearts recharge up to this many, and are never added beyond the maximum.
  static constexpr int kRechargedHearts = 5;
  static constexpr int kMaxHearts = 15;

  Goods();

  /// Items, characters and the like have no count here: they are logged, read as 0 and cannot be set.
  int GetGoodsCount(eGoodsType type) const;
  void SetGoodsCount(eGoodsType type, int count);
  void AddGoodsCount(eGoodsType type, int count);
  /// Sets each total by its type alone, whatever its `goods_price`.
  void UpdateGoods(const std::vector<final_goods_info>& totals);
  bool IsMax(eGoodsType type) const;
  bool IsCanGetMore(eGoodsType type, int count) const;

  /// 0 seconds stop the recharge.
  void SetHeartRechargeTime(int seconds) { heartRecharge_.Start(seconds); }
  int RecievedHeartRechargeRemainSecond() const { return heartRecharge_.seconds; }
  double HeartRechargeTime() const { return heartRecharge_.endTime; }
  /// Adds the hearts that are due, and starts the next wait.
  void UpdateHeartRechargeTimeEnd();

  void SetUnlimitHeartTime(int seconds) { unlimitHeart_.Start(seconds); }
  int RecievedUnlimitHeartRemainSecond() const { return unlimitHeart_.seconds; }
  double UnlimitHeartEndTime() const { return unlimitHeart_.endTime; }
  bool IsUnlimitHeartTimeEnd() const;
  TimeSpan GetUnlimitHeartEndTimeSpan() const { return Util::GetRemainTimeSpan(unlimitHeart_.endTime); }

  void SetNextFreeLuckyCapsuleGetTime(int seconds) { freeCapsule_.Start(seconds); }
  double GetNextFreeLuckyCapsuleGetTime() const { return freeCapsule_.endTime; }
  bool IsPossibleToUseFreeLuckyCapsule() const { return freeCapsule_.seconds == 0 || GetRemainSecond() <= 0; }
  /// Until the next free capsule; negative once it is due.
  float GetRemainSecond() const;
  void OnUseFreeLuckyCapsule();

 private:
  /// The wait as it was last set (0: none), and its end on the `UserClock`.
  struct Timer {
    void Start(int duration);
    int seconds = 0;
    double endTime = 0;
  };

  bool Holds(eGoodsType type) const;

  std::map<eGoodsType, int> dicGoodsCount_;
  std::map<eGoodsType, int> dicMaxGoodsCount_;
  Timer heartRecharge_, unlimitHeart_, freeCapsule_;
};

}  // namespace Tumbleroo::OutGame
