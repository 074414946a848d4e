/*
 * Starts bundle fetches, files the assets of an opened bundle and runs loads of single assets. A
 * fetch holds its request in `www`, which a restart replaces. An asset load needs `Update` to take
 * the asset from its bundle, and ends when `IsDone` is asked on a later frame.
 */
#include "foundation/resources/asset_bundle_transfers.h"

#include "foundation/resources/asset_bundle_manager.h"
#include "foundation/resources/asset_bundle_path.h"

namespace Tumbleroo::OutGame {

void AssetBundleDownLoadData::Repeat() {
  IsWait = false;
  Clear();
  // The cache knows a bundle only by its hash.
  const BundleLimits limit =
      AssetBundleManager::LimitsOf(keyName.empty() ? BundleRequest::NameOf(downloadUrl) : keyName);
  www = keyName.empty() ? BundleRequest::Get(downloadUrl, limit)
                        : BundleRequest::FromCacheOrDownload(downloadUrl, cachedHash, limit);
}

bool AssetBundleDownLoadData::StartFromDisk() {
  if (keyName.empty()) return false;
  IsWait = false;
  www = BundleRequest::FromDisk(downloadUrl, cachedHash, AssetBundleManager::LimitsOf(keyName));
  // When nothing was found `www` is empty, and the fetch can still be started with `Repeat`.
  return www.has_value();
}

void AssetBundleLoadFromCacheOrDownload::Repeat() {
  Log::Info("AssetBundleLoadFromCacheOrDownload : {0} _ {1}", downloadUrl, cachedHash);
  AssetBundleDownLoadData::Repeat();
}

LoadedAssetBundle::LoadedAssetBundle(const std::string& name, std::shared_ptr<Bundle> bundle)
    : assetBundle(std::move(bundle)) {
  if (name == "character") {
    AssetBundlePath::AddCharacterPathTable(assetBundle->assetPaths());
  } else if (name == "table") {
    AssetBundlePath::AddTablePath(assetBundle->assetPaths());
  } else if (ToLower(name) != "android") {
    AssetBundlePath::AddPathTable(assetBundle->assetPaths());
  }
}

bool AssetBundleLoadAssetOperationFull::Update() {
  if (!requestFrame_) {
    if (const LoadedAssetBundle* loaded = AssetBundleManager::GetAssetBundle(m_AssetBundleName)) {
      m_DownloadingError.clear();
      asset_ = loaded->assetBundle->LoadAsset(m_AssetName);
      requestFrame_ = Time::FrameCount();
    } else {
      m_DownloadingError = "Not Find AssetBundle";
    }
  }
  return !IsDone();
}

bool AssetBundleLoadAssetOperationFull::IsDone() {
  // An asset taken on frame 100 counts as done from frame 101. Without a frame only an error ends
  // the load, so it is not done before the first `Update`.
  if (requestFrame_ ? Time::FrameCount() == *requestFrame_ : m_DownloadingError.empty()) return false;
  if (!requestFrame_) Log::Warning(m_DownloadingError);
  // The callback is moved out before it runs, so a further `IsDone`, even from inside it, does not
  // call it again.
  if (m_RequestEndCallBack) std::exchange(m_RequestEndCallBack, nullptr)(this);
  return true;
}

}  // namespace Tumbleroo::OutGame
