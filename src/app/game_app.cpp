#include "app/game_app.h"

#include <cstdlib>
#include <random>

#include "engine/scene/scenes.h"
#include "foundation/app_settings.h"
#include "foundation/resources/asset_bundle_manager.h"
#include "platform/local_platform.h"
#include "protocol/prompts.h"
#include "screens/outgame_ui_manager.h"

namespace Tumbleroo {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFirstScene = "Splash";

fs::path XdgFolder(const char* variable, const char* belowHome) {
  if (const char* folder = std::getenv(variable); folder && *folder) return fs::path(folder) / "tumbleroo";
  const char* home = std::getenv("HOME");
  if (!home) throw std::runtime_error("HOME is not set; say where the player's files go with --home");
  return fs::path(home) / belowHome / "tumbleroo";
}

Paths PathsFor(const GameOptions& options) {
  if (!options.home.empty()) return {.data = options.data, .home = options.home, .cache = options.home / "cache"};
  return {.data = options.data,
          .home = XdgFolder("XDG_DATA_HOME", ".local/share"),
          .cache = XdgFolder("XDG_CACHE_HOME", ".cache")};
}

// Without TZ, glibc's mktime reads the time zone's file anew on every call, and libzip calls it for every entry of an
// archive it opens: some 5 ms for the stage bundle of a hundred chapters. Naming the same file keeps the same zone and
// lets it be read once. Set before the game starts any thread.
void NameTheTimeZoneFile() {
  if (!std::getenv("TZ")) setenv("TZ", ":/etc/localtime", 0);
}

// Once there are screens to tell it on, since the start writes its files before the title is there.
void TellTheDiskIsFull() {
  constexpr float kLookAgainSeconds = 0.25f;
  if (OutGame::OutGameUIManager::Instance()) return OutGame::Prompts::TellAndQuit("disk_full");
  platform::LocalPlatform::After(kLookAgainSeconds, TellTheDiskIsFull);
}

RuntimeOptions RuntimeOptionsFor(const GameOptions& options) {
  return {PathsFor(options), options.seed.value_or(std::random_device()()), options.windowPixels, options.virtualStart};
}

}  // namespace

GameApp::GameApp(const GameOptions& options) : home_(PathsFor(options).home), runtime_(RuntimeOptionsFor(options)) {
  NameTheTimeZoneFile();
  AppSettings& settings = AppSettings::Current();
  if (!options.config.empty()) settings = AppSettings::Load(options.config);
  if (!options.server.empty()) settings.frontHost = options.server;
  settings.developer = settings.developer || options.developer;
  // While the server and the first scenes start.
  OutGame::AssetBundleManager::ReadAhead();
  if (settings.frontHost.empty()) {
    const Paths& paths = Paths::Current();
    Server::ServerOptions serverOptions{
        .dataFolder = paths.data, .databaseFile = paths.home / "server.db", .seed = options.seed};
    if (!settings.serverKeySecret.empty()) serverOptions.keySecret = settings.serverKeySecret;
    settings.frontHost = server_.emplace(serverOptions).url();
    if (options.virtualStart) server_->SetTime(*options.virtualStart);
  }
  while (settings.frontHost.ends_with('/')) settings.frontHost.pop_back();

  // A file of the player's that cannot be written, even in the reserve, would be lost without a word.
  engine::HomeFolder::OnFull(TellTheDiskIsFull);

  platform::LocalPlatform& device = platform::LocalPlatform::Current();
  device.serverUrl = settings.frontHost;
  if (!options.language.empty()) device.languageCode = options.language;
  if (!options.country.empty()) device.countryCode = options.country;

  Scenes::Load(options.scene.empty() ? kFirstScene : options.scene);
  // Late, so that the server's start and the first scene's overlap; a server that cannot start still stops the game.
  if (server_) server_->AwaitStart();
}

}  // namespace Tumbleroo
