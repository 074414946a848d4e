#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/io/text_resources.h"
#include "engine/net/web_request.h"
#include "engine/render/image.h"
#include "engine/scene/templates.h"
#include "foundation/singleton.h"

namespace Tumbleroo::OutGame {

/// The pictures of one character's puzzle: the sprites "<id>_1", "<id>_2" and so on.
struct PuzzleAtlas {
  int midx = 0;

  /// `number` counts from 1. Empty when there is no such piece.
  Image Piece(int number) const { return Image::Find(Format("{0}_{1}", midx, number)); }
};

/// What a picture whose address came in a reply may cost. It is fetched only over http or https and within `fetch`,
/// and decoded, off the draw thread, only when neither side is longer than `maxSide` pixels.
struct PictureLimits {
  engine::FetchLimits fetch;
  int maxSide = 0;
};
/// A player's picture is shown as a badge of some 80 units; those of this server are 150 pixels a side.
inline constexpr PictureLimits kPlayerPictureLimits{{size_t{1} << 20, 15.0f}, 512};
/// A notice's picture fills a popup.
inline constexpr PictureLimits kNoticePictureLimits{{size_t{4} << 20, 30.0f}, 2048};

/// What `DownloadPicture` brought: a picture, or else why there is none.
struct FetchedPicture {
  Image picture;
  std::string error;
};
/// Fetches and decodes a picture whose address came in a reply. Anything refused, failed, too large or no picture
/// gives no picture.
Routine DownloadPicture(std::string url, PictureLimits limits, FetchedPicture& fetched);

/// Loads what is packed with the game for the out-game screens, and keeps what they share, players' pictures included.
/// It belongs on an object that outlasts the scenes. What is missing is no error: the answer is null or empty.
///
/// Operations that hand over a component of a higher layer take its class: `LoadMapPiece<MapPiece>(4)`.
class ResourceManager : public SingletonComponent<ResourceManager> {
  COMPONENT(ResourceManager, Component)

  static constexpr const char* TemplateFolder = "Common/Prefabs/";
  static constexpr const char* CharacterFolder = "Common/Character/";
  static constexpr const char* TextureFolder = "Common/Textures/";
  // In a character's folder.
  static constexpr const char* ICONCARD = "img_card";
  static constexpr const char* NPCILLUST = "npc_illust";
  static constexpr const char* SPINOBJ = "skeleton_object";
  static constexpr const char* ICONQUEST = "icon_quest";
  /// Stands in for any character that is unknown or not released.
  static constexpr int kDefaultCharacter = 201101;
  static constexpr int kMapPiecesPerChapter = 3;

  // `T` is `Object*` for a template, `Image` for a picture or `std::optional<std::string>` for a text.
  template <class T>
  static T LoadTemplateFolderAssets(const std::string& path) {
    return Load<T>(TemplateFolder + path);
  }
  template <class T>
  static T LoadCharacterFolderAssets(const std::string& path) {
    return Load<T>(CharacterFolder + path);
  }
  template <class T>
  static T LoadTextureFolderAssets(const std::string& path) {
    return Load<T>(TextureFolder + path);
  }
  static Object* LoadUITemplate(std::string_view uifullpath) { return Templates::Find(uifullpath); }

  // Texts from the downloadable bundles.
  static std::optional<std::string> LoadStageText(std::string_view filename);
  static std::optional<std::string> LoadStringTableDataText(std::string_view filename);

  // Templates of the map, to be cloned. They share one cache, keyed by the name without its folder.
  Object* LoadBuildingTemplate(const std::string& name) { return LoadNamedTemplate("Building/", name); }
  Object* LoadChapterEndTemplate(const std::string& name) { return LoadNamedTemplate("ChapterEnd/", name); }
  Object* LoadMapBossTemplate(const std::string& name) { return LoadNamedTemplate("MapBoss/", name); }
  Object* LoadMapDecorObjectTemplate(const std::string& name) { return LoadNamedTemplate("MapDecorObject/", name); }
  Object* LoadChaterEnd() { return LoadChapterEndTemplate("ChapterEnd"); }
  Object* LoadLastChaterMark() { return LoadChapterEndTemplate("LastChapterMark"); }
  Object* LoadMapQuestIcon() { return Templates::Find("QVR/Prefabs/Quest/QuestIcon"); }

  std::optional<std::string> LoadMapText(const std::string& name);
  Image LoadMapBGTexture(const std::string& name);
  Image LoadBuildingTexture(const std::string& imagename);
  Image LoadFakePcture(const std::string& imagename);
  Image LoadDefaultPicture();
  /// The interface's pictures all live in atlases, so there is never one.
  Image LoadUITexture() { return {}; }
  /// Loads nothing: gives the template of that name, the path's last part, if it is cached already.
  Object* LoadSceneObject(const std::string& path) const;

  /// Whether the character has a model and is released.
  bool IsExitsCharacterSkeleton(int midx);
  Image LoadCharacterCard(int midx);
  Image LoadQuestIconImg(int midx);
  std::optional<PuzzleAtlas> LoadPuzzleAtlas(int midx);
  /// A clone of the character's model, drawn at that layer and order; its child "Shadow" lies one order lower.
  Object* InstantiateSpin(int midx, int sortingorder, const std::string& layername);
  /// The model at the size that the screens show it in, under `parent`.
  Object* InstantiateCharacterSkeleton(int npcID, Object& parent, int sortingOrder);
  Object* InstantiateNPCSkeleton(int npcID, Object& parent, int sortingOrder) {
    return InstantiateCharacterSkeleton(npcID, parent, sortingOrder);
  }

  /// A new, initialised `MapPiece`; ids count from 1, the index in the chapter from 0.
  template <class Piece>
  Piece* LoadMapPiece(int mapID) {
    return LoadMapPiece<Piece>((mapID - 1) / kMapPiecesPerChapter + 1, (mapID - 1) % kMapPiecesPerChapter);
  }
  template <class Piece>
  Piece* LoadMapPiece(int chapterID, int mapIndex) {
    Piece* piece = Instantiate<Piece>("QVR/Prefabs/Map/MapPiece");
    const int mapID = (chapterID - 1) * kMapPiecesPerChapter + mapIndex + 1;
    if (piece) piece->Init(chapterID, mapIndex, mapID, /*tool_mode=*/false);
    return piece;
  }
  /// A clone of just the `buildingRoot_` of a `uRestorableMapBuilding`. `buildNum` counts from 1.
  template <class Building>
  Object* InstantiateBuildingObject(int chapter, int buildNum) {
    const std::string name = BuildingName(chapter, buildNum);
    const Object* decor = LoadMapDecorObjectTemplate(name);
    const Building* building = decor ? decor->Get<Building>() : nullptr;
    if (!building) return nullptr;
    Object& clone = building->buildingRoot_->Clone();
    clone.name = name;
    return &clone;
  }
  /// "Build_03-b" for the second building of chapter 3.
  static std::string BuildingName(int chapter, int buildNum);

  template <class T>
  T* InstantiateBuildingUI() {
    return Instantiate<T>("Common/Prefabs/Building/BuildingUI");
  }
  template <class T>
  T* InstantiateMapCharacter() {
    return Instantiate<T>("QVR/Prefabs/Map/MapCharacter");
  }
  template <class T>
  T* InstantiateBuildingRestoreStateElement() {
    return Instantiate<T>("QVR/Prefabs/BuildingRestore/BuildingRestoreStateElement");
  }
  template <class T>
  T* InstantiateTutorialStep() {
    return Instantiate<T>("QVR/Prefabs/Tutorial/TutorialStep");
  }
  template <class T>
  T* InstantiateLanguageButton() {
    return Instantiate<T>("QVR/Prefabs/Option/LanguageSelectButton");
  }
  Object* InstantiateBuildingCompletedParticle();

  /// Starts fetching a player's picture, unless that was asked for before. A failure leaves the default picture.
  void WWWPicture(const std::string& idpid, const std::string& url);
  bool IsWWWPicture(const std::string& idpid) const;
  /// Gives the player's picture, or the default one. False only while the download runs.
  bool GetWWWPicture(const std::string& idpid, Image& outtex);

  /// Empties the caches and stops every routine of this component; called before a stage loads.
  void ClearAllTexture();

 private:
  template <class T>
  static T Load(const std::string& path) {
    if constexpr (std::is_same_v<T, Image>) {
      return Image::Find(path);
    } else if constexpr (std::is_same_v<T, Object*>) {
      return Templates::Find(path);
    } else {
      return LoadTextResource(path);
    }
  }
  /// The engine keeps a template once it is loaded, so these need no cache here.
  template <class T>
  static T* Instantiate(std::string_view path) {
    const Object* source = Templates::Find(path);
    return source ? &source->Clone().Require<T>() : nullptr;
  }

  Object* LoadNamedTemplate(const char* folder, const std::string& name);
  Image LoadCachedImage(const std::string& path);
  Routine WWWUserTexture(std::string idpid, std::string url);

  StringMap<Ref<Object>> cachedLoadedSceneObjects_;
  /// By path; also what was not found.
  StringMap<Image> cachedImages_;
  std::map<int, Image> cardImageTable;
  /// By platform user id; nothing while the download runs.
  StringMap<std::optional<Image>> wwwTextureTable;
  Image cachedDefaultPicture;
  std::string defaultPictureName = "img_random_friend";
};

}  // namespace Tumbleroo::OutGame
