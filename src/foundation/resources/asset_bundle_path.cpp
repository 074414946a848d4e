/*
 * Keeps the table that turns a short asset key into a path inside a bundle. The Add functions fill
 * it as `LoadedAssetBundle` objects are made, so a lookup has to come after the asset's bundle was
 * opened. Keys are lowercased both on filing and on lookup, and a key filed twice keeps the later
 * path.
 */
#include "foundation/resources/asset_bundle_path.h"

#include <filesystem>

#include "foundation/upper_layers.h"
#include "masterdata/common.h"

namespace Tumbleroo::OutGame {
namespace {

std::string NameOf(const std::filesystem::path& path) { return path.stem(); }
std::string FolderOf(const std::filesystem::path& path) { return path.parent_path().stem(); }

}  // namespace

std::optional<std::string> AssetBundlePath::GetAssetBundlePath() const {
  Log::Info(ToLower(PathKey()));
  return GetBundlePath(PathKey());
}

std::optional<std::string> AssetBundlePath::GetBundlePath(std::string_view key) {
  const std::string lowered = ToLower(key);
  if (const auto entry = assetBundlePathTable->find(lowered); entry != assetBundlePathTable->end())
    return entry->second;
  UpperLayers::ReportDiagnostic("Not Find Bundle Key : " + lowered);
  Log::Warning("Not Find Key : {0}", lowered);
  return std::nullopt;
}

void AssetBundlePath::AddPathTable(std::string_view key, std::string path) {
  (*assetBundlePathTable)[ToLower(key)] = std::move(path);
}

void AssetBundlePath::AddPathTable(const std::vector<std::string>& allpaths) {
  for (const std::string& path : allpaths) AddPathTable(NameOf(path), path);
}

void AssetBundlePath::AddCharacterPathTable(const std::vector<std::string>& allpaths) {
  for (const std::string& path : allpaths) AddPathTable(FolderOf(path) + "/" + NameOf(path), path);
}

void AssetBundlePath::AddTablePath(const std::vector<std::string>& allpaths) {
  for (const std::string& path : allpaths) {
    const std::string folder = ToLower(FolderOf(path));
    std::vector<std::string>& listed = (*assetbundleDataTablePath)[folder];
    // Opening the same bundle again must not list a path twice; its key, if it has one, was filed
    // the first time.
    if (std::ranges::find(listed, path) != listed.end()) {
      Log::Info("Already Path : {0}", path);
      continue;
    }
    listed.push_back(path);
    // A path ending in "Query/Item.txt" is filed under the root path plus "query/item"; texts in
    // "data" are only listed and get no key.
    if (folder != "data")
      AddPathTable(MyData::Common::QueryResourcesDirectoryRootPath + folder + "/" + NameOf(path), path);
  }
}

}  // namespace Tumbleroo::OutGame
