/*
 * Holds the friends in one table by account id, with a display order and a grouping by stage that
 * share the same records. Incoming lists are sorted by name and kept, then merged by furthest
 * stage and added one by one, where the first record for an id wins. Waits arrive as seconds and
 * are also turned into end times on the UserClock, which the heart checks use. A rebuild has to
 * bring those end times over from the old state, as the received seconds would start the wait
 * again.
 */
#include "startup/userdata/friend_info.h"

#include "foundation/text/string_local_util.h"
#include "protocol/www_request.h"
#include "startup/userdata/user_clock.h"

namespace Tumbleroo::OutGame {
namespace {

constexpr int kFirstCharacterId = 200000;

std::vector<friend_list> SortedByName(std::vector<friend_list> list) {
  std::ranges::stable_sort(list, {}, [](const friend_list& info) { return ToLower(info.fb_name); });
  return list;
}

template <class T>
T ValueOrDefault(const std::map<int, T>& table, int key) {
  // A missing key gives T(), which is 0 for a time, null for a friend and an empty list for a
  // stage; find does not add the key.
  const auto found = table.find(key);
  return found != table.end() ? found->second : T();
}

}  // namespace

void GameFriendInfo::SetGameFriendList(std::vector<friend_list> list) {
  GameFriendList = SortedByName(std::move(list));
}

void GameFriendInfo::SetRandomFriendList(std::vector<friend_list> list) {
  RandomFriendList = SortedByName(std::move(list));
}

void GameFriendInfo::SetTotalFriendList(std::vector<friend_list> gamefriends, std::vector<friend_list> randomfriends) {
  SetGameFriendList(std::move(gamefriends));
  SetRandomFriendList(std::move(randomfriends));

  std::vector<friend_list> merged = GameFriendList;
  merged.insert(merged.end(), RandomFriendList.begin(), RandomFriendList.end());
  // Game friends were put in first and the sort is stable, so at the same stage they come before
  // random ones: a game friend at 40 with random ones at 55 and 40 gives random 55, game 40,
  // random 40.
  std::ranges::stable_sort(merged, std::greater(), &friend_list::stage_max);
  Log::Info("Total Friend Count : {0}", merged.size());
  for (const friend_list& info : merged) AddFriendInfo(info);
}

void GameFriendInfo::AddFriendInfo(const friend_list& info) {
  if (info.f_uidx <= 0 || info.char_midx <= 0) return;
  if (friendsTable.contains(info.f_uidx)) return Log::Info("Already Friend Info : {0}", info.f_uidx);

  const Friend added = friendsTable[info.f_uidx] = std::make_shared<friend_list>(info);
  finalFriends.push_back(added);
  stageFriendTable[info.stage_max].push_back(added);
  // Both setters look the friend up in friendsTable, so they must come after the insertion.
  SetFriendNextHeartSendTime(info.f_uidx, info.heart_time);
  SetFriendNextHeartRequestTime(info.f_uidx, info.heart_demand_time);
}

std::vector<friend_list> GameFriendInfo::DisguiseRandomFriends(std::vector<friend_list> proposed) {
  std::vector<friend_list> kept;
  for (friend_list& info : proposed) {
    if (info.char_midx < kFirstCharacterId) {
      WWWRequest::Requestcheck_d(Format("RandomFriend Remove CharMidX : {0}", info.char_midx));
      continue;
    }
    info.fb_name = StringLocalUtil::MIDXToName(info.char_midx);
    info.fb_pic_url.clear();
    kept.push_back(std::move(info));
  }
  return kept;
}

void GameFriendInfo::UpdateRandomFriendInfo(std::vector<friend_list> randomfriends) {
  // The object has to be emptied first, because AddFriendInfo skips ids already held. The old
  // state lives on in a local, from which the invite rewards, game friends and cool-downs are
  // taken.
  const GameFriendInfo old = std::exchange(*this, {});
  inviterewardinfo = old.inviterewardinfo;
  SetTotalFriendList(old.GameFriendList, DisguiseRandomFriends(std::move(randomfriends)));

  for (const auto& [uid, info] : friendsTable) {
    const Friend before = old.SearchFriend(uid);
    if (!before) continue;
    info->heart_time = before->heart_time;
    info->heart_demand_time = before->heart_demand_time;
    // The end times are copied as they are, since the setter would count from now. If 3600 seconds
    // were received 3000 seconds ago, 600 remain, while the setter would make it 3600 again.
    friendNextHeartSendTimeTable_[uid] = old.PossibleToSendHeartTime(uid);
    friendNextHeartRequestTimeTable_[uid] = old.PossibleToRequestHeart(uid);
  }
}

void GameFriendInfo::SetFriendNextHeartSendTime(int uid, int seconds) {
  if (const Friend info = SearchFriend(uid)) {
    info->heart_time = seconds;
    friendNextHeartSendTimeTable_[uid] = UserClock::EndTimeAfter(seconds);
  }
}

void GameFriendInfo::SetFriendNextHeartRequestTime(int uid, int seconds) {
  if (const Friend info = SearchFriend(uid)) {
    info->heart_demand_time = seconds;
    friendNextHeartRequestTimeTable_[uid] = UserClock::EndTimeAfter(seconds);
  }
}

// A wait of -1 ("now") lies in the past, so it needs no case of its own.
bool GameFriendInfo::IsPossibleToSendHeart(int uid) const {
  // The table check is needed since an unknown id has a time of 0, which would otherwise be
  // compared like a real one.
  return friendsTable.contains(uid) && UserClock::IsReached(PossibleToSendHeartTime(uid));
}

bool GameFriendInfo::IsPossibleToRequestHeart(int uid) const {
  return friendsTable.contains(uid) && UserClock::IsReached(PossibleToRequestHeart(uid));
}

double GameFriendInfo::PossibleToSendHeartTime(int uid) const {
  return ValueOrDefault(friendNextHeartSendTimeTable_, uid);
}

double GameFriendInfo::PossibleToRequestHeart(int uid) const {
  return ValueOrDefault(friendNextHeartRequestTimeTable_, uid);
}

GameFriendInfo::Friend GameFriendInfo::SearchFriend(int uid) const { return ValueOrDefault(friendsTable, uid); }

GameFriendInfo::Friend GameFriendInfo::GetFriendWithIndex(int index) const {
  return index >= 0 && index < std::ssize(finalFriends) ? finalFriends[index] : nullptr;
}

GameFriendInfo::Friends GameFriendInfo::GetStageFriends(int stage) const {
  return ValueOrDefault(stageFriendTable, stage);
}

}  // namespace Tumbleroo::OutGame
