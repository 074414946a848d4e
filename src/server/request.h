#pragma once

#include <deque>
#include <functional>
#include <map>

#include "server/account_store.h"
#include "server/rules/player.h"

namespace Tumbleroo::Server {

/// What the server holds beside the accounts. None of it outlasts the run.
struct Bulletin {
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
  int OpenSession(Player& player) const;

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
