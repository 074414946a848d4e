#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/image.h"
#include "engine/scene/component.h"
#include "foundation/resources/asset_bundle_transfers.h"

namespace Tumbleroo::OutGame {

/// A bundle's name is its type's name in lower case.
ENUM(AssetBundleType, Prefabs, Textures, Table, Stage, DB, String, Max);

/// Fetches the bundles "db", "stage" and "string" one at a time, each from the shipped copy or from the server as their
/// hashes decide, and serves their assets by short name. All state is static; the component only drives the queue, so
/// it belongs on an object that outlasts the scenes.
///
/// The login calls `Init`, `InitManifest` and `RequestAllAssetBundle`, then waits while `IsPatching` or `IsLoading`.
class AssetBundleManager : public Component {
  COMPONENT(AssetBundleManager, Component)

  /// Where, and in which version, a bundle is to be fetched.
  struct AssetBundleDownPath {
    std::string url, hash;
  };
  using TextAsset = std::optional<std::string>;

  static inline Ref<AssetBundleManager> Instance;

  /// Sets the download cache's limit.
  static void Init();
  /// Chooses the source of each bundle. Throws when a manifest is missing.
  static void InitManifest(const std::optional<BundleManifest>& local, const std::optional<BundleManifest>& cdn);
  /// Forgets every bundle and every fetch, queues all bundles and starts the first.
  static void RequestAllAssetBundle();
  /// Queues that bundle, unless it is loaded or on its way.
  static void AssetBundleSpecificPatch(AssetBundleType type);
  /// Queues a bundle of the download table.
  static void GetPatchWWW(const std::string& bundlename);
  /// Starts reading, on threads of their own, the files that the login will likely ask for: the version of each bundle
  /// used last, or else the shipped one. What the login does not take is dropped once its bundles are loaded.
  static void ReadAhead();
  /// Opens the shipped bundles at once, for tests and developer scenes that skip the login.
  static void LoadShippedBundles();

  /// Fetches that bundle again, when it is loaded.
  static void ReloadAssetBundle(AssetBundleType type);
  static void UnloadAssetBundle(AssetBundleType type);
  /// Both close every bundle; what was loaded from them stays valid.
  static void AssetBundleUnloadTrue();
  static void AssetBundleUnloadFalse() { AssetBundleUnloadTrue(); }

  /// A rough guess at whether real downloads are under way; good for a status text only.
  static bool IsPatching();
  /// Fetching, but not patching.
  static bool IsLoading();
  /// From 0 to 1.
  static float Progress();

  /// Null for a name that is not in the download table.
  static const AssetBundleDownPath* GetDownPath(std::string_view name);
  static std::string GetAssetBundleHash(std::string_view name);
  /// Null, with a log line, when it is not loaded.
  static const LoadedAssetBundle* GetAssetBundle(std::string_view name);
  static std::string BundleName(AssetBundleType type) { return ToLower(EnumName(type)); }
  /// What the manifest's bundle may hold: a line for each bundle.
  static constexpr uint64_t kManifestInflatedBytes = uint64_t{64} * 1024;
  static constexpr BundleLimits kManifestLimits{2 * kManifestInflatedBytes, kManifestInflatedBytes,
                                                kManifestInflatedBytes};
  /// The same for the bundle of that name: many times what its kind holds, and far below what would strain the memory.
  /// A bundle over them is refused as a damaged download.
  static BundleLimits LimitsOf(std::string_view name);

  // Loads by bundle name and whole path. Every load answers nothing when the bundle or the asset is missing.

  /// Any asset, as its bytes.
  static TextAsset LoadObjectFromAssetBundle(std::string_view bundlename, std::string_view path);
  static TextAsset LoadTextAssetFromAssetBundle(std::string_view bundlename, std::string_view path);
  static Image LoadTextureFromAssetBundle(std::string_view bundlename, std::string_view path);
  /// A compiled template, to be cloned.
  static Object* LoadSceneObjectFromAssetBundle(std::string_view bundlename, std::string_view path);
  static TextAsset LoadTableTextAsset(std::string_view fullpath);

  // Loads by short name.

  static TextAsset LoadObject(AssetBundleType type, std::string_view name);
  static TextAsset LoadTextAsset(AssetBundleType type, std::string_view name) { return LoadObject(type, name); }
  static TextAsset LoadStringTableData(std::string_view filename);
  static TextAsset LoadStageTextAsset(std::string_view filename);
  static TextAsset LoadTableTextAsset(std::string_view foldername, std::string_view filename);
  static TextAsset LoadObjectFromCharacter(int midx, std::string_view name);
  static Image LoadTexture(AssetBundleType type, std::string_view name);
  static Image LoadTextureFromCharacter(int midx, std::string_view name);
  static Object* LoadSceneObject(AssetBundleType type, std::string_view name);
  static Object* LoadSceneObjectFromCharacter(int midx, std::string_view name);
  template <class T>
  static T* LoadSceneObject(AssetBundleType type, std::string_view name) {
    const Object* loaded = LoadSceneObject(type, name);
    return loaded ? loaded->Get<T>() : nullptr;
  }
  template <class T>
  static T* LoadSceneObjectFromCharacter(int midx, std::string_view name) {
    const Object* loaded = LoadSceneObjectFromCharacter(midx, name);
    return loaded ? loaded->Get<T>() : nullptr;
  }

  /// A started load for the caller to poll; null for an unknown name.
  static std::unique_ptr<AssetBundleLoadAssetOperationFull> LoadAsyncAssetFromAssetBundle(AssetBundleType type,
                                                                                          std::string_view name);
  /// Calls `end` when the load has ended, or at once with null for an unknown name.
  static void LoadAsyncAssetFromAssetBundle(AssetBundleType type, std::string_view name,
                                            const AssetBundleLoadAssetOperationFull::EndCallBack& end);

 protected:
  void OnCreate() override { Instance = this; }
  void OnFrame() override;

 private:
  static void UpdatePath();
  static void UpdateAssetBundle();
};

}  // namespace Tumbleroo::OutGame
