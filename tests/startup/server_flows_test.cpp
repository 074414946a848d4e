/*
 * Plays the exchanges with the server that go beyond a plain login: a stage over a bad connection,
 * linking and withdrawing an account, hearts, invitations and mail. A test logs in, starts a flow
 * on the network manager while the platform or the server refuses, loses or falsifies a part of
 * it, and then looks at the popups, the user data and the server's own account. Outcomes reported
 * through Noted pile up over the whole test.
 */
#include "login_fixture.h"
#include "protocol/www_request.h"

namespace Tumbleroo::OutGame {
namespace {

using namespace std::chrono_literals;

class ServerFlows : public LoginFixture {
 protected:
  NetworkManager::Outcome Noted() {
    return [this](bool wentThrough) { answers.push_back(wentThrough); };
  }
  // The count is a total since the start of the test: after AwaitAnswers(2), AwaitAnswers(4) waits
  // for two more.
  void AwaitAnswers(size_t count) {
    ASSERT_TRUE(RunUntil([this, count] { return answers.size() == count; }));
  }
  void AwaitRestart() {
    ASSERT_TRUE(RunUntil([this] { return !prompts->outcomes.empty(); }));
    EXPECT_THAT(prompts->outcomes, ElementsAre("restart"));
  }

  std::vector<bool> answers;
};

TEST_F(ServerFlows, ALostReplyIsFetchedAgainWithoutChargingOrRewardingTwice) {
  server.ArrangeNewAccounts([](Server::Player& player) { player.UseCharacter(201101); });
  LogIn();
  const Server::Account before = Account();

  server.InjectFault({"cs_game_start", Fault::Kind::StallReply});
  // With one second of patience the client soon gives up on the stalled reply. The patience is
  // raised again before the second try, so that this one is not cut off as well.
  transferPatience = 1s;
  network().RequestGameStart(1, {}, DelegateSet<cs_game_start_c>::ErrorNDataDel(&UserInfoManager::SetGameStart));
  EXPECT_EQ(OutcomeOfPopup("error02"), "");
  transferPatience = 10s;
  Settle();
  EXPECT_EQ(server.RequestCount("cs_game_start"), 2);
  // Two requests cost one heart: from 5 hearts 4 remain, not 3.
  EXPECT_EQ(Account().currencies[eGoodsType::Heart], before.currencies.at(eGoodsType::Heart) - 1);

  server.InjectFault({.target = "cs_game_end", .kind = Fault::Kind::LoseReply, .times = 2});
  network().RequestGameSuccess(
      5000, 3, 1, 0, 2, [](const auto& reply) { user().OnStageSuccess(1, 3, reply); }, nullptr);
  EXPECT_EQ(OutcomeOfPopup("error02"), "");
  // The server has carried out the first request although its reply was lost, so this account
  // already holds the reward. The two later sends must leave it unchanged.
  const Server::Account afterFirstSend = Account();
  EXPECT_EQ(afterFirstSend.stageMax, 2);
  EXPECT_EQ(OutcomeOfPopup("error02"), "");
  Settle();

  EXPECT_EQ(server.RequestCount("cs_game_end"), 3);
  EXPECT_EQ(Account().currencies, afterFirstSend.currencies);
  EXPECT_EQ(Account().characters.at(0).exp, afterFirstSend.characters.at(0).exp);
  EXPECT_EQ(CurrentUser().stageInfo_.lastOpenedStageID_, 2);
  // The client has seen only the last of the three replies and must still end up with the server's
  // counts.
  for (const auto& [type, count] : Account().currencies) EXPECT_EQ(CurrentUser().goodsInfo.GetGoodsCount(type), count);
}

TEST_F(ServerFlows, ALinkedGuestKeepsTheAccount) {
  LogIn();
  const int uid = user().uid;
  Refuse("Connect", QZResultCode::AlreadyUsedIDPAccount);
  network().ConnectPlatform();
  EXPECT_EQ(OutcomeOfPopup("login05"), "");
  network().ConnectPlatform();
  AwaitRestart();

  NextRun();
  LogIn(Provider::Facebook);
  // The guest's uid is found again through Facebook, so the link moved no data to a new account. A
  // linked account cannot be linked again, hence popup 20 below.
  EXPECT_EQ(user().uid, uid);
  network().ConnectPlatform();
  EXPECT_EQ(OutcomeOfPopup("20"), "");
}

TEST_F(ServerFlows, ARefusedLinkWaitsForItsPopup) {
  struct Case {
    int status;
    std::string popup, outcome;
    int storedUid;
  };
  // The reply names uid 77 in both cases: status 1 keeps it for the restart, while status 3 leaves
  // no id behind.
  for (const Case& c : {Case{1, "461", "restart", 77}, Case{3, "463", "quit", 0}}) {
    // Each case needs a fresh guest. The platform's memory and the saved values must go before
    // NextRun, or the new run would start with the account of the case before.
    std::filesystem::remove_all(home.path() / "platform");
    SaveLocalUtil::DeleteAllKey();
    NextRun();
    LogIn();
    server.InjectFault(
        {"cs_lumio_idp_change", Fault::Kind::Lie, Format(R"({{"uid": 77, "idpstatus": {0}}})", c.status)});
    network().ConnectPlatform();
    EXPECT_EQ(OutcomeOfPopup(c.popup), c.outcome);
    EXPECT_EQ(SaveLocalUtil::GetInt(SaveLocalUtil::UID), c.storedUid);
  }
}

TEST_F(ServerFlows, AWithdrawalCanBeCancelledAtTheNextLogin) {
  LogIn();
  network().Unregister();
  AwaitRestart();
  EXPECT_FALSE(Platform().IsIDPLogin);

  // The withdrawal stays pending over the next three logins: the player first declines to cancel
  // it, then cancels but gets an unexpected status from the server, and at last cancels with
  // success.
  NextRun();
  StartLogin();
  prompts->Decline();
  AwaitRestart();

  NextRun();
  server.InjectFault({"cs_lumio_withdraw_cancel", Fault::Kind::Lie, R"({"idpstatus": 2})"});
  StartLogin();
  EXPECT_EQ(OutcomeOfPopup("setting_19_delete_cancel"), "");
  EXPECT_EQ(OutcomeOfPopup("error01"), "restart");

  NextRun();
  StartLogin();
  prompts->Close();
  Continue();
  EXPECT_TRUE(loggedIn);
  // Zero means that no withdrawal is pending any more.
  EXPECT_EQ(Account().withdrawsAt, 0);
}

TEST_F(ServerFlows, AHeartReachesTheServerOnlyAfterThePlatformsMessage) {
  LogIn(Provider::Lumio);
  GameFriendInfo& friends = user().GameFriend();
  // These are copies, so they stay valid and unchanged whatever the flows below do to the lists.
  const friend_list platformFriend = friends.GameFriendList.at(0), randomFriend = friends.RandomFriendList.at(0);

  Refuse("SendNewGameMessage", QZResultCode::MessageSettingDisabled);
  network().SendHeart({platformFriend}, Noted());
  EXPECT_EQ(OutcomeOfPopup("msg_lumio_06"), "");
  EXPECT_EQ(server.RequestCount("cs_friend_heart"), 0);

  // One call gives one outcome for the whole list. Only the platform friend's heart counts as sent
  // here, and the random friend can still be sent one.
  network().SendHeart({platformFriend, randomFriend}, Noted());
  AwaitAnswers(2);
  EXPECT_FALSE(friends.IsPossibleToSendHeart(platformFriend.f_uidx));
  EXPECT_TRUE(friends.IsPossibleToSendHeart(randomFriend.f_uidx));

  network().SendHeart({randomFriend}, Noted());
  network().RequestHeart({randomFriend}, Noted());
  AwaitAnswers(4);
  EXPECT_THAT(answers, ElementsAre(false, true, false, true));
  EXPECT_FALSE(friends.IsPossibleToSendHeart(randomFriend.f_uidx));
  EXPECT_FALSE(friends.IsPossibleToRequestHeart(randomFriend.f_uidx));
}

TEST_F(ServerFlows, AnInvitationIsCountedAndARefusedFriendHeldBack) {
  LogIn(Provider::Lumio);
  Platform().LoadInvitableFriendLumio(nullptr);
  ASSERT_TRUE(RunUntil([] { return !Platform().cachedInviteFriendList.empty(); }));
  const auto invitable = Platform().cachedInviteFriendList;

  Refuse("SendNewInviteMessage", QZResultCode::ExceedMonthlyUsage);
  network().InviteFriend(invitable, Noted());
  AwaitAnswers(1);
  prompts->Close();
  // The refused friend is held back for 30 days: the end of that time is saved as Unix seconds
  // under the friend's own uuid.
  EXPECT_EQ(SaveLocalUtil::GetInt(invitable[0].lumioprofile->uuid()), Time::UtcNow().AddDays(30).ToUnix());

  // The two gifts go different ways: 902 is shown in the popup, 901 lands in the list of gift
  // mails.
  server.InjectFault({"cs_friend_invite_lumio", Fault::Kind::Lie,
                      R"({"mail_box_info": [{"seq": 901, "goods_type": 4}, {"seq": 902, "goods_type": 2}]})"});
  network().InviteFriend(invitable, Noted());
  AwaitAnswers(2);
  EXPECT_THAT(answers, ElementsAre(false, true));
  EXPECT_EQ(user().Lumioinvitecount, 1);
  EXPECT_EQ(prompts->popup, "gift 902");
  EXPECT_THAT(user().MailInfo().giftMailKeyList(), Contains(901));
}

TEST_F(ServerFlows, MailFromAFormerFriendComesFromTheDefaultCharacter) {
  LogIn(Provider::Lumio);
  const friend_list& sender = user().GameFriend().GameFriendList.at(0);
  EXPECT_EQ(MailInfo({.f_uidx = sender.f_uidx}).idpid, sender.f_idpid);
  const MailInfo orphan({.nick = "Gone", .f_uidx = 9999});
  // No friend has the uid 9999, so the mail loses both its sender's uid and the nick it came with.
  EXPECT_EQ(orphan.fuidx(), 0);
  EXPECT_NE(orphan.recievedInfo_.nick, "Gone");
}

}  // namespace
}  // namespace Tumbleroo::OutGame
