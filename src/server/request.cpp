/*
 * Decides whether a request comes from the account it names, and holds the accounts it touches
 * until they are saved. Authenticate takes the account from Find, lets the shared SessionKeys
 * judge the key, and sets the sender only when that has passed. The counts of wrong keys live in
 * the Bulletin, so they carry over from one request to the next, while the loaded players belong
 * to a single request. Commit comes last: it moves every account to the store and then ends the
 * transaction.
 */
#include "server/request.h"

#include <random>

#include <arpa/inet.h>
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>

#include "engine/io/crypto.h"

namespace Tumbleroo::Server {
namespace {

// Enough to pass the longest closure.
constexpr int kMostDoublings = 16;
// 127.0.0.0/8: every one of them is this machine.
constexpr int kLoopbackShift = 24;
constexpr uint32_t kLoopbackNetwork = 127;

// In a time that does not depend on where they differ.
bool IsSameSecret(std::string_view actual, std::string_view expected) {
  // The sizes go first because CRYPTO_memcmp reads expected.size() bytes from both sides.
  return actual.size() == expected.size() && CRYPTO_memcmp(actual.data(), expected.data(), expected.size()) == 0;
}

}  // namespace

class SessionKeys::KeyedDigest {
 public:
  explicit KeyedDigest(const std::string& secret) {
    const std::unique_ptr<EVP_MAC, decltype(&EVP_MAC_free)> mac(EVP_MAC_fetch(nullptr, "HMAC", nullptr), EVP_MAC_free);
    // The context takes its own reference to the algorithm, so `mac` may go at the end of the
    // constructor. A failed fetch leaves `keyed_` null, which the check below catches.
    keyed_.reset(mac ? EVP_MAC_CTX_new(mac.get()) : nullptr);
    char algorithm[] = "SHA256";
    const OSSL_PARAM parameters[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, algorithm, 0),
                                     OSSL_PARAM_construct_end()};
    if (!keyed_ ||
        !EVP_MAC_init(keyed_.get(), reinterpret_cast<const unsigned char*>(secret.data()), secret.size(), parameters))
      throw std::runtime_error("the keyed digest is not available");
  }

  /// The same as `Crypto::HmacSha256(secret, bytes)`, from a copy of the keyed state.
  std::string Of(std::string_view bytes) const {
    // Update and final use a context up, so they run on a copy and the shared keyed state stays
    // ready for the next call.
    const Context context(EVP_MAC_CTX_dup(keyed_.get()));
    std::string digest(EVP_MAX_MD_SIZE, '\0');
    size_t size = 0;
    if (!context ||
        !EVP_MAC_update(context.get(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) ||
        !EVP_MAC_final(context.get(), reinterpret_cast<unsigned char*>(digest.data()), &size, digest.size()))
      throw std::runtime_error("the keyed digest is not available");
    digest.resize(size);
    return digest;
  }

 private:
  struct Free {
    void operator()(EVP_MAC_CTX* context) const { EVP_MAC_CTX_free(context); }
  };
  using Context = std::unique_ptr<EVP_MAC_CTX, Free>;
  Context keyed_;
};

SessionKeys::SessionKeys(const std::string& secret) : keyed_(std::make_shared<const KeyedDigest>(secret)) {}

int SessionKeys::Open(Identity& identity) {
  const int ukey = NewSecretNumber();
  identity.sessionDigest = DigestOf(ukey);
  identity.sessionKeyed = true;
  return ukey;
}

bool SessionKeys::Check(std::string_view address, Identity& identity, int ukey, int64_t now) {
  const std::string source = GuessSource(address);
  // Any change of `now`, backwards too, starts the count of the second anew.
  if (now != second_) second_ = now, wrongInSecond_ = 0;
  if (const auto guessed = guesses_.find(source); guessed != guesses_.end()) {
    // Only a source that already has an entry can be turned away here. Being turned away counts
    // nothing, so asking during a closure does not lengthen it.
    if (now < guessed->second.closedUntil || wrongInSecond_ >= kWrongKeysPerSecond) return false;
  }
  const std::string digest = identity.sessionKeyed ? DigestOf(ukey) : Digest(std::to_string(ukey));
  // A right key leaves the count as it is, or a guesser would have it anew with each request of an account of its own.
  if (IsSameSecret(digest, identity.sessionDigest)) {
    // If the request is not committed, the old form stays stored and the next right key converts
    // it again.
    if (!identity.sessionKeyed) {
      identity.sessionDigest = DigestOf(ukey);
      identity.sessionKeyed = true;
    }
    return true;
  }
  CountWrongKey(source, now);
  return false;
}

void SessionKeys::CountWrongKey(const std::string& source, int64_t now) {
  ++wrongInSecond_;
  // Room is made before the new entry goes in, so the newcomer cannot be among those dropped.
  if (guesses_.size() >= kMostAddresses && !guesses_.contains(source)) {
    // The half that guessed longest ago make room, all at once, so that many new addresses cost no more than few.
    std::vector<int64_t> times;
    times.reserve(guesses_.size());
    for (const auto& [key, guesses] : guesses_) times.push_back(guesses.lastWrongAt);
    const auto middle = times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2);
    std::ranges::nth_element(times, middle);
    // With 4096 entries `middle` is at index 2048, so at least 2049 go, and more when several
    // share that time.
    std::erase_if(guesses_, [&](const auto& entry) { return entry.second.lastWrongAt <= *middle; });
  }
  Guesses& guesses = guesses_[source];
  guesses.lastWrongAt = now;
  if (++guesses.wrong > kFreeGuesses) {
    // The 11th wrong key closes for 1 second, the 12th for 2, the 19th for 256; the 20th would
    // give 512 and is held to 300. The bound on the doublings keeps the shift within 64 bits.
    const int doublings = std::min(guesses.wrong - kFreeGuesses - 1, kMostDoublings);
    guesses.closedUntil = now + std::min(int64_t{1} << doublings, kLongestClosure);
  }
}

std::string SessionKeys::DigestOf(int ukey) const { return Crypto::ToHex(keyed_->Of(std::to_string(ukey))); }

void Request::Authenticate(int uid, int ukey) {
  Player* sender = Find(uid);
  // A key for an account that does not exist is a wrong key too, or unknown ids would be free to try.
  Identity nobody{.sessionKeyed = true};
  Identity& identity = sender ? sender->account().identity : nobody;
  const bool isRight = bulletin.sessionKeys.Check(clientAddress, identity, ukey, now);
  // An unknown account and a wrong key give the same error, so the reply does not tell which ids
  // exist.
  Require(sender && isRight, Error::ERROR_UKEY);
  Require(!sender->account().suspended, Error::ERROR_BLOCK);
  sender_ = sender;
}

int Request::OpenSession(Player& player) { return bulletin.sessionKeys.Open(player.account().identity); }

Player* Request::Find(int uid) {
  // A second Find must return the same player, or changes would be split between two copies. Map
  // nodes stay put, so the pointer outlasts further loads.
  if (const auto loaded = players_.find(uid); loaded != players_.end()) return &loaded->second;
  std::optional<std::pair<Account, std::string>> loaded = store.Load(uid);
  if (!loaded) return nullptr;
  loaded_[uid] = std::move(loaded->second);
  // The player keeps a reference to this request as its world, so the request must not move while
  // it has players.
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
  // Both entries go, or Commit would save the deleted account again. Pointers to this player end
  // here.
  players_.erase(uid);
  loaded_.erase(uid);
  store.Delete(uid);
}

void Request::Commit() {
  for (auto& [uid, player] : players_) {
    const auto loaded = loaded_.find(uid);
    // Saves every loaded account, changed or not. One created in this request has no document, so
    // an empty one is passed.
    store.Save(std::move(player.account()), loaded == loaded_.end() ? "" : loaded->second);
  }
  transaction_.Commit();
}

std::string GuessSource(std::string_view address) {
  constexpr size_t kNetworkBytes = 8;
  std::string text(address);
  in_addr ipv4{};
  in6_addr ipv6{};
  if (inet_pton(AF_INET, text.c_str(), &ipv4) == 1) {
    return (ntohl(ipv4.s_addr) >> kLoopbackShift) == kLoopbackNetwork ? "loopback" : text;
  }
  if (inet_pton(AF_INET6, text.c_str(), &ipv6) != 1) return text;
  if (IN6_IS_ADDR_LOOPBACK(&ipv6)) return "loopback";
  // An IPv4 client seen through an IPv6 socket is counted under its IPv4 address, taken from the
  // last four of the 16 bytes.
  if (IN6_IS_ADDR_V4MAPPED(&ipv6)) {
    char mapped[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &ipv6.s6_addr[sizeof(ipv6.s6_addr) - sizeof(in_addr)], mapped, sizeof(mapped));
    return GuessSource(mapped);
  }
  std::fill(std::begin(ipv6.s6_addr) + kNetworkBytes, std::end(ipv6.s6_addr), 0);
  char network[INET6_ADDRSTRLEN] = {};
  inet_ntop(AF_INET6, &ipv6, network, sizeof(network));
  return std::string(network) + "/64";
}

std::string Digest(std::string_view secret) { return Crypto::ToHex(Crypto::Sha256(secret)); }

bool MatchesDigest(std::string_view secret, std::string_view digest) { return IsSameSecret(Digest(secret), digest); }

int NewSecretNumber() {
  // Opened once for each thread rather than for every number.
  thread_local std::random_device source;
  // Starting at 1 means that 0 is never given out as a key.
  return std::uniform_int_distribution(1, std::numeric_limits<int>::max())(source);
}

}  // namespace Tumbleroo::Server
