#pragma once

#include "features/friends/friend_selection.h"
#include "screens/framework/open_options.h"
#include "screens/widgets/tabs.h"

namespace Tumbleroo::OutGame {

/// The friend popup of those who do not play through Lumio: Facebook invitations with their rewards, and hearts sent
/// to or asked of many friends at once.
class suFriend : public uOutGamePopUpUIBase {
  COMPONENT(suFriend, uOutGamePopUpUIBase)
  using TabIndex = FriendTabIndex;

  eOutGamePopUpUIType GetUIType() const override { return eOutGamePopUpUIType::POP_Friend; }
  void OnOpened(UIOption option) override;
  void OnClickClose() override { CloseAfterTween(*tweenStarter_); }

  void Init(TabIndex tab);
  void OnClickFriendInviteTab();
  void OnClickHeartSendTab() { OpenHeartTab(TabIndex::HeartSend); }
  void OnClickHeartRequestTab() { OpenHeartTab(TabIndex::HeartRequest); }
  void SelectTab(TabIndex tab);

  /// The first lets Facebook's dialog pick whom to invite; the second invites those selected here.
  void OnClickFBInviteButton();
  void OnClickFriendInviteButton();
  void OnClickHeartSendButton();
  void OnClickHeartRequestButton();
  void OnClickSelectAll_InstalledFriendButton() { friendControl.ChangeSelectAllState(); }
  void OnClickSelectAll_NotInstalledFriendButton() { inviteControl.ChangeSelectAllState(); }
  void OnClickPlatformLogin();
  void RefreshMainUI() {}

  InviteControl inviteControl;
  FriendControl friendControl;

 protected:
  void OnCreate() override { inviteFriendFrameRoot_->SetActive(false); }

 private:
  void OpenHeartTab(TabIndex tab);
  std::vector<int> SelectedUids() const;
  /// For the reply to hearts sent or asked for.
  std::function<void()> StartCoolDowns(std::vector<int> uids, void (GameFriendInfo::*start)(int, int),
                                       const char* event);
  void RecordInvitations(const std::vector<std::string>& ids);

  Ref<uTweenStarter> tweenStarter_;
  Ref<uTabSelector> tabSelector_;
  /// The invite page, and the page of both heart tabs.
  std::array<Ref<Object>, 2> tabFrameList_;
  Ref<Object> rootFrameList_, emptyFrame_, inviteFriendFrameRoot_;
  Ref<Label> title_;
  Ref<Object> heartListRoot_, heartSendButton_, heartRequestButton_, inviteButton_, linkButton_;

  TabIndex curTabIndex_ = TabIndex::FriendInvite;
};

}  // namespace Tumbleroo::OutGame
