#pragma once

#include <map>
#include <optional>
#include <set>
#include <vector>

#include "foundation/util.h"
#include "protocol/packets/elements.h"

namespace Tumbleroo::OutGame {

/// The latest server notice of each message type, and when each is due.
class NoticeInfo {
 public:
  /// While this notice runs, stages cost no hearts.
  static constexpr int HotTimeEventNoticeType = 10;

  void UpdateNoticeInfo(const std::vector<notice_list>& list);
  const notice_list* GetNoticeInfo(int type) const;

  /// The latest offer of types 21 to 25, or null.
  const notice_list* SeasonSpecialPriceNoticeInfo_() const;
  void SetSeasonSpecialPriceNoticeInfo(const notice_list& notice) { seasonSpecialPriceNoticeInfo_ = notice; }
  void SetSpecialPricePossibleToBuyInfo(const std::vector<specialprice_buy_info>& offers);
  /// Changes only an offer that the server has listed.
  void SetSpecialPricePossibleToBuyInfo(int buyCheckId, bool possible);
  /// -1 for a type that is no special-price offer.
  static int ConvertMsgIndexToSpecialPriceBuyCheckID(int type);
  static bool IsSpecialPriceNoticeMsgType(int type);
  static bool IsSpecialPriceNotice(const notice_list* notice);
  bool IsPossibleToBuySpecialPrice(const notice_list* notice) const;

  /// The smallest date for a type that was never received, or whose date cannot be read.
  DateTime GetNoticeStartTime_UTC(int type) const;
  DateTime GetNoticeEndTime_UTC(int type) const;
  DateTime GetNoticeStartTime_Local(int type) const;
  DateTime GetNoticeEndTime_Local(int type) const;
  bool isTimeToShow(int type) const;
  bool IsNoticeTimeEnd(int type) const;
  TimeSpan GetNoticeEndRemainTimeSpan(int type) const;
  bool IsHotTimeEventEnd() const { return IsNoticeTimeEnd(HotTimeEventNoticeType); }
  TimeSpan GetHotTimeEventEndTimeSpan() const { return GetNoticeEndRemainTimeSpan(HotTimeEventNoticeType); }

  /// Shown in this run.
  void SetShownNotice(int type) { alreadyShownNoticeList_.insert(type); }
  bool isNoticeAlreadyShown(int type) const { return alreadyShownNoticeList_.contains(type); }
  /// Hidden for the rest of the local day, across runs.
  static void SetNotShowAgainToday(int type);
  static bool IsNotShowAgainToday(int type);

  /// When the notices were last asked for (UTC), and whether that is more than a minute ago.
  void SetNoticeInfoCheckedTime(DateTime time) { noticeInfoCheckedTime_ = time; }
  bool IsTimeToRequestNoticeInfo() const;

  std::map<int, notice_list> dicNoticeInfo_;

 private:
  DateTime ReadTime(int type, std::string notice_list::* day, int notice_list::* hour) const;

  std::optional<notice_list> seasonSpecialPriceNoticeInfo_;
  std::map<int, bool> dicSpecialPricePossibleToBuyInfo_;
  std::set<int> alreadyShownNoticeList_;
  DateTime noticeInfoCheckedTime_;
};

}  // namespace Tumbleroo::OutGame
