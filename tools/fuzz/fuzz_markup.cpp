// The markup of a label's text: colour tags, bold and its end, and "[-]", over UTF-8 of any quality.
#include <fstream>

#include "engine/text/markup.h"
#include "fuzz/seeds.h"

namespace Tumbleroo::Fuzz {

// Every translated line that carries a tag.
void WriteSeeds(const SeedSources& from, const std::filesystem::path& out) {
  int count = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(from.content / "strings")) {
    if (!entry.is_regular_file()) continue;
    std::ifstream lines(entry.path());
    for (std::string line; std::getline(lines, line);) {
      if (line.find('[') != std::string::npos) SaveSeed(out, Format("line{0}", ++count), line);
    }
  }
}

}  // namespace Tumbleroo::Fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace engine;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<StyledCharacter> characters = ParseMarkup(text);
  // The markup only ever takes characters away, and what is left encodes and decodes to itself.
  const std::u32string codes = DecodeUtf8(text);
  if (characters.size() > codes.size()) __builtin_trap();
  if (DecodeUtf8(EncodeUtf8(codes)) != codes) __builtin_trap();
  return 0;
}
