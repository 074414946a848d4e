#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/net/bundle_request.h"
#include "foundation/prelude.h"

// The records that `AssetBundleManager` keeps about its bundles and loads.
namespace Tumbleroo::OutGame {

/// One queued or running fetch of a bundle.
class AssetBundleDownLoadData {
 public:
  AssetBundleDownLoadData(std::string key, std::string url, std::string hash)
      : downloadUrl(std::move(url)), keyName(std::move(key)), cachedHash(std::move(hash)) {}
  /// Starts fetching that address at once.
  explicit AssetBundleDownLoadData(std::string url) : downloadUrl(std::move(url)) { AssetBundleDownLoadData::Repeat(); }
  virtual ~AssetBundleDownLoadData() = default;

  /// Starts the transfer anew, through the download cache.
  virtual void Repeat();
  /// Starts it now if it needs no transfer, from the cache or a file on this machine; answers whether it did.
  bool StartFromDisk();
  virtual void Clear() { www.reset(); }

  /// Held after a failure, until the player answers.
  bool IsWait = false;
  std::string downloadUrl, keyName, cachedHash;
  std::optional<BundleRequest> www;
};

/// The fetch that the queue uses; it logs each start.
class AssetBundleLoadFromCacheOrDownload : public AssetBundleDownLoadData {
 public:
  using AssetBundleDownLoadData::AssetBundleDownLoadData;
  void Repeat() override;
};

/// An opened bundle. Making one files its assets in the `AssetBundlePath` table.
struct LoadedAssetBundle {
  LoadedAssetBundle(const std::string& name, std::shared_ptr<Bundle> bundle);

  std::shared_ptr<Bundle> assetBundle;
  int referencedCount = 1;
};

/// A load that ends on a later frame: `co_await Until([&] { return operation->IsDone(); })`.
class AssetBundleLoadOperation {
 public:
  virtual ~AssetBundleLoadOperation() = default;
  /// Answers whether there is more to do.
  virtual bool Update() = 0;
  virtual bool IsDone() = 0;
};

class AssetBundleLoadAssetOperation : public AssetBundleLoadOperation {
 public:
  /// The asset's bytes; nothing when the load failed.
  virtual const std::optional<std::string>& GetAsset() const = 0;
};

/// Loads one asset of a loaded bundle, and calls back once when it has ended.
class AssetBundleLoadAssetOperationFull : public AssetBundleLoadAssetOperation {
 public:
  using EndCallBack = std::function<void(AssetBundleLoadAssetOperationFull*)>;

  AssetBundleLoadAssetOperationFull(std::string bundleName, std::string assetPath, EndCallBack end = nullptr)
      : m_AssetBundleName(std::move(bundleName)),
        m_AssetName(std::move(assetPath)),
        m_RequestEndCallBack(std::move(end)) {}

  bool Update() override;
  bool IsDone() override;
  const std::optional<std::string>& GetAsset() const override { return asset_; }

 private:
  std::string m_AssetBundleName, m_AssetName, m_DownloadingError;
  EndCallBack m_RequestEndCallBack;
  std::optional<int64_t> requestFrame_;
  std::optional<std::string> asset_;
};

}  // namespace Tumbleroo::OutGame
