// Invitations, and hearts sent to and asked of friends.

#include "foundation/storage/save_local_util.h"
#include "protocol/network_manager.h"
#include "protocol/prompts.h"
#include "protocol/www_request.h"
#include "protocol/www_response.h"
#include "startup/platform_manager.h"
#include "startup/userdata/master_lookups.h"
#include "startup/userdata/user_info_manager.h"

namespace Tumbleroo::OutGame {
namespace {

using namespace LumioPlatform;
using Outcome = NetworkManager::Outcome;

/// How long a friend is held back in the invitation list once the platform's monthly limit for them is reached.
constexpr int kInvitationHoldDays = 30;

// Outcomes are reported through here, because a caller may pass an empty `end`, and calling an
// empty `std::function` throws.
void Answer(const Outcome& end, bool wentThrough) {
  if (end) end(wentThrough);
}

bool IsLumioLogin() { return PlatformManager::Instance().LoginType == PlatformManager::eLoginType::Lumio; }

// A disabled message setting has a text of its own and the usage limits are explained by code.
// Anything else shows the platform's own message.
void ExplainRefusedMessage(const PlatformResultBase& result) {
  if (result.Is(QZResultCode::MessageSettingDisabled)) {
    Prompts::Tell("msg_lumio_06");
  } else if (result.Is(QZResultCode::ExceedDailyUsage) || result.Is(QZResultCode::ExceedMonthlyUsage)) {
    WWWResponse::DefaultErrorCode(result.code);
  } else {
    WWWResponse::DefaultErrorString(result.message);
  }
}

void ExplainRefusedInvitation(const PlatformResultBase& result, const std::string& uuid) {
  if (result.Is(QZResultCode::ExceedMonthlyUsage)) {
    // The end of the hold in Unix seconds, saved under the friend's uuid. From 1,700,000,000, 30
    // days add 2,592,000 and give 1,702,592,000. The value is stored as an int, so it is capped at
    // the int maximum instead of wrapping.
    const int64_t until = SaveLocalUtil::DateTimeToUnixTimeSeconds(Time::UtcNow().AddDays(kInvitationHoldDays));
    SaveLocalUtil::SaveValue(uuid, static_cast<int>(std::min<int64_t>(until, std::numeric_limits<int>::max())));
  }
  // Only the daily limit has a text meant for invitations. The monthly limit, its hold now saved,
  // takes the general explanation.
  result.Is(QZResultCode::ExceedDailyUsage) ? Prompts::Tell("invite_lumio_06") : ExplainRefusedMessage(result);
}

// Called only after the platform has taken the message. The local count rises by one, matching the
// invite count sent, and `end` comes last, when the mail is stored.
void RecordInvitation(const Outcome& end) {
  using Reply = cs_friend_invite_lumio_c;
  const auto callbacks = DelegateSet<Reply>::ErrorNDataDel([end](const Reply& reply) {
    ++UserInfoManager::Instance()->Lumioinvitecount;
    // The popup shows the first mail that is not a heart: with a heart first and another gift
    // second, it shows the second. If there are only hearts no popup opens, but the mailbox still
    // gets them all.
    const auto gift = std::ranges::find_if(reply.mail_box_info, [](const mail_box_info& mail) {
      return static_cast<eGoodsType>(mail.goods_type) != eGoodsType::Heart;
    });
    if (gift != reply.mail_box_info.end()) Prompts::Current().ShowGift(*gift);
    CurrentUser().mailInfo.AddOrUpdateMailInfo(reply.mail_box_info);
    Answer(end, true);
  });
  WWWRequest::Requestfriend_invite_lumio(callbacks, /*_invite_count=*/1);
}

/// What sending a heart and asking for one differ in.
template <class Reply>
struct HeartErrand {
  // The type is taken from `SendHeartMessage`, so `RequestHeartMessage` has to keep the same
  // signature to fit here.
  decltype(&PlatformManager::SendHeartMessage) sendMessage;
  void (*request)(std::optional<DelegateSet<Reply>>, std::vector<int>, const IUserInfo*);
  void (GameFriendInfo::*startCoolDown)(int uid, int seconds);
  /// What a friend who is only a game friend answers once the server took the heart: a heart sent to one is not
  /// reported as sent, since no message of the platform told them.
  bool answerWithoutPlatform;

  void Run(NetworkManager& owner, const std::vector<friend_list>& friends, const Outcome& end) const {
    PlatformManager& platform = PlatformManager::Instance();
    if (!platform.IsSocialAccountType() || friends.empty()) return Log::Info("No friend to exchange a heart with");
    if (!IsLumioLogin()) return;

    const int uid = friends.front().f_uidx;
    // The platform's cache is searched by the friend's platform id, while the server is told the
    // game's `uid`.
    const auto known = platform.cachedFriendIDPID.find(friends.front().f_idpid);
    if (known == platform.cachedFriendIDPID.end() || !known->second.idpProfile.IsLumio()) {
      Log::Info("What Friend ? : {0}", uid);
      // Without a Lumio profile there is nobody to message, so the server is told directly. For
      // the same accepted request, `SendHeart` then answers false and `RequestHeart` true.
      return TellServer(uid, end, answerWithoutPlatform);
    }
    (platform.*sendMessage)(known->second.idpProfile,
                            owner.Guarded([*this, uid, end](const PlatformResultBase& result) {
                              if (result.isSuccess) return TellServer(uid, end, true);
                              ExplainRefusedMessage(result);
                              Answer(end, false);
                            }));
  }

  void TellServer(int uid, const Outcome& end, bool answer) const {
    auto callbacks = DelegateSet<Reply>::DefaultErrorParsing();
    // Copies the errand, because the one that `SendHeart` or `RequestHeart` builds is a temporary
    // and is gone before the reply comes.
    callbacks.SetCompleteDel([*this, uid, end, answer] {
      // The setting is in hours and the cool-down in seconds, so 2 becomes 7200. It starts only on
      // success, which leaves a friend available after a refused request.
      const int seconds = MasterLookups::Config().heart_send_cool_time * UserClock::kSecondsPerHour;
      (CurrentUser().GameFriendInfo.*startCoolDown)(uid, seconds);
      Answer(end, answer);
    });
    request(callbacks, {uid}, nullptr);
  }
};

}  // namespace

void NetworkManager::InviteFriend(const std::vector<InviteFriendInfo>& friendinfos, const Outcome& end) {
  PlatformManager& platform = PlatformManager::Instance();
  if (!platform.IsSocialAccountType() || friendinfos.empty()) {
    Log::Info("No friend to invite");
    return Answer(end, false);
  }
  if (!IsLumioLogin()) return;

  const auto& profile = friendinfos.front().lumioprofile;
  // The profile is optional, so this test must come before it is dereferenced for the message
  // below.
  if (!profile || !profile->isAllowedMessage) {
    Log::Info("The friend to invite does not accept messages");
    return Answer(end, false);
  }
  // The uuid is captured on its own, since the caller's list may be gone when the platform
  // answers.
  platform.SendInviteLumio(*profile, Guarded([uuid = profile->uuid(), end](const PlatformResultBase& result) {
    if (result.isSuccess) return RecordInvitation(end);
    ExplainRefusedInvitation(result, uuid);
    Answer(end, false);
  }));
}

// Sends no platform message, as the dialog has done that already. Unlike the Lumio invitation it
// passes on the whole list of ids, and it answers true or false once the server has replied.
void NetworkManager::InviteFriendFacebook(const std::vector<std::string>& facebookids, const Outcome& end) {
  if (!PlatformManager::Instance().IsFacebookLoggedIn() || facebookids.empty()) {
    Log::Info("No Facebook friend to invite");
    return Answer(end, false);
  }
  Log::Info("Invited on Facebook : {0}", Join(facebookids, ", "));
  auto callbacks = DelegateSet<cs_friend_invite_add_c>::DefaultErrorParsing();
  callbacks.SetCompleteDel([end] { Answer(end, true); });
  callbacks.SetErrorDel([end] { Answer(end, false); });
  WWWRequest::Requestfriend_invite_add(callbacks, facebookids);
}

void NetworkManager::SendHeart(const std::vector<friend_list>& friends, const Outcome& end) {
  // The values fill the errand's fields in order, so the message, the request and the cool-down
  // must all belong to sending. `RequestHeart` pairs the asking ones.
  HeartErrand<cs_friend_heart_c>{&PlatformManager::SendHeartMessage, WWWRequest::Requestfriend_heart,
                                 &GameFriendInfo::SetFriendNextHeartSendTime, /*answerWithoutPlatform=*/false}
      .Run(*this, friends, end);
}

void NetworkManager::RequestHeart(const std::vector<friend_list>& friends, const Outcome& end) {
  HeartErrand<cs_friend_heart_demand_c>{&PlatformManager::RequestHeartMessage, WWWRequest::Requestfriend_heart_demand,
                                        &GameFriendInfo::SetFriendNextHeartRequestTime, /*answerWithoutPlatform=*/true}
      .Run(*this, friends, end);
}

void NetworkManager::SendHeartFacebook(const std::vector<friend_list>& friends) {
  if (!PlatformManager::Instance().IsFacebookLoggedIn() || friends.empty()) Log::Info("No Facebook friend to send to");
}

}  // namespace Tumbleroo::OutGame
