// A posted form as the server answers it, from a player with a valid session: the first line names the page and the
// rest is the body. Whatever the fields say, the answer is a reply or a refusal, in JSON.
#include "engine/net/web_request.h"
#include "fuzz/seeds.h"
#include "server/game_service.h"
#include "server/rules/player.h"

namespace Tumbleroo::Fuzz {
namespace {

constexpr uint64_t kSeed = 1;
constexpr int kOpenStages = 20;
constexpr int64_t kStartOf2026 = 1'767'225'600;

/// The compiled content, from TUMBLEROO_FUZZ_DATA or else as seen from the top of the tree.
Server::GameService& Service() {
  static const std::unique_ptr<Server::GameService> service = [] {
    const char* data = std::getenv("TUMBLEROO_FUZZ_DATA");
    auto made = std::make_unique<Server::GameService>(
        Server::ServerOptions{.dataFolder = data ? data : "build/release/data", .seed = kSeed});
    made->SetTime(DateTime::FromUnix(kStartOf2026));
    return made;
  }();
  return *service;
}

/// A fresh player for each input, so that one input cannot spoil the account of the next.
class Session {
 public:
  Session() {
    Service().Run([this](Server::Request& request) {
      Server::Player& player = request.CreateAccount("fuzz");
      player.UseCharacter(Server::Player::kPlainCharacter);
      player.FinishTutorials();
      player.OpenUpTo(kOpenStages);
      uid_ = player.account().uid;
      fields = Format("uid={0}&ukey={1}&", uid_, request.OpenSession(player));
      request.Commit();
    });
  }
  ~Session() {
    Service().Run([this](Server::Request& request) {
      if (request.Find(uid_)) request.DeleteAccount(uid_);
      request.Commit();
    });
  }

  std::string fields;

 private:
  int uid_ = 0;
};

}  // namespace

// Each page with the fields that the game sends.
void WriteSeeds(const SeedSources&, const std::filesystem::path& out) {
#define PAGE(name, ...) SaveSeed(out, "cs_" #name, "cs_" #name "\n" + OutGame::cs_##name##_s().ToForm().Encode());
#include "protocol/packets/expand.inc"
}

}  // namespace Tumbleroo::Fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace Tumbleroo;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t end = input.find('\n');
  if (end == input.npos) return 0;
  // The session's fields come first, and the first of a name is the one that counts.
  const Fuzz::Session session;
  const std::string body = session.fields + std::string(input.substr(end + 1));
  const std::optional<std::string> reply =
      Fuzz::Service().Answer(input.substr(0, end), Server::ParseForm(body), "http://127.0.0.1");
  if (reply) ParseJson(*reply);
  return 0;
}
