// A downloaded bundle: the archive, every asset in it, and the manifest that may travel inside.
#include "engine/io/bundle.h"
#include "fuzz/seeds.h"

namespace Tumbleroo::Fuzz {

void WriteSeeds(const SeedSources& from, const std::filesystem::path& out) {
  for (const auto& entry : std::filesystem::directory_iterator(from.data / "AssetBundle")) {
    // The master data is large; the manifest and the smaller bundles show the same structure.
    if (entry.is_regular_file() && entry.file_size() < 256 * 1024) {
      SaveSeed(out, entry.path().filename().string(), ReadBundleFile(from, entry.path().filename().string()));
    }
  }
}

}  // namespace Tumbleroo::Fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace engine;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  BundleHashOf(bytes);
  const std::shared_ptr<Bundle> bundle = Bundle::Open(std::move(bytes), "fuzz");
  if (!bundle) return 0;
  for (const std::string& path : bundle->assetPaths()) bundle->LoadAsset(path);
  BundleManifest::Load(*bundle);
  return 0;
}
