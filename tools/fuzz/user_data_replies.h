#pragma once

// Hands a page's reply to the user data as the game's flows do, and reads the data back as the screens do: for the
// reply fuzzer and for the sweep of lying numbers under the sanitizers.

#include <string>
#include <type_traits>

#include "foundation/text/string_local_util.h"
#include "masterdata/data_manager.h"
#include "protocol/packets/pages.h"
#include "startup/userdata/user_info_manager.h"

namespace Tumbleroo::Fuzz {

/// Every handler of the user data that takes this reply. `OnStageSuccess` is told of the first stage with three stars.
template <class Reply>
void ApplyToUserData(OutGame::UserInfoManager& user, const Reply& reply) {
  using namespace OutGame;
  using Manager = UserInfoManager;
  const auto hand = [&](auto handler) {
    if constexpr (std::is_invocable_v<decltype(handler), Manager&, const Reply&>) std::invoke(handler, user, reply);
  };
  hand(&Manager::SetLumioLogin), hand(&Manager::SetSettingInfo), hand(&Manager::UpdateInviteReward);
  hand(&Manager::SetCharacterInfo), hand(&Manager::SetCharacterPieceInfo), hand(&Manager::SetQuestInfo);
  hand(&Manager::SetItemInfo), hand(&Manager::SetStageInfo), hand(&Manager::SetMailInfo), hand(&Manager::SetEtcInfo);
  hand(&Manager::SetTutorialInfo), hand(&Manager::UpdateNoticeInfo), hand(&Manager::SetCharacterPackageInfo);
  hand(&Manager::SetAttendanceEventInfo), hand(&Manager::SetLoginRewardInfo), hand(&Manager::SetGameStart);
  hand(&Manager::SetGameStartData), hand(&Manager::UpdateGameUseItem), hand(&Manager::UpdateGameConsecutively);
  hand(&Manager::OnStageFail), hand(&Manager::SetHeartInfo), hand(&Manager::UpdateItemBuy);
  hand(&Manager::SetRecieveMailItem), hand(&Manager::OnRecieveQuestReward), hand(&Manager::SetLuckyCapsuleResultInfo);
  hand(&Manager::UpdateCharRandom), hand(&Manager::UpdateCharFree), hand(&Manager::UpdateCharacterSelect);
  hand(&Manager::UpdateCharacterChange), hand(&Manager::UpdateVillageRewardInfo),
      hand(&Manager::SetStageFriendScoreInfo);
  hand(&Manager::SetGameRestart), hand(&Manager::SetGameEndData), hand(&Manager::SetAdRewardInfo);
  hand(&Manager::SetFacebookLoginInfo), hand(&Manager::SetFacebookLogoutInfo);
  hand([](Manager& to, const cs_login_c& login) { to.UpdateGoods(login); });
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
