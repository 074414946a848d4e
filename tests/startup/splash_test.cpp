/*
 * Runs the whole game from its splash scene through a driver, and checks which services start,
 * what is on the screen meanwhile and when the scene gives way. Options are set before a test
 * first calls driver(), and platform mishaps are planted through Device before time is allowed to
 * pass. The last test goes on to the login, once with the server inside the game and once with a
 * separate one.
 */
#include "engine/base/diagnostics.h"
#include "engine/scene/scenes.h"
#include "platform/local_platform.h"
#include "screens/outgame_ui_manager.h"
#include "startup/app_controller.h"
#include "startup/platform_manager.h"
#include "startup/userdata/user_info_manager.h"
#include "support/game_test.h"

namespace Tumbleroo::OutGame {
namespace {

using platform::LocalPlatform;
using testing::Contains;
using testing::HasSubstr;

class Splash : public test_support::GameTest {
 protected:
  Splash() {
    options.scene = "Splash";
    options.country = "us";
  }

  /// How many seconds the publisher's mark was up before the splash gave way.
  double PlayThrough() {
    int frames = 0;
    driver().RunUntil("the end of the splash", [&frames] {
      // Adds one for each look that finds the mark in the scene. At a sixtieth of a second per
      // frame, for example, 120 such looks would make 2 seconds.
      frames += Scenes::FindObject("Lumio") != nullptr;
      return Scenes::ActiveName() != "Splash";
    });
    return frames * drive::Driver::kFrameSeconds;
  }
  LocalPlatform& Device() {
    // The driver is called first because the game has to exist before its platform can be asked
    // for.
    driver();
    return LocalPlatform::Current();
  }
  // Works only with the server inside the game: embeddedServer() is null when the server is a
  // separate one.
  std::vector<std::string> Reports() { return driver().game().embeddedServer()->Reports(); }
};

TEST_F(Splash, StartsTheServicesAndLeadsToTheScreens) {
  EXPECT_EQ(PlayThrough(), 0);
  EXPECT_TRUE(LumioPlatform::PlatformManager::Instance().IsStart);
  EXPECT_THAT(Device().outbox, testing::IsSupersetOf({"subscribe TestTopic", "session"}));
  EXPECT_THAT(Reports(), testing::ElementsAre(HasSubstr("Lumio_Start"), HasSubstr("Lumio_End")));
  driver().RunUntil("the screens", [] { return Scenes::ActiveName() == AppController::outgameUIScene; });
}

// The marks that are not shown take no frame of their own: the studio's logo is up in the frame after the platform's.
TEST_F(Splash, TheLogoFollowsThePlatformWithoutAFrameBetween) {
  driver().RunUntil("the platform", [] { return LumioPlatform::PlatformManager::Instance().IsStart; });
  int frames = 0;
  driver().RunUntil("the studio's logo", [&frames] {
    const Object* logo = Scenes::FindObject("Logo");
    // Counts the looks at which the logo is not yet active; the one that finds it adds nothing.
    return logo && logo->IsActive() ? true : (++frames, false);
  });
  EXPECT_LE(frames, 1);
}

TEST_F(Splash, AKoreanDeviceSeesThePublishersMark) {
  options.country = "KR";
  // The tolerance leaves room for a few frames more or less.
  EXPECT_NEAR(PlayThrough(), 2, 0.05);
}

TEST_F(Splash, GoesOnWithoutPushAndRetriesThePlatformOnceASecond) {
  Device().Inject("CheckAndFixDependencies", {});
  // Three starts fail and the fourth succeeds, which makes four reports of a start in the end.
  // With a second between tries, only two of the failures fit into the first 2.5 seconds.
  for (int i = 0; i < 3; ++i) Device().Inject("Start", {});
  driver().RunSeconds(2.5);
  EXPECT_THAT(Reports(), Contains(HasSubstr("Lumio Init False : ")).Times(2));
  PlayThrough();
  EXPECT_THAT(Reports(), Contains(HasSubstr("Lumio_Start")).Times(4));
}

TEST_F(Splash, WithoutANetworkTheOnlyWayOnIsToQuit) {
  driver().RunSeconds(1.5);
  // The network goes away while the splash is already running, and five seconds later the scene
  // must still be there.
  Device().reachable = false;
  driver().RunSeconds(5);
  EXPECT_EQ(Scenes::ActiveName(), "Splash");
  driver().Press("Quit");
  EXPECT_TRUE(Application::Current().quitRequested);
}

TEST_F(Splash, TheScreenMaySleepOnlyWhileTheGameIsPaused) {
  PlayThrough();
  for (const bool paused : {true, false}) {
    Application::SetPaused(paused);
    EXPECT_EQ(Application::Current().keepScreenAwake, !paused);
  }
}

TEST_F(Splash, ARestartMakesNewManagersAndStillReportsEachExceptionOnce) {
  PlayThrough();
  driver().RunSeconds(1);
  // A Ref turns false when its object is destroyed, so it can show below that the old manager is
  // gone; a plain pointer would dangle.
  const Ref<UserInfoManager> user = UserInfoManager::Instance();
  AppController::ResetApp();
  driver().RunSeconds(1);
  EXPECT_FALSE(user);
  EXPECT_THAT(Scenes::FindAll<UserInfoManager>(), testing::SizeIs(1));
  EXPECT_EQ(Scenes::ActiveName(), AppController::outgameUIScene);

  // Called once more after the restart: if it hooked up the reporting a second time, the planted
  // fault would reach the server twice.
  AppController::SetLogLevel();
  ReportException("a planted fault");
  // The fault is planted on purpose, so it is taken out of the kept exceptions again; the report
  // must still go out.
  Diagnostics::Current().exceptions.clear();
  driver().RunFrames(2);
  EXPECT_THAT(Reports(), Contains(HasSubstr("Exception a planted fault : ")).Times(1));
}

/// The parameter says whether the server is a separate one.
class FromSplashToAccount : public Splash, public testing::WithParamInterface<bool> {
 protected:
  FromSplashToAccount() {
    // The separate server has to run before the game starts, since its address goes into the
    // options. Otherwise the game brings its own server.
    if (GetParam()) options.server = separate.emplace(Server::ServerOptions{.dataFolder = Paths::DefaultData()}).url();
  }

  int WaitForLogin() {
    driver().RunUntil("the title to leave", [] {
      // The instance is checked first, because the screens do not exist until their scene has been
      // loaded.
      return OutGameUIManager::Instance() && Screens().MainKind() == eOutGameMainUIType::MU_FirstOpening;
    });
    return UserInfoManager::Instance()->uid;
  }

  std::optional<Server::GameServer> separate;
};

TEST_P(FromSplashToAccount, ASecondStartFindsTheSameAccountWithoutATap) {
  for (const char* button : {"AgreePush", "AgreeTerms", "Guest"}) driver().Press(button);
  const int uid = WaitForLogin();
  // No button is pressed after this, so the login can finish only if the consents and the guest
  // account were remembered.
  driver().Restart();
  EXPECT_EQ(WaitForLogin(), uid);
  // Fetched after the restart, so that the pointer belongs to the running game.
  const Server::GameServer* embedded = driver().game().embeddedServer();
  EXPECT_EQ(embedded == nullptr, GetParam());
  // A single uid on the server proves that the second start created no second account.
  EXPECT_THAT((embedded ? *embedded : *separate).PlayerUids(), testing::ElementsAre(uid));
}

INSTANTIATE_TEST_SUITE_P(, FromSplashToAccount, testing::Bool(),
                         [](const auto& test) { return test.param ? "SeparateServer" : "EmbeddedServer"; });

}  // namespace
}  // namespace Tumbleroo::OutGame
