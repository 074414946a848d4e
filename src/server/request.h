#pragma once

#include <deque>
#include <functional>
#include <map>
#include <unordered_map>

#include "server/account_store.h"
#include "server/rules/player.h"

namespace Tumbleroo::Server {

/// Session keys are stored under a digest keyed with a secret of the server's, so that a copy of the database does not
/// give them away, and each account is slow to guess: after `kFreeGuesses` wrong keys since the last login, every
/// further wrong key closes the account's checks for twice as long as the one before, from a second up to
/// `kLongestClosure`. While they are closed no key is compared. The count lasts as long as the run, and only a login
/// clears it.
class SessionKeys {
 public:
  static constexpr int kFreeGuesses = 10;
  static constexpr int64_t kLongestClosure = 300;

  explicit SessionKeys(std::string secret) : secret_(std::move(secret)) {}

  /// Gives the account a fresh key, stored as its digest.
  int Open(Identity& identity);
  /// Clears the account's count of wrong keys.
  void Forget(int uid);
  /// Whether `ukey` is the account's key. A key that was stored without the secret is stored again with it.
  bool Check(int uid, Identity& identity, int ukey, int64_t now);

 private:
  struct Guesses {
    int wrong = 0;
    int64_t closedUntil = 0;
  };

  std::string DigestOf(int ukey) const;

  std::string secret_;
  std::unordered_map<int, Guesses> guesses_;
};

/// What the server holds beside the accounts. None of it outlasts the run.
struct Bulletin {
  explicit Bulletin(std::string keySecret) : sessionKeys(std::move(keySecret)) {}

  SessionKeys sessionKeys;
  std::vector<notice_list> notices;
  /// The latest diagnostic reports.
  std::deque<std::string> reports;
  std::function<void(Player&)> arrangeNewAccount;
};

/// One unit of work: a transaction, and the accounts that have been loaded in it. Nothing is kept unless it commits.
class Request : public Circumstances {
 public:
  Request(Circumstances world, AccountStore& store, Bulletin& bulletin)
      : Circumstances(std::move(world)), store(store), bulletin(bulletin), transaction_(store.Begin()) {}

  /// The sender, on a page that takes a session key.
  Player& player() const { return *sender_; }
  /// Refuses unless `ukey` is the account's current session key.
  void Authenticate(int uid, int ukey);
  /// Gives the player a fresh session key, which ends the session before it.
  int OpenSession(Player& player);

  /// Null when there is no such account.
  Player* Find(int uid);
  Player& CreateAccount(const std::string& playerId);
  void DeleteAccount(int uid);

  /// Saves the accounts, as they are now, and ends the transaction.
  void Commit();

  AccountStore& store;
  Bulletin& bulletin;

 private:
  MyData::SqliteTransaction transaction_;
  std::map<int, Player> players_;
  /// The documents that the players were read from.
  std::map<int, std::string> loaded_;
  Player* sender_ = nullptr;
};

/// What is stored in place of a secret.
std::string Digest(std::string_view secret);
/// Whether `secret` has that digest, in a time that does not depend on where they differ.
bool MatchesDigest(std::string_view secret, std::string_view digest);
/// A positive number that no seed predicts.
int NewSecretNumber();

}  // namespace Tumbleroo::Server
