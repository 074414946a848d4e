#pragma once

// Hands a page's reply to the user data as the game's flows do, and reads the data back as the screens do: for the
// reply fuzzer and for the sweep of lying numbers under the sanitizers.

#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "foundation/text/string_local_util.h"
#include "masterdata/data_manager.h"
#include "protocol/packets/pages.h"
#include "startup/userdata/user_info_manager.h"

namespace Tumbleroo::Fuzz {

/// Every handler of the user data that takes this reply: those of the class's own lists, and those that take more than
/// the reply. `OnStageSuccess` is told of the first stage with three stars.
template <class Reply>
void ApplyToUserData(OutGame::UserInfoManager& user, const Reply& reply) {
  using namespace OutGame;
  using Manager = UserInfoManager;
#define HAND_REPLY(name, Handled) \
  if constexpr (std::is_same_v<Reply, Handled>) user.name(reply);
  USER_REPLY_HANDLERS(HAND_REPLY)
#undef HAND_REPLY
  const auto hand = [&](auto handler) {
    if constexpr (std::is_invocable_v<decltype(handler), Manager&, const Reply&>) std::invoke(handler, user, reply);
  };
  hand([](Manager& to, const cs_game_end_c& end) { to.OnStageSuccess(1, 3, end); });
  hand([](Manager& to, const cs_friend_char_c& characters) { to.SetFriendCharacterInfo(1, characters); });
  hand([](Manager& to, const cs_friend_list_c& list) { to.GameFriend().SetTotalFriendList(list.friend_list, {}); });
  hand([](Manager& to, const cs_monthly_info_c& monthly) { to.MonthlyInfo().SetMonthlyData(monthly); });
  hand([](Manager& to, const cs_mailbox_info_c& mail) { to.MailInfo().AddOrUpdateMailInfo(mail.mail_box_info); });
}

/// Reads back every number that a screen turns into a time, a count or a text.
inline void ReadUserData(OutGame::UserInfoManager& user) {
  using namespace OutGame;
  UserInfo& data = user.UserInfo();
  data.questInfo_.CheckTimeEnd();
  data.mailInfo.CheckTimeEnd();
  Goods& goods = data.goodsInfo;
  goods.UpdateHeartRechargeTimeEnd();
  (void)goods.IsUnlimitHeartTimeEnd(), (void)goods.GetUnlimitHeartEndTimeSpan().TotalHours();
  (void)goods.IsPossibleToUseFreeLuckyCapsule();
  for (const eGoodsType type : {eGoodsType::Gold, eGoodsType::Ruby, eGoodsType::Heart, eGoodsType::CapsuleTicket}) {
    (void)goods.IsCanGetMore(type, 1), (void)goods.IsMax(type);
  }
  (void)data.etcInfo.GetNextRemainTimeSecond();
  (void)UserClock::SecondsLeft(data.packageRemainTime.EndTime);
  for (const auto& [id, endTime] : data.packageRemainTime.PackageEndTImeTable) (void)UserClock::SecondsLeft(endTime);
  (void)data.noticeInfo_.GetHotTimeEventEndTimeSpan().TotalHours();
  for (const GameFriendInfo::Friend& player : data.GameFriendInfo.GetFriends()) {
    (void)data.GameFriendInfo.IsPossibleToSendHeart(player->f_uidx);
    (void)data.GameFriendInfo.IsPossibleToRequestHeart(player->f_uidx);
  }
  // A character's card and popup: its harvest timer, and its description at the level that the server gave.
  const std::vector<MyData::Data::mst_character> rows = MyData::Data::DataManager::Getmst_characters();
  for (const char_info& owned : data.characterInfo.characterInfos) {
    (void)UserClock::GameSecondsLeft(owned.skill1_endtime);
    for (const MyData::Data::mst_character& row : rows) {
      (void)StringLocalUtil::SkillInfo(row, &owned), (void)StringLocalUtil::BonusInfo(row, &owned);
    }
  }
}

/// What the screens take for granted of the user data, as a line for each value that breaks it. A character's level is
/// within its row whatever the replies said. When every number of the replies was `lie`: if that is not negative (and
/// more seconds than the clocks have moved on since), no count and no time left is negative; if it is negative, no
/// wait that it set has time left. A value that breaks either has wrapped round on its way.
inline std::vector<std::string> BrokenAssumptions(OutGame::UserInfoManager& user, std::optional<int> lie = {}) {
  using namespace OutGame;
  std::vector<std::string> broken;
  const auto expect = [&broken](bool holds, const std::string& what, double value) {
    if (!holds) broken.push_back(Format("{0} is {1}", what, value));
  };
  UserInfo& data = user.UserInfo();
  const std::vector<MyData::Data::mst_character> rows = MyData::Data::DataManager::Getmst_characters();
  for (const char_info& owned : data.characterInfo.characterInfos) {
    for (const MyData::Data::mst_character& row : rows) {
      const int gained = LevelsGained(row, &owned);
      expect(gained >= 0 && gained <= std::max(row.lv_max, 1) - 1,
             Format("the levels gained of character {0} in row {1}", owned.char_idx, row.id), gained);
    }
  }
  if (!lie) return broken;

  const bool ahead = *lie >= 0;
  const Goods& goods = data.goodsInfo;
  if (ahead) {
    using enum eGoodsType;
    for (const eGoodsType type : {Gold, Ruby, Heart, InfiniteHeart, CapsuleTicket, CouponNormal, CouponPremium}) {
      expect(goods.GetGoodsCount(type) >= 0, "the count of " + EnumName(type), goods.GetGoodsCount(type));
    }
    if (const item_info* item = data.itemInfo.GetItemInfo(*lie)) expect(item->vol >= 0, "an item's count", item->vol);
    // A recharge that is due starts the next wait, which is never negative.
    expect(goods.RecievedHeartRechargeRemainSecond() >= 0, "the heart recharge's wait",
           goods.RecievedHeartRechargeRemainSecond());
  }

  const auto timeLeft = [&expect, ahead](const std::string& what, double seconds) {
    expect(ahead ? seconds >= 0 : seconds <= 0, what, seconds);
  };
  timeLeft("the unlimited hearts' time", static_cast<double>(goods.GetUnlimitHeartEndTimeSpan().totalSeconds));
  timeLeft("the time to the next free capsule", goods.GetRemainSecond());
  timeLeft("the time to the next advertisement", data.etcInfo.GetNextRemainTimeSecond());
  timeLeft("the package offer's time", UserClock::SecondsLeft(data.packageRemainTime.EndTime));
  for (const auto& [id, endTime] : data.packageRemainTime.PackageEndTImeTable) {
    timeLeft(Format("the time of package {0}", id), UserClock::SecondsLeft(endTime));
  }
  for (const auto& [id, quest] : data.questInfo_.dicUserQuestInfo_) {
    timeLeft(Format("the time of quest {0}", id), UserClock::SecondsLeft(quest->endTime_));
  }
  for (const UserMailInfo::MailList* list : {&data.mailInfo.giftMailList(), &data.mailInfo.friendMailList()}) {
    for (const auto& mail : *list) timeLeft("the time of a mail", UserClock::SecondsLeft(mail->endTime_));
  }
  for (const char_info& owned : data.characterInfo.characterInfos) {
    timeLeft(Format("the harvest wait of character {0}", owned.char_idx),
             UserClock::GameSecondsLeft(owned.skill1_endtime));
  }
  return broken;
}

namespace detail {
/// Every whole number is `number`, but a field named for a kind ("goods_type", "msg_type", "type") is `kind`, so that
/// the paths that look at the kind are taken too.
struct Lie {
  int number, kind;
};
template <class T>
void Fill(T& field, std::string_view name, Lie lie);
#define ELEMENT(name, fields) void FillRecord(OutGame::name& record, Lie lie);
#define PAGE(name, Identity, form, reply) void FillRecord(OutGame::cs_##name##_c& record, Lie lie);
#include "protocol/packets/expand.inc"

template <class T>
void Fill(T& field, std::string_view name, Lie lie) {
  if constexpr (std::is_same_v<T, int>) {
    field = name.ends_with("type") ? lie.kind : lie.number;
  } else if constexpr (requires { field.emplace_back(); }) {
    field.assign(1, {});
    Fill(field.front(), name, lie);
  } else if constexpr (requires { field.emplace(); }) {
    Fill(field.emplace(), name, lie);
  } else if constexpr (requires { FillRecord(field, lie); }) {
    FillRecord(field, lie);
  }
}

#define FILL_FIELDS(fields)                                                                                  \
  [[maybe_unused]] const auto visit = [lie](std::string_view name, auto& field) { Fill(field, name, lie); }; \
  VISITS(fields)
#define ELEMENT(name, fields) \
  inline void FillRecord([[maybe_unused]] OutGame::name& record, Lie lie) { FILL_FIELDS(fields) }
#define PAGE(name, Identity, form, reply) \
  inline void FillRecord([[maybe_unused]] OutGame::cs_##name##_c& record, Lie lie) { FILL_FIELDS(reply) }
#include "protocol/packets/expand.inc"
#undef FILL_FIELDS
}  // namespace detail

/// A reply whose every whole number is `number` and every kind `kind`, with one element in each list; its `error`
/// stays 0.
template <class Reply>
Reply LyingReply(int number, int kind) {
  Reply reply;
  detail::FillRecord(reply, {number, kind});
  return reply;
}

}  // namespace Tumbleroo::Fuzz
