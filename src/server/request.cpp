#include "server/request.h"

#include <random>

#include <openssl/crypto.h>

#include "engine/io/crypto.h"

namespace Tumbleroo::Server {
namespace {

// Enough to pass the longest closure.
constexpr int kMostDoublings = 16;

// In a time that does not depend on where they differ.
bool IsSameSecret(std::string_view actual, std::string_view expected) {
  return actual.size() == expected.size() && CRYPTO_memcmp(actual.data(), expected.data(), expected.size()) == 0;
}

}  // namespace

void SessionKeys::Forget(int uid) { guesses_.erase(uid); }

int SessionKeys::Open(Identity& identity) {
  const int ukey = NewSecretNumber();
  identity.sessionDigest = DigestOf(ukey);
  identity.sessionKeyed = true;
  return ukey;
}

bool SessionKeys::Check(int uid, Identity& identity, int ukey, int64_t now) {
  if (const auto guessed = guesses_.find(uid); guessed != guesses_.end() && now < guessed->second.closedUntil)
    return false;
  const std::string digest = identity.sessionKeyed ? DigestOf(ukey) : Digest(std::to_string(ukey));
  // A right key leaves the count as it is, or a guesser would have it anew between any two of the player's requests.
  if (IsSameSecret(digest, identity.sessionDigest)) {
    if (!identity.sessionKeyed) {
      identity.sessionDigest = DigestOf(ukey);
      identity.sessionKeyed = true;
    }
    return true;
  }
  Guesses& guesses = guesses_[uid];
  if (++guesses.wrong > kFreeGuesses) {
    const int doublings = std::min(guesses.wrong - kFreeGuesses - 1, kMostDoublings);
    guesses.closedUntil = now + std::min(int64_t{1} << doublings, kLongestClosure);
  }
  return false;
}

std::string SessionKeys::DigestOf(int ukey) const {
  return Crypto::ToHex(Crypto::HmacSha256(secret_, std::to_string(ukey)));
}

void Request::Authenticate(int uid, int ukey) {
  Player* sender = Find(uid);
  Require(sender && bulletin.sessionKeys.Check(uid, sender->account().identity, ukey, now), Error::ERROR_UKEY);
  Require(!sender->account().suspended, Error::ERROR_BLOCK);
  sender_ = sender;
}

int Request::OpenSession(Player& player) {
  bulletin.sessionKeys.Forget(player.account().uid);
  return bulletin.sessionKeys.Open(player.account().identity);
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

bool MatchesDigest(std::string_view secret, std::string_view digest) { return IsSameSecret(Digest(secret), digest); }

int NewSecretNumber() {
  std::random_device source;
  return std::uniform_int_distribution(1, std::numeric_limits<int>::max())(source);
}

}  // namespace Tumbleroo::Server
