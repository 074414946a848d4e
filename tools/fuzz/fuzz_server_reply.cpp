// A reply body from the game server, read as the queue reads it into the reply record of every page, and each record
// that reads applied to the user data and read back as the screens read it.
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
OutGame::UserInfoManager& User() {
  static const std::filesystem::path home = Files::MakeTemporaryFolder();
  static Runtime runtime = [] {
    const char* data = std::getenv("TUMBLEROO_FUZZ_DATA");
    return Runtime(
        RuntimeOptions{.paths = {.data = data ? data : "build/release/data", .home = home, .cache = home / "cache"},
                       .virtualStart = DateTime::FromFields({2030, 6, 1, 12})});
  }();
  static OutGame::UserInfoManager& user = []() -> OutGame::UserInfoManager& {
    Log::SetLevel(Log::Level::Off);
    Templates::Instantiate("managers/network_managers");
    OutGame::UserInfoManager::Instance()->InitUserinfo();
    return *OutGame::UserInfoManager::Instance();
  }();
  return user;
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
  OutGame::UserInfoManager& user = Fuzz::User();
#define PAGE(name, ...)                  \
  Fuzz::ReadOrRefuse([&] {               \
    OutGame::cs_##name##_c record;       \
    ReadValue(value, record);            \
    Fuzz::ApplyToUserData(user, record); \
  });
#include "protocol/packets/expand.inc"
  Fuzz::ReadUserData(user);
  return 0;
}
