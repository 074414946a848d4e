#pragma once

#include <map>
#include <optional>
#include <vector>

#include "foundation/widgets/small_widgets.h"
#include "screens/framework/covers.h"
#include "screens/framework/input_hold.h"
#include "screens/framework/open_options.h"
#include "screens/framework/screen_base.h"

namespace Tumbleroo::OutGame {

/// Shows the screens outside the puzzle, on three layers: a main screen, a sub screen over it and a popup over both.
/// A screen is made from its kind's template when first opened, and kept. Opening one on a taken layer hides the
/// occupant, which comes back when the layer is free again.
///
/// It is the root of scene "OutgameUI". It lives on through "Loading" and "Game", whose dialogs use it, until the next
/// load of its own scene replaces it.
class OutGameUIManager : public Component {
  COMPONENT(OutGameUIManager, Component)

  using Option = UIOption;
  using Action = std::function<void()>;

  static constexpr const char* uiTemplateDirectoryFullPath_ = "QVR/Prefabs/OutgameUI/";
  static constexpr float kBlindSeconds = 0.1f;

  static Ref<OutGameUIManager> Instance() { return instance_; }

  // The layers. A kind without a template is logged and changes nothing; the answer is then empty.

  /// Closes the sub screen and the popup, and switches under the blind, so it ends a moment later.
  void OpenMainUI(eOutGameMainUIType kind, UIOption option = nullptr);
  void CloseMainUI();
  Ref<uOutGameSubUIBase> OpenSubUI(eOutGameSubUIType kind, UIOption option = nullptr);
  void CloseSubUI(UIOption option = nullptr, const CloseSubUICallback& holder = {});
  /// These two close the sub screen only when it is of that kind, or that one.
  void CloseSubUI(eOutGameSubUIType kind, UIOption option = nullptr, const CloseSubUICallback& holder = {});
  void CloseSubUI(const std::derived_from<uOutGameSubUIBase> auto* screen, UIOption option = nullptr,
                  const CloseSubUICallback& holder = {}) {
    if (CurSubUI_ == screen) CloseSubUI(std::move(option), holder);
  }
  Ref<uOutGamePopUpUIBase> OpenPopUpUI(eOutGamePopUpUIType kind, UIOption option = nullptr);
  void ClosePopUpUI(UIOption option = nullptr, const ClosePopupUiCallback& holder = {});

  /// Brings back the screen that was hidden last, if its layer is free. Only a main screen is told `OnOpened`.
  void ShowPrevUI();
  void ClearPrevUIList() { prevUiList.clear(); }
  /// It waits to be brought back.
  bool IsHidden(int key) const { return std::ranges::count(prevUiList, key) > 0; }

  /// Uses a ready-made, hidden screen for that key in place of its template.
  void Adopt(int key, uOutGameUIBase& screen) { cachedUITable[key] = &screen; }

  static int MakeUIKey(eOutGameMainUIType kind) { return kMainKeys + static_cast<int>(kind); }
  static int MakeUIKey(eOutGameSubUIType kind) { return kSubKeys + static_cast<int>(kind); }
  static int MakeUIKey(eOutGamePopUpUIType kind) { return kPopupKeys + static_cast<int>(kind); }

  /// `None` for an empty layer.
  eOutGameMainUIType MainKind() const { return CurMainUI_ ? CurMainUI_->GetUIType() : eOutGameMainUIType::None; }
  eOutGameSubUIType SubKind() const { return CurSubUI_ ? CurSubUI_->GetUIType() : eOutGameSubUIType::None; }
  eOutGamePopUpUIType PopupKind() const { return CurPopUpUI_ ? CurPopUpUI_->GetUIType() : eOutGamePopUpUIType::None; }

  // The input blocker, which swallows taps and the back key. `caller` is for the log.

  /// Raises the blocker until the hold ends. Prefer it to `SetInputBlocker`.
  InputHold HoldInput(std::string caller, bool showLoadingImg = false);
  /// Lets input through, whatever holds there are now, until this ends: for a screen that opens in the middle of an
  /// effect. Holds taken later block as usual.
  InputHold LiftInputBlocker(std::string caller);
  /// Counted: the blocker goes when every raise has been lowered.
  void SetInputBlocker(bool enable, bool showLoadingImg = false, std::string_view caller = "");
  /// Also voids every hold.
  void ClearInputBlocker(std::string_view caller = "");
  /// These leave the count alone. After the second, a raise shows the blocker only until it is lowered again.
  void TurnOnInputBlocker_NoRefCount(std::string_view caller = "");
  void TurnOffInputBlocker_NoRefCount(std::string_view caller = "");
  bool IsInputBlockerEnabled() const { return inputBlocker_ && inputBlocker_->IsActiveSelf(); }
  bool IsTutorialInputBlockerEnabled() const { return tutorialInputBlocker_ && tutorialInputBlocker_->IsActiveSelf(); }

  /// The busy sign. `escape` is what the back key does meanwhile, and `descId` a string key.
  void ShowIndicator(bool show, Action escape = nullptr, const std::string& descId = "");
  bool IsIndicatorShown() const { return indicator && indicator->IsShowIndicator; }

  /// The back key in scene "OutgameUI".
  static void OnEscapeOutGameUI();

  // Ready-made popups. Their end actions also run when there is nothing to show.

  Ref<uOutGamePopUpUIBase> SimpleOneBtnPopUp(const std::string& title, const std::string& msg);
  Ref<uOutGamePopUpUIBase> ItemGetPopUp(const GoodsData& data, const mail_box_info* mailInfo = nullptr,
                                        const std::string& title = "", Action onCloseAllPopup = nullptr);
  Ref<uOutGamePopUpUIBase> ItemGetPopUp(eGoodsType goodsType, int goodsPrice, int goodsVolume,
                                        const mail_box_info* mailInfo = nullptr, const std::string& title = "",
                                        Action onCloseAllPopup = nullptr);
  Ref<uOutGamePopUpUIBase> ItemGetPopUp(const mst_character_skill& data, const mail_box_info* mailInfo = nullptr,
                                        const std::string& title = "", Action onCloseAllPopup = nullptr);
  /// Shows one reward: a pending puzzle piece, or else the first character, goods or mail.
  void CheckAllTypesRewardAndShowGetPopup(const std::vector<get_goods_info>& getGoodsInfo,
                                          const std::vector<mail_box_info>& mailInfo,
                                          const std::vector<char_info>& charInfo, Action onClosedAll,
                                          bool isSpecialCharacter = false, bool isSkipPuzzleEffect = false);
  /// Plays the oldest pending piece gain. With none, it answers false and does not run the action.
  bool CheckAndOpenCharacterPuzzleGetUI(eGoodsType pieceType, PuzzleFXType fxType, Action onCloseAllUI);
  /// A picture notice that was shown already, or is hidden for today, does not run `onClose`.
  void OpenServerNoticePopup(const notice_list* notice, bool ignoreAlreadyShown, Action onClose);
  void OpenServerSeasonSpecialPriceNoticePopup(Action onClose);
  /// True when the player holds enough; otherwise it offers the shop.
  bool CheckEnoughAndOpenGoodsBuyRecommendPopup(eGoodsType goodsType, int checkGoodsCount);
  void OpenGoodsBuyRecommendPopup(eGoodsType goodsType);
  /// When no review is due, it answers false and does not run the action.
  bool CheckAndShowReviewRequestPopup(int clearedStageID, Action onCloseUI);

  /// Opens a web page in the player's browser and says so on screen, or says where the page is when the browser could
  /// not be started.
  void OpenWebPage(const std::string& url);

  /// Before a stage: hides the screens under the blind, reloads their bundle and runs `end`, which must change the
  /// scene. Input is blocked until it has changed.
  RoutineHandle FadeReloadAssetBundle(Action end);

  Ref<uFadeInOutTexture> BlindTexture_() const { return blindTexture_; }
  Ref<uFadeInOutTexture> OutgameLoadingTexture_() const { return outgameLoadingTexture_; }
  Ref<Object> OutGameTutorialUiRoot_() const { return outGameTutorialUiRoot_; }
  Ref<Object> TutorialInputBlocker_() const { return tutorialInputBlocker_; }

  /// To be read only.
  Ref<uOutGameMainUIBase> CurMainUI_;
  Ref<uOutGameSubUIBase> CurSubUI_;
  Ref<uOutGamePopUpUIBase> CurPopUpUI_;

 protected:
  void OnCreate() override;
  void OnApplicationPause(bool paused) override;

 private:
  static constexpr int kMainKeys = 1000, kSubKeys = 10000, kPopupKeys = 20000;

  /// The kind's screen, made and left hidden on first use; null when it has no fitting template.
  template <class Screen, class Kind>
  Screen* Obtain(Kind kind, Object& root);
  template <class Screen>
  Screen* Cached(int key) const;
  template <class Screen>
  Ref<Screen> Replace(Ref<Screen>& layer, Screen& screen, UIOption option);
  template <class Screen>
  void Close(Ref<Screen>& layer, UIOption option, const Action& onClosed);
  void Remember(int key);
  /// Makes a main screen's template and its copy while the blind darkens, a step a frame, so that the frame that shows
  /// the screen has only to wake it.
  Routine Co_MakeAhead(std::string name);
  void SwitchMainUI(eOutGameMainUIType kind, const UIOption& option, const InputHold& hold);
  void RemoveMainUI(const InputHold& hold);
  Routine Co_FadeReloadAssetBundle(Action end);
  void OnSceneLoaded(const std::string& scene);
  void LogBlocker(std::string_view caller) const;

  static inline Ref<OutGameUIManager> instance_;

  Ref<Object> outGameMainUIRoot_, outGameSubUIRoot_, outGamePopUiRoot_, outGameTutorialUiRoot_;
  Ref<uFadeInOutTexture> blindTexture_, outgameLoadingTexture_;
  Ref<uIndicator> indicator;
  /// A line over every screen that goes by itself.
  Ref<muTitlePolicyAlert> note_;
  Ref<Object> inputBlocker_, inputBlockerLoadingImg_, tutorialInputBlocker_;

  std::map<int, Ref<uOutGameUIBase>> cachedUITable;
  RoutineHandle makingAhead_;
  /// The keys of the hidden screens, oldest first.
  std::vector<int> prevUiList;

  int inputBlockerRefCount_ = 0;
  /// While the blocker is turned off without counting: how many raises that overrides.
  int overriddenRaises_ = 0;
  /// Counts the clearings, so that a hold from before one does not lower a later raise.
  int blockerEpoch_ = 0;
};

/// The screen manager. Throws when there is none.
inline OutGameUIManager& Screens() { return *OutGameUIManager::Instance(); }

}  // namespace Tumbleroo::OutGame
