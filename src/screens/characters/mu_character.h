#pragma once

#include <vector>

#include "engine/ui/scroll_view.h"
#include "foundation/widgets/small_widgets.h"
#include "screens/characters/character_views.h"
#include "screens/widgets/tabs.h"

namespace Tumbleroo::OutGame {

class CharacterItem;
class CharacterScrollView;
class IListItem;
struct cs_char_skill_get_c;

/// The collection: the chosen character above, and cards of the player's own, of all, or of those with a puzzle.
class muCharacter : public uOutGameMainUIBase {
  COMPONENT(muCharacter, uOutGameMainUIBase)
  NESTED_ENUM(TabType, MY = 1, BOOK, PUZZLE, Max);

  eOutGameMainUIType GetUIType() const override { return eOutGameMainUIType::MU_Character; }
  void OnOpened(UIOption option) override;
  TabType UiState() const { return uiState; }
  /// Refreshes the tag for characters not looked at yet, and the coupon badge.
  void UpdateNewCharInfo();

  /// Each does nothing for a tab that is being switched off.
  void OnClickMyList(bool state);
  void OnClickBookList(bool state);
  void OnClickPuzzleList(bool state);
  void OnClickCharacterGacha();
  void OnClickSelectedCharacter();

 protected:
  void OnFrame() override;

 private:
  void RefreshTabData();
  void LoadSelectInfo();
  void OnClickTab() { uiState == TabType::MY ? OnClickMyList(true) : OnClickBookList(true); }
  /// Switches the tabs, and answers what the cards do when they are tapped.
  std::function<void(IListItem&)> SelectTab(TabType tab);
  void OnClickItem(CharacterItem& card);
  void RequestHarvest(CharacterItem& card);
  void OnCharacterChosen();

  Ref<Label> selectLVLB;
  Ref<Sprite> selectExp;
  Ref<Label> selectExpLB, selectBonusLB, selectSkillLB;
  Ref<Object> selectCharRoot;
  Ref<Label> selectNameLB;
  Ref<uStarControl> selectStar;
  Ref<CharacterScrollView> characterScrollViewControl;
  Ref<ScrollView> descScrollBar;
  Ref<Object> charNewTag, inviteCharacterCouponCountIcon;
  Ref<Label> inviteCharacterCouponCountLabel;
  Ref<uTabBase> myTab_, puzzleTab_, bookTab_;
  Ref<Game::GameCharacterBase> instanceChar;
  std::vector<mst_character> sortBookDatas, puzzleDatas;
  /// The chosen character when the model was last loaded; 0 before that.
  int cachedSelectCharIdx = 0;
  double nextAnimationTime = 0;
  TabType uiState = TabType::MY;
};

}  // namespace Tumbleroo::OutGame
