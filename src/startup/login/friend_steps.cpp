/*
 * Brings the game server's friend list in line with the friends that the platform or Facebook
 * reports. The first step loads those friends and notes whether the list is complete; the second
 * relies on that note before it removes anybody as a stranger, so it has to run later. Its routine
 * sends one request at a time, sorts the server's friends into those to keep, add and remove, and
 * hands the result to the user data. Account types without social friends pass straight through
 * both steps.
 */
#include "protocol/network_manager.h"
#include "protocol/www_request.h"
#include "startup/login/steps.h"
#include "startup/platform_manager.h"
#include "startup/userdata/user_info_manager.h"

namespace Tumbleroo::OutGame {
namespace {

using namespace LumioPlatform;

PlatformManager& Platform() { return PlatformManager::Instance(); }
bool IsLumioLogin() { return Platform().LoginType == PlatformManager::eLoginType::Lumio; }
bool IsOwnAccount(const friend_list& record) { return record.f_uidx == UserInfoManager::Instance()->uid; }

template <class List, class Field>
bool Has(const List& list, Field field, const std::string& id) {
  return std::ranges::find(list, id, field) != list.end();
}

}  // namespace

void SequencePlatformFriend::Begin() {
  // Cleared first, so that a rerun which fails or is skipped does not keep an earlier run's true.
  isListComplete_ = false;
  if (!Platform().IsSocialAccountType()) {
    Log::Info("친구 정보가 없는 계정 타입");
    return SetNext();
  }
  Platform().LoadFriend(NetworkManager::Instance()->Guarded([this](const PlatformResultBase& result) {
    if (result.isSuccess) {
      Log::Info("Platform Friend Count : {0}", Platform().cachedFriendList.size());
    } else {
      Log::Warning("친구 정보 가져오기 실패");
    }
    // A Facebook list that fills a whole page may go on beyond it, so it does not count as
    // complete, and friends missing from it are not taken for strangers.
    const bool mayBeCutOff = Platform().IsFacebookLoggedIn() &&
                             Platform().cachedFriendListFacebook.size() >= PlatformManager::kFacebookPageSize;
    isListComplete_ = result.isSuccess && !mayBeCutOff;
    // A failed load ends the step as well: the login goes on, only without the removal of
    // strangers.
    SetNext();
  }));
}

void SequenceGameFriend::Begin() {
  if (!Platform().IsSocialAccountType()) return SetNext();
  // A retry comes through here while the former routine may still be waiting. It is stopped before
  // the lists that it fills are emptied, or two routines would work on them.
  process_.Stop();
  addfriendids.clear();
  removefriendids.clear();
  gamefriendlist.clear();
  process_ = NetworkManager::Instance()->StartRoutine(GameFriendProcess());
}

template <class Reply>
DelegateSet<Reply> SequenceGameFriend::Expect(std::function<void(const Reply&)> handler) {
  // Raised before the caller sends the request, since `Answered` would otherwise see false and let
  // the routine run on without the reply. A retry begins the whole step again, not just this
  // request.
  iswait = true;
  auto callbacks = DelegateSet<Reply>::ErrorNDataDel(std::move(handler));
  callbacks.SetCompleteDel([this] { iswait = false; });
  callbacks.SetRetryDel(Retry());
  return callbacks;
}

Wait SequenceGameFriend::Answered() const {
  return Until([this] { return !iswait; });
}

Routine SequenceGameFriend::GameFriendProcess() {
  const bool facebook = Platform().IsFacebookLoggedIn();
  if (facebook) {
    WWWRequest::Requestfriend_invite_reward_info(Expect<cs_friend_invite_reward_info_c>(
        [](const auto& reply) { UserInfoManager::Instance()->UpdateInviteReward(reply); }));
    co_await Answered();
  }

  WWWRequest::Requestfriend_list(Expect<cs_friend_list_c>([this, facebook](const auto& reply) {
    facebook ? CompareWithFacebook(reply.friend_list) : CompareWithPlatform(reply.friend_list);
    Log::Info("Add Friend Count : {0}", addfriendids.size());
  }));
  co_await Answered();

  if (!addfriendids.empty()) {
    const auto append = [this](const cs_friend_add_c& reply) {
      // The friends in the reply join the list, not the ids that were asked for.
      gamefriendlist.insert(gamefriendlist.end(), reply.friend_list.begin(), reply.friend_list.end());
    };
    WWWRequest::Requestfriend_add(Expect<cs_friend_add_c>(append), addfriendids, facebook);
    co_await Answered();
  }
  if (!removefriendids.empty()) {
    WWWRequest::Requestfriend_del(Expect<cs_friend_del_c>(nullptr), removefriendids, facebook);
    co_await Answered();
  }

  if (IsLumioLogin()) {
    WWWRequest::Requestrandom_friend(Expect<cs_random_friend_c>([this](const auto& reply) { OnRandomFriends(reply); }));
    co_await Answered();
  } else {
    CurrentUser().GameFriendInfo.SetTotalFriendList(gamefriendlist, {});
  }
  SetNext();
}

void SequenceGameFriend::CompareWithPlatform(const std::vector<friend_list>& serverFriends) {
  const auto& platformFriends = Platform().cachedFriendList;
  // Without a complete list a missing friend proves nothing: after a failed load, an empty list
  // would have everyone removed. With server friends 1 and 2 and a complete list of 2 and 3, 1 is
  // removed, 2 kept and 3 added.
  const bool removeStrangers = IsLumioLogin() && platformStep_.IsListComplete();
  for (const friend_list& record : serverFriends) {
    if (IsOwnAccount(record) || (removeStrangers && !Has(platformFriends, &QZPlayer::playerId, record.f_playerid))) {
      removefriendids.push_back(record.f_playerid);
    } else {
      gamefriendlist.push_back(record);
    }
  }
  for (const QZPlayer& player : platformFriends) {
    if (player.playerId == Platform().PlayerID()) continue;
    if (Has(serverFriends, &friend_list::f_playerid, player.playerId)) continue;
    Log::Info("Add Friend Info : {0}", player.playerId);
    addfriendids.push_back(player.playerId);
  }
}

void SequenceGameFriend::CompareWithFacebook(const std::vector<friend_list>& serverFriends) {
  const auto& facebookFriends = Platform().cachedFriendListFacebook;
  for (const friend_list& record : serverFriends) {
    if (IsOwnAccount(record)) {
      removefriendids.push_back(record.f_playerid);
    } else if (platformStep_.IsListComplete() &&
               !Has(facebookFriends, &PlatformManager::FacebookProfile::IdpID, record.f_idpid)) {
      removefriendids.push_back(record.f_idpid);
    } else {
      gamefriendlist.push_back(record);
    }
  }
  for (const PlatformManager::FacebookProfile& profile : facebookFriends) {
    if (Has(serverFriends, &friend_list::f_idpid, profile.IdpID)) continue;
    Log::Info("Add FB Friend Info : {0}", profile.IdpID);
    addfriendids.push_back(profile.IdpID);
  }
}

// Names and pictures are the platform's. After a failed load, the friends stay as the server knows them.
void SequenceGameFriend::TakePlatformProfiles() {
  std::vector<friend_list> kept;
  for (friend_list& record : gamefriendlist) {
    const auto known = Platform().cachedFriendIDPID.find(record.f_idpid);
    if (known == Platform().cachedFriendIDPID.end()) {
      if (!platformStep_.IsListComplete()) kept.push_back(record);
    } else if (const auto& profile = known->second.idpProfile; profile.IsLumio()) {
      record.fb_name = profile.nickname;
      record.fb_pic_url = profile.thumbnailImageUrl;
      kept.push_back(record);
    } else {
      // Any other kind of profile is reported, and the friend is left out of the local list
      // without being deleted on the server.
      WWWRequest::Requestcheck_d(Format("Not_Casting_QZLumioProfile : {0}", record.f_uidx));
    }
  }
  gamefriendlist = std::move(kept);
}

void SequenceGameFriend::OnRandomFriends(const cs_random_friend_c& reply) {
  Log::Info("Total GameFriend : {0}", gamefriendlist.size());
  Log::Info("Total RandomFriend : {0}", reply.friend_list.size());
  // Runs after the additions have been answered, so new friends get their names and pictures too,
  // and before the list is handed over below.
  TakePlatformProfiles();
  std::vector<friend_list> randomFriends = GameFriendInfo::DisguiseRandomFriends(reply.friend_list);
  // Random friends go in only if the player's setting is 1; the game's own friends are set either
  // way.
  if (CurrentUser().settingInfo_.recievedInfo_.random_friend != 1) randomFriends.clear();
  CurrentUser().GameFriendInfo.SetTotalFriendList(gamefriendlist, std::move(randomFriends));
}

}  // namespace Tumbleroo::OutGame
