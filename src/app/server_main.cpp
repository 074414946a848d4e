#include <cctype>
#include <csignal>
#include <cstdlib>
#include <iostream>

#include <CLI/CLI.hpp>

#include "engine/base/paths.h"
#include "engine/base/record.h"
#include "engine/io/files.h"
#include "protocol/packets/elements.h"
#include "server/game_server.h"

namespace {

constexpr int kDefaultPort = 8470;
constexpr int kHighestPort = 65535;
constexpr const char* kKeySecretVariable = "TUMBLEROO_KEY_SECRET";
// A secret is a line of text; more is no secret file.
constexpr size_t kMostSecretBytes = 4096;

// From the file when one is named, else from the environment; empty for the server's own.
std::string KeySecret(const std::string& file) {
  if (file.empty()) {
    const char* secret = std::getenv(kKeySecretVariable);
    return secret ? secret : "";
  }
  std::string secret = engine::Files::ReadRegular(file, kMostSecretBytes).value_or("");
  while (!secret.empty() && std::isspace(static_cast<unsigned char>(secret.back()))) secret.pop_back();
  if (secret.empty()) throw std::runtime_error("no secret in " + file);
  return secret;
}

// Holds the signals that end the server back from this thread and from those that it starts.
sigset_t BlockStopSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  return signals;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace Tumbleroo;
  try {
    Server::ServerOptions options{
        .dataFolder = Paths::DefaultData(), .databaseFile = "tumbleroo-server.db", .port = kDefaultPort};
    std::string noticesFile;
    CLI::App arguments("Tumbleroo's game server. Start the game with --server and the address that this prints.");
    arguments.option_defaults()->always_capture_default();
    arguments.set_version_flag("--version", TUMBLEROO_VERSION);
    arguments.add_option("--port", options.port, "The port; 0 takes any free one")->check(CLI::Range(0, kHighestPort));
    arguments.add_option("--host", options.host, "The address to listen on");
    arguments.add_option("--db", options.databaseFile, "The file that holds the accounts");
    arguments.add_option("--data", options.dataFolder, "The compiled content");
    arguments.add_option("--seed", options.seed, "Makes the draws repeatable");
    // Never from the command line, which every user of the machine can read.
    std::string keySecretFile;
    arguments.add_option("--key-secret-file", keySecretFile,
                         "A file that holds the secret under which session keys are stored; the variable " +
                             std::string(kKeySecretVariable) +
                             " may hold it instead (default: a random one kept in the database's file name with"
                             " .secret)");
    arguments.add_option("--notices", noticesFile, "A JSON list of notices to show")->check(CLI::ExistingFile);
    CLI11_PARSE(arguments, argc, argv);
    options.keySecret = KeySecret(keySecretFile);

    const sigset_t stopSignals = BlockStopSignals();
    Server::GameServer server(options);
    server.AwaitStart();
    if (!noticesFile.empty()) {
      const std::optional<std::string> notices = Files::Read(noticesFile);
      if (!notices) throw std::runtime_error("cannot read " + noticesFile);
      server.SetNotices(FromJson<std::vector<OutGame::notice_list>>(*notices));
    }
    // Flushed, since whoever started the server waits for this line.
    std::cout << "Listening on " << server.url() << '\n' << std::flush;
    int signal = 0;
    sigwait(&stopSignals, &signal);
    return 0;
  } catch (const std::exception& failure) {
    std::cerr << "tumbleroo-server: " << failure.what() << '\n';
    return 1;
  }
}
