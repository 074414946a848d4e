/*
 * Supplies the cells, rows, reward steps and alert strip of the Lumio friend popup. A row passes
 * its click handler and consecutive indices to its cells, which hide when given nobody. A cell
 * copies its friend's data, so that a click handler can read it from the cell, and sets its button
 * to cooling down, refused or usable; each frame it checks whether a cool-down is over. The alert
 * strip runs as a routine and takes one message at a time, once InitPos has made it ready.
 */
#include "features/friends/lumio_widgets.h"

#include "engine/scene/register.h"
#include "foundation/define.h"
#include "foundation/storage/save_local_util.h"
#include "foundation/text/string_local_util.h"
#include "startup/userdata/user_info_manager.h"

namespace Tumbleroo::OutGame {
namespace {

using LumioPlatform::PlatformManager;

constexpr Color kUnusableTint{0.5f, 0.5f, 0.5f, 1};

/// Someone whom the platform does not know counts as willing.
bool AcceptsMessages(const friend_list& info) {
  const auto& friends = PlatformManager::Instance().cachedFriendIDPID;
  const auto known = friends.find(info.f_idpid);
  return known == friends.end() || known->second.idpProfile.isAllowedMessage;
}

}  // namespace

REGISTER_COMPONENT(friendLumioRewardItem, FIELDS(receivedGO, goalLB, rewardLB, rewardSP), OPERATIONS(OnClickItem));

void friendLumioRewardItem::Init(const MST_LUMIO_INVITE& row, bool received, Click click) {
  clickDel = std::move(click);
  UpdateItem(received);
  rewardLB->text = Format("+{0}", row.goods_vol);
  rewardSP->sprite = Define::GetGoodsSpriteName(row.goods_type, row.goods_price, row.goods_vol);
  goalLB->text = StringLocalUtil::FormatText("invite_reward_07", row.invite_success);
}

void friendLumioRewardItem::UpdateItem(bool received) {
  IsReceived = received;
  receivedGO->SetActive(IsReceived);
}

void friendLumioRewardItem::OnClickItem() {
  if (!IsReceived && clickDel) clickDel(*this);
}

REGISTER_COMPONENT(friendLumioScrollViewItem, FIELDS(btnLB, sendBtnSP, nameLB, userImage, stageInfoLB),
                   OPERATIONS(OnClickItem));

void friendLumioScrollViewItem::InitInvite(const LumioPlatform::InviteFriendInfo* info) {
  object().SetActive(info && info->lumioprofile);
  if (!info || !info->lumioprofile) return;
  cachedInviteData = *info;
  const platform::QZLumioProfile& profile = *info->lumioprofile;
  nameLB->text = profile.nickname;
  stageInfoLB->text.clear();
  userImage->Show(profile.uuid(), profile.thumbnailImageUrl);

  // The saved value is the Unix time in seconds at which this person may be invited again: 1000
  // saved and 400 now leave 600 to wait. Zero or less means no wait.
  const int64_t wait =
      SaveLocalUtil::GetInt(profile.uuid()) - SaveLocalUtil::DateTimeToUnixTimeSeconds(Time::LocalNow());
  // A cool-down ends in OK, so someone who refuses messages is given none here and shows as
  // Reject.
  const bool waiting = profile.isAllowedMessage && wait > 0;
  ShowButton("btn_70_send", waiting ? UserClock::EndTimeAfter(static_cast<int>(wait)) : 0, profile.isAllowedMessage);
}

void friendLumioScrollViewItem::InitSend(const friend_list* info) {
  if (!ShowFriend(info)) return;
  ShowButton("btn_70_send2", CurrentUser().GameFriendInfo.PossibleToSendHeartTime(info->f_uidx),
             AcceptsMessages(*info));
}

void friendLumioScrollViewItem::InitRequest(const friend_list* info) {
  if (!ShowFriend(info)) return;
  ShowButton("btn_70_recive", CurrentUser().GameFriendInfo.PossibleToRequestHeart(info->f_uidx),
             AcceptsMessages(*info));
  // Has to follow ShowButton, which sets both the type tested here and the sprite replaced.
  if (btnType == FriendBtnType::Reject) sendBtnSP->sprite = "btn_70_send2";
}

bool friendLumioScrollViewItem::ShowFriend(const friend_list* info) {
  object().SetActive(info != nullptr);
  if (!info) return false;
  cachedFriendData = *info;
  nameLB->text = info->fb_name;
  stageInfoLB->text = Format("[6D3923FF]stage [F06522FF]{0}[-]", info->stage_max);
  userImage->Show(info->f_idpid, info->fb_pic_url);
  return true;
}

// A running cool-down comes before a refusal. With a readyAt of 0 there is no cool-down, and only
// the choice between OK and Reject remains.
void friendLumioScrollViewItem::ShowButton(const char* sprite, double readyAt, bool acceptsMessages) {
  sendBtnSP->sprite = sprite;
  endCoolTime = readyAt;
  if (readyAt > Time::RealNow()) return SetButtonType(FriendBtnType::CoolTime);
  SetButtonType(acceptsMessages ? FriendBtnType::OK : FriendBtnType::Reject);
}

void friendLumioScrollViewItem::SetButtonType(FriendBtnType type) {
  btnType = type;
  sendBtnSP->color = type == FriendBtnType::OK ? Color::White() : kUnusableTint;
  if (btnLB) btnLB->color = sendBtnSP->color;
}

void friendLumioScrollViewItem::OnFrame() {
  if (btnType == FriendBtnType::CoolTime && Time::RealNow() >= endCoolTime) SetButtonType(FriendBtnType::OK);
}

void friendLumioScrollViewItem::OnClickItem() {
  if (clickDel) clickDel(*this);
}

REGISTER_COMPONENT(friendLumioScrollViewItemSet, FIELDS(items));

// With 7 friends and three cells, start 6 shows the row and asks for 6, 7 and 8, leaving the fill
// function to deal with those past the end. Start 9 hides the row and leaves its cells as they
// were. A negative start is ruled out first, as cmp_less would count it below any total.
void friendLumioScrollViewItemSet::Fill(int start, size_t total,
                                        const std::function<void(friendLumioScrollViewItem&, int)>& fillCell) {
  cachedindex = start;
  object().SetActive(start >= 0 && std::cmp_less(start, total));
  if (!object().IsActiveSelf()) return;
  for (int index = start; friendLumioScrollViewItem * cell : items) {
    // The row's clickDel must be set before this runs, because the cells take copies here.
    cell->clickDel = clickDel;
    fillCell(*cell, index++);
  }
}

void friendLumioScrollViewItemSet::SetInfoInvite(int start) {
  const auto& friends = PlatformManager::Instance().cachedInviteFriendList;
  Fill(start, friends.size(),
       [&](auto& cell, int i) { cell.InitInvite(i < std::ssize(friends) ? &friends[i] : nullptr); });
}

void friendLumioScrollViewItemSet::SetInfoSend(int start) {
  const GameFriendInfo& friends = CurrentUser().GameFriendInfo;
  Fill(start, friends.GetFriends().size(),
       [&](auto& cell, int i) { cell.InitSend(friends.GetFriendWithIndex(i).get()); });
}

void friendLumioScrollViewItemSet::SetInfoRequest(int start) {
  const GameFriendInfo& friends = CurrentUser().GameFriendInfo;
  Fill(start, friends.GetFriends().size(),
       [&](auto& cell, int i) { cell.InitRequest(friends.GetFriendWithIndex(i).get()); });
}

REGISTER_COMPONENT(popFriendLumioAlert, FIELDS(anim, messageLB, ShowDuration, _openAnimationName, _closeAnimationName),
                   OPERATIONS(EditorShow));

// readyToShow begins as false, so the strip drops messages until this has run. It is also set here
// because a stopped Leave never reaches its last line.
void popFriendLumioAlert::InitPos() {
  StopAllRoutines();
  if (object().IsActive()) anim->Play(_closeAnimationName, 1);
  isShow = false;
  readyToShow = true;
}

void popFriendLumioAlert::ShowAlertStringKey(std::string_view key) {
  ShowAlertMessage(StringLocalUtil::GetStrTable(key));
}

void popFriendLumioAlert::ShowAlertMessage(const std::string& text) {
  if (!object().IsActive() || !readyToShow) return;
  isShow = true;
  readyToShow = false;
  messageLB->text = text;
  StartRoutine(ShowAndLeave());
}

// Stopping ShowAndLeave first keeps it from leaving a second time. Once Leave has started, isShow
// is false and a further Hide does nothing.
void popFriendLumioAlert::Hide() {
  if (!isShow) return;
  StopAllRoutines();
  StartRoutine(Leave());
}

Routine popFriendLumioAlert::ShowAndLeave() {
  anim->Play(_openAnimationName);
  co_await Until([this] { return anim->HasEnded(); });
  co_await Seconds(ShowDuration);
  co_await Leave();
}

// The strip is ready again only after the closing animation, so messages are still dropped while
// it slides out.
Routine popFriendLumioAlert::Leave() {
  isShow = false;
  anim->Play(_closeAnimationName);
  co_await Until([this] { return anim->HasEnded(); });
  readyToShow = true;
}

}  // namespace Tumbleroo::OutGame
