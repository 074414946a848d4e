#pragma once

#include "features/friends/lumio_widgets.h"
#include "screens/framework/open_options.h"
#include "screens/widgets/tabs.h"

namespace Tumbleroo::OutGame {

/// The friend popup of those who play through Lumio: one tap on a friend invites them, sends a heart or asks for one.
class popFriendLumio : public uOutGamePopUpUIAnimationBase {
  COMPONENT(popFriendLumio, uOutGamePopUpUIAnimationBase)

  eOutGamePopUpUIType GetUIType() const override { return eOutGamePopUpUIType::POP_FriendLumio; }
  /// Without an option it opens on the tab that was last asked for.
  void OnOpened(UIOption option) override;

  void InitUI();
  void OnClickFriendInviteTab();
  void OnClickHeartSendTab();
  void OnClickHeartRequestTab();
  void SelectTab(FriendTabIndex tab);
  void OnClickPlatformLogin();

  // Previews for developers.
  /// The invite tab with a long list of numbered cells.
  void EditorShow();
  void EditorShowSend();
  void EditorTest();

 private:
  using Cell = friendLumioScrollViewItem;
  using Row = friendLumioScrollViewItemSet;

  void ShowList(InfiniteScrollViewControl& list, size_t friends, void (Row::*fill)(int),
                void (popFriendLumio::*onClick)(Cell&));
  /// Shows the count and the ladder, up to and including the step that takes `lastStep` invitations. True when there is
  /// such a step.
  bool ShowInvitations(std::optional<int> lastStep = {});
  void OnCallbackClickInviteItem(Cell& cell);
  void OnCallbackClickSendItem(Cell& cell);
  void OnCallbackClickRequestItem(Cell& cell);
  /// The rewards come by mail, so there is nothing to claim.
  void OnCallbackClickRewardItem(friendLumioRewardItem&) {}
  void OnInvited(const std::string& uuid);
  std::function<void(bool)> AfterHeart(const char* event, const char* alertKey);

  Ref<uTabSelector> tabSelector;
  Ref<Object> inviteView, friendView, emptyView;
  /// Stands in the lists' place for a player who is not logged in to Lumio.
  Ref<Object> linkOffer;
  std::vector<Ref<friendLumioRewardItem>> rewardItems;
  Ref<InfiniteScrollViewControl> inviteScrollView, sendScrollView;
  Ref<Label> inviteCountLB;
  Ref<popFriendLumioAlert> alert;

  std::shared_ptr<FriendUIOpenOption> cachedUIData;
  FriendTabIndex curTabIndex = FriendTabIndex::FriendInvite;
};

}  // namespace Tumbleroo::OutGame
