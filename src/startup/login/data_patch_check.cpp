#include "engine/net/bundle_request.h"
#include "foundation/resources/asset_bundle_manager.h"
#include "foundation/storage/io_util.h"
#include "foundation/text/string_local_util.h"
#include "protocol/network_manager.h"
#include "protocol/prompts.h"
#include "protocol/www_util.h"
#include "startup/login/steps.h"

namespace Tumbleroo::OutGame {
namespace {

/// Where a manifest comes from, and what the popup says when it cannot be read.
struct ManifestSource {
  const char* name;
  const char* transferFailed;
  const char* noBundle;
  const char* noManifest;
};

constexpr ManifestSource kShipped{"local", "local error", "local bundle null", "local file null"};
constexpr ManifestSource kServer{"cdn", "cdn error", "cdn bundle error", "cdn file error"};

/// Takes the manifest out of a finished request; without one, gives the popup's detail.
const char* Judge(const BundleRequest& request, const ManifestSource& source, std::optional<BundleManifest>& manifest) {
  if (!request.error().empty()) {
    Log::Error("{0} error : {1}", source.name, request.error());
    return source.transferFailed;
  }
  const std::shared_ptr<Bundle> bundle = request.bundle();
  if (!bundle) {
    Log::Error("{0} bundle null", source.name);
    return source.noBundle;
  }
  manifest = BundleManifest::Load(*bundle);
  if (manifest) return nullptr;
  Log::Error("{0} manifest null", source.name);
  return source.noManifest;
}

BundleRequest RequestManifest(const std::string& url) {
  return BundleRequest::Get(WWWUtil::chageURLWithNoSSL(url), AssetBundleManager::kManifestLimits);
}

/// Tries until the manifest is read or the player gives up, beginning with a request that is under way.
Routine ReadManifest(std::string url, ManifestSource source, std::optional<BundleManifest>& manifest,
                     BundleRequest first) {
  for (std::optional<BundleRequest> under = std::move(first);; under = RequestManifest(url)) {
    const BundleRequest& request = *under;
    co_await Until([&request] { return request.IsDone(); });
    const char* problem = Judge(request, source, manifest);
    if (!problem) co_return;

    const auto retry = std::make_shared<bool>(false);
    Prompts::Current().ShowOnTitle(
        StringLocalUtil::FormatText("bundle_update_fail", problem), [retry] { *retry = true; },
        [] { Prompts::Current().Quit(); });
    co_await Until([retry] { return *retry; });
  }
}

}  // namespace

void SequenceDataPatchCheck::Begin() { NetworkManager::Instance()->StartRoutine(CheckPath()); }

Routine SequenceDataPatchCheck::CheckPath() {
  AssetBundleManager::Init();
  const std::string name = WWWUtil::GetAssetBundleName();
  const std::string shippedUrl = IOUtil::pathForStreamingAssetBundleFile(name),
                    serverUrl = *WWWUtil::ServerAssetBundleUrl + name;
  // Both at once; the shipped one is judged first.
  BundleRequest shippedRequest = RequestManifest(shippedUrl), serverRequest = RequestManifest(serverUrl);
  std::optional<BundleManifest> shipped, server;
  co_await ReadManifest(shippedUrl, kShipped, shipped, std::move(shippedRequest));
  co_await ReadManifest(serverUrl, kServer, server, std::move(serverRequest));

  AssetBundleManager::InitManifest(shipped, server);
  AssetBundleManager::RequestAllAssetBundle();
  changeType = AssetBundleManager::IsPatching() ? SequenceType::DATAPATCH : SequenceType::DATALOAD;
}

}  // namespace Tumbleroo::OutGame
