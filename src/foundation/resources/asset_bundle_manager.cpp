/*
 * Keeps a queue of bundle fetches that moves on once a frame, and hands out the assets of the
 * bundles that have arrived. InitManifest fills the table of sources, RequestAllAssetBundle queues
 * from it, and each finished fetch leaves the queue for the table of loaded bundles, where the
 * load methods look. Short names are first turned into whole paths, and then take the same way as
 * loads by path. The queue and both tables sit in one shared state, so the table of sources must
 * be filled before anything is queued. A failed fetch stops the queue until the player answers.
 */
#include "foundation/resources/asset_bundle_manager.h"

#include <deque>
#include <list>
#include <ranges>

#include "engine/base/paths.h"
#include "engine/io/bundle_cache.h"
#include "engine/io/files.h"
#include "engine/io/read_ahead.h"
#include "engine/runtime.h"
#include "engine/scene/register.h"
#include "engine/scene/templates.h"
#include "foundation/resources/asset_bundle_path.h"
#include "foundation/storage/io_util.h"
#include "foundation/text/string_local_util.h"
#include "foundation/upper_layers.h"

namespace Tumbleroo::OutGame {
namespace {

using TextAsset = AssetBundleManager::TextAsset;
using Fetch = std::shared_ptr<AssetBundleDownLoadData>;

// The order of the queue, and also the list that the download table, the read-ahead and the
// shipped load go through. A name added here needs a row in kLimits too, or it gets the widest
// limits.
constexpr const char* kBundlesInOrder[] = {"db", "stage", "string"};
constexpr const char* kCharacterBundle = "character";
constexpr uint64_t kMegabyte = uint64_t{1024} * 1024;
// The master data is 0.1 MB and the texts 0.2 MB, inflated. A stage is 43 KB at most 50 KB inflated, and about 10 KB
// in the archive: 1,000 chapters of 20 stages would come to 190 MB in the file and 860 MB inflated. So the stages
// have room for some 1,200 chapters, and still no stage inflates past 1 MB.
constexpr std::pair<std::string_view, BundleLimits> kLimits[] = {
    {"db", {16 * kMegabyte, 16 * kMegabyte, 16 * kMegabyte}},
    {"stage", {256 * kMegabyte, 1024 * kMegabyte, 1 * kMegabyte}},
    {"string", {16 * kMegabyte, 16 * kMegabyte, 16 * kMegabyte}}};
// The file limits above add up to 16 + 256 + 16 = 288 MB, so one full set stays below this.
constexpr std::uintmax_t kCacheLimitBytes = std::uintmax_t{500} * 1024 * 1024;

// A bundle under way is either waiting or current, and is loaded only once it has been opened.
struct State {
  StringMap<AssetBundleManager::AssetBundleDownPath> downloadInfoTable;
  std::deque<Fetch> downloadWaitAssetBundles;
  // Stays set while a failed fetch waits for the player, which is what keeps the next one from
  // starting.
  Fetch currentDownloadAssetBundle;
  StringMap<LoadedAssetBundle> loadedAssetBundles;
  // The bundles that the cache held already when they were queued.
  std::vector<std::string> cacheloadingWWWKeys;
  // A list, so that a load added while OnFrame walks it leaves the iterators valid.
  std::list<std::unique_ptr<AssetBundleLoadOperation>> m_InProgressOperations;
  float progress = 0;

  // The current fetch may be null, hence the test before its name is read.
  bool IsQueued(std::string_view name) const {
    const auto named = [&](const Fetch& fetch) { return fetch && fetch->keyName == name; };
    return named(currentDownloadAssetBundle) || std::ranges::any_of(downloadWaitAssetBundles, named);
  }
  bool IsBusy() const { return currentDownloadAssetBundle || !downloadWaitAssetBundles.empty(); }
};

RunLocal<State> state;

// A first try and a retry both go through Repeat.
void StartFetch(AssetBundleDownLoadData& fetch) {
  fetch.Repeat();
  Log::Info("{0} Repeat", fetch.keyName);
}

// The bundles on the disk, in the cache or shipped, need no transfer and are all read at once, so that they take one
// frame together; they are still taken in turn. Those from the server are fetched one after the other, in order.
void StartNextFetch() {
  // The queue must not be empty here. Both callers make sure of it: they know that the state is
  // busy and that there is no current fetch.
  state->currentDownloadAssetBundle = std::move(state->downloadWaitAssetBundles.front());
  state->downloadWaitAssetBundles.pop_front();
  // A request is there already when an earlier call read this bundle from the disk; starting it
  // again would repeat that read.
  if (!state->currentDownloadAssetBundle->www) StartFetch(*state->currentDownloadAssetBundle);
  for (const Fetch& waiting : state->downloadWaitAssetBundles) {
    // A bundle that needs a transfer stays without a request until its turn, and is asked again on
    // each call.
    if (!waiting->www && waiting->StartFromDisk()) Log::Info("{0} read from the disk", waiting->keyName);
  }
}

// Holds the queue until the player chooses between another try and quitting.
void HoldFailedFetch(const Fetch& fetch) {
  // Without this mark, UpdateAssetBundle would meet the same failed request in the next frame and
  // ask the player again.
  fetch->IsWait = true;
  const std::optional<BundleRequest>& www = fetch->www;
  const std::string error = www ? www->error() : "";
  Log::Warning("The bundle {0} could not be fetched: {1}", fetch->keyName, error.empty() ? "not a bundle" : error);
  // Weak, because a restart may have forgotten this fetch by the time the player answers.
  const auto retry = [held = std::weak_ptr(fetch)] {
    if (const Fetch current = held.lock()) current->Repeat();
  };
  // Only a request with an error text is reported as a diagnostic; a file that arrived but could
  // not be opened is just logged and asked about.
  UpperLayers::AskOnTitle(StringLocalUtil::FormatText("bundle_update_fail", fetch->keyName), retry, Application::Quit);
  if (!error.empty()) UpperLayers::ReportDiagnostic(error);
}

// A bundle loaded earlier under the same name is replaced.
void Register(const std::string& name, std::shared_ptr<Bundle> bundle) {
  Log::Info("Load AssetBundle End : {0}", name);
  state->loadedAssetBundles.insert_or_assign(name, LoadedAssetBundle(name, std::move(bundle)));
}

// An unknown key ends here, before the bundle is looked up, so it gives no warning about a missing
// bundle.
TextAsset LoadByKey(std::string_view bundlename, std::string_view key) {
  const std::optional<std::string> path = AssetBundlePath::GetBundlePath(key);
  return path ? AssetBundleManager::LoadObjectFromAssetBundle(bundlename, *path) : std::nullopt;
}

Image AsImage(const TextAsset& asset) { return asset ? Image::FromBytes(*asset) : Image(); }

// A damaged template gives null just as a missing asset does. The caller gets the address of an
// object that it does not own.
Object* AsTemplate(const TextAsset& asset) {
  try {
    return asset ? &Templates::Build(ParseJson(*asset)) : nullptr;
  } catch (const DataError& error) {
    Log::Warning("The asset is no template: {0}", error.what());
    return nullptr;
  }
}

// Checks the name only, not whether the bundle is loaded. Null therefore means an unknown name and
// nothing else.
std::unique_ptr<AssetBundleLoadAssetOperationFull> MakeLoad(AssetBundleType type, std::string_view name,
                                                            AssetBundleLoadAssetOperationFull::EndCallBack end) {
  const std::optional<std::string> path = AssetBundlePath::GetBundlePath(name);
  if (!path) {
    Log::Warning("Not Find AssetBundle Path : {0}", name);
    return nullptr;
  }
  return std::make_unique<AssetBundleLoadAssetOperationFull>(AssetBundleManager::BundleName(type), *path,
                                                             std::move(end));
}

}  // namespace

REGISTER_COMPONENT(AssetBundleManager);

// A bundle of another name gets the most of each limit.
BundleLimits AssetBundleManager::LimitsOf(std::string_view name) {
  const auto known = std::ranges::find(kLimits, name, &std::pair<std::string_view, BundleLimits>::first);
  if (known != std::end(kLimits)) return known->second;
  // Each maximum is taken by itself, so the result may match no single row: 256 MB for the file,
  // 1024 MB inflated and 16 MB for one asset.
  const auto limits = kLimits | std::views::values;
  return {std::ranges::max(limits | std::views::transform(&BundleLimits::fileBytes)),
          std::ranges::max(limits | std::views::transform(&BundleLimits::inflatedBytes)),
          std::ranges::max(limits | std::views::transform(&BundleLimits::assetBytes))};
}

// Needs the component to exist already, since OnCreate sets Instance. The limit logged is the one
// in force before the new one is set.
void AssetBundleManager::Init() {
  if (!Instance) return Log::Warning("AssetBundleManager Is Null");
  BundleCache& cache = BundleCache::Shared();
  Log::Info("spaceFree : {0}", cache.SpaceFree());
  Log::Info("maximumAvailableDiskSpace : {0}", cache.limit());
  Log::Info("spaceOccupied : {0}", cache.SpaceOccupied());
  cache.SetLimit(kCacheLimitBytes);
}

void AssetBundleManager::InitManifest(const std::optional<BundleManifest>& local,
                                      const std::optional<BundleManifest>& cdn) {
  // Cleared before the checks, so a missing manifest leaves an empty table rather than the sources
  // of an earlier login.
  state->downloadInfoTable.clear();
  if (!local) throw std::invalid_argument("local Manifest is Null");
  if (!cdn) throw std::invalid_argument("cdn Manifest is Null");
  for (const std::string name : kBundlesInOrder) {
    const std::string hash = cdn->HashOf(name);
    const bool shippedIsCurrent = local->HashOf(name) == hash;
    // The hash kept is the server's in both cases. If "stage" has hash A in both manifests, the
    // shipped file is used; if the server has B, the address is the server's and the version is B.
    state->downloadInfoTable[name] = {
        shippedIsCurrent ? IOUtil::pathForStreamingAssetBundleFile(name) : UpperLayers::ServerBundleUrl() + name, hash};
  }
}

// Keeps the download table, so InitManifest must have run; a name without an entry is skipped
// here, where GetPatchWWW would throw.
void AssetBundleManager::RequestAllAssetBundle() {
  state->loadedAssetBundles.clear();
  state->downloadWaitAssetBundles.clear();
  state->currentDownloadAssetBundle.reset();
  state->cacheloadingWWWKeys.clear();
  for (const char* name : kBundlesInOrder) {
    if (GetDownPath(name)) GetPatchWWW(name);
  }
  // Starts the first fetch now instead of in the next frame, because IsPatching is false without a
  // current fetch.
  UpdatePath();
}

void AssetBundleManager::AssetBundleSpecificPatch(AssetBundleType type) {
  const std::string name = BundleName(type);
  if (state->loadedAssetBundles.contains(name)) return Log::Info("already downd : {0}", name);
  if (state->IsQueued(name)) return Log::Info("already downding : {0}", name);
  GetPatchWWW(name);
}

// Does not look at the loaded bundles, unlike AssetBundleSpecificPatch: a loaded one is fetched
// again and replaced on arrival.
void AssetBundleManager::GetPatchWWW(const std::string& bundlename) {
  if (state->IsQueued(bundlename)) return;
  const AssetBundleDownPath* source = GetDownPath(bundlename);
  if (!source) throw std::invalid_argument(Format("the bundle '{0}' is not in the download table", bundlename));

  if (BundleCache& cache = BundleCache::Shared(); cache.Contains(bundlename, source->hash)) {
    Log::Info("Caching AssetBundle : {0} hash : {1}", bundlename, source->hash);
    // A cached bundle is queued like the others, because it still has to be opened; the key only
    // feeds the guess in IsPatching.
    state->cacheloadingWWWKeys.push_back(bundlename);
    cache.MarkAsUsed(bundlename, source->hash);
  } else {
    Log::Info("Down AssetBundle : {0} hash : {1}", bundlename, source->hash);
  }
  state->downloadWaitAssetBundles.push_back(
      std::make_shared<AssetBundleLoadFromCacheOrDownload>(bundlename, source->url, source->hash));
}

void AssetBundleManager::ReadAhead() {
  for (const char* name : kBundlesInOrder) {
    const std::optional<std::filesystem::path> cached = BundleCache::Shared().LatestFileOf(name);
    constexpr std::string_view kFileScheme = "file://";
    const std::string shipped = IOUtil::pathForStreamingAssetBundleFile(name);
    if (cached) {
      engine::ReadAhead::Start(*cached);
    } else if (shipped.starts_with(kFileScheme)) {
      engine::ReadAhead::Start(shipped.substr(kFileScheme.size()));
    }
  }
}

// Uses neither the manifests nor the queue. When one bundle fails, those opened before it stay
// registered.
void AssetBundleManager::LoadShippedBundles() {
  for (const char* name : kBundlesInOrder) {
    auto bundle =
        Bundle::Open(Files::Read(Paths::Current().data / "AssetBundle" / name).value_or(""), name, LimitsOf(name));
    if (!bundle) throw std::runtime_error(Format("the shipped bundle '{0}' cannot be opened", name));
    Register(name, std::move(bundle));
  }
}

// Until the new fetch is in, loads from this bundle answer nothing. The download table must know
// the name, or GetPatchWWW throws after the bundle is gone.
void AssetBundleManager::ReloadAssetBundle(AssetBundleType type) {
  if (state->loadedAssetBundles.erase(BundleName(type))) GetPatchWWW(BundleName(type));
}

void AssetBundleManager::UnloadAssetBundle(AssetBundleType type) { state->loadedAssetBundles.erase(BundleName(type)); }
// Fetches under way are not stopped, and register their bundles when they finish.
void AssetBundleManager::AssetBundleUnloadTrue() { state->loadedAssetBundles.clear(); }

// The keys are not removed as bundles arrive. With three queued and none cached, the first fetch
// leaves 2 waiting against 0 keys, which counts as patching; during the last it is 0 against 0,
// which counts as loading.
bool AssetBundleManager::IsPatching() {
  return state->currentDownloadAssetBundle &&
         state->downloadWaitAssetBundles.size() != state->cacheloadingWWWKeys.size();
}

bool AssetBundleManager::IsLoading() { return !IsPatching() && state->IsBusy(); }
float AssetBundleManager::Progress() { return state->progress; }

void AssetBundleManager::OnFrame() {
  // Comes before the loads, so that they can find a bundle that arrived in this very frame.
  UpdatePath();
  auto& operations = state->m_InProgressOperations;
  for (auto operation = operations.begin(); operation != operations.end();) {
    operation = (*operation)->Update() ? std::next(operation) : operations.erase(operation);
  }
}

void AssetBundleManager::UpdatePath() {
  // An idle frame leaves the progress as the last busy one set it.
  if (state->IsBusy()) UpdateAssetBundle();
}

void AssetBundleManager::UpdateAssetBundle() {
  state->progress = 0;
  if (!state->currentDownloadAssetBundle) StartNextFetch();

  float running = 0;
  // The next is taken in this frame too, once it is in.
  for (bool taken = true; taken;) {
    taken = false;
    // A copy, because www points into the fetch and the name is still needed when the state lets
    // go of it or takes the next.
    const Fetch fetch = state->currentDownloadAssetBundle;
    const std::optional<BundleRequest>* www = fetch && !fetch->IsWait ? &fetch->www : nullptr;
    if (!www || !*www) break;
    if (!(*www)->IsDone()) {
      running = (*www)->progress();
    } else if (std::shared_ptr<Bundle> bundle = (*www)->bundle()) {
      Register(fetch->keyName, std::move(bundle));
      state->currentDownloadAssetBundle.reset();
      // The next starts in this frame, so that a bundle on the disk costs one frame rather than two.
      if (state->IsBusy()) {
        StartNextFetch();
        taken = true;
      } else {
        engine::ReadAhead::Forget();
      }
    } else {
      // Leaves the progress at 0 for this frame; later frames skip the held fetch and count the
      // loaded bundles again.
      return HoldFailedFetch(fetch);
    }
  }
  // The current fetch is not in the divisor, so the bar is full already while the last bundle arrives.
  const auto loaded = static_cast<float>(state->loadedAssetBundles.size());
  const auto waiting = static_cast<float>(state->downloadWaitAssetBundles.size());
  // With three bundles and the first half in, this is (0.5 + 0) / (0 + 2) = 0.25; with the second
  // half in, (0.5 + 1) / (1 + 1) = 0.75. The lower bound of 1 avoids a division by zero when a
  // single bundle is fetched.
  state->progress = Clamp01((running + loaded) / std::max(1.0f, loaded + waiting));
}

const AssetBundleManager::AssetBundleDownPath* AssetBundleManager::GetDownPath(std::string_view name) {
  const auto entry = state->downloadInfoTable.find(name);
  return entry == state->downloadInfoTable.end() ? nullptr : &entry->second;
}

// The version to be fetched, whether or not the bundle is loaded.
std::string AssetBundleManager::GetAssetBundleHash(std::string_view name) {
  const AssetBundleDownPath* source = GetDownPath(name);
  return source ? source->hash : "";
}

// The pointer leads into the table, so it must not be kept beyond an unload, a reload or a new
// request for all bundles.
const LoadedAssetBundle* AssetBundleManager::GetAssetBundle(std::string_view name) {
  const auto entry = state->loadedAssetBundles.find(name);
  if (entry != state->loadedAssetBundles.end()) return &entry->second;
  Log::Warning("Bundle Null : {0}", name);
  return nullptr;
}

// The synchronous loads all end here, by short name or by path.
TextAsset AssetBundleManager::LoadObjectFromAssetBundle(std::string_view bundlename, std::string_view path) {
  const LoadedAssetBundle* loaded = GetAssetBundle(bundlename);
  return loaded ? loaded->assetBundle->LoadAsset(path) : std::nullopt;
}

TextAsset AssetBundleManager::LoadTextAssetFromAssetBundle(std::string_view bundlename, std::string_view path) {
  return LoadObjectFromAssetBundle(bundlename, path);
}

Image AssetBundleManager::LoadTextureFromAssetBundle(std::string_view bundlename, std::string_view path) {
  return AsImage(LoadObjectFromAssetBundle(bundlename, path));
}

Object* AssetBundleManager::LoadSceneObjectFromAssetBundle(std::string_view bundlename, std::string_view path) {
  return AsTemplate(LoadObjectFromAssetBundle(bundlename, path));
}

TextAsset AssetBundleManager::LoadTableTextAsset(std::string_view fullpath) {
  return LoadObjectFromAssetBundle(BundleName(AssetBundleType::Table), fullpath);
}

TextAsset AssetBundleManager::LoadObject(AssetBundleType type, std::string_view name) {
  return LoadByKey(BundleName(type), name);
}

TextAsset AssetBundleManager::LoadStringTableData(std::string_view filename) {
  return LoadObject(AssetBundleType::String, filename);
}

TextAsset AssetBundleManager::LoadStageTextAsset(std::string_view filename) {
  return LoadObject(AssetBundleType::Stage, filename);
}

// The two parts are joined without a separator, so the folder name must bring its own if the key
// has one.
TextAsset AssetBundleManager::LoadTableTextAsset(std::string_view foldername, std::string_view filename) {
  return LoadObject(AssetBundleType::Table, std::string(foldername).append(filename));
}

TextAsset AssetBundleManager::LoadObjectFromCharacter(int midx, std::string_view name) {
  return LoadByKey(kCharacterBundle, CharacterAssetBundlePath(midx, std::string(name)).PathKey());
}

Image AssetBundleManager::LoadTexture(AssetBundleType type, std::string_view name) {
  return AsImage(LoadObject(type, name));
}

Image AssetBundleManager::LoadTextureFromCharacter(int midx, std::string_view name) {
  return AsImage(LoadObjectFromCharacter(midx, name));
}

Object* AssetBundleManager::LoadSceneObject(AssetBundleType type, std::string_view name) {
  return AsTemplate(LoadObject(type, name));
}

Object* AssetBundleManager::LoadSceneObjectFromCharacter(int midx, std::string_view name) {
  return AsTemplate(LoadObjectFromCharacter(midx, name));
}

std::unique_ptr<AssetBundleLoadAssetOperationFull> AssetBundleManager::LoadAsyncAssetFromAssetBundle(
    AssetBundleType type, std::string_view name) {
  auto operation = MakeLoad(type, name, nullptr);
  // The first step is taken here and the rest are the caller's, because OnFrame does not know this
  // load.
  if (operation) operation->Update();
  return operation;
}

// For a known name the first step comes with OnFrame, so `end` does not run inside this call; for
// an unknown one it does.
void AssetBundleManager::LoadAsyncAssetFromAssetBundle(AssetBundleType type, std::string_view name,
                                                       const AssetBundleLoadAssetOperationFull::EndCallBack& end) {
  if (auto operation = MakeLoad(type, name, end)) {
    state->m_InProgressOperations.push_back(std::move(operation));
  } else if (end) {
    end(nullptr);
  }
}

}  // namespace Tumbleroo::OutGame
