#pragma once

#include <deque>
#include <functional>
#include <map>
#include <unordered_map>

#include "server/account_store.h"
#include "server/rules/player.h"

namespace Tumbleroo::Server {

/// Session keys are stored under a digest keyed with a secret of the server's, so that a copy of the database does not
/// give them away. Guessing is slowed where it comes from, never at the account that it aims at, or a stranger could
/// lock every player out. After `kFreeGuesses` wrong keys from one address, each further one closes that address's
/// checks for twice as long as the one before, from a second up to `kLongestClosure`; and once the whole server has had
/// `kWrongKeysPerSecond` wrong keys in a second, only addresses that have sent none are heard for the rest of it. While
/// an address is not heard, none of its keys is compared, the right one neither. An address's count lasts as long as
/// the run; when `kMostAddresses` have one, the half that guessed longest ago are forgotten.
class SessionKeys {
 public:
  static constexpr int kFreeGuesses = 10;
  static constexpr int64_t kLongestClosure = 300;
  static constexpr int kWrongKeysPerSecond = 20;
  static constexpr size_t kMostAddresses = 4096;

  explicit SessionKeys(const std::string& secret);

  /// Gives the account a fresh key, stored as its digest.
  int Open(Identity& identity);
  /// Whether `ukey`, sent from `address`, is the account's key. A key that was stored without the secret is stored
  /// again with it.
  bool Check(std::string_view address, Identity& identity, int ukey, int64_t now);

 private:
  struct Guesses {
    int wrong = 0;
    int64_t closedUntil = 0;
    int64_t lastWrongAt = 0;
  };

  /// HMAC-SHA256 under the secret, keyed once rather than for every request.
  class KeyedDigest;

  std::string DigestOf(int ukey) const;
  void CountWrongKey(const std::string& source, int64_t now);

  std::shared_ptr<const KeyedDigest> keyed_;
  /// By `GuessSource`.
  std::unordered_map<std::string, Guesses> guesses_;
  int64_t second_ = 0;
  int wrongInSecond_ = 0;
};

/// What wrong keys are counted by: an IPv4 address, the network of an IPv6 one (a /64, which one subscriber holds), or
/// the machine itself for any loopback address.
std::string GuessSource(std::string_view address);

/// What the server holds beside the accounts. None of it outlasts the run.
struct Bulletin {
  explicit Bulletin(const std::string& keySecret) : sessionKeys(keySecret) {}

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
  /// Refuses unless `ukey` is the account's current session key, counting a wrong one against `clientAddress`.
  void Authenticate(int uid, int ukey);
  /// Gives the player a fresh session key, which ends the session before it.
  int OpenSession(Player& player);

  /// Null when there is no such account.
  Player* Find(int uid);
  Player& CreateAccount(const std::string& playerId);
  void DeleteAccount(int uid);

  /// Hands the accounts, as they are now, to the store and ends the transaction: its players are not used after it.
  void Commit();

  AccountStore& store;
  Bulletin& bulletin;

 private:
  AccountStore::Transaction transaction_;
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
