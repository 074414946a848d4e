// The stage file: a header line and two enciphered lines of JSON. An input is the file with those two lines in the
// clear, so that mutations reach the records rather than the cipher; it is enciphered here, and read as it stands too.
#include "engine/io/bundle.h"
#include "engine/io/crypto.h"
#include "foundation/app_settings.h"
#include "foundation/corvane/util.h"
#include "fuzz/seeds.h"
#include "puzzle/stage/stage_file.h"

namespace Tumbleroo::Fuzz {
namespace {

void ReadStageOrRefuse(std::string_view text) {
  try {
    ReadOrRefuse([&] { Game::StageFile::Read(text, AppSettings::Current().stageKey); });
  } catch (const Crypto::Error&) {
  }
}

}  // namespace

void WriteSeeds(const SeedSources& from, const std::filesystem::path& out) {
  const std::shared_ptr<Bundle> bundle = Bundle::Open(ReadBundleFile(from, "stage"));
  if (!bundle) throw std::runtime_error("the stage bundle does not open");
  const std::string& key = AppSettings::Current().stageKey;
  for (const std::string& path : bundle->assetPaths()) {
    const std::vector<std::string> lines = Split(bundle->LoadAsset(path).value_or(""), '\n');
    if (lines.size() < 3) continue;
    SaveSeed(out, std::filesystem::path(path).filename().string(),
             Format("{0}\n{1}\n{2}\n", lines[0], Corvane::Util::Decrypt(lines[1], key),
                    Corvane::Util::Decrypt(lines[2], key)));
  }
}

}  // namespace Tumbleroo::Fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace Tumbleroo;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Fuzz::ReadStageOrRefuse(text);
  const std::vector<std::string> lines = Split(text, '\n');
  if (lines.size() >= 3) {
    const std::string& key = AppSettings::Current().stageKey;
    Fuzz::ReadStageOrRefuse(Format("{0}\n{1}\n{2}\n", lines[0], Corvane::Util::Encrypt(lines[1], key),
                                   Corvane::Util::Encrypt(lines[2], key)));
  }
  return 0;
}
