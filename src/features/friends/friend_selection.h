#pragma once

#include "engine/text/label.h"
#include "features/friends/invite_rewards.h"
#include "features/friends/profile_picture.h"
#include "foundation/widgets/infinite_list.h"
#include "startup/platform_manager.h"
#include "startup/userdata/friend_info.h"

// The friend screen's lists, two friends to a row, from which any number are picked.
namespace Tumbleroo::OutGame {

/// One friend who can be ticked.
class uFriendSelectScrollViewElement : public Component, public IListItem {
  COMPONENT(uFriendSelectScrollViewElement, Component)

  /// The cell hides when given nobody.
  void SetFriendInfo(const friend_list* info, bool selected);
  void SetInviteInfo(const LumioPlatform::FacebookProfile* profile, bool selected);
  void OnSetSelectAllFriend(bool on) { selectMark_->SetActive(on); }
  void OnClick();

 private:
  Ref<Object> selectMark_;
  Ref<Label> labelName_;
  Ref<ProfilePicture> picture_;
};

class uFriendSelectScrollViewElementSet : public Component, public IListItem {
  COMPONENT(uFriendSelectScrollViewElementSet, Component)

  std::array<Ref<uFriendSelectScrollViewElement>, 2> items;
};

/// A list and what is picked from it, which lasts from one opening of the screen to the next.
template <class Entry>
struct SelectionControl {
  void SetSelectAll(bool all);
  void ChangeSelectAllState();
  void UpdateInviteScrollViewItem(Object& row, int index);
  void OnCallbackClickInviteItem(uFriendSelectScrollViewElement& cell, const Entry& entry);
  void ShowSelectAllMark() const;
  bool IsSelected(const Entry& entry) const;

  std::vector<Entry> TotalFriendList;
  /// In the order in which they were picked.
  std::vector<Entry> SelectedFriendInfoList;
  Ref<InfiniteScrollViewControl> targetScrollView;
  Ref<Object> selectAllMark;
  bool IsSelectAll = true;

 protected:
  int RowCount() const { return static_cast<int>(TotalFriendList.size() + 1) / 2; }
};

extern template struct SelectionControl<friend_list>;
extern template struct SelectionControl<LumioPlatform::FacebookProfile>;

/// The game friends, for the two heart tabs.
struct FriendControl : SelectionControl<friend_list> {
  RECORD(FriendControl, targetScrollView, selectAllMark);

  void InitData(const GameFriendInfo::Friends& friends);
};

/// The invite page. Its list stays empty, since Facebook's own dialog picks whom to invite.
struct InviteControl : SelectionControl<LumioPlatform::FacebookProfile> {
  Ref<uFriendInviteRewardList> rewardList;
  Ref<Label> noticeLB;
  RECORD(InviteControl, targetScrollView, selectAllMark, rewardList, noticeLB);

  /// The ids of those invited in this run.
  static inline RunLocal<std::vector<std::string>> cachedAlreadyInviteToken;

  void InitData() const;
};

ENUM(SelectableFriendType, None, GameFriend, InviteFriend);

/// Marks the invite page's place for a list of friends; the screen keeps it hidden.
class uSelectableFriendList : public Component {
  COMPONENT(uSelectableFriendList, Component)
};

}  // namespace Tumbleroo::OutGame
