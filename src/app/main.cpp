/*
 * Reads the command line into options, builds the game from them and runs it in a window. The
 * hooks that need a built game, for exceptions, links and the developer panels, are set between
 * those two steps. An exception that reaches `main` is printed, shown in an error box and turned
 * into exit code 1.
 */
#include <algorithm>
#include <iostream>
#include <string_view>

#include <CLI/CLI.hpp>

#include "app/game_app.h"
#include "devtools/dev_tool.h"
#include "engine/base/diagnostics.h"
#include "engine/scene/scenes.h"
#include "engine/window/window.h"
#include "foundation/app_settings.h"
#include "platform/local_platform.h"

namespace {

const std::string kCannotStart = "The game cannot start.\n\n";
/// Those before the title.
constexpr std::string_view kStartScenes[] = {"Splash", "AppStart"};

}  // namespace

int main(int argc, char** argv) {
  try {
    Tumbleroo::GameOptions options;
    CLI::App commandLine("Tumbleroo, a match-3 game in a sunny woodland village.");
    commandLine.set_version_flag("--version", TUMBLEROO_VERSION);
    commandLine.add_option("--home", options.home, "Where the player's files go (default: the XDG folders)")
        ->type_name("DIR");
    commandLine.add_option("--config", options.config, "A YAML file of settings")->check(CLI::ExistingFile);
    commandLine.add_option("--server", options.server, "The game server (default: an embedded one)")->type_name("URL");
    auto* developer = commandLine.add_flag("--dev", options.developer, "Unlock the developer scenes and panels");
    // Given without `--dev`, this option is a parse error.
    commandLine.add_option("--scene", options.scene, "Open this scene first")->type_name("NAME")->needs(developer);
    // Returns from `main` on a bad argument, and after `--help` or `--version`, so none of these
    // starts a server or opens a window.
    CLI11_PARSE(commandLine, argc, argv);

    // Must come before the reads of `developer` below: the constructor loads the settings file and
    // merges `--dev` into it.
    Tumbleroo::GameApp game(options);
    // An exception in the scenes of the start-up leaves it where it stood, on a blank screen. A developer's scene goes
    // on instead.
    if (!Tumbleroo::AppSettings::Current().developer) {
      engine::Diagnostics::Current().onException = [](const std::string& what) {
        if (std::ranges::find(kStartScenes, engine::Scenes::ActiveName()) == std::end(kStartScenes)) return;
        engine::ShowErrorBox("Tumbleroo", kCannotStart + what);
        engine::Application::Quit();
      };
    }
    platform::LocalPlatform::Current().browser = engine::OpenInBrowser;
    engine::WindowOptions window{.title = "Tumbleroo", .icon = "window_icon"};
    if (Tumbleroo::AppSettings::Current().developer) window.developerPanels = Tumbleroo::DrawDeveloperPanels;
    engine::RunInWindow(game.runtime(), window);
    return 0;
  } catch (const std::exception& error) {
    // A player who started the game from a menu sees no standard error.
    std::cerr << "tumbleroo: " << error.what() << '\n';
    engine::ShowErrorBox("Tumbleroo", kCannotStart + error.what());
    return 1;
  }
}
