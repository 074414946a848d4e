#pragma once

#include "engine/text/label.h"
#include "features/friends/profile_picture.h"
#include "masterdata/records/records.h"
#include "screens/widgets/icons.h"

namespace Tumbleroo::OutGame {

class uFriendInviteRewardList;

/// One step of the ladder: out of reach, ready to be claimed, or taken, when it shows the friend who earned it.
class uFriendInviteRewardContent : public Component {
  COMPONENT(uFriendInviteRewardContent, Component)

  void Init(uFriendInviteRewardList& list, const MST_INVITE_REWARD& row, bool received, std::string friendFbid);
  void UpdateInfo(bool received);
  void OnClickInviteRewardButton();
  const MST_INVITE_REWARD& RewardTableInfo_() const { return rewardTableInfo_; }

 private:
  Ref<ProfilePicture> friendPicture_;
  Ref<uGoodsIcon> goodsIcon_;
  Ref<Label> goodsCount_, noticeText_;
  Ref<Object> recieveButton_, noticeObj_;

  Ref<uFriendInviteRewardList> inviteRewardListController_;
  MST_INVITE_REWARD rewardTableInfo_;
  std::string friendFbid_;
};

/// The ladder of rewards for friends invited through Facebook.
class uFriendInviteRewardList : public Component {
  COMPONENT(uFriendInviteRewardList, Component)

  /// Slots without a row in the master data are hidden.
  void Init();
  void OnClickInviteRewardButton(uFriendInviteRewardContent& content);

 private:
  std::vector<Ref<uFriendInviteRewardContent>> contentList_;
};

}  // namespace Tumbleroo::OutGame
