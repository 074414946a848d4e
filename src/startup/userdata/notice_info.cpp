/*
 * Stores server notices by message type and answers whether one is running, has ended or was
 * hidden for the day. Start and end times come from ReadTime, which yields the smallest date when
 * a notice is missing or its date cannot be read, so such an end counts as past. Special-price
 * offers are notices in a fixed range of types, joined by a derived check id to a separate table
 * of what may still be bought.
 */
#include "startup/userdata/notice_info.h"

#include "foundation/storage/save_local_util.h"
#include "startup/userdata/user_clock.h"

namespace Tumbleroo::OutGame {
namespace {

/// The first of these is the standing offer; the others are the season's.
constexpr int kFirstSpecialPriceType = 20;
constexpr int kLastSpecialPriceType = 25;
constexpr int kRequestIntervalSeconds = 60;

std::string HiddenKey(int type) { return Format("{0}{1}", SaveLocalUtil::NotShowAgainTodayNoticePosfix_, type); }

std::string TodayText() {
  const DateTime::Fields today = Time::LocalNow().fields();
  return Format("{0}/{1}", today.month, today.day);
}

// The offset is the current difference between local time and UTC. The smallest date passes
// unchanged, so that callers can still recognise it as unknown.
DateTime ToLocal(DateTime utc) { return utc == DateTime() ? utc : utc.AddSeconds(Time::LocalNow() - Time::UtcNow()); }

}  // namespace

void NoticeInfo::UpdateNoticeInfo(const std::vector<notice_list>& list) {
  // Types that the list does not name keep their earlier notice. If the list holds 21 and then 23,
  // the season's offer ends up as 23.
  for (const notice_list& notice : list) {
    dicNoticeInfo_[notice.msg_type] = notice;
    if (IsSpecialPriceNotice(&notice) && notice.msg_type != kFirstSpecialPriceType) {
      SetSeasonSpecialPriceNoticeInfo(notice);
    }
  }
}

const notice_list* NoticeInfo::GetNoticeInfo(int type) const {
  const auto found = dicNoticeInfo_.find(type);
  return found != dicNoticeInfo_.end() ? &found->second : nullptr;
}

const notice_list* NoticeInfo::SeasonSpecialPriceNoticeInfo_() const {
  return seasonSpecialPriceNoticeInfo_ ? &*seasonSpecialPriceNoticeInfo_ : nullptr;
}

void NoticeInfo::SetSpecialPricePossibleToBuyInfo(const std::vector<specialprice_buy_info>& offers) {
  for (const specialprice_buy_info& offer : offers) dicSpecialPricePossibleToBuyInfo_[offer.buy_check] = offer.buy != 0;
}

void NoticeInfo::SetSpecialPricePossibleToBuyInfo(int buyCheckId, bool possible) {
  // The check matters because operator[] would otherwise create an entry for an offer that was not
  // listed.
  if (dicSpecialPricePossibleToBuyInfo_.contains(buyCheckId)) dicSpecialPricePossibleToBuyInfo_[buyCheckId] = possible;
}

int NoticeInfo::ConvertMsgIndexToSpecialPriceBuyCheckID(int type) {
  // Type 23 gives 23 - 20 = 3, the key under which the server's buy flag is looked up; type 26
  // gives -1.
  return IsSpecialPriceNoticeMsgType(type) ? type - kFirstSpecialPriceType : -1;
}

bool NoticeInfo::IsSpecialPriceNoticeMsgType(int type) {
  return type >= kFirstSpecialPriceType && type <= kLastSpecialPriceType;
}

bool NoticeInfo::IsSpecialPriceNotice(const notice_list* notice) {
  return notice && IsSpecialPriceNoticeMsgType(notice->msg_type);
}

bool NoticeInfo::IsPossibleToBuySpecialPrice(const notice_list* notice) const {
  if (!notice || IsNoticeTimeEnd(notice->msg_type)) return false;
  const auto found = dicSpecialPricePossibleToBuyInfo_.find(ConvertMsgIndexToSpecialPriceBuyCheckID(notice->msg_type));
  return found != dicSpecialPricePossibleToBuyInfo_.end() && found->second;
}

// The caller picks start or end through the two member pointers, so both share the handling of
// missing notices and unreadable text.
DateTime NoticeInfo::ReadTime(int type, std::string notice_list::* day, int notice_list::* hour) const {
  const notice_list* notice = GetNoticeInfo(type);
  if (!notice) {
    Log::Info("There is no notice of type {0}", type);
    return {};
  }
  const std::string& text = notice->*day;
  if (type != HotTimeEventNoticeType) return DateTime::Parse(text).value_or(DateTime());
  // Hot time takes only the date from the text; its hour is a field of its own.
  const std::optional<DateTime> date = DateTime::Parse(text.substr(0, text.find(' ')));
  return date ? date->Date().AddSeconds(int64_t{notice->*hour} * UserClock::kSecondsPerHour) : DateTime();
}

DateTime NoticeInfo::GetNoticeStartTime_UTC(int type) const {
  return ReadTime(type, &notice_list::start_day, &notice_list::start_time);
}

DateTime NoticeInfo::GetNoticeEndTime_UTC(int type) const {
  return ReadTime(type, &notice_list::end_day, &notice_list::end_time);
}

DateTime NoticeInfo::GetNoticeStartTime_Local(int type) const { return ToLocal(GetNoticeStartTime_UTC(type)); }
DateTime NoticeInfo::GetNoticeEndTime_Local(int type) const { return ToLocal(GetNoticeEndTime_UTC(type)); }

bool NoticeInfo::isTimeToShow(int type) const {
  // A notice shows from the moment of its start and no longer at the moment of its end. A missing
  // one also has the smallest date as its start, so it is the end test that rejects it.
  return GetNoticeStartTime_UTC(type) <= Time::UtcNow() && !IsNoticeTimeEnd(type);
}

bool NoticeInfo::IsNoticeTimeEnd(int type) const {
  return !GetNoticeInfo(type) || GetNoticeEndTime_UTC(type) <= Time::UtcNow();
}

TimeSpan NoticeInfo::GetNoticeEndRemainTimeSpan(int type) const {
  return {GetNoticeEndTime_UTC(type) - Time::UtcNow()};
}

void NoticeInfo::SetNotShowAgainToday(int type) { SaveLocalUtil::SaveValue(HiddenKey(type), TodayText()); }

bool NoticeInfo::IsNotShowAgainToday(int type) { return SaveLocalUtil::GetString(HiddenKey(type)) == TodayText(); }

bool NoticeInfo::IsTimeToRequestNoticeInfo() const {
  return Time::UtcNow() - noticeInfoCheckedTime_ > kRequestIntervalSeconds;
}

}  // namespace Tumbleroo::OutGame
