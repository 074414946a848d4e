/*
 * Drives NetworkManager through whole exchanges with a scripted server: connecting, playing a
 * stage and the daily check. Each test first sets the replies of the pages involved, then calls
 * the manager and lets frames run until the traffic has settled. What counts is the forms the
 * server received, the callbacks noted in heard, the popups, and the user data and addresses left
 * behind. The manager, the addresses and the user are reached through static access, so later
 * requests in a test build on what earlier replies stored.
 */
#include "protocol/network_manager.h"

#include "protocol/server_state.h"
#include "scripted_pages.h"

namespace Tumbleroo::OutGame {
namespace {

class Network : public ScriptedPages {
 protected:
  static NetworkManager& network() { return *NetworkManager::Instance(); }
  void Connect() {
    network().RequestServerConnect([this] { heard.push_back("connected"); });
    Settle();
  }
};

TEST_F(Network, TheServerStateSwitchesTheAddressesAndShowsEachNotice) {
  // The null between the two notices has to be skipped without losing the second one.
  Serve("cs_version", R"({"con_url": "http://game/", "ab_down_url": "http://bundles/", "notice_list":
                          [{"msg_type": 1, "msg": "first"}, null, {"msg_type": 2, "msg": "second"}]})");
  Connect();
  EXPECT_EQ(WWWUtil::MakeServerUrl("cs_x"), "http://game/cs_x.php");
  EXPECT_EQ(*WWWUtil::ServerAssetBundleUrl, "http://bundles/");
  EXPECT_TRUE(CurrentUser().noticeInfo_.GetNoticeInfo(2));
  // Notices are shown one at a time, and the connected callback waits until the last is closed, so
  // heard must still be empty at the start of each round.
  for (const char* notice : {"first", "second"}) {
    EXPECT_THAT(heard, IsEmpty());
    EXPECT_EQ(prompts->popup, notice);
    prompts->Close();
    RunFrames();
  }
  EXPECT_THAT(heard, ElementsAre("connected"));

  // The first reply has moved the server address to another host. A second connect sent there
  // would never reach the scripted server, and the count would stay at 1.
  Connect();
  EXPECT_THAT(Sent("cs_version"), testing::SizeIs(2)) << "it always goes to the front host";
}

TEST_F(Network, AUselessServerStateEndsTheGameWithAMessage) {
  // An address that is absent or does not use http gives error01, a reply that is not a JSON
  // object gives 172, and a refusal shows its own code.
  const std::pair<std::string, std::string> cases[] = {
      {R"({"ab_down_url": "b"})", "error01"},
      {R"({"con_url": "a"})", "error01"},
      {R"({"con_url": "file:///etc/", "ab_down_url": "http://b/"})", "error01"},
      {R"({"con_url": "http://a/", "ab_down_url": "file:///"})", "error01"},
      {"null", "172"},
      {"{", "172"},
      {Refusal(990), "990"}};
  for (const auto& [body, popup] : cases) {
    Serve("cs_version", body);
    Connect();
    EXPECT_EQ(prompts->popup, popup) << body;
    prompts->Close();
    // Taking the outcomes out empties the list, so each case has to produce its own quit.
    EXPECT_THAT(std::exchange(prompts->outcomes, {}), ElementsAre("quit"));
  }
  // The replies that carried one usable address must not have changed the server address either.
  EXPECT_EQ(*WWWUtil::ServerUrl, server.Url("/front_server/"));
  EXPECT_THAT(heard, IsEmpty());
  EXPECT_THAT(Sent("cs_check_d"), IsEmpty());
}

TEST_F(Network, TheBundleAddressCanBeAskedForAlone) {
  Serve("cs_string_url", R"({"ab_down_url": "http://bundles/"})");
  queue().AddRequestQueue(std::make_shared<DBPathPacket>());
  Settle();
  EXPECT_THAT(Sent("cs_string_url"), ElementsAre("version=0.1.17&os=0"));
  EXPECT_EQ(*WWWUtil::ServerAssetBundleUrl, "http://bundles/");
}

TEST_F(Network, AStageIsStartedAndItsResultsAreSent) {
  Serve("cs_game_start", R"({"stage_idx": 3, "start_key": "k", "stage_fail": 2})");
  Serve("cs_game_end");
  Serve("cs_push_gift", R"({"mail_box_info": [{"seq": 9}]})");
  network().RequestGameStart(3, {}, DelegateSet<cs_game_start_c>::ErrorNDataDel(&UserInfoManager::SetGameStart));
  Settle();
  EXPECT_EQ(user().cachingLastStageStartData.stage_fail, 2);

  const auto done = [this](const cs_game_end_c&) { heard.push_back("done"); };
  const auto failed = [this](const std::string&) { heard.push_back("failed"); };
  // Stage 4 was never started, so this call fails at once and sends nothing. That is why failed is
  // heard first and the server receives only two forms. The next call names stage 3, the one whose
  // start_key the server handed out.
  network().RequestGameSuccess(900, 2, 4, 1, 5, done, failed);
  network().RequestGameSuccess(900, 2, 3, 1, 5, done, failed);
  // A lost stage is sent with clear_flag 2 and with score, grade and turns at 0. The list of
  // remaining missions travels as JSON text.
  network().RequestGameFail(3, ServerDefine::Abandoned, done, failed, {{2, 8, 0}});
  Settle();

  EXPECT_THAT(heard, ElementsAre("failed", "done", "done"));
  EXPECT_THAT(Sent("cs_game_end"),
              ElementsAre("ukey=424242&uid=7&stage_idx=3&start_key=k&clear_flag=1&score=900&grade=2"
                          "&quest_block_info=null&special_char_drop=1&remain_turn=5&fail_remain_mission=null",
                          "ukey=424242&uid=7&stage_idx=3&start_key=k&clear_flag=2&score=0&grade=0"
                          "&quest_block_info=null&special_char_drop=0&remain_turn=0&fail_remain_mission=" +
                              UrlEncode(R"([{"ekind":2,"remain_cnt":8,"remain_hp":0}])")));
  EXPECT_THAT(Sent("cs_check_e"), ElementsAre(HasSubstr("code=Stage3_Clear")));
  EXPECT_THAT(user().AllSpecialGetStageIdList(), ElementsAre(3));
  // Nothing here asks for cs_push_gift directly; its mail arrives as a consequence of the requests
  // above.
  EXPECT_THAT(user().MailInfo().giftMailKeyList(), ElementsAre(9));
}

TEST_F(Network, TheDailyCheckRunsOnceInTheFirstMinuteOfADay) {
  Serve("cs_attendance_event_info", Refusal(1));
  Serve("cs_daily_attendance", R"({"type": 1})");
  // Returns the number of requests since the test began, not since the last call, so an unchanged
  // number means that nothing was sent.
  const auto checkAt = [this](DateTime::Fields time) {
    Time::UseVirtualCalendar(DateTime::FromFields(time));
    network().CheckAndRequestDailyPacket();
    RunSeconds(1);
    return Sent("cs_daily_attendance").size();
  };
  // 00:01:00 is already past the first minute. On the next day 00:00:30 is within it and sends one
  // request, and 00:00:50 on that same day sends no more.
  EXPECT_EQ(checkAt({2030, 6, 2, 0, 1, 0}), 0u);
  EXPECT_EQ(checkAt({2030, 6, 3, 0, 0, 30}), 1u);
  EXPECT_EQ(checkAt({2030, 6, 3, 0, 0, 50}), 1u);
  EXPECT_TRUE(CurrentUser().loginRewardInfo_.recievedInfo_);
}

}  // namespace
}  // namespace Tumbleroo::OutGame
