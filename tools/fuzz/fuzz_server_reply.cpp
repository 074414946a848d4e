// A reply body from the game server, read as the queue reads it into the reply record of every page.
#include "fuzz/seeds.h"
#include "protocol/packets/pages.h"
#include "protocol/www_util.h"

namespace Tumbleroo::Fuzz {

// Each page's reply with every field present, as the server writes it.
void WriteSeeds(const SeedSources&, const std::filesystem::path& out) {
#define PAGE(name, ...) SaveSeed(out, "cs_" #name, ToJson(OutGame::cs_##name##_c()));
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
#define PAGE(name, ...)            \
  Fuzz::ReadOrRefuse([&] {         \
    OutGame::cs_##name##_c record; \
    ReadValue(value, record);      \
  });
#include "protocol/packets/expand.inc"
  return 0;
}
