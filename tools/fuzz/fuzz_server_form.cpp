// A posted form as the server reads it: the url-encoded body, then the form record of every page.
#include "engine/net/web_request.h"
#include "fuzz/seeds.h"
#include "protocol/packets/pages.h"
#include "server/pages/page_table.h"

namespace Tumbleroo::Fuzz {

// Each page's form with every field present, as the game sends it.
void WriteSeeds(const SeedSources&, const std::filesystem::path& out) {
#define PAGE(name, ...) SaveSeed(out, "cs_" #name, OutGame::cs_##name##_s().ToForm().Encode());
#include "protocol/packets/expand.inc"
}

}  // namespace Tumbleroo::Fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace Tumbleroo;
  const WebForm fields = Server::ParseForm(std::string(reinterpret_cast<const char*>(data), size));
#define PAGE(name, ...) Fuzz::ReadOrRefuse([&] { OutGame::cs_##name##_s().ReadForm(fields); });
#include "protocol/packets/expand.inc"
  return 0;
}
