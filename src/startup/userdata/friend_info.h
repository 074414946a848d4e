#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "protocol/packets/pages.h"

namespace Tumbleroo::OutGame {

/// A friend that was picked in a selection list.
struct SelectableFriendInfo {
  int uId_ = 0;
  std::string fbId_;
};

/// The game friends and the random friends that the server proposes, with the times from which a heart may again be
/// sent to or asked of each. The records are shared, so a screen may keep one while the lists are rebuilt.
class GameFriendInfo {
 public:
  using Friend = std::shared_ptr<friend_list>;
  using Friends = std::vector<Friend>;

  /// Keeps both lists and adds the friends that are not held yet, furthest stage first.
  void SetTotalFriendList(std::vector<friend_list> gamefriends, std::vector<friend_list> randomfriends);
  void SetGameFriendList(std::vector<friend_list> list);
  void SetRandomFriendList(std::vector<friend_list> list);
  /// Skips a friend without an account or a character, and one that is held already.
  void AddFriendInfo(const friend_list& info);
  /// Rebuilds everything with other random friends. Whoever stays keeps their cool-downs.
  void UpdateRandomFriendInfo(std::vector<friend_list> randomfriends);
  /// Random friends appear under their character's name and without a picture. One without a proper character is
  /// reported and dropped.
  static std::vector<friend_list> DisguiseRandomFriends(std::vector<friend_list> proposed);

  void SetFriendNextHeartSendTime(int uid, int seconds);
  void SetFriendNextHeartRequestTime(int uid, int seconds);
  /// False for someone who is no friend.
  bool IsPossibleToSendHeart(int uid) const;
  bool IsPossibleToRequestHeart(int uid) const;
  /// The end of the cool-down on the `UserClock`; 0 when there is none.
  double PossibleToSendHeartTime(int uid) const;
  double PossibleToRequestHeart(int uid) const;

  /// These give null, or an empty list, when there is nobody.
  Friend SearchFriend(int uid) const;
  Friend GetFriendWithIndex(int index) const;
  const Friends& GetFriends() const { return finalFriends; }
  Friends GetStageFriends(int stage) const;

  /// As received, sorted by name.
  std::vector<friend_list> GameFriendList;
  std::vector<friend_list> RandomFriendList;
  std::map<int, Friend> friendsTable;
  cs_friend_invite_reward_info_c inviterewardinfo;

 private:
  Friends finalFriends;
  std::map<int, Friends> stageFriendTable;
  std::map<int, double> friendNextHeartSendTimeTable_;
  std::map<int, double> friendNextHeartRequestTimeTable_;
};

}  // namespace Tumbleroo::OutGame
