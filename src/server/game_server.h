#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/date_time.h"

namespace Tumbleroo::OutGame {
struct notice_list;
}

namespace Tumbleroo::Server {

struct Account;  // server/account.h
class Player;    // server/rules/player.h

struct ServerOptions {
  /// The compiled content: the bundles that are served, the master data among them, and the pictures.
  std::filesystem::path dataFolder;
  /// The accounts, created when missing. Without a file they last only as long as the server.
  std::filesystem::path databaseFile = {};
  std::string host = "127.0.0.1";
  /// 0 takes any free port.
  int port = 0;
  /// The same seed and requests give the same draws. Without one, every start differs.
  std::optional<uint64_t> seed = {};
  /// The secret under which session keys are stored. Changing it ends every session. Empty: a random one of the
  /// server's own, kept beside the database (`<file>.secret`), or for this run only without a file.
  std::string keySecret = {};
  /// A connection that has not sent a whole request head by then is closed.
  std::chrono::milliseconds headDeadline = std::chrono::seconds(2);
  /// Once its head has come, a form's body must have come by then.
  std::chrono::milliseconds bodyDeadline = std::chrono::seconds(10);
  /// Bytes a second: a reply goes out in pieces, and a connection that takes a piece more slowly than this is cut.
  size_t leastSendRate = size_t{16} * 1024;
  /// Connections held at once, fewer when the process may not open enough descriptors; more wait to be accepted.
  int mostConnections = 512;
  /// What the pieces of files on their way to readers may hold across the server; past it, a reply waits its turn.
  size_t replyBudget = size_t{4} * 1024 * 1024;
};

/// A way in which the server misbehaves for a test.
struct Fault {
  enum class Kind {
    HttpError,   ///< Does nothing, and answers with status 500.
    Lie,         ///< Does nothing, and answers with `body`.
    Stall,       ///< Does nothing, and keeps the connection waiting until `ClearFaults`.
    LoseReply,   ///< Carries the request out, then breaks the connection.
    StallReply,  ///< Carries the request out, and holds the reply back until `ClearFaults`.
  };
  static constexpr int kAlways = -1;

  /// A page ("cs_game_end") or a served file ("db", "Android", "amara.png").
  std::string target;
  Kind kind = Kind::HttpError;
  std::string body = {};
  /// How many requests it strikes.
  int times = 1;

  /// Answers with a reply that carries this error code.
  static Fault ErrorCode(std::string page, int code, int times = 1) {
    return {std::move(page), Kind::Lie, "{\"error\":" + std::to_string(code) + "}", times};
  }
};

/// The game's server: it keeps the accounts, answers the game's pages over HTTP, and serves bundles and pictures. It
/// runs on threads of its own from construction to destruction, and every operation may be called from any thread.
class GameServer {
 public:
  /// Listens when it returns. Throws when the content or the port cannot be had. The database is still being opened
  /// and checked then, and the made-up players made, and every request waits for them.
  explicit GameServer(const ServerOptions& options);
  ~GameServer();

  /// Waits until the database is open and the made-up players are made, and throws what kept them from it. A damaged
  /// database that was repaired is reported to `engine::Repairs`, on the caller's thread.
  void AwaitStart() const;

  int port() const;
  /// The front host that the game is given: "http://127.0.0.1:<port>".
  std::string url() const;

  /// Takes the server off the system's clock: its time stands at `utc` until it is set or skipped again.
  void SetTime(engine::DateTime utc);
  /// Moves the clock on, whichever it is.
  void Skip(int64_t seconds);

  /// Replaces the notices. Kinds below 10 greet the player on the title screen; kind 10 makes hearts free.
  void SetNotices(std::vector<OutGame::notice_list> notices);

  // For the driver and for tests. None of this can be reached over HTTP.

  /// The accounts that logins have made, oldest first.
  std::vector<int> PlayerUids() const;
  /// A copy of the account as of now. Throws `std::out_of_range` for an unknown one, as `Arrange` does.
  Account Read(int uid) const;
  /// Changes an account in one transaction. A running game learns of it only by asking, or at its next login.
  ///
  ///     server.Arrange(uid, [](Player& player) { player.OpenUpTo(21); player.Give({eGoodsType::Ruby, 0, 500}); });
  void Arrange(int uid, const std::function<void(Player&)>& change);
  /// Applies `change` to every account that is made from now on, before its first reply.
  void ArrangeNewAccounts(std::function<void(Player&)> change);

  /// Faults for one target strike in the order in which they were added.
  void InjectFault(Fault fault);
  /// Forgets the faults that are left and lets stalled requests go.
  void ClearFaults();
  /// How many requests for a page or file have arrived.
  int RequestCount(const std::string& target) const;
  /// The texts of the latest diagnostic and first-run reports, oldest first.
  std::vector<std::string> Reports() const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace Tumbleroo::Server
