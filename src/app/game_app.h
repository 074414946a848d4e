#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/io/home_folder.h"
#include "engine/runtime.h"
#include "server/game_server.h"

namespace Tumbleroo {

struct GameOptions {
  /// Where the player's files go. When empty, the XDG data and cache folders.
  std::filesystem::path home;
  /// A settings file (see `AppSettings`).
  std::filesystem::path config;
  /// The server's address. When empty, the settings say, and by default the embedded one is started.
  std::string server;
  bool developer = false;
  /// A scene to open in place of the first.
  std::string scene;
  /// The compiled content. When empty, the folder beside the program's.
  std::filesystem::path data;

  /// For the driver and tests: a fixed seed, a calendar that follows the frames, and the device's locale.
  std::optional<uint64_t> seed;
  std::optional<engine::DateTime> virtualStart;
  std::string language, country;
  engine::Vec2 windowPixels{720, 1280};
};

/// The whole game, put together and about to load its first scene. The window and the driver both run one.
class GameApp {
 public:
  /// Throws `HomeFolderError` when the player's files cannot be used.
  explicit GameApp(const GameOptions& options);

  engine::Runtime& runtime() { return runtime_; }
  /// Null when the game talks to a separate one.
  Server::GameServer* embeddedServer() { return server_ ? &*server_ : nullptr; }

 private:
  // In this order, so that the game has hung up by the time the server stops, and both before the folder is let go.
  engine::HomeFolder home_;
  std::optional<Server::GameServer> server_;
  engine::Runtime runtime_;
};

}  // namespace Tumbleroo
