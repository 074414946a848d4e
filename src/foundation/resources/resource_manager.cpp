/*
 * Finds packed pictures, templates and texts, clones character models, and downloads players'
 * pictures. Lookups go through caches that live until `ClearAllTexture`, except for the default
 * picture, which is kept. A player's picture starts with `WWWPicture`, which reserves a table
 * entry and runs `WWWUserTexture`; screens poll `GetWWWPicture` until the entry is filled.
 * Characters without a model or a release are replaced by `kDefaultCharacter` in cards and
 * figures.
 */
#include "foundation/resources/resource_manager.h"

#include "engine/net/web_request.h"
#include "engine/scene/layering.h"
#include "engine/scene/register.h"
#include "foundation/resources/asset_bundle_manager.h"
#include "masterdata/data_manager.h"

namespace Tumbleroo::OutGame {
namespace {

constexpr float kScreenFigureScale = 0.55f;
constexpr const char* kNoPictureYet = "Not Yet Pic Url";

std::string CharacterFile(int midx, const char* name) {
  return Format("{0}{1}/{2}", ResourceManager::CharacterFolder, midx, name);
}

Object* FindModel(int midx) { return Templates::Find(CharacterFile(midx, ResourceManager::SPINOBJ)); }

}  // namespace

REGISTER_COMPONENT(ResourceManager, FIELDS(defaultPictureName));

// Runs over several frames: first the transfer, then the decoding. `fetched` is a reference that
// is written at the end, so the caller must keep it alive until the routine has finished; the
// address is taken by value for the same reason.
Routine DownloadPicture(std::string url, PictureLimits limits, FetchedPicture& fetched) {
  fetched = {};
  WebRequest download = WebRequest::GetFromWeb(std::move(url), limits.fetch);
  co_await Until([&] { return download.IsDone(); });
  if (!download.error().empty()) {
    fetched.error = download.error();
    co_return;
  }
  ImageDecoding decoding(download.TakeBody(), limits.maxSide);
  co_await Until([&] { return decoding.IsDone(); });
  fetched.picture = decoding.Take();
  if (!fetched.picture) fetched.error = "not a picture, or too large";
}

std::optional<std::string> ResourceManager::LoadStageText(std::string_view filename) {
  return AssetBundleManager::LoadStageTextAsset(filename);
}

std::optional<std::string> ResourceManager::LoadStringTableDataText(std::string_view filename) {
  return AssetBundleManager::LoadStringTableData(filename);
}

Object* ResourceManager::LoadNamedTemplate(const char* folder, const std::string& name) {
  // The key leaves out the folder, so a name must be unique across all template folders. A
  // template that was not found leaves an empty entry and is looked up again next time.
  Ref<Object>& cached = cachedLoadedSceneObjects_[name];
  if (!cached) cached = LoadTemplateFolderAssets<Object*>(folder + name);
  return cached;
}

Object* ResourceManager::LoadSceneObject(const std::string& path) const {
  // Only backslashes separate the parts here: "Map\Build_01-a" looks for "Build_01-a", while a
  // path with forward slashes is taken as one name.
  const auto cached = cachedLoadedSceneObjects_.find(Split(path, '\\').back());
  if (cached != cachedLoadedSceneObjects_.end()) return cached->second;
  Log::Info(path);
  return nullptr;
}

Image ResourceManager::LoadCachedImage(const std::string& path) {
  const auto [entry, isNew] = cachedImages_.try_emplace(path);
  // A picture that was not found is kept as well, so it is not searched for again until the cache
  // is emptied.
  if (isNew) entry->second = Image::Find(path);
  return entry->second;
}

std::optional<std::string> ResourceManager::LoadMapText(const std::string& name) {
  return LoadTemplateFolderAssets<std::optional<std::string>>("Map/" + name);
}

Image ResourceManager::LoadMapBGTexture(const std::string& name) {
  return LoadTemplateFolderAssets<Image>("Map/InternalImage/Map/" + name);
}

Image ResourceManager::LoadBuildingTexture(const std::string& imagename) {
  return LoadCachedImage(Format("{0}Building/{1}", TextureFolder, imagename));
}

Image ResourceManager::LoadFakePcture(const std::string& imagename) {
  const Image texture = LoadTextureFolderAssets<Image>("FakePicture/" + imagename);
  return texture ? texture : Image::Find(imagename);  // Small pictures live in the interface's atlas.
}

Image ResourceManager::LoadDefaultPicture() {
  if (!cachedDefaultPicture) cachedDefaultPicture = LoadFakePcture(defaultPictureName);
  return cachedDefaultPicture;
}

bool ResourceManager::IsExitsCharacterSkeleton(int midx) {
  if (!FindModel(midx)) return false;
  try {
    const std::optional<mst_character> character = DataManager::Getmst_character(midx);
    return character && character->open == 1;
  } catch (const std::exception& error) {
    // A record that cannot be read counts as not released, so cards and figures fall back to the
    // default character instead of failing.
    Log::Warning("Character {0} cannot be read: {1}", midx, error.what());
    return false;
  }
}

Image ResourceManager::LoadCharacterCard(int midx) {
  const auto [entry, isNew] = cardImageTable.try_emplace(midx);
  // The entry belongs to the id that was asked for, so an unreleased character keeps the default
  // card until `ClearAllTexture`.
  if (isNew)
    entry->second = Image::Find(CharacterFile(IsExitsCharacterSkeleton(midx) ? midx : kDefaultCharacter, ICONCARD));
  return entry->second;
}

Image ResourceManager::LoadQuestIconImg(int midx) { return LoadCachedImage(CharacterFile(midx, ICONQUEST)); }

std::optional<PuzzleAtlas> ResourceManager::LoadPuzzleAtlas(int midx) {
  const PuzzleAtlas atlas{midx};
  // The first piece stands for the whole set: for id 7 the atlas exists when the sprite "7_1"
  // does.
  return atlas.Piece(1) ? std::optional(atlas) : std::nullopt;
}

Object* ResourceManager::InstantiateSpin(int midx, int sortingorder, const std::string& layername) {
  const Object* model = FindModel(IsExitsCharacterSkeleton(midx) ? midx : kDefaultCharacter);
  if (!model) return nullptr;
  Object& figure = model->Clone();
  const Object* shadow = figure.Find("Shadow");
  for (Layered* part : figure.GetAllInChildren<Layered>()) {
    part->sortingLayer = layername;
    // With order 10 the body is drawn at 10 and the shadow at 9, which keeps the shadow behind its
    // own figure.
    part->sortingOrder = shadow && part->object().IsWithin(*shadow) ? sortingorder - 1 : sortingorder;
  }
  figure.SetLayerRecursively(layername);
  return &figure;
}

Object* ResourceManager::InstantiateCharacterSkeleton(int npcID, Object& parent, int sortingOrder) {
  Object* figure = InstantiateSpin(npcID, sortingOrder, "UI");
  if (!figure) return nullptr;
  figure->SetParent(&parent);
  figure->scale = Vec2(kScreenFigureScale);
  figure->position = {};
  // `InstantiateSpin` has put the whole figure on the layer "UI"; this replaces it with the
  // parent's.
  figure->SetLayerRecursively(parent.layer);
  return figure;
}

std::string ResourceManager::BuildingName(int chapter, int buildNum) {
  // Buildings 1 to 26 give 'a' to 'z'; a number outside that range gives no letter.
  return Format("Build_{0:00}-{1}", chapter, std::string(1, static_cast<char>('a' + buildNum - 1)));
}

Object* ResourceManager::InstantiateBuildingCompletedParticle() {
  const Object* source = Templates::Find("QVR/Prefabs/BuildingRestore/Particle_BuildingCompleted");
  return source ? &source->Clone() : nullptr;
}

void ResourceManager::WWWPicture(const std::string& idpid, const std::string& url) {
  // The empty entry is made before the download starts and marks the picture as asked for. Later
  // calls for the same id return here, even after a failure and even with another address.
  if (!wwwTextureTable.try_emplace(idpid).second) return;
  if (url.empty() || url == kNoPictureYet) {
    Log::Info("Default Picture : {0}", idpid);
    wwwTextureTable[idpid] = LoadDefaultPicture();
  } else {
    StartRoutine(WWWUserTexture(idpid, url));
  }
}

// The strings are taken by value because the routine outlives the call that starts it.
Routine ResourceManager::WWWUserTexture(std::string idpid, std::string url) {
  FetchedPicture fetched;
  co_await DownloadPicture(url, kPlayerPictureLimits, fetched);
  if (!fetched.picture) Log::Warning("The picture of {0} stays the default one: {1}", idpid, fetched.error);
  // The entry is filled on failure too; otherwise `GetWWWPicture` would report a running download
  // for good.
  wwwTextureTable[idpid] = fetched.picture ? fetched.picture : LoadDefaultPicture();
}

bool ResourceManager::IsWWWPicture(const std::string& idpid) const {
  const auto entry = wwwTextureTable.find(idpid);
  return entry != wwwTextureTable.end() && entry->second.has_value();
}

bool ResourceManager::GetWWWPicture(const std::string& idpid, Image& outtex) {
  const auto entry = wwwTextureTable.find(idpid);
  if (entry == wwwTextureTable.end()) {
    // Nobody asked for this picture, so there is nothing to wait for and the default one is the
    // final answer.
    outtex = LoadDefaultPicture();
    return true;
  }
  const auto& picture = entry->second;
  outtex = picture ? *picture : LoadDefaultPicture();
  return picture.has_value();
}

void ResourceManager::ClearAllTexture() {
  // A download still running would otherwise put its picture into the emptied table later.
  StopAllRoutines();
  cachedLoadedSceneObjects_.clear();
  cachedImages_.clear();
  cardImageTable.clear();
  wwwTextureTable.clear();
}

}  // namespace Tumbleroo::OutGame
