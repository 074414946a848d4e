/*
 * Draws the ladder of Facebook invitation rewards and claims its steps. The list pairs its slots
 * with the master data rows and the server's record by position, and each slot picks its own look
 * from whether it was taken and how many invitations succeeded. A tap goes from the slot to the
 * list, which sends the claim. The reply updates the player's goods and characters, redraws the
 * slot as taken and then requests the ladder again, with the popup of what was won as that
 * request's completion.
 */
#include "features/friends/invite_rewards.h"

#include "engine/scene/register.h"
#include "foundation/text/string_local_util.h"
#include "masterdata/data_manager.h"
#include "protocol/www_request.h"
#include "screens/outgame_ui_manager.h"
#include "startup/platform_manager.h"
#include "startup/userdata/user_info_manager.h"

namespace Tumbleroo::OutGame {
namespace {

using Ladder = cs_friend_invite_reward_info_c;

/// Where the server's record keeps each step.
struct StepFields {
  // Pointers to members let the list read step i in a loop, although the record has separately
  // named fields for each step.
  std::string Ladder::* friendId;
  int Ladder::* takenAt;
};
constexpr StepFields kSteps[] = {{&Ladder::f_fb_id_1, &Ladder::get_time_1},
                                 {&Ladder::f_fb_id_2, &Ladder::get_time_2},
                                 {&Ladder::f_fb_id_3, &Ladder::get_time_3},
                                 {&Ladder::f_fb_id_4, &Ladder::get_time_4},
                                 {&Ladder::f_fb_id_5, &Ladder::get_time_5}};

// The popup waits for the ladder request to complete. The reward is captured by copy because the
// caller's reference need not last that long.
void RefreshLadderAndPresent(const cs_friend_invite_reward_c& reward) {
  auto callbacks = DelegateSet<Ladder>::ErrorNDataDel(&UserInfoManager::UpdateInviteReward);
  callbacks.SetCompleteDel([reward] {
    Screens().CheckAllTypesRewardAndShowGetPopup(reward.get_goods_info, {}, reward.char_info, nullptr,
                                                 /*isSpecialCharacter=*/true);
  });
  WWWRequest::Requestfriend_invite_reward_info(callbacks);
}

}  // namespace

REGISTER_COMPONENT(uFriendInviteRewardContent,
                   FIELDS(friendPicture_, goodsIcon_, goodsCount_, recieveButton_, noticeObj_, noticeText_),
                   OPERATIONS(OnClickInviteRewardButton));

void uFriendInviteRewardContent::Init(uFriendInviteRewardList& list, const MST_INVITE_REWARD& row, bool received,
                                      std::string friendFbid) {
  inviteRewardListController_ = &list;
  rewardTableInfo_ = row;
  friendFbid_ = std::move(friendFbid);
  UpdateInfo(received);
}

// With 3 successful invitations, a step that needs 5 shows its goods and a notice naming 5; at 5
// the claim button takes the notice's place. A taken step shows the friend's picture whatever the
// count.
void uFriendInviteRewardContent::UpdateInfo(bool received) {
  const MST_INVITE_REWARD& row = rewardTableInfo_;
  const bool claimable = !received && CurrentUser().GameFriendInfo.inviterewardinfo.amount >= row.invite_success;
  goodsIcon_->object().SetActive(!received);
  friendPicture_->object().SetActive(received);
  recieveButton_->SetActive(claimable);
  noticeObj_->SetActive(!claimable);

  if (received) {
    const auto& friends = LumioPlatform::PlatformManager::Instance().cachedFriendIDPID;
    const auto known = friends.find(friendFbid_);
    friendPicture_->Show(known == friends.end() ? "" : known->second.idpProfile.idpUserId, /*url=*/"");
    noticeText_->text = StringLocalUtil::GetStrTable("invite_reward_09");
    return;
  }
  goodsIcon_->Init(row.goods_type, row.goods_price, row.goods_vol);
  goodsCount_->text = Format("X{0:N0}", row.goods_vol);
  noticeText_->text = claimable ? StringLocalUtil::GetStrTable("invite_reward_08")
                                : StringLocalUtil::FormatText("invite_reward_07", row.invite_success);
}

void uFriendInviteRewardContent::OnClickInviteRewardButton() {
  if (inviteRewardListController_) inviteRewardListController_->OnClickInviteRewardButton(*this);
}

REGISTER_COMPONENT(uFriendInviteRewardList, FIELDS(contentList_));

void uFriendInviteRewardList::Init() {
  const std::vector<MST_INVITE_REWARD> rows = DataManager::GetMST_INVITE_REWARDs();
  const Ladder& ladder = CurrentUser().GameFriendInfo.inviterewardinfo;
  for (size_t i = 0; i < contentList_.size(); ++i) {
    contentList_[i]->object().SetActive(i < rows.size());
    if (i >= rows.size()) continue;
    // The table has five entries. A sixth slot (i = 5) counts as unrecorded, so it does not read
    // past the table and is drawn as not taken.
    const bool recorded = i < std::size(kSteps);
    contentList_[i]->Init(*this, rows[i], recorded && ladder.*kSteps[i].takenAt != 0,
                          recorded ? ladder.*kSteps[i].friendId : "");
  }
}

void uFriendInviteRewardList::OnClickInviteRewardButton(uFriendInviteRewardContent& content) {
  const auto onClaimed = [&content](const cs_friend_invite_reward_c& reply) {
    UserInfoManager::Instance()->UpdateGoods(reply.final_goods_info);
    UserInfoManager::Instance()->UpdateCharacterInfos(reply.char_info);
    // Needs no new ladder, since the slot kept its row and friend id from Init.
    content.UpdateInfo(true);
    RefreshLadderAndPresent(reply);
  };
  WWWRequest::Requestfriend_invite_reward(
      DelegateSet<cs_friend_invite_reward_c>::ErrorNDataDel(content.Guarded(onClaimed)), content.RewardTableInfo_().id);
}

}  // namespace Tumbleroo::OutGame
