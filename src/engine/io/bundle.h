#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The 128-bit content hash of a bundle file, as 32 hexadecimal digits.
std::string BundleHashOf(std::string_view bytes);
/// The same hash of the whole, from the SHA-256 digest of the file.
std::string BundleHashOfDigest(std::string_view sha256);

/// What a bundle may hold. A bundle over any of them is refused as damaged; without limits of its own, it gets these.
struct BundleLimits {
  /// The archive's file, which is held in memory.
  uint64_t fileBytes = uint64_t{256} * 1024 * 1024;
  /// Its assets together, once inflated. An asset is inflated only when it is loaded, so this bounds what the
  /// archive's directory may claim rather than the memory.
  uint64_t inflatedBytes = uint64_t{256} * 1024 * 1024;
  /// Any one asset, once inflated: the most memory that one load takes.
  uint64_t assetBytes = uint64_t{256} * 1024 * 1024;
};

/// A read-only archive of assets (a zip file held in memory).
class Bundle {
 public:
  /// Null when the bytes are no archive, when an asset's path would lead out of the archive, or when the file or its
  /// assets are over the limits.
  static std::shared_ptr<Bundle> Open(std::string bytes, std::string name = "", BundleLimits limits = {});

  /// The bundle file for these assets (path to content). The same assets always give the same bytes.
  /// Throws std::invalid_argument for an unsafe path.
  static std::string Pack(const std::map<std::string, std::string>& assets);

  ~Bundle();

  const std::string& name() const { return name_; }
  const std::vector<std::string>& assetPaths() const { return paths_; }
  /// The archive's file, as it was opened.
  std::string_view bytes() const;

  /// The asset with that path, or else that file name without extension; case does not matter.
  /// Nothing when there is no such asset or it is damaged.
  std::optional<std::string> LoadAsset(std::string_view name) const;

 private:
  struct Archive;
  Bundle();

  std::unique_ptr<Archive> archive_;
  std::string name_;
  std::vector<std::string> paths_;
  uint64_t maxAssetBytes_ = BundleLimits().assetBytes;
};

/// The list of bundles with their hashes. It travels as the only asset of a bundle of its own.
class BundleManifest {
 public:
  static constexpr const char* kAssetName = "AssetBundleManifest";

  /// Nothing when the bundle holds no readable manifest.
  static std::optional<BundleManifest> Load(const Bundle& bundle);
  /// The manifest bundle's file.
  std::string Pack() const;

  void SetHash(const std::string& bundleName, std::string hash) { hashes_[bundleName] = std::move(hash); }
  /// Empty for a bundle that is not listed.
  std::string HashOf(const std::string& bundleName) const;
  std::vector<std::string> BundleNames() const;

 private:
  std::map<std::string, std::string> hashes_;
};

}  // namespace engine
