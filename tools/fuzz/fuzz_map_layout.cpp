// The text that says what lies on a map piece: a count and an array of stages, then a count and an array of decor.
#include "engine/io/files.h"
#include "fuzz/seeds.h"
#include "worldmap/map_layout.h"

namespace Tumbleroo::Fuzz {

void WriteSeeds(const SeedSources& from, const std::filesystem::path& out) {
  // The layouts ship as the content folder holds them.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(from.content / "resources")) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("MapPiece") && entry.path().extension() == ".txt") {
      SaveSeed(out, name, Files::Read(entry.path()).value_or(""));
    }
  }
}

}  // namespace Tumbleroo::Fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace Tumbleroo::OutGame;
  // A fault is reported in the layout, never thrown.
  MapLayout::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
