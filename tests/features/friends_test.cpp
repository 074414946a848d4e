/*
 * Tests the friends popup for the two kinds of platform login and for a guest. Each action is
 * checked on both sides: in the client's friend data or on the screen, and in the server's
 * account, where the time of each friend's next heart is kept. Cool-downs are passed by moving the
 * clock, not by changing the data. In the lists Friend1 is index 0 of UidAt and Friend2 is index
 * 1.
 */
#include "features/friends/su_friend.h"
#include "features/social_fixture.h"
#include "startup/platform_manager.h"
#include "startup/userdata/master_lookups.h"

namespace Tumbleroo::OutGame {
namespace {

class FriendsTest : public SocialFixture {
 protected:
  static GameFriendInfo& Friends() { return CurrentUser().GameFriendInfo; }
  // The friend is dereferenced unchecked, so the index must be within the list.
  static int UidAt(int index) { return Friends().GetFriendWithIndex(index)->f_uidx; }
  void SkipCoolDown() {
    // The setting is in hours. The extra second puts the clock past the end rather than on it: one
    // hour becomes 3601 seconds.
    driver().Skip(MasterLookups::Config().heart_send_cool_time * 3600 + 1);
    Settle();
  }
};

TEST_F(FriendsTest, LumioHeartsWaitOutTheirCoolDowns) {
  LogIn("lumio");
  Press("Friends");
  ASSERT_EQ(Screens().PopupKind(), Popup::POP_FriendLumio);
  // Sending and asking follow the same steps, so each row gives the tab, the request, the text on
  // success and the text for trying too soon.
  for (const auto& [tab, page, done, tooSoon] :
       {std::array{"SendTab", "cs_friend_heart", "msg_lumio_02", "msg_lumio_05"},
        {"RequestTab", "cs_friend_heart_demand", "msg_lumio_01", "msg_lumio_03"}}) {
    Press(tab);
    Press("HeartList/Row0/Friend1/Act");
    EXPECT_THAT(Texts(), Contains(Text(done)));
    Press("HeartList/Row0/Friend1/Act");
    Dismiss(tooSoon);
    // The second press was refused by the client, so the server has still seen one request.
    EXPECT_EQ(server().RequestCount(page), 1);
    SkipCoolDown();
    Press("HeartList/Row0/Friend1/Act");
    EXPECT_EQ(server().RequestCount(page), 2);
    // The success text has to fade within three seconds.
    driver().RunSeconds(3);
    EXPECT_THAT(Texts(), Not(Contains(Text(done))));
  }
  EXPECT_GT(Account().friends[UidAt(0)].nextDemandAt, 0);
  // The cool-down belongs to one friend; asking the first must leave the second untouched.
  EXPECT_EQ(Account().friends[UidAt(1)].nextDemandAt, 0);
}

TEST_F(FriendsTest, ALumioInvitationClimbsTheLadderAndCannotBeRepeated) {
  LogIn("lumio");
  Press("Friends");
  Press("InviteList/Row0/Friend1/Act");
  while (Screens().PopupKind() == Popup::POP_ItemGet) Back();
  EXPECT_EQ(TextOf("Invited"), "Friends invited: 1");
  EXPECT_TRUE(Part("Step1/Received").IsActive());
  EXPECT_FALSE(Part("Step2/Received").IsActive());
  Press("InviteList/Row0/Friend1/Act");
  Dismiss("invite_lumio_04");

  // With no invitations left, the refusal comes from this cached number, and the server's count
  // stays at 1.
  LumioPlatform::PlatformManager::Instance().cachedLocalPlayer.remainingInviteCount = 0;
  Press("InviteList/Row0/Friend2/Act");
  Dismiss("invite_lumio_06");
  EXPECT_EQ(Account().lumioInvitations, 1);
}

TEST_F(FriendsTest, FacebookHeartsGoToTheSelectedFriends) {
  LogIn("facebook");
  Press("Friends");
  Press("SendTab");
  // Everyone starts ticked, so this press takes the second friend out, and the hearts go to the
  // first alone.
  Press("Row0/Friend2");
  EXPECT_FALSE(Part("SelectAll/Ticked").IsActive());
  Press("SendHearts");
  EXPECT_FALSE(Friends().IsPossibleToSendHeart(UidAt(0)));
  EXPECT_TRUE(Friends().IsPossibleToSendHeart(UidAt(1)));
  EXPECT_GT(Account().friends[UidAt(0)].nextGiftAt, 0);
  EXPECT_EQ(Account().friends[UidAt(1)].nextGiftAt, 0);

  Press("RequestTab");
  Press("Row0/Friend2");
  EXPECT_TRUE(Part("SelectAll/Ticked").IsActive());
  // Everyone is ticked at this point, so the press clears the whole selection. The request that
  // follows has nobody to go to and must not be sent.
  Press("SelectAll");
  Press("RequestHearts");
  EXPECT_EQ(server().RequestCount("cs_friend_heart_demand"), 0);
  Press("Row0/Friend2");
  Press("RequestHearts");
  EXPECT_FALSE(Friends().IsPossibleToRequestHeart(UidAt(1)));
  EXPECT_EQ(Account().friends[UidAt(0)].nextDemandAt, 0);
  // After the wait the same friend can be asked again.
  SkipCoolDown();
  EXPECT_TRUE(Friends().IsPossibleToRequestHeart(UidAt(1)));
}

TEST_F(FriendsTest, FacebookInvitationsOpenTheLaddersRewards) {
  LogIn("facebook");
  Press("Friends");
  EXPECT_EQ(TextOf("Step2/Notice/Text"), "Invite 2");
  EXPECT_EQ(TextOf("Step1/Goods/Amount"), "X1,000");
  Press("Invite");
  // Read just before the claim, so the difference of 1000 is the reward of the first step alone.
  const int gold = Held(eGoodsType::Gold);
  Press("Step1/Claim");
  EXPECT_EQ(Screens().PopupKind(), Popup::POP_ItemGet);
  Back();
  EXPECT_EQ(TextOf("Step1/Notice/Text"), Text("invite_reward_09"));
  EXPECT_FALSE(Part("Step1/Claim").IsActive());
  EXPECT_EQ(Held(eGoodsType::Gold), gold + 1000);
  EXPECT_EQ(Account().currencies[eGoodsType::Gold], gold + 1000);
}

TEST_F(FriendsTest, OnlyThoseSelectedAreInvitedFromTheInviteList) {
  LogIn("facebook");
  Press("Friends");
  suFriend& screen = Screens().CurPopUpUI_->object().Require<suFriend>();
  screen.OnClickFriendInviteButton();
  // The selection is put in place between two calls of the same handler, and one request in total
  // shows that the first call invited nobody.
  screen.inviteControl.SelectedFriendInfoList = {{"81007", "", "Greta"}};
  screen.OnClickFriendInviteButton();
  Settle();
  EXPECT_EQ(server().RequestCount("cs_friend_invite_add"), 1);
  EXPECT_THAT(*InviteControl::cachedAlreadyInviteToken, testing::ElementsAre("81007"));
  EXPECT_TRUE(Part("Step1/Claim").IsActive());
  EXPECT_FALSE(Part("Step2/Claim").IsActive());
}

TEST_F(FriendsTest, AGuestWhoWantsToAskIsOnlyOfferedTheLink) {
  // Logging in without a platform makes the player a guest.
  LogIn();
  Press("Friends");
  Press("SendTab");
  Press("RequestTab");
  for (const char* hidden : {"SendHearts", "RequestHearts", "List"}) EXPECT_FALSE(Part(hidden).IsActive()) << hidden;
  EXPECT_TRUE(driver().FindPressable("Link"));
}

}  // namespace
}  // namespace Tumbleroo::OutGame
