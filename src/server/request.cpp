#include "server/request.h"

#include <random>

#include <openssl/crypto.h>

#include "engine/io/crypto.h"

namespace Tumbleroo::Server {

void Request::Authenticate(int uid, int ukey) {
  Player* sender = Find(uid);
  Require(sender && MatchesDigest(std::to_string(ukey), sender->account().identity.sessionDigest), Error::ERROR_UKEY);
  Require(!sender->account().suspended, Error::ERROR_BLOCK);
  sender_ = sender;
}

int Request::OpenSession(Player& player) const {
  const int ukey = NewSecretNumber();
  player.account().identity.sessionDigest = Digest(std::to_string(ukey));
  return ukey;
}

Player* Request::Find(int uid) {
  if (const auto loaded = players_.find(uid); loaded != players_.end()) return &loaded->second;
  std::optional<std::pair<Account, std::string>> loaded = store.Load(uid);
  if (!loaded) return nullptr;
  loaded_[uid] = std::move(loaded->second);
  return &players_.try_emplace(uid, std::move(loaded->first), *this).first->second;
}

Player& Request::CreateAccount(const std::string& playerId) {
  Account account = store.Create(playerId);
  const int uid = account.uid;
  Player& player = players_.try_emplace(uid, std::move(account), *this).first->second;
  player.Begin();
  return player;
}

void Request::DeleteAccount(int uid) {
  players_.erase(uid);
  loaded_.erase(uid);
  store.Delete(uid);
}

void Request::Commit() {
  for (const auto& [uid, player] : players_) {
    const auto loaded = loaded_.find(uid);
    store.Save(player.account(), loaded == loaded_.end() ? "" : loaded->second);
  }
  transaction_.Commit();
}

std::string Digest(std::string_view secret) { return Crypto::ToHex(Crypto::Sha256(secret)); }

bool MatchesDigest(std::string_view secret, std::string_view digest) {
  const std::string actual = Digest(secret);
  return actual.size() == digest.size() && CRYPTO_memcmp(actual.data(), digest.data(), digest.size()) == 0;
}

int NewSecretNumber() {
  std::random_device source;
  return std::uniform_int_distribution(1, std::numeric_limits<int>::max())(source);
}

}  // namespace Tumbleroo::Server
