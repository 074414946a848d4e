#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/ui/scroll_view.h"
#include "foundation/text/string_key.h"
#include "foundation/widgets/small_widgets.h"
#include "screens/characters/character_views.h"
#include "screens/framework/open_options.h"

namespace Tumbleroo::OutGame {

/// A character's details, with one button whose meaning depends on whether the character is owned and chosen.
class popCharInfo : public uOutGameSubUIBase {
  COMPONENT(popCharInfo, uOutGameSubUIBase)

  using ConfirmBtnType = OutGame::ConfirmBtnType;

  struct popCharInfoData : OutGameUIOptionBase {
    popCharInfoData(mst_character row, std::optional<char_info> owned, std::function<void()> click = nullptr,
                    ConfirmBtnType button = ConfirmBtnType::Max, std::function<void()> puzzleClosed = nullptr)
        : tableData(std::move(row)),
          charData(owned),
          clickDel(std::move(click)),
          confirmBtnType(button),
          onClosedPuzzlePopup(std::move(puzzleClosed)) {}

    mst_character tableData;
    /// None for a character that is not owned.
    std::optional<char_info> charData;
    /// Runs when the character has been chosen, or the character screen has been asked for.
    std::function<void()> clickDel;
    /// Only `Character` and `Puzzle` make a difference.
    ConfirmBtnType confirmBtnType;
    std::function<void()> onClosedPuzzlePopup;
  };

  /// The button's look for one of its meanings.
  struct BtnData {
    Image spriteName;
    StringKey btnNameKey;
    Color outColor;
    RECORD(BtnData, spriteName, btnNameKey, outColor);
  };

  static void OpenForChosenCharacter(ConfirmBtnType button);

  eOutGameSubUIType GetUIType() const override { return eOutGameSubUIType::SU_CharInfo; }
  void OnOpened(UIOption option) override;
  void OnClosed(UIOption option) override;
  void OnClickClose() override;
  void InitPopup(const mst_character& row, const std::optional<char_info>& owned);
  void OnClickConfirm();
  void OnClickChar();
  void ShowTalk();

 protected:
  void OnFrame() override;

 private:
  ConfirmBtnType ChooseButton() const;
  void ShowProgress(const char_info& owned);
  void ShowHarvestTimer();
  void RequestChange();

  mst_character cachedTableData;
  std::optional<char_info> cachedCharData;
  Ref<ScrollView> descScrollBar;
  /// By `ConfirmBtnType`.
  std::vector<BtnData> btnData;
  Ref<Sprite> confirmBG;
  Ref<Label> confirmLB;
  Ref<uStarControl> starControl;
  Ref<Label> lvLB;
  /// The fill of the gauge, which is its parent.
  Ref<Sprite> exp;
  Ref<Label> expLB, bonusLB, skillLB, nameLB;
  Ref<Object> talkGO;
  Ref<Label> talkLB;
  bool isShowTalk = false;
  double talkEndTime = 0;
  bool IsCalcSkillTime = false;
  Ref<Object> skillInfoRoot;
  Ref<Sprite> skillSP;
  Ref<Label> skillCountLB, skillTimerLB;
  Ref<Object> selectCharRoot;
  Ref<Game::GameCharacterBase> instanceCharBase;
  std::shared_ptr<popCharInfoData> cachedPopupData;
  ConfirmBtnType cachedBtnType = ConfirmBtnType::Max;
};

/// Celebrates a character that has just been won, or the level that it has gained.
class suCharacterGet : public uOutGameSubUIBase {
  COMPONENT(suCharacterGet, uOutGameSubUIBase)

  eOutGameSubUIType GetUIType() const override { return eOutGameSubUIType::SU_CharacterGet; }
  void OnOpened(UIOption option) override;
  void OnClickClose() override { OnClickConfirm(); }
  void OnClickConfirm();
  void OnClickCharInfo();

 protected:
  void OnDeactivate() override;

 private:
  Routine PlayLevelUp(char_info owned);
  Routine FillExperience(float to, float seconds);

  Ref<Object> backCollider, charParent;
  Ref<Label> charNameLB;
  Ref<uStarControl> starControl;
  Ref<Label> charCurLvLB, charMaxLvLB;
  Ref<Sprite> expBar;
  Ref<Label> expLB, descBonusLB, descSkillLB;
  Ref<Object> stateNew, stateLevelUp, levelFXObj;
  std::shared_ptr<suCharacterGetUIData> cachedUIData;
  mst_character cachedTableData;
};

}  // namespace Tumbleroo::OutGame
