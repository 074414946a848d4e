// A reply body from the game server, read as the queue reads it into the reply record of every page, and each record
// that reads applied to the user data and read back as the screens read it.
#include <cstdio>
#include <cstdlib>

#include "engine/io/files.h"
#include "engine/runtime.h"
#include "engine/scene/templates.h"
#include "fuzz/seeds.h"
#include "fuzz/user_data_replies.h"
#include "protocol/packets/pages.h"
#include "protocol/www_util.h"

namespace Tumbleroo::Fuzz {
namespace {

/// The managers with the user data, over the compiled content from TUMBLEROO_FUZZ_DATA or else as seen from the top
/// of the tree, and a home folder of their own. The user data lives on from input to input, as it does in a game.
struct Game {
  Game()
      : runtime(RuntimeOptions{.paths = {.data = DataFolder(), .home = home, .cache = home / "cache"},
                               .virtualStart = DateTime::FromFields({2030, 6, 1, 12})}) {
    Log::SetLevel(Log::Level::Off);
    Templates::Instantiate("managers/network_managers");
    user = OutGame::UserInfoManager::Instance().get();
    user->InitUserinfo();
  }
  static std::filesystem::path DataFolder() {
    const char* data = std::getenv("TUMBLEROO_FUZZ_DATA");
    return data ? data : "build/release/data";
  }

  std::filesystem::path home = Files::MakeTemporaryFolder();
  Runtime runtime;
  OutGame::UserInfoManager* user = nullptr;
};

Game& TheGame() {
  static Game game;
  return game;
}

}  // namespace

// Each page's reply with every field present, as the server writes it, and once more with one element in each list.
void WriteSeeds(const SeedSources&, const std::filesystem::path& out) {
#define PAGE(name, ...)                                         \
  SaveSeed(out, "cs_" #name, ToJson(OutGame::cs_##name##_c())); \
  SaveSeed(out, "cs_" #name "_full", ToJson(LyingReply<OutGame::cs_##name##_c>(1, 1)));
#include "protocol/packets/expand.inc"
}

}  // namespace Tumbleroo::Fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace Tumbleroo;
  const std::string text(reinterpret_cast<const char*>(data), size);
  // Every reply is logged, its secrets hidden.
  OutGame::WWWUtil::MaskSecrets(text);
  Value value;
  try {
    value = ParseJson(text);
  } catch (const DataError&) {
    return 0;
  }
  Fuzz::Game& game = Fuzz::TheGame();
  OutGame::UserInfoManager& user = *game.user;
#define PAGE(name, ...)                  \
  Fuzz::ReadOrRefuse([&] {               \
    OutGame::cs_##name##_c record;       \
    ReadValue(value, record);            \
    Fuzz::ApplyToUserData(user, record); \
  });
#include "protocol/packets/expand.inc"
  Fuzz::ReadUserData(user);
  // A frame for each input, so that the clocks move on under what the replies have set, and the checks of the user
  // data run.
  game.runtime.Step(1.0 / 60);
  Fuzz::ReadUserData(user);
  // What holds whatever the replies said.
  for (const std::string& broken : Fuzz::BrokenAssumptions(user)) {
    std::fprintf(stderr, "%s\n", broken.c_str());
    std::abort();
  }
  return 0;
}
