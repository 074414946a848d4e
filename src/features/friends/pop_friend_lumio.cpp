/*
 * Runs the three tabs of the Lumio friend popup: inviting, sending hearts and asking for them.
 * Choosing a tab switches the views and gives a scroll list a function that fills each row and
 * routes its clicks to the tab's handler. The handler checks the cell's button state and sends the
 * request, and the answer refreshes the list whether or not it succeeded. Inviting also draws the
 * reward ladder and saves when the person can next be invited, which the cells read back when they
 * are filled. The two heart tabs share one list.
 */
#include "features/friends/pop_friend_lumio.h"

#include "engine/scene/register.h"
#include "features/notice_popups.h"
#include "foundation/storage/save_local_util.h"
#include "masterdata/data_manager.h"
#include "protocol/network_manager.h"
#include "startup/outside_services.h"
#include "startup/userdata/user_info_manager.h"

namespace Tumbleroo::OutGame {
namespace {

using LumioPlatform::PlatformManager;

constexpr int kDaysBetweenInvitations = 30;
constexpr int kPreviewRows = 1000;

// Rounds up, so 7 friends take (7 + 2) / 3 = 3 rows, 6 take 2 and none take 0.
int RowsFor(size_t friends) {
  constexpr int kCells = friendLumioScrollViewItemSet::kCells;
  return (static_cast<int>(friends) + kCells - 1) / kCells;
}

/// When it is not, the player is told why.
bool IsUsable(const friendLumioScrollViewItem& cell, const char* coolTimeKey, const char* rejectKey) {
  using enum friendLumioScrollViewItem::FriendBtnType;
  if (cell.btnType == OK) return true;
  NoticePopups::Show(cell.btnType == CoolTime ? coolTimeKey : cell.btnType == Reject ? rejectKey : "title_13");
  return false;
}

}  // namespace

REGISTER_COMPONENT(popFriendLumio,
                   FIELDS(tabSelector, inviteView, friendView, emptyView, linkOffer, rewardItems, inviteScrollView,
                          sendScrollView, inviteCountLB, alert),
                   OPERATIONS(OnClickFriendInviteTab, OnClickHeartSendTab, OnClickHeartRequestTab, OnClickPlatformLogin,
                              EditorShow, EditorShowSend, EditorTest));

void popFriendLumio::OnOpened(UIOption option) {
  // Read before the option is moved into the base class. An option of another kind, or none,
  // leaves the last tabs option in place.
  if (const auto tabs = OptionAs<FriendUIOpenOption>(option)) cachedUIData = tabs;
  Base::OnOpened(std::move(option));
  alert->InitPos();
  InitUI();
}

void popFriendLumio::InitUI() {
  // Until some opening has brought a tabs option, no tab is selected and the empty view is shown.
  emptyView->SetActive(!cachedUIData);
  if (!cachedUIData) return;
  switch (cachedUIData->startTabType_) {
    case FriendTabIndex::FriendInvite: return OnClickFriendInviteTab();
    case FriendTabIndex::HeartSend: return OnClickHeartSendTab();
    case FriendTabIndex::HeartRequest: return OnClickHeartRequestTab();
  }
}

void popFriendLumio::SelectTab(FriendTabIndex tab) {
  curTabIndex = tab;
  tabSelector->SelectTab(static_cast<int>(tab));
  emptyView->SetActive(false);
  inviteView->SetActive(tab == FriendTabIndex::FriendInvite);
  friendView->SetActive(tab != FriendTabIndex::FriendInvite);
  linkOffer->SetActive(!PlatformManager::Instance().IsSocialAccountType());
}

void popFriendLumio::OnClickFriendInviteTab() {
  SelectTab(FriendTabIndex::FriendInvite);
  // The count and the ladder need no answer from the platform, so they are drawn at once; the list
  // follows when loading ends, from whatever is cached then.
  ShowInvitations();
  PlatformManager::Instance().LoadInvitableFriendLumio(Guarded([this](const LumioPlatform::PlatformResultBase&) {
    ShowList(*inviteScrollView, PlatformManager::Instance().cachedInviteFriendList.size(), &Row::SetInfoInvite,
             &popFriendLumio::OnCallbackClickInviteItem);
  }));
}

void popFriendLumio::OnClickHeartSendTab() {
  SelectTab(FriendTabIndex::HeartSend);
  ShowList(*sendScrollView, CurrentUser().GameFriendInfo.GetFriends().size(), &Row::SetInfoSend,
           &popFriendLumio::OnCallbackClickSendItem);
}

void popFriendLumio::OnClickHeartRequestTab() {
  SelectTab(FriendTabIndex::HeartRequest);
  ShowList(*sendScrollView, CurrentUser().GameFriendInfo.GetFriends().size(), &Row::SetInfoRequest,
           &popFriendLumio::OnCallbackClickRequestItem);
}

void popFriendLumio::ShowList(InfiniteScrollViewControl& list, size_t friends, void (Row::*fill)(int),
                              void (popFriendLumio::*onClick)(Cell&)) {
  const auto fillRow = [=, this](Object& object, int index) {
    Row& row = object.Require<Row>();
    // Set before the fill, because the row hands it on to its cells there. Row 2 starts at friend
    // 2 * 3 = 6.
    row.clickDel = [=, this](IListItem& item) { (this->*onClick)(dynamic_cast<Cell&>(item)); };
    (row.*fill)(index * Row::kCells);
  };
  list.Init(fillRow, RowsFor(friends));
}

// With steps at 5, 10 and 20 and a lastStep of 10, the first two are drawn, the third keeps its
// earlier contents and the result is true. An empty lastStep equals no step, so every step with a
// slot is drawn and the result is false. Steps beyond the slots are still compared.
bool popFriendLumio::ShowInvitations(std::optional<int> lastStep) {
  const int count = UserInfoManager::Instance()->Lumioinvitecount;
  inviteCountLB->text = StringLocalUtil::FormatText("invite_lumio_02", count);
  const std::vector<MST_LUMIO_INVITE> steps = DataManager::GetMST_LUMIO_INVITEs();
  for (size_t i = 0; i < rewardItems.size(); ++i) rewardItems[i]->object().SetActive(i < steps.size());
  for (size_t i = 0; i < steps.size(); ++i) {
    if (i < rewardItems.size()) {
      rewardItems[i]->Init(steps[i], count >= steps[i].invite_success,
                           std::bind_front(&popFriendLumio::OnCallbackClickRewardItem, this));
    }
    if (steps[i].invite_success == lastStep) return true;
  }
  return false;
}

void popFriendLumio::OnCallbackClickInviteItem(Cell& cell) {
  // The player's own quota is checked before the friend's button state, so when it is used up,
  // that is the notice shown.
  if (PlatformManager::Instance().cachedLocalPlayer.remainingInviteCount <= 0)
    return NoticePopups::Show("invite_lumio_06");
  const auto& profile = cell.cachedInviteData.lumioprofile;
  if (!profile || !IsUsable(cell, "invite_lumio_04", "invite_lumio_05")) return;
  // The cell may be showing somebody else by the time the answer comes.
  const auto end = [this, uuid = profile->uuid()](bool success) {
    if (success) OnInvited(uuid);
    inviteScrollView->RefreshData(RowsFor(PlatformManager::Instance().cachedInviteFriendList.size()));
  };
  NetworkManager::Instance()->InviteFriend({cell.cachedInviteData}, Guarded(end));
}

void popFriendLumio::OnInvited(const std::string& uuid) {
  TrackAttributionEvent("invite_sent");
  const DateTime nextInvitation = Time::LocalNow().AddDays(kDaysBetweenInvitations);
  // Saved before the list is refreshed, so that the refilled cell finds it. Thirty days are
  // 2,592,000 seconds, which InitInvite then sees as the remaining wait.
  SaveLocalUtil::SaveValue(uuid, static_cast<int>(SaveLocalUtil::DateTimeToUnixTimeSeconds(nextInvitation)));
  // On a step of the ladder, the popup of its reward is confirmation enough.
  if (!ShowInvitations(UserInfoManager::Instance()->Lumioinvitecount)) alert->ShowAlertStringKey("invite_lumio_03");
}

void popFriendLumio::OnCallbackClickSendItem(Cell& cell) {
  if (!IsUsable(cell, "msg_lumio_05", "msg_lumio_06")) return;
  NetworkManager::Instance()->SendHeart({cell.cachedFriendData}, AfterHeart("heart_sent", "msg_lumio_02"));
}

void popFriendLumio::OnCallbackClickRequestItem(Cell& cell) {
  if (!IsUsable(cell, "msg_lumio_03", "msg_lumio_04")) return;
  NetworkManager::Instance()->RequestHeart({cell.cachedFriendData}, AfterHeart("heart_asked", "msg_lumio_01"));
}

// The callback captures the two pointers and not their text, so both must outlive the request, as
// string literals do.
std::function<void(bool)> popFriendLumio::AfterHeart(const char* event, const char* alertKey) {
  return Guarded([=, this](bool success) {
    if (success) {
      TrackAttributionEvent(event);
      alert->ShowAlertStringKey(alertKey);
    }
    sendScrollView->RefreshData(RowsFor(CurrentUser().GameFriendInfo.GetFriends().size()));
  });
}

void popFriendLumio::OnClickPlatformLogin() { NetworkManager::Instance()->ConnectPlatform(); }

void popFriendLumio::EditorShow() {
  SelectTab(FriendTabIndex::FriendInvite);
  const auto numberCells = [](Object& row, int index) {
    for (int number = index * Row::kCells; Cell * cell : row.Require<Row>().items) {
      cell->object().SetActive(true);
      cell->nameLB->text = std::to_string(number++);
      // Clears a handler left by an earlier fill, so a tap on a numbered cell does nothing.
      cell->clickDel = nullptr;
    }
  };
  inviteScrollView->Init(numberCells, kPreviewRows);
}

void popFriendLumio::EditorShowSend() {
  // Goes through OnOpened, so the heart tab also becomes the one that a later opening without an
  // option uses.
  const auto option = std::make_shared<FriendUIOpenOption>();
  option->startTabType_ = FriendTabIndex::HeartSend;
  OnOpened(option);
}

void popFriendLumio::EditorTest() { Log::Info("{0}", SaveLocalUtil::DateTimeToUnixTimeSeconds(Time::LocalNow())); }

}  // namespace Tumbleroo::OutGame
