/*
 * Drives the login from the platform sign-in to the loaded user data against the fixture's server,
 * and checks which steps run, how often a page is asked for and what the player meets when a step
 * fails. Faults are planted before the login starts, popups are answered through the prompts, and
 * NextRun stands between two starts of the game that meet the same server. The last two tests
 * leave the login out and step a SequenceWrapper by hand.
 */
#include "engine/io/bundle.h"
#include "engine/io/files.h"
#include "foundation/resources/asset_bundle_manager.h"
#include "foundation/text/string_local_util.h"
#include "login_fixture.h"
#include "protocol/www_manager.h"
#include "startup/userdata/master_lookups.h"

namespace Tumbleroo::OutGame {
namespace {

using enum SequenceType;
using Login = LoginFixture;

// The page answers with this body in place of its own for the given number of requests;
// Fault::kAlways sets no such limit.
Fault Lie(std::string page, std::string body, int times = 1) {
  return {std::move(page), Fault::Kind::Lie, std::move(body), times};
}

TEST_F(Login, RunsItsStepsAndASecondStartFindsTheSameAccount) {
  LogIn();
  // The comparison is made without these two steps, so it holds whether or not they ran and
  // however often.
  std::erase_if(endedSteps, [](const std::string& step) { return step == "DATAPATCH" || step == "DATALOAD"; });
  EXPECT_EQ(Join(endedSteps, " "),
            "SERVERSTATE DATAPATCHCHECK JOINCHECK SETTING PLATFORMFRIEND GAMEFRIEND CHARACTERINFO CHARACTERPIECE "
            "QUESTINFO ITEMINFO STAGEINFO MAILINFO CHECKPUSH OPENEVENT ETCINFO TUTORIAL IMAGENOTICE MONTHLYINFO "
            "CHARACTERPACKAGE GAMEDATALOAD END");
  EXPECT_TRUE(AssetBundleManager::GetAssetBundle("db"));
  EXPECT_EQ(user().SelectCharIDX, 0);
  EXPECT_EQ(CurrentUser().goodsInfo.GetGoodsCount(eGoodsType::Heart), 5);
  EXPECT_EQ(server.RequestCount("cs_stage_info"), 1);
  EXPECT_EQ(server.RequestCount("cs_friend_list"), 0);
  const int uid = user().uid;

  // The server's account changes between the runs, so the character expected below can come only
  // from the second login's replies, not from anything the first one left behind.
  server.Arrange(uid, [](Server::Player& player) {
    player.OpenUpTo(45);
    player.UseCharacter(201101);
  });
  NextRun();
  LogIn();
  EXPECT_THAT(server.PlayerUids(), ElementsAre(uid));
  EXPECT_EQ(user().uid, uid);
  EXPECT_EQ(user().SelectCharMIDX, 201101);
  EXPECT_THAT(CurrentUser().stageInfo_.chapterIdList_RecievedByServer, ElementsAre(2, 3));
  // Two logins leave the stored count at 1, so it must not be read as the number of starts.
  EXPECT_EQ(SaveLocalUtil::GetInt(SaveLocalUtil::AppExecutionCountSaveKey), 1);
  EXPECT_THAT(server.Reports(), IsEmpty());
}

// Each step's request goes out in the frame in which the step starts: a frame that ends with a request queued and
// none in flight adds a frame to every request's tick.
TEST_F(Login, NoRequestWaitsInTheQueueForTheNextFrame) {
  bool answered = false;
  // The platform sign-in is finished first, so that the frames examined below belong to the server
  // login alone.
  Platform().Login(Provider::Guest, [&answered](const auto&) { answered = true; });
  ASSERT_TRUE(RunUntil([&answered] { return answered; }));
  NetworkManager::StartServerLogin([this] { loggedIn = true; }, nullptr, nullptr);
  std::vector<int64_t> idleFrames;
  // The limit of 3600 frames turns a login that hangs into a failed assertion instead of an
  // endless loop.
  for (int frame = 0; frame < 3600 && !loggedIn; ++frame) {
    RunFrames();
    const WWWManager& queue = *WWWManager::Instance();
    // Not in flight and yet not idle means that a request is waiting in the queue. The frame
    // numbers are kept so that a failure shows where the time was lost.
    if (!queue.IsRequest() && !queue.IsIdle()) idleFrames.push_back(Time::FrameCount());
  }
  ASSERT_TRUE(loggedIn);
  EXPECT_THAT(idleFrames, IsEmpty());
}

TEST_F(Login, StaysOnARefusedStepAndRunsItAgainWhenThePopupIsClosed) {
  // The rows must stand in the order in which the login asks for the pages, because the loop below
  // expects one popup per row. GAMEFRIEND has two rows since it asks for two pages: it is refused
  // at the first, runs again, and is then refused at the second.
  const std::pair<std::string, SequenceType> pages[] = {
      {"cs_version", SERVERSTATE},   {"cs_lumio_login", JOINCHECK},       {"cs_settings_info", SETTING},
      {"cs_friend_add", GAMEFRIEND}, {"cs_random_friend", GAMEFRIEND},    {"cs_stage_info", STAGEINFO},
      {"cs_push_gift", CHECKPUSH},   {"cs_lumio_reservation", OPENEVENT}, {"cs_monthly_info", MONTHLYINFO}};
  for (const auto& [page, step] : pages) server.InjectFault(Fault::ErrorCode(page, 980));
  server.InjectFault(Lie("cs_package_character_info", "null"));

  StartLogin(Provider::Lumio);
  for (const auto& [page, step] : pages) {
    // OPENEVENT shows a text of its own where the other steps show the number.
    ASSERT_EQ(prompts->popup, step == OPENEVENT ? "ERROR_DB" : "980") << page;
    // The popup stays open for a second, to show that the sequence does not move on until the
    // player closes it.
    RunSeconds(1);
    EXPECT_EQ(NetworkManager::CurrentSequence()->type(), step) << page;
    prompts->Close();
    Continue();
  }
  // The body null comes up as popup 2. An empty outcome means that closing the popup neither
  // restarts nor quits the game, so the login can go on from there.
  EXPECT_EQ(OutcomeOfPopup("2"), "");
  Continue();
  EXPECT_TRUE(loggedIn);
}

TEST_F(Login, QuitsAfterAFatalError) {
  server.InjectFault(Fault::ErrorCode("cs_char_info", 6));
  StartLogin();
  EXPECT_EQ(OutcomeOfPopup("6"), "quit");
  // Leaves time for a repeated request to show up in the count, which has to stay at 1.
  RunSeconds(1);
  EXPECT_EQ(server.RequestCount("cs_char_info"), 1);
}

// Each round of tries ends in the popup, and only the player starts the next.
TEST_F(Login, OffersToReadTheManifestAgainAfterItsTries) {
  constexpr int kTries = BundleRequest::kTries;
  // Together the two faults spoil 2 * kTries requests, which is two full rounds: an HTTP error and
  // an unreadable body both have to count as failed tries.
  server.InjectFault({"Android", Fault::Kind::HttpError, "", kTries});
  server.InjectFault(Lie("Android", "no archive", kTries));
  StartLogin();
  EXPECT_EQ(OutcomeOfPopup("bundle_update_fail"), "");
  EXPECT_EQ(server.RequestCount("Android"), kTries);
  Continue();
  // Long enough for the second round to end and for an unasked third one to show in the count.
  RunSeconds(5);
  EXPECT_EQ(server.RequestCount("Android"), 2 * kTries);
  prompts->Decline();
  EXPECT_THAT(prompts->outcomes, ElementsAre("quit"));
  EXPECT_EQ(NetworkManager::CurrentSequence()->type(), DATAPATCHCHECK);
}

// A small download with the true manifest and an asset beside it that inflates to many times what a manifest needs.
TEST_F(Login, RefusesAManifestThatInflatesFarBeyondAnyManifest) {
  const auto shipped = Bundle::Open(Files::Read(Paths::Current().data / "AssetBundle/Android").value());
  // Repeated newlines compress extremely well, so 64 times the limit still packs into a small
  // archive.
  const std::string padding(AssetBundleManager::kManifestInflatedBytes * 64, '\n');
  const std::string bomb = Bundle::Pack(
      {{BundleManifest::kAssetName, shipped->LoadAsset(BundleManifest::kAssetName).value()}, {"padding", padding}});
  // Guards the test itself: with a packed file above the limit, the refusal could be due to the
  // size of the download and would say nothing about inflating.
  ASSERT_LT(bomb.size(), AssetBundleManager::kManifestInflatedBytes);
  server.InjectFault(Lie("Android", bomb, BundleRequest::kTries));
  StartLogin();
  EXPECT_EQ(OutcomeOfPopup("bundle_update_fail"), "");
  Continue();
  EXPECT_TRUE(loggedIn);
  // The lie lasts for one round of kTries requests; the single request after it gets the true
  // manifest.
  EXPECT_EQ(server.RequestCount("Android"), BundleRequest::kTries + 1);
}

TEST_F(Login, NeverAsksPastTheLastChapter) {
  // The same reply meets each request, so the replies never give a reason to stop; the end has to
  // come from the master data.
  server.InjectFault(Lie("cs_stage_info", R"({"stage_max": 9, "max_open_flag": 1})", Fault::kAlways));
  LogIn();
  EXPECT_EQ(server.RequestCount("cs_stage_info"), MasterLookups::LastChapter());
  EXPECT_EQ(CurrentUser().stageInfo_.CharStandingStageID(), 8);
}

TEST_F(Login, AnAccountInBadStandingGetsAWayOut) {
  struct Case {
    int status;
    std::string popup, outcome;
    bool staysLoggedIn;
  };
  // Statuses 1 and 3 have popups of their own and end the platform login. Status 7 falls back to
  // popup 22, keeps that login and is the one that gets reported.
  for (const Case& c :
       {Case{1, "461", "restart", false}, Case{3, "463", "quit", false}, Case{7, "22", "restart", true}}) {
    NextRun();
    // Format turns doubled braces into single ones, so status 1 gives {"uid": 5, "idpstatus": 1}.
    server.InjectFault(Lie("cs_lumio_login", Format(R"({{"uid": 5, "idpstatus": {0}}})", c.status)));
    StartLogin();
    EXPECT_EQ(OutcomeOfPopup(c.popup), c.outcome);
    EXPECT_EQ(Platform().IsIDPLogin, c.staysLoggedIn);
    EXPECT_EQ(NetworkManager::CurrentSequence()->type(), JOINCHECK);
  }
  RunFrames();
  EXPECT_THAT(server.Reports(), ElementsAre("IDP_Status_NotDefine_:_7"));
}

TEST_F(Login, StartsOverWithoutAPlatformLogin) {
  Refuse("Login");
  StartLogin();
  EXPECT_EQ(OutcomeOfPopup("22"), "restart");
  // Without a platform account the server must not be asked to join at all.
  EXPECT_EQ(server.RequestCount("cs_lumio_login"), 0);
}

TEST_F(Login, BringsThePlatformsFriendsAlong) {
  LogIn(Provider::Lumio);
  const GameFriendInfo& friends = user().GameFriend();
  ASSERT_THAT(friends.GameFriendList, SizeIs(Platform().cachedFriendList.size()));
  EXPECT_EQ(friends.GameFriendList.front().fb_name, "Amara");
  // Stops the test at an empty list, on which front() would be undefined behaviour.
  ASSERT_FALSE(friends.RandomFriendList.empty());
  EXPECT_EQ(friends.RandomFriendList.front().fb_pic_url, "");

  NextRun();
  LogIn(Provider::Facebook);
  EXPECT_THAT(user().GameFriend().GameFriendList, SizeIs(Platform().cachedFriendListFacebook.size()));
  EXPECT_THAT(user().GameFriend().RandomFriendList, IsEmpty());
  EXPECT_EQ(server.RequestCount("cs_friend_invite_reward_info"), 1);
}

TEST_F(Login, RemovesAFormerFriendOnlyAfterACompleteLoad) {
  const std::string former =
      R"({"friend_list": [{"f_uidx": 9999, "f_playerid": "x", "f_idpid": "y", "char_midx": 1}]})";
  server.InjectFault(Lie("cs_friend_list", former, 2));
  // While the platform's friends could not be loaded, the absence of 9999 among them proves
  // nothing, so the first run keeps the friend. The second run gets the same false list but a
  // complete load, and removes the friend.
  Refuse("LoadFriendPlayers");
  LogIn(Provider::Lumio);
  EXPECT_EQ(server.RequestCount("cs_friend_del"), 0);
  EXPECT_TRUE(user().GameFriend().SearchFriend(9999));

  NextRun();
  LogIn(Provider::Lumio);
  EXPECT_EQ(server.RequestCount("cs_friend_del"), 1);
  EXPECT_FALSE(user().GameFriend().SearchFriend(9999));
}

TEST_F(Login, TheRunnerDivertsReportsAndCountsProgress) {
  std::vector<std::string> told;
  // Makes a callback that writes its prefix and the step's name, such as "play INVITEFRIEND". It
  // holds told by reference, which works because told is declared before the runner and so
  // outlives it.
  const auto note = [&](std::string what) {
    return [&told, what = std::move(what)](SequenceBase& step) { told.push_back(what + EnumName(step.type())); };
  };
  SequenceWrapper runner;
  runner.SetSequenceList({WAIT, INTROSTATE});
  runner.SetDelegate([&] { told.push_back("done"); }, note("play "), note("end "), note("error "));
  runner.StartSequence(WAIT);

  // INVITEFRIEND is not in the runner's list: changeType slips it in between WAIT and INTROSTATE.
  runner.current()->changeType = INVITEFRIEND;
  runner.UpdateSequenceWrapper();
  EXPECT_EQ(runner.GetProgress(), 0.5f);
  runner.current()->SetNext();
  // The step is already told to go on, yet the error holds it: it ends only at the update after
  // the text is cleared.
  runner.current()->ErrorStr = "broken";
  runner.UpdateSequenceWrapper();
  runner.current()->ErrorStr.clear();
  runner.UpdateSequenceWrapper();
  // Progress reaches 1 before the run is over, and is back at 0 once it has ended.
  EXPECT_EQ(runner.GetProgress(), 1);

  // The comma expression updates the runner first and then asks whether it has ended, so the wait
  // itself drives the steps.
  ASSERT_TRUE(RunUntil([&] { return runner.UpdateSequenceWrapper(), runner.IsEnd(); }));
  EXPECT_THAT(told, ElementsAre("end WAIT", "play INVITEFRIEND", "error INVITEFRIEND", "end INVITEFRIEND",
                                "play INTROSTATE", "end INTROSTATE", "done"));
  EXPECT_EQ(runner.GetProgress(), 0);
  EXPECT_NE(*StringLocalUtil::ServerPatchVersion, "17") << "the version file was read";
}

// A step whose own check finds it ended hands on in the same frame, rather than being looked at again in the next.
TEST_F(Login, AStepThatItsCheckEndsHandsOnInTheSameFrame) {
  SequenceWrapper runner;
  runner.SetSequenceList({INTROSTATE, WAIT});
  runner.StartSequence(INTROSTATE);
  RunFrames(2);  // the version file is read meanwhile
  ASSERT_EQ(runner.current()->type(), INTROSTATE);
  // The runner has not been updated since its start, so this one call must both notice that
  // INTROSTATE has ended and move to WAIT.
  runner.UpdateSequenceWrapper();
  EXPECT_EQ(runner.current()->type(), WAIT);
}

}  // namespace
}  // namespace Tumbleroo::OutGame
