/*
 * Runs a popup with one invite tab and two heart tabs. Opening it or tapping a tab goes through
 * SelectTab, which resets the shared frames, before the tab's own opener decides what to show and
 * fills its selection list. The heart buttons turn the selection into uids, post them, and on
 * completion start the friends' waiting times and reopen the current tab. Both invite buttons lead
 * to RecordInvitations, which reports the invited ids to the server and then redraws the invite
 * tab.
 */
#include "features/friends/su_friend.h"

#include "engine/scene/register.h"
#include "foundation/text/string_local_util.h"
#include "protocol/network_manager.h"
#include "protocol/www_request.h"
#include "screens/widgets/tween_starter.h"
#include "startup/outside_services.h"
#include "startup/userdata/master_lookups.h"
#include "startup/userdata/user_info_manager.h"

namespace Tumbleroo::OutGame {

using LumioPlatform::PlatformManager;

REGISTER_COMPONENT(suFriend,
                   FIELDS(tweenStarter_, tabSelector_, tabFrameList_, rootFrameList_, emptyFrame_,
                          inviteFriendFrameRoot_, inviteControl, friendControl, title_, heartListRoot_,
                          heartSendButton_, heartRequestButton_, inviteButton_, linkButton_),
                   OPERATIONS(OnClickFriendInviteTab, OnClickHeartSendTab, OnClickHeartRequestTab,
                              OnClickFBInviteButton, OnClickFriendInviteButton, OnClickHeartSendButton,
                              OnClickHeartRequestButton, OnClickSelectAll_InstalledFriendButton,
                              OnClickSelectAll_NotInstalledFriendButton, OnClickPlatformLogin));

void suFriend::OnOpened(UIOption option) {
  // The start tab has to be read before option is moved into the base. Opened without a
  // FriendUIOpenOption, the popup starts on the invite tab.
  const auto tabs = OptionAs<FriendUIOpenOption>(option);
  Base::OnOpened(std::move(option));
  Init(tabs ? tabs->startTabType_ : TabIndex::FriendInvite);
}

// Also run once hearts were sent or asked for, to rebuild the tab that is open at that moment.
void suFriend::Init(TabIndex tab) {
  friendControl.ShowSelectAllMark();
  inviteControl.ShowSelectAllMark();
  tab == TabIndex::FriendInvite ? OnClickFriendInviteTab() : OpenHeartTab(tab);
}

// The two heart tabs share page 1, so they differ in the selector and in what OpenHeartTab sets.
// This has to come before the rest of an opener: it hides emptyFrame_, which OpenHeartTab may show
// again.
void suFriend::SelectTab(TabIndex tab) {
  const bool inviting = tab == TabIndex::FriendInvite;
  curTabIndex_ = tab;
  emptyFrame_->SetActive(false);
  rootFrameList_->SetActive(true);
  tabSelector_->SelectTab(static_cast<int>(tab));
  if (Object* list = tabFrameList_[0]->Find("SelectableFriendList")) list->SetActive(false);
  tabFrameList_[0]->SetActive(inviting);
  tabFrameList_[1]->SetActive(!inviting);
}

void suFriend::OnClickFriendInviteTab() {
  SelectTab(TabIndex::FriendInvite);
  inviteFriendFrameRoot_->SetActive(true);
  inviteControl.InitData();
  // Inviting and linking exclude each other: a linked player gets the invite button, an unlinked
  // one the button to link.
  const bool linked = PlatformManager::Instance().IsFacebookLoggedIn();
  inviteButton_->SetActive(linked);
  linkButton_->SetActive(!linked);
}

// Fills the page for sending or asking. An unlinked player with three friends can still send, so
// the list and the send button show; on the request tab the same player gets the empty frame and
// the link button. The friend list is loaded in the usable case alone.
void suFriend::OpenHeartTab(TabIndex tab) {
  SelectTab(tab);
  const bool sending = tab == TabIndex::HeartSend;
  const GameFriendInfo::Friends& friends = CurrentUser().GameFriendInfo.GetFriends();
  // Asking needs Facebook. Sending does not, but without it there is seldom anybody to send to.
  const bool usable = PlatformManager::Instance().IsFacebookLoggedIn() || (sending && !friends.empty());
  title_->text = StringLocalUtil::GetStrTable(sending ? "heart0010" : "heart0020");
  heartListRoot_->SetActive(usable);
  heartSendButton_->SetActive(usable && sending);
  heartRequestButton_->SetActive(usable && !sending);
  emptyFrame_->SetActive(!usable);
  linkButton_->SetActive(!usable);
  if (usable) friendControl.InitData(friends);
}

// Returns a separate vector, so the uids stay as they were at the tap even if the list is reloaded
// before the reply.
std::vector<int> suFriend::SelectedUids() const {
  std::vector<int> uids;
  uids.reserve(friendControl.SelectedFriendInfoList.size());
  for (const friend_list& picked : friendControl.SelectedFriendInfoList) uids.push_back(picked.f_uidx);
  return uids;
}

// Builds the completion callback shared by both heart buttons; the member pointer picks which of a
// friend's two timers is set. The configured wait is in hours, so a value of 2 gives 7200 seconds
// for every uid.
std::function<void()> suFriend::StartCoolDowns(std::vector<int> uids, void (GameFriendInfo::*start)(int, int),
                                               const char* event) {
  return Guarded([this, uids = std::move(uids), start, event] {
    TrackAttributionEvent(event);
    // Asking waits as long as sending does.
    const int seconds = MasterLookups::Config().heart_send_cool_time * UserClock::kSecondsPerHour;
    for (const int uid : uids) (CurrentUser().GameFriendInfo.*start)(uid, seconds);
    // Comes after the timers are set, so that the rebuilt tab is drawn from the new waiting times.
    Init(curTabIndex_);
  });
}

void suFriend::OnClickHeartSendButton() {
  const std::vector<int> uids = SelectedUids();
  if (uids.empty()) return;
  auto callbacks = DelegateSet<cs_friend_heart_c>::None();
  // The callback gets its own copy of uids, which leaves the full list for the request below.
  callbacks.SetCompleteDel(StartCoolDowns(uids, &GameFriendInfo::SetFriendNextHeartSendTime, "heart_sent"));
  WWWRequest::Requestfriend_heart(callbacks, uids);
}

void suFriend::OnClickHeartRequestButton() {
  const std::vector<int> uids = SelectedUids();
  if (uids.empty()) return;
  auto callbacks = DelegateSet<cs_friend_heart_demand_c>::None();
  callbacks.SetCompleteDel(StartCoolDowns(uids, &GameFriendInfo::SetFriendNextHeartRequestTime, "heart_asked"));
  WWWRequest::Requestfriend_heart_demand(callbacks, uids);
}

void suFriend::OnClickFBInviteButton() {
  if (!PlatformManager::Instance().IsFacebookLoggedIn()) return;
  PlatformManager::Instance().FBAppRequest(Guarded([this](bool succeeded) {
    const std::vector<std::string>& chosen = PlatformManager::Instance().cashedAppRequestResult;
    // A dialog that failed, or that ended with nobody chosen, records nothing and leaves the tab
    // as it is.
    if (succeeded && !chosen.empty()) RecordInvitations(chosen);
  }));
}

// Invites the friends ticked in inviteControl. An empty selection sends nothing, and a failed send
// leaves the list of known invitations unchanged.
void suFriend::OnClickFriendInviteButton() {
  const auto& picked = inviteControl.SelectedFriendInfoList;
  if (picked.empty()) return;
  const auto onSent = [this](const platform::QZResult& result, const std::vector<std::string>& invited) {
    if (!result.isSuccess()) return;
    std::vector<std::string>& known = *InviteControl::cachedAlreadyInviteToken;
    for (const auto& profile : inviteControl.SelectedFriendInfoList) {
      // Ids are added when absent, so inviting the same friend twice still leaves one entry.
      if (std::ranges::count(known, profile.IdpID) == 0) known.push_back(profile.IdpID);
    }
    RecordInvitations(invited);
  };
  PlatformManager::Instance().SendInviteFacebook(
      std::vector<LumioPlatform::InviteFriendInfo>(picked.begin(), picked.end()), Guarded(onSent));
}

// Tells the server who was invited. If it records them, the reward state is fetched next and the
// tab is redrawn on completion; if not, the tab is redrawn at once. The tracking event goes out
// before either answer is known.
void suFriend::RecordInvitations(const std::vector<std::string>& ids) {
  TrackAttributionEvent("invite_sent");
  NetworkManager::Instance()->InviteFriendFacebook(
      ids, Guarded([this](bool recorded) {
        if (!recorded) return OnClickFriendInviteTab();
        // The count is the server's, and the ladder would otherwise only learn of it at the next login.
        auto callbacks =
            DelegateSet<cs_friend_invite_reward_info_c>::ErrorNDataDel(&UserInfoManager::UpdateInviteReward);
        callbacks.SetCompleteDel(Guarded([this] { OnClickFriendInviteTab(); }));
        WWWRequest::Requestfriend_invite_reward_info(callbacks);
      }));
}

void suFriend::OnClickPlatformLogin() { NetworkManager::Instance()->ConnectPlatform(); }

}  // namespace Tumbleroo::OutGame
