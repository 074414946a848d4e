/*
 * Reads commands from standard input, one a line, and prints a line of JSON for each. Run parses
 * the options, settles the home folder and calls Serve, which keeps one driver until the input
 * ends. Once the options are parsed, the exit code is 0 only if each command succeeded and the
 * game recorded no exception.
 */
#include <cstdlib>
#include <iostream>

#include <CLI/CLI.hpp>

#include "drive/driver.h"
#include "engine/base/diagnostics.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/io/files.h"

namespace {

bool Serve(const Tumbleroo::GameOptions& options) {
  drive::Driver driver(options);
  bool allOk = true;
  for (std::string line; std::getline(std::cin, line);) {
    if (engine::Trim(line).empty()) continue;
    const engine::Value answer = driver.Execute(line);
    allOk = allOk && answer["ok"].AsBool();
    // Flushed, since whoever drives the game waits for each answer.
    std::cout << engine::DumpJson(answer) << '\n' << std::flush;
  }
  // The second check matters when no command came at all: an exception during the boot would then
  // have no answer to appear in.
  return allOk && engine::Diagnostics::Current().exceptions.empty();
}

int Run(int argc, char** argv) {
  Tumbleroo::GameOptions options;
  std::pair<int, int> size{720, 1280};
  CLI::App commandLine("Plays Tumbleroo without a window: one command a line in, one line of JSON out.");
  commandLine.add_option("--home", options.home, "Where the player's files go (default: a temporary folder)")
      ->type_name("DIR");
  commandLine.add_option("--config", options.config, "A YAML file of settings")->check(CLI::ExistingFile);
  commandLine.add_option("--seed", options.seed, "The same seed and commands give the same game");
  commandLine.add_option("--server", options.server, "The game server (default: an embedded one)")->type_name("URL");
  commandLine.add_option("--lang", options.language, "The device's language: ko, en, zh-hans, zh-hant, ja...")
      ->type_name("CODE");
  commandLine.add_option("--size", size, "The window, in pixels")->delimiter('x')->type_name("WxH");
  auto* developer = commandLine.add_flag("--dev", options.developer, "Unlock the developer scenes");
  commandLine.add_option("--scene", options.scene, "Open this scene first")->type_name("NAME")->needs(developer);
  // The macro returns from Run on a bad option and also on --help, so nothing below has happened
  // yet and no folder needs removing.
  CLI11_PARSE(commandLine, argc, argv);
  options.windowPixels = {size.first, size.second};
  engine::Log::SetLevel(engine::Log::Level::Warning);

  const bool temporaryHome = options.home.empty();
  bool ok = false;
  try {
    if (temporaryHome) options.home = engine::Files::MakeTemporaryFolder();
    ok = Serve(options);
  } catch (const std::exception& error) {
    std::cerr << "tumbleroo-drive: " << error.what() << '\n';
  }
  std::error_code leftBehind;
  // Serve has returned by now and its driver is destroyed, so the game no longer runs in this
  // folder. The name is still empty if making the folder threw. A failed removal is only reported;
  // the exit code stays as it was.
  if (temporaryHome && !options.home.empty()) std::filesystem::remove_all(options.home, leftBehind);
  if (leftBehind) std::cerr << "tumbleroo-drive: the temporary home stays behind: " << leftBehind.message() << '\n';
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& error) {
    std::cerr << "tumbleroo-drive: " << error.what() << '\n';
    return 1;
  }
}
