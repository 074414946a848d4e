/*
 * Checks the platform manager and the device services around it against a LocalPlatform that can
 * be told to refuse, throw or stall an operation. Most operations get a completion that adds its
 * message to a list; Answers then runs a few frames and empties that list, so an expectation sees
 * just what has arrived since the last one. Where a test reads the list without running frames, it
 * claims that the answer came inside the call.
 */
#include "engine/base/log.h"
#include "engine/io/files.h"
#include "engine/io/kept_file.h"
#include "login_fixture.h"
#include "startup/account_wrappers.h"
#include "startup/device_info_manager.h"
#include "startup/outside_services.h"

namespace Tumbleroo::OutGame {
namespace {

using LumioPlatform::PlatformResultBase;
using platform::LocalPlatform;
using testing::HasSubstr;

class PlatformTest : public LoginFixture {
 protected:
  // Planted as the saved account id, so that a kept id (77) can be told from a forgotten one (0).
  static constexpr int kStoredUid = 77;

  /// A completion that notes the message of its result.
  PlatformManager::End Note() {
    // Every call of the completion adds an entry, so an operation that answers twice fails its
    // test as surely as one that stays silent.
    return [this](const PlatformResultBase& result) { answers.push_back(result.message); };
  }
  /// What the completions have noted a few frames later.
  std::string Answers() {
    // An empty result means that nothing answered within these 8 frames; two answers come out as
    // "first, second". The exchange leaves the list empty for the next operation.
    RunFrames(8);
    return Join(std::exchange(answers, {}), ", ");
  }
  void SignIn(Provider provider) {
    Platform().Login(provider, Note());
    // A failed ASSERT leaves only this helper, before the id is saved; the calling test goes on.
    ASSERT_EQ(Answers(), "Success");
    SaveLocalUtil::SaveValue(SaveLocalUtil::UID, kStoredUid);
  }
  static int StoredUid() { return SaveLocalUtil::GetInt(SaveLocalUtil::UID); }

  std::vector<std::string> answers;
};

TEST_F(PlatformTest, EachProviderGivesItsKindOfAccountAndOutlastsTheRun) {
  using enum PlatformManager::eAccountType;
  const std::pair<Provider, PlatformManager::eAccountType> cases[] = {
      {Provider::Guest, Guest}, {Provider::Lumio, Social}, {Provider::Facebook, Social}, {Provider::Google, Platform}};
  for (const auto& [provider, kind] : cases) {
    SignIn(provider);
    // Copied before NextRun, so that the comparison below does not lean on the manager of the run
    // that has ended.
    const std::string player = PlatformManager::Instance().PlayerID();
    NextRun();
    PlatformManager& manager = PlatformManager::Instance();
    manager.StartPlatform(Note());
    EXPECT_EQ(Answers(), "Success");
    EXPECT_EQ(std::tuple(manager.LoginType, manager.AccountType, manager.PlayerID()),
              std::tuple(provider, kind, player));
    // Only the social accounts, Lumio and Facebook, come with a nickname; Guest and Google have
    // none.
    EXPECT_EQ(manager.NickName().empty(), kind != Social);
    manager.StartPlatform(Note());
    // No frame has run since the call: a second start has to answer at once.
    EXPECT_THAT(std::exchange(answers, {}), ElementsAre("already"));
  }
}

TEST_F(PlatformTest, AnOperationStartedInACompletionIsAnsweredButAnOvertakenOneIsNot) {
  // The login begins while the logout's completion is still running, so the manager must be ready
  // for a new operation before it calls the completion.
  Platform().Logout([this](const PlatformResultBase&) { Platform().Login(Provider::Guest, Note()); });
  EXPECT_EQ(Answers(), "Success");
  // No frame runs between this call and the next, so the login overtakes a logout that is still
  // under way, and only the login may answer.
  Platform().Logout([](const PlatformResultBase&) { ADD_FAILURE() << "an overtaken completion ran"; });
  Platform().Login(Provider::Lumio, Note());
  EXPECT_EQ(Answers(), "Success");
}

TEST_F(PlatformTest, TheAccountIdIsForgottenOnlyWhenThePlayerIsReallyOut) {
  SignIn(Provider::Guest);
  Refuse("Start");
  Platform().StartPlatform(Note());
  EXPECT_EQ(Answers(), "Failure");
  Refuse("Logout");
  Platform().Logout(Note());
  EXPECT_EQ(Answers(), "Failure");
  // Neither a failed start nor a failed logout shows that the player is out, so the id survives
  // both. Dropping it here would cost a player the account over a passing failure.
  EXPECT_EQ(StoredUid(), kStoredUid);

  Platform().Logout(Note());
  EXPECT_EQ(Answers(), "Success");
  EXPECT_EQ(StoredUid(), 0);
  EXPECT_EQ(Platform().LoginType, Provider::Max);

  // The id is planted again while nobody is signed in. This start succeeds and finds no login,
  // which does prove that the player is out, so the id goes.
  SaveLocalUtil::SaveValue(SaveLocalUtil::UID, kStoredUid);
  Platform().StartPlatform(Note());
  EXPECT_EQ(Answers(), "Success");
  EXPECT_EQ(StoredUid(), 0);
}

TEST_F(PlatformTest, OnlyASuccessfulFacebookLoginIsRemembered) {
  // The mishaps meet the first two logins in this order, and the third login goes through. An
  // exception thrown by the platform has to come back as the answer "Login Fail" instead of
  // leaving the caller waiting.
  Refuse("Login", QZResultCode::UserCanceled);
  LocalPlatform::Current().Inject("Login", {.kind = platform::Mishap::Kind::Throw});
  for (const char* answer : {"UserCanceled", "Login Fail", "Success"}) {
    // Read before each login, so the second and third rounds check that the failure before them
    // left the state at 0.
    EXPECT_EQ(SaveLocalUtil::GetInt(SaveLocalUtil::FacebookLoginState), 0);
    Platform().Login(Provider::Facebook, Note());
    EXPECT_EQ(Answers(), answer);
  }
  EXPECT_EQ(SaveLocalUtil::GetInt(SaveLocalUtil::FacebookLoginState), 1);
}

TEST_F(PlatformTest, OnlyAGuestCanBeLinkedAndStaysTheSamePlayer) {
  SignIn(Provider::Guest);
  const auto identity = [] { return std::pair(Platform().PlayerID(), Platform().AccessToken()); };
  const auto guest = identity();
  Platform().Connect(Provider::Lumio, Note());
  EXPECT_EQ(Answers(), "Success");
  // Linking changes the kind of the account but neither its player id nor its token.
  EXPECT_EQ(identity(), guest);
  EXPECT_TRUE(Platform().IsSocialAccountType());
  // The account is no longer a guest's, so a second link is turned down.
  Platform().Connect(Provider::Facebook, Note());
  EXPECT_EQ(Answers(), "Not Connect");
}

TEST_F(PlatformTest, AFailedStartOrResumeIsRetriedAfterAPause) {
  // With this code the manager stays silent and tries again after a pause, whereas the default
  // refusal in the test above is answered with "Failure".
  Refuse("Start", QZResultCode::AlreadyUsedIDPAccount);
  Platform().StartPlatform(Note());
  EXPECT_EQ(Answers(), "");
  RunSeconds(PlatformManager::kRetrySeconds);
  EXPECT_EQ(Answers(), "Success");

  // The first refusal leads to a quiet retry and the second meets that retry. Half a pause later
  // no popup may be up yet; it comes with the second refusal, whose code asks for a restart.
  Refuse("Resume");
  Refuse("Resume", QZResultCode::AuthFailure);
  Platform().ResumePlatform();
  RunSeconds(PlatformManager::kRetrySeconds / 2);
  EXPECT_FALSE(prompts->popup);
  EXPECT_EQ(OutcomeOfPopup("401"), "restart");
}

TEST_F(PlatformTest, ARememberedLoginWithoutAPlayerIsReportedAndEnded) {
  // The memory now names a provider but holds no player for it.
  LocalPlatform::Current().Remember("loggedInWith", "lumio");
  Platform().StartPlatform(Note());
  EXPECT_EQ(OutcomeOfPopup("22"), "restart");
  EXPECT_FALSE(Platform().IsIDPLogin);
  EXPECT_THAT(server.Reports(), Contains(HasSubstr("cachedLocalPlayer is Null")));
}

// The memory holds the only key to the player's account: a value that its reader would refuse is never written, and
// one that an earlier game left in the file and its copy alike costs that key alone.
TEST_F(PlatformTest, TheMemoryLosesNoKeyForAnotherThatHasTheWrongShape) {
  SignIn(Provider::Guest);
  const std::string player = Platform().PlayerID();
  // The number 5 stands where a text belongs: the write is refused and reported as an exception,
  // and the old value "guest" stays.
  LocalPlatform::Current().Remember("loggedInWith", 5);
  EXPECT_THAT(TakeExceptions(), ElementsAre(HasSubstr("loggedInWith: not a text")));
  EXPECT_EQ(LocalPlatform::Current().Recall("loggedInWith"), Value("guest"));

  const std::filesystem::path file = Paths::Current().home / "platform" / "state.json";
  // Both files are spoiled, since a good copy could otherwise stand in for the damaged file and
  // the loss of a single key would not be tested. Everything but deviceId stays as it was, which
  // is why the player is found again below.
  for (const std::filesystem::path& written : {file, Files::GoodCopyOf(file)}) {
    Value memory = ParseJson(Files::Read(written).value());
    memory.Set("deviceId", 5);
    Files::WriteAtomically(written, DumpJson(memory));
  }
  NextRun();
  Platform().StartPlatform(Note());
  EXPECT_EQ(Answers(), "Success");
  EXPECT_EQ(Platform().PlayerID(), player);
  // The unreadable state is kept beside the file, with the refused value still in it.
  EXPECT_THAT(Files::Read(file.string() + ".damaged").value_or(""), HasSubstr("\"deviceId\":5"));
  const std::vector<FileRepair> repairs = Repairs::Take();
  ASSERT_EQ(repairs.size(), 1u);
  EXPECT_EQ(repairs[0].outcome, FileRepair::Outcome::Restored);
}

TEST_F(PlatformTest, LumioFriendsAreCachedAndCanBeWrittenTo) {
  SignIn(Provider::Lumio);
  Platform().LoadFriend(Note());
  EXPECT_EQ(Answers(), "Success");
  Platform().SendHeartMessage(Platform().cachedFriendIDPID.at("71001").idpProfile, Note());
  EXPECT_EQ(Answers(), "Success");
  EXPECT_THAT(LocalPlatform::Current().outbox, Contains(R"(message 15374 to 71001 {"sender_name":"Robin"})"));

  Refuse("LoadFriendPlayers");
  Platform().LoadFriend(Note());
  EXPECT_EQ(Answers(), "Failure");
  // A failed reload empties the cache rather than leaving the earlier friends in it.
  EXPECT_THAT(Platform().cachedFriendIDPID, IsEmpty());
}

TEST_F(PlatformTest, EveryFacebookOperationAnswersExactlyOnce) {
  SignIn(Provider::Facebook);
  Platform().LoadFriend(Note());
  // The Facebook friends are there after the sign-in, so a further load has nothing to do but
  // still has to answer.
  EXPECT_EQ(Answers(), "already");
  EXPECT_EQ(Platform().cachedFriendListFacebook.at(0).NickName, "Amara");
  Refuse("FacebookAppRequest");
  Platform().FBAppRequest([this](bool sent) { answers.emplace_back(sent ? "sent" : "not sent"); });
  EXPECT_EQ(Answers(), "not sent");

  Platform().LoadInvitableFriendLumio([this](const auto& result) { answers.push_back(Format("{0}", result.code)); });
  // A Facebook player gets a Failure from the Lumio list, not silence.
  EXPECT_EQ(Answers(), std::to_string(static_cast<int>(QZResultCode::Failure)));

  const auto noteInvited = [this](const platform::QZResult& result, const std::vector<std::string>& invited) {
    answers.push_back(result.message() + Join(invited, "+"));
  };
  const PlatformManager::InviteFriendInfo greta(PlatformManager::FacebookProfile{.IdpID = "81007"});
  // An empty list gives "Failure" with nobody invited. Naming the same friend twice invites once,
  // so the second answer is "Success" followed by a single 81007.
  Platform().SendInviteFacebook({}, noteInvited);
  Platform().SendInviteFacebook({greta, greta}, noteInvited);
  EXPECT_EQ(Answers(), "Failure, Success81007");
}

TEST_F(PlatformTest, AnUnknownLanguageIsReportedAndReadAsEnglish) {
  const DeviceInfoManager& device = DeviceInfoManager::Instance();
  EXPECT_EQ(device.SearchLanguageCodeToID("zh-Hans"), 2);
  EXPECT_EQ(device.SearchLanguageIDToCode(6), "id");
  EXPECT_EQ(device.SearchLanguageCodeToID("fr"), 1);
  EXPECT_EQ(device.SearchLanguageIDToCode(7), "en");
  // The reports need a few frames to reach the server.
  RunFrames(2);
  EXPECT_THAT(server.Reports(), testing::UnorderedElementsAre(HasSubstr("Not Find LanguageCode : fr"),
                                                              HasSubstr("Not Find LanguageIndex : 7")));
}

TEST_F(PlatformTest, PushIsReadyOnceThePermissionIsAnsweredAndLogsItsMessages) {
  // Neither a subscription that hangs nor a refused permission may keep push from getting ready; a
  // No is an answer too.
  LocalPlatform::Current().Inject("Subscribe", {.kind = platform::Mishap::Kind::Stall});
  Refuse("RequestPermission");
  PushMsg& push = Object::Create("Push").Add<PushMsg>();
  push.PushMsgStart();
  ASSERT_TRUE(RunUntil([&push] { return push.bIsInit; }, 10));
  // Capturing starts only now, so the text holds what the message writes and nothing from the
  // start-up.
  const Log::Capture log;
  platform::PushService::Current().messageReceived({.from = "village", .data = {{"gift", "3"}}});
  EXPECT_THAT(log.text(), testing::AllOf(HasSubstr("from: village"), HasSubstr("  gift: 3")));
}

TEST_F(PlatformTest, TheGameServiceWrapperEndsItsLoginEitherWay) {
  IPlatformWrapper& google = *PlatformWrapper::Instance().OSPlatform();
  const auto note = [this](const IPlatformResult& result) { answers.push_back(result.Error); };
  google.InitPlatform(note);
  EXPECT_EQ(Answers(), "Not signed in");
  platform::GameServiceUser::Local() = {.authenticated = true, .id = "g1"};
  google.LoginPlatform(note);
  // An empty entry is a login without an error, and it is there before any frame has run.
  EXPECT_THAT(answers, ElementsAre(""));
  EXPECT_EQ(google.PlayerID, "g1");
}

TEST_F(PlatformTest, OnlyWebAddressesReachTheBrowser) {
  // Notes the address and then returns true, as a browser that opened the page. The refused
  // addresses must not even get this far, so only the web address is noted.
  LocalPlatform::Current().browser = [this](const std::string& url) { return answers.push_back(url), true; };
  for (const char* url : {"file:///etc/passwd", "--help"}) EXPECT_FALSE(platform::OpenUrl(url));
  EXPECT_TRUE(platform::OpenUrl("https://tumbleroo.example/help"));
  EXPECT_EQ(Answers(), "https://tumbleroo.example/help");
}

TEST_F(PlatformTest, TheOutboxKeepsOnlyWhatLeftLast) {
  std::vector<std::string>& outbox = LocalPlatform::Current().outbox;
  // Writes the numbers 0 to kOutboxLength + 49, which is 50 more than the outbox holds. The first
  // 50 entries, 0 to 49, drop out and number 50 becomes the front.
  for (size_t i = 0; i < LocalPlatform::kOutboxLength + 50; ++i) platform::OpenUrl(Format("https://a.example/{0}", i));
  ASSERT_EQ(outbox.size(), LocalPlatform::kOutboxLength);
  EXPECT_EQ(outbox.front(), "open https://a.example/50");
  EXPECT_EQ(outbox.back(), Format("open https://a.example/{0}", LocalPlatform::kOutboxLength + 49));
}

}  // namespace
}  // namespace Tumbleroo::OutGame
