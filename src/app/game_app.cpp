#include "app/game_app.h"

#include <cstdlib>
#include <random>

#include "engine/scene/scenes.h"
#include "foundation/app_settings.h"
#include "platform/local_platform.h"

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

RuntimeOptions RuntimeOptionsFor(const GameOptions& options) {
  return {PathsFor(options), options.seed.value_or(std::random_device()()), options.windowPixels, options.virtualStart};
}

}  // namespace

GameApp::GameApp(const GameOptions& options) : home_(PathsFor(options).home), runtime_(RuntimeOptionsFor(options)) {
  AppSettings& settings = AppSettings::Current();
  if (!options.config.empty()) settings = AppSettings::Load(options.config);
  if (!options.server.empty()) settings.frontHost = options.server;
  settings.developer = settings.developer || options.developer;
  if (settings.frontHost.empty()) {
    const Paths& paths = Paths::Current();
    settings.frontHost =
        server_
            .emplace(Server::ServerOptions{
                .dataFolder = paths.data, .databaseFile = paths.home / "server.db", .seed = options.seed})
            .url();
    if (options.virtualStart) server_->SetTime(*options.virtualStart);
  }
  while (settings.frontHost.ends_with('/')) settings.frontHost.pop_back();

  platform::LocalPlatform& device = platform::LocalPlatform::Current();
  device.serverUrl = settings.frontHost;
  if (!options.language.empty()) device.languageCode = options.language;
  if (!options.country.empty()) device.countryCode = options.country;

  Scenes::Load(options.scene.empty() ? kFirstScene : options.scene);
}

}  // namespace Tumbleroo
