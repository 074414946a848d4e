#pragma once

#include "engine/scene/templates.h"
#include "foundation/app_settings.h"
#include "foundation/storage/save_local_util.h"
#include "platform/local_platform.h"
#include "protocol/network_manager.h"
#include "server/game_server.h"
#include "server/rules/player.h"
#include "startup/login/sequence.h"
#include "startup/platform_manager.h"
#include "startup/userdata/user_info_manager.h"
#include "support/network_test.h"

namespace Tumbleroo::OutGame {

using LumioPlatform::PlatformManager;
using LumioPlatform::QZResultCode;
using Server::Fault;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

/// The login against the real server and the platform's stand-in, without the title screen.
class LoginFixture : public test_support::NetworkTest {
 protected:
  using Provider = PlatformManager::eLoginType;

  LoginFixture() { StartRun(); }

  static UserInfoManager& user() { return *UserInfoManager::Instance(); }
  static NetworkManager& network() { return *NetworkManager::Instance(); }
  static PlatformManager& Platform() { return PlatformManager::Instance(); }
  static void Refuse(const std::string& operation, QZResultCode code = QZResultCode::Failure) {
    platform::LocalPlatform::Current().Inject(operation, {.code = static_cast<int>(code)});
  }
  Server::Account Account() { return server.Read(server.PlayerUids().at(0)); }

  /// Ends the game and starts it again on the same device.
  void NextRun() {
    Restart();
    StartManagers();
    StartRun();
  }

  /// Logs in to the platform and starts the server login; runs until that has ended or shows a popup.
  void StartLogin(Provider provider = Provider::Guest) {
    bool answered = false;
    Platform().Login(provider, [&answered](const auto&) { answered = true; });
    ASSERT_TRUE(RunUntil([&answered] { return answered; }));
    NetworkManager::StartServerLogin([this] { loggedIn = true; }, nullptr,
                                     [this](SequenceBase& step) { endedSteps.push_back(EnumName(step.type())); });
    Continue();
  }
  void Continue() {
    ASSERT_TRUE(RunUntil([this] { return loggedIn || prompts->popup; }));
  }
  void LogIn(Provider provider = Provider::Guest) {
    StartLogin(provider);
    ASSERT_TRUE(loggedIn) << prompts->popup.value_or("");
  }

  /// Waits for the popup, closes it, and gives what followed: "quit", "restart" or nothing.
  std::string OutcomeOfPopup(const std::string& text) {
    RunUntilPopup();
    EXPECT_EQ(prompts->popup, text);
    EXPECT_THAT(prompts->outcomes, IsEmpty());
    prompts->Close();
    return Join(std::exchange(prompts->outcomes, {}), " ");
  }

  Server::GameServer server{{.dataFolder = Paths::Current().data, .seed = 1}};
  std::vector<std::string> endedSteps;
  bool loggedIn = false;

 private:
  void StartRun() {
    loggedIn = false;
    endedSteps.clear();
    server.SetTime(Time::UtcNow());
    AppSettings::Current().frontHost = platform::LocalPlatform::Current().serverUrl = server.url();
    platform::LocalPlatform::Current().countryCode = "us";
    Templates::Instantiate("managers/resource_managers");
  }
};

}  // namespace Tumbleroo::OutGame
