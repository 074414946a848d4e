#pragma once

#include "engine/animation/animator.h"
#include "engine/text/label.h"
#include "features/friends/profile_picture.h"
#include "foundation/widgets/infinite_list.h"
#include "masterdata/records/records.h"
#include "protocol/packets/elements.h"
#include "startup/platform_manager.h"

// The parts of the Lumio friend popup.
namespace Tumbleroo::OutGame {

/// One step of the ladder of invitation rewards.
class friendLumioRewardItem : public Component {
  COMPONENT(friendLumioRewardItem, Component)
  using Click = std::function<void(friendLumioRewardItem&)>;

  void Init(const MST_LUMIO_INVITE& row, bool received, Click click);
  void UpdateItem(bool received);
  void OnClickItem();

  bool IsReceived = false;

 private:
  Ref<Object> receivedGO;
  Ref<Label> goalLB, rewardLB;
  Ref<Sprite> rewardSP;
  Click clickDel;
};

/// One friend, with the button that invites them, sends them a heart or asks them for one.
class friendLumioScrollViewItem : public Component, public IListItem {
  COMPONENT(friendLumioScrollViewItem, Component)
  NESTED_ENUM(FriendBtnType, CoolTime, Reject, OK, NoSupport, Max);

  /// The cell hides when given nobody.
  void InitInvite(const LumioPlatform::InviteFriendInfo* info);
  void InitSend(const friend_list* info);
  void InitRequest(const friend_list* info);
  void OnClickItem();

  FriendBtnType btnType = FriendBtnType::OK;
  LumioPlatform::InviteFriendInfo cachedInviteData;
  friend_list cachedFriendData;
  Ref<Label> nameLB;

 protected:
  void OnFrame() override;

 private:
  bool ShowFriend(const friend_list* info);
  /// `readyAt` is the end of the cool-down, on the `UserClock`.
  void ShowButton(const char* sprite, double readyAt, bool acceptsMessages);
  void SetButtonType(FriendBtnType type);

  Ref<Label> btnLB, stageInfoLB;
  Ref<Sprite> sendBtnSP;
  Ref<ProfilePicture> userImage;
  double endCoolTime = 0;
};

/// A row of cells, filled from an index of the platform's invitable friends or of the game friends.
class friendLumioScrollViewItemSet : public Component, public IListItem {
  COMPONENT(friendLumioScrollViewItemSet, Component)

  static constexpr int kCells = 3;

  void SetInfoInvite(int start);
  void SetInfoSend(int start);
  void SetInfoRequest(int start);

  std::array<Ref<friendLumioScrollViewItem>, kCells> items;
  int cachedindex = 0;

 private:
  void Fill(int start, size_t total, const std::function<void(friendLumioScrollViewItem&, int)>& fillCell);
};

/// A strip that slides in with a confirmation and leaves by itself. What arrives meanwhile is dropped.
class popFriendLumioAlert : public Component {
  COMPONENT(popFriendLumioAlert, Component)

  void ShowAlertStringKey(std::string_view key);
  void ShowAlertMessage(const std::string& text);
  void Hide();
  /// Out of sight at once, and ready.
  void InitPos();
  void EditorShow() { ShowAlertMessage("Test Alert"); }

 protected:
  void OnDeactivate() override { InitPos(); }

 private:
  Routine ShowAndLeave();
  Routine Leave();

  Ref<Animator> anim;
  Ref<Label> messageLB;
  float ShowDuration = 2;
  std::string _openAnimationName = "UI-Dialog-Enable-UpDown", _closeAnimationName = "UI-Dialog-Disable-DownUp";
  bool isShow = false, readyToShow = false;
};

}  // namespace Tumbleroo::OutGame
