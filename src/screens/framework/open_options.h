#pragma once

#include <optional>

#include "engine/render/image.h"
#include "masterdata/records/records.h"
#include "screens/framework/screen_base.h"
#include "startup/userdata/character_info.h"
#include "startup/userdata/goods.h"

// What screens are opened with. An option that only a screen's own neighbours make stands in that screen's header.
namespace Tumbleroo::OutGame {

class MapStageInfo;
class uRestorableMapBuilding;
struct QuestInfo;

ENUM(MailType, None, Gift, Friend);
ENUM(FriendTabIndex, FriendInvite, HeartSend, HeartRequest);
ENUM(ShopTabs, Ruby, Package, Character, Max);
ENUM(PuzzleFXType, Normal, Skip);
ENUM(ConfirmBtnType, Gacha, Use, Ing, Puzzle, Character, Max);
ENUM(MapBuildingRestoreEffectType, None, InsertResourceNGoldMedal, Building);

// The common popups. Their texts are ready to be read, not keys.

struct popOneBtnData : OutGameUIOptionBase {
  popOneBtnData(std::string title, std::string message, std::function<void()> confirm = nullptr,
                std::string buttonText = "");

  std::string _title, _message;
  /// Empty for the template's own.
  std::string _buttonText;
  std::function<void()> _confirmDel;
};

struct popTwoBtnData : OutGameUIOptionBase {
  explicit popTwoBtnData(std::string message);
  popTwoBtnData(std::string title, std::string message, std::function<void()> confirm = nullptr,
                std::function<void()> cancel = nullptr);
  popTwoBtnData(std::string title, std::string message, std::function<void()> confirm, std::function<void()> cancel,
                std::string confirmText, std::string cancelText);

  std::string _title, _message;
  std::function<void()> _confirmDel, _cancelDel;
  std::string _confirmBtnText, _cancelBtnText;
};

struct popItemGetData : OutGameUIOptionBase {
  /// From whatever a `GoodsData` can be made of.
  template <class Goods>
    requires std::is_constructible_v<GoodsData, const Goods&>
  explicit popItemGetData(const Goods& goods) : goodsData(goods) {}

  GoodsData goodsData;
  /// The mail that the goods went into.
  std::optional<mail_box_info> mailInfo_;
  /// Empty for the usual ones.
  std::string title_, message_;
};

// Main screens.

struct MainMenuOpenOption : OutGameUIOptionBase {
  /// Shows the top bar without its slide.
  bool ignoreHudTween_ = false;
  /// A sub screen to open straight away, and its option.
  eOutGameSubUIType reservedSubUI_ = eOutGameSubUIType::None;
  UIOption openOption_;
};

struct IngameLoadingOpenOption : OutGameUIOptionBase {
  std::function<void()> onOpened_;
};

struct OutgameLoadingOpenOption : OutGameUIOptionBase {
  std::function<void()> onOpened_;
};

struct CharacterSelectData : OutGameUIOptionBase {
  std::function<void()> EndCallBack;
};

// Mail, quests, friends, notices and the shop.

struct MailUIOpenOption : OutGameUIOptionBase {
  MailType selectTap_ = MailType::Gift;
  bool isIgnoreTween_ = false;
};

struct QuestUIOpenOption : OutGameUIOptionBase {
  std::shared_ptr<QuestInfo> questInfo_;
  /// Shown as newly accepted.
  bool accepted_ = false;
  std::function<void()> onClose_;
};

struct FriendUIOpenOption : OutGameUIOptionBase {
  FriendTabIndex startTabType_ = FriendTabIndex::FriendInvite;
  FriendTabIndex secondTabType_ = FriendTabIndex::HeartSend;
};

struct UserInfoUIOpenOption : OutGameUIOptionBase {
  int uid_ = 0;
};

struct UserCharListUIOpenOption : OutGameUIOptionBase {
  int uid_ = 0;
};

struct ImagePopupDataBase : OutGameUIOptionBase {
  notice_list noticeInfo_;
  std::string title_, linkUrl_;
  Image image_;
};

struct RubyShopData : OutGameUIOptionBase {
  explicit RubyShopData(ShopTabs tab = ShopTabs::Ruby);

  int tabIndex = 0;
};

// The village.

struct BuildingRestoreEffectUIOpenOption : OutGameUIOptionBase {
  Ref<MapStageInfo> stageObj_;
  Ref<uRestorableMapBuilding> building_;
  std::function<void()> onEffectEnd_;
  MapBuildingRestoreEffectType effectType_ = MapBuildingRestoreEffectType::None;
};

struct BuildingRestoreCompleteEffectUIOpenOption : OutGameUIOptionBase {
  int restoreTableId_ = 0;
  std::function<void()> onEffectEnd_;
};

struct BuildingRestoreInfoPopupUIOpenOption : OutGameUIOptionBase {
  int restoreTableID_ = 0;
  bool openForRestoreEffect_ = false;
  bool enablePlayBtn = true;
  std::function<void()> onEndDel;
};

struct ChapterOpenDialogueUIOpenOption : OutGameUIOptionBase {
  int chapterId_ = 0;
};

struct ChestOpenEffectUIOpenOption : OutGameUIOptionBase {
  std::function<void()> onWhiteFadeInEnd_;
};

// Characters.

struct suCharacterGetUIData : OutGameUIOptionBase {
  suCharacterGetUIData(char_info character, bool isBackShow) : chardata(character), IsBackShow(isBackShow) {}

  char_info chardata;
  /// Shows the touch area behind the screen.
  bool IsBackShow;
};

/// Shows a character's puzzle.
struct CharacterPuzzleUIData : OutGameUIOptionBase {
  explicit CharacterPuzzleUIData(int characterId) : tableID(characterId) {}

  int tableID;
};

/// Plays the gain of one piece.
struct CharacterPuzzleFXData : OutGameUIOptionBase {
  CharacterPuzzleFXData(CharacterPuzzleInfo::FxCharPieceData piece, std::function<void()> end, PuzzleFXType type,
                        std::function<void()> onCloseCharacterGetUI);

  CharacterPuzzleInfo::FxCharPieceData prevPieceData;
  std::function<void()> fxEnd;
  PuzzleFXType fxType;
  /// Runs when the screen that presents a completed character closes.
  std::function<void()> onCloseCharacterGetUI_;
};

/// A request for a character's details; not an option itself.
struct ClickPopupData {
  ConfirmBtnType popupType = ConfirmBtnType::Gacha;
  mst_character tableData;
  std::optional<char_info> charData;
};

// Callback holders. The manager's close operations take the first two.

struct CloseSubUICallback {
  std::function<void()> onClosed_;
};
using ClosePopupUiCallback = CloseSubUICallback;

struct OpenSubUICallback {
  std::function<void()> onOpened_;
};
using OpenPopupUiCallback = OpenSubUICallback;

struct OpenMainUICallback {
  std::function<void()> onOpened_, onBeforeOpened_, onFadeIn_;
};

struct CloseMainUICallback {
  std::function<void()> onClosed_, onBeforeClosed;
};

}  // namespace Tumbleroo::OutGame
